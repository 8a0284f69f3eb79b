/*
 * Estimates a size for every bias term by repeated passes over the observations. The first pass
 * sums scores, expectations and information at size 0, and firststep turns them into one
 * Newton-Raphson step per term; each later pass sums expectations again, and biassecant moves the
 * size between the nearest values known to be too low and too high. A negative status marks a term
 * still being estimated, and settle makes it positive once the term has converged, which takes it
 * out of later iterations. The work records last for one call, while sizes, sums and statuses stay
 * in the BiasState.
 */
#include "analysis/bias/biasestimation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biasparts.h"
#include "analysis/bias/biaspass.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/reportsink.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/kernel/runningstats.h"
#include "analysis/report/editwords.h"
#include "analysis/report/iterationreport.h"
#include "analysis/report/summarysets.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// What one iteration keeps of its terms for the iteration report.
struct IterationTrack {
    IterationValues values;
    StatSet sizes{0};  // the reported sizes of the terms stepped in this iteration
};

// "12=Rater Cole 3=Essay " for the largest-residual lines.
std::string termdescription(const ModelArrays& m, const BiasState& b, std::int32_t term, std::int32_t namewidth) {
    // The width is shared equally among the slots, rounded up: 21 characters for 2 slots give (21
    // + 2 - 1) / 2 = 11 each. At least one slot is assumed, so the division never meets zero.
    const std::size_t n = std::max<std::size_t>(b.slots.size(), 1);
    const auto room = static_cast<std::size_t>((std::max(namewidth, 0) + static_cast<std::int32_t>(n) - 1) /
                                               static_cast<std::int32_t>(n));
    std::string text;
    for (std::int32_t e : termelements(b, term)) {
        if (e <= 0) continue;
        std::string label = cell(m.elemlabel, e);
        // A label of blanks alone is emptied entirely.
        label.erase(0, label.find_first_not_of(' ') == std::string::npos ? label.size() : label.find_first_not_of(' '));
        std::string number = numbertext(elementnumber(m, e));
        if (!number.empty() && number[0] == ' ') number.erase(0, 1);
        text += (number + "=" + label).substr(0, room) + " ";
    }
    return text;
}

// Both the step and the residual must be small; a score criterion of 0 or less switches the
// residual test off.
bool converged(const BiasCriteria& c, float step, float residual) {
    return std::fabs(step) <= c.logit && (std::fabs(residual) <= c.score || c.score <= 0);
}

// After a term's step: its convergence, the largest values and the sizes.
void reportterm(const BiasParts& p, const BiasState& b, const IterationLayout& layout, IterationTrack& it,
                std::int32_t term, float observed, float expected, float relative, float step) {
    const BiasTerm& t = b.terms[static_cast<std::size_t>(term)];
    IterationValues& v = it.values;
    const float residual = observed - expected;
    const bool bigresidual = std::fabs(residual) > std::fabs(static_cast<float>(v.maxscoreresidual));
    const bool bigshare = std::fabs(relative) > std::fabs(v.maxresidualpercent);
    const bool bigstep = std::fabs(step) > std::fabs(v.maxlogitchange);
    const float shown = static_cast<float>(p.settings.biasdirection) * t.size;
    // The description is built only when the term sets a new largest value. The comparisons are
    // strict and by absolute size, so of equal values the first is kept, with its sign.
    if (bigresidual || bigshare || bigstep) {
        const std::string name = termdescription(p.arrays, b, term, layout.residualnamewidth);
        ReportState& r = p.reportstate;
        auto fill = [&](std::string& out) {
            FailureSink& failures = p.control;
            residualline(p.settings, failures, out, p.run.estphase, name, "", term, observed, expected, residual,
                         relative, shown, step);
        };
        if (bigresidual) {
            v.maxscoreresidual = residual;
            fill(r.residualtext);
        }
        if (bigshare) {
            v.maxresidualpercent = relative;
            fill(r.sharetext);
        }
        if (bigstep) {
            v.maxlogitchange = step;
            fill(r.changetext);
        }
    }
    // Sizes are averaged with the report's sign, the bias direction already applied.
    it.sizes.values[0] = shown;
    runningstats(it.sizes, 0);
}

// The convergence test of a term after its step.
void settle(BiasState& b, const BiasCriteria& c, IterationTrack& it, std::int32_t term, float step, float residual) {
    // The sign carries the convergence and the absolute value the kind of term, so a converged
    // extreme term is still known as zero or maximum. Terms left unconverged are counted, and that
    // count keeps the main loop going.
    std::int16_t& status = b.status[static_cast<std::size_t>(term)];
    if (converged(c, step, residual))
        status = static_cast<std::int16_t>(std::abs(status));
    else
        ++it.values.biascellcount;
}

// The visit of a pass's observation with the pass's current observation and arrays.
template <typename Visit>
std::function<void(std::int32_t)> termvisit(const BiasPass& pass, const Visit& visit) {
    // These are references, so each call sees the observation the store holds at that moment. The
    // visit is captured by reference too, and must live until the pass has finished.
    const Observation& o = pass.store.state().current;
    ModelArrays& m = pass.arrays;
    return [&o, &m, &visit](std::int32_t term) { visit(o, m, term); };
}

// The first pass: the sums of every term at size 0. False when the analysis ends.
bool firstpass(const BiasParts& p, BiasState& b, std::vector<BiasTermEstimate>& work) {
    // The sums are added to what the terms already hold, so the terms must arrive with zero
    // counts, scores and sizes.
    ReportSink& report = p.report;
    const float hardware = p.settings.hardware;
    bool usable = false;
    const auto visit = [&](const Observation& o, ModelArrays& m, std::int32_t term) {
        const float w = o.obsweight;
        // Written as a negation so that a weight that is not a number is turned away together with
        // zero and negative ones.
        if (!(w > 0)) return;
        usable = true;
        BiasTerm& t = b.terms[static_cast<std::size_t>(term)];
        BiasTermEstimate& est = work[static_cast<std::size_t>(term)];
        b.status[static_cast<std::size_t>(term)] = -1;
        t.count += w;
        // Zero means that no weight has been seen yet.
        if (est.smallestweight == 0 || est.smallestweight > w) est.smallestweight = w;
        t.observed += w * o.obscategory;
        t.observedraw += w * o.obsdatum;
        est.possiblescore = std::fabs(est.possiblescore) + w * o.topcategory;
        // The visit may not change the observation, so the probabilities are computed on a copy;
        // the expected score is read from that copy and the category probabilities from the
        // arrays.
        Observation probe = o;
        currentprobs(probe, m, hardware);
        const float e = probe.expectedscore;
        // For scores of 0 and 1 the mean square equals the mean, so the variance is e - e * e: 0.7
        // gives 0.21. With more categories the squares are summed: probabilities 0.2, 0.5, 0.3
        // give e = 1.1, s2 = 1.7 and a variance of 0.49. Category 0 adds nothing, so the loop
        // stops at 1.
        float s2 = e;
        if (o.topcategory > 1) {
            s2 = 0;
            const std::int16_t last = catprobslast(o.scaletype, o.topcategory, m.catprob.size() - 1);
            for (std::int32_t k = last; k >= 1; --k)
                s2 += static_cast<float>(k * k) * m.catprob[static_cast<std::size_t>(k)];
        }
        est.expectedsum += static_cast<double>(e) * w;
        est.information += (s2 - e * e) * w;
    };
    if (!p.services.pass([&](const BiasPass& pass) { return biaspass(pass, b, termvisit(pass, visit)); })) return false;
    if (!usable) {
        report.show("No bias terms estimable");
        report.line("No bias terms estimable");
        return false;
    }
    clearsums(p.tables.sums);
    return true;
}

// The Newton-Raphson step of every term from size 0.
void firststep(const BiasParts& p, BiasState& b, std::vector<BiasTermEstimate>& work, const BiasCriteria& c,
               const IterationLayout& layout, IterationTrack& it) {
    const float xtreme = p.settings.xtremebias;
    for (std::int32_t i = 1; i <= b.nterms; ++i) {
        BiasTerm& t = b.terms[static_cast<std::size_t>(i)];
        BiasTermEstimate& est = work[static_cast<std::size_t>(i)];
        std::int16_t& status = b.status[static_cast<std::size_t>(i)];
        // A term that no weighted observation reached, or whose highest possible score is 0, is
        // taken out here: it gets no size, and later iterations skip it.
        if (status == kTermNone || est.possiblescore == 0 || est.smallestweight == 0) {
            status = kTermNone;
            continue;
        }
        const auto e = static_cast<float>(est.expectedsum);
        // The next pass adds to this sum, so it must start from zero.
        est.expectedsum = 0;
        // This must come before the extreme scores are adjusted, since it needs the difference
        // between the raw and the weighted score as observed.
        t.expectedraw = e + t.observedraw - t.observed;
        float o = t.observed;
        const float smallest = est.smallestweight;
        // An extreme score has no finite estimate, so it is moved inwards by a share of the
        // smallest weight. With a share of 0.3 and a smallest weight of 1, a score of 0 becomes
        // 0.3 and a maximum of 12 becomes 11.7; a share of 0 is replaced by one half.
        float adjustment = xtreme * smallest;
        if (adjustment == 0) adjustment = 0.5f * smallest;
        if (o == 0) {
            o = adjustment;
            t.observed = o;
            status = -kTermZero;
        } else if (o == est.possiblescore) {
            o -= adjustment;
            t.observed = o;
            status = -kTermMaximum;
        }
        const float residual = o - e;
        const float relative = o > 0 ? residual / est.possiblescore : 0.0f;
        // The floor of 1 keeps the first step from exceeding the residual: a residual of 0.5 with
        // information 0.2 steps by 0.5, not 2.5.
        const float information = std::max(est.information, 1.0f);
        const float step = residual / information;
        settle(b, c, it, i, step, residual);
        // A positive residual means the size is too low, so it becomes the lower bound for
        // biassecant; otherwise it becomes the upper. The bound is the size the expectation was
        // computed at, so it is stored before the step is added.
        if (residual > 0) {
            est.floorsize = t.size;
            est.floorexpected = e;
        } else {
            est.ceilingsize = t.size;
            est.ceilingexpected = e;
        }
        t.size += step;
        reportterm(p, b, layout, it, i, o, e, relative, step);
    }
}

// One later iteration's pass and steps. False when the run stops.
bool lateriteration(const BiasParts& p, BiasState& b, std::vector<BiasTermEstimate>& work, const BiasCriteria& c,
                    const IterationLayout& layout, IterationTrack& it) {
    const float hardware = p.settings.hardware;
    const auto visit = [&](const Observation& o, ModelArrays& m, std::int32_t term) {
        // Converged terms are left out of the sums, so their sizes and expectations stay as they
        // were when they settled.
        if (!(o.obsweight > 0) || b.status[static_cast<std::size_t>(term)] >= 0) return;
        Observation probe = o;
        currentprobs(probe, m, hardware);
        work[static_cast<std::size_t>(term)].expectedsum += static_cast<double>(probe.expectedscore) * o.obsweight;
    };
    if (!p.services.pass([&](const BiasPass& pass) { return biaspass(pass, b, termvisit(pass, visit)); })) return false;
    clearsums(p.tables.sums);
    for (std::int32_t i = 1; i <= b.nterms; ++i) {
        if (b.status[static_cast<std::size_t>(i)] >= 0) continue;
        BiasTerm& t = b.terms[static_cast<std::size_t>(i)];
        BiasTermEstimate& est = work[static_cast<std::size_t>(i)];
        const float observed = t.observed;
        const auto expected = static_cast<float>(est.expectedsum);
        est.expectedsum = 0;
        const float before = t.size;
        const float residual = observed - expected;
        const float relative = observed > 0 ? residual / est.possiblescore : 0.0f;
        // The secant runs before the bounds are updated: it needs the current point and an earlier
        // bound as two different points. A residual of exactly 0 leaves the size alone.
        if (residual != 0) t.size = biassecant(est, observed, expected, before, p.settings.minexp);
        if (residual > 0) {
            est.floorexpected = expected;
            est.floorsize = before;
        } else {
            est.ceilingexpected = expected;
            est.ceilingsize = before;
        }
        const float step = t.size - before;
        settle(b, c, it, i, step, residual);
        reportterm(p, b, layout, it, i, observed, expected, relative, step);
    }
    return true;
}

// The close of an iteration: the sizes line, the largest-residual lines and
// the iteration line.
void iterationend(const BiasParts& p, const BiasState& b, const IterationLayout& layout, IterationTrack& it) {
    ReportSink& report = p.report;
    const Settings& s = p.settings;
    if (it.sizes.count > 0) {
        // The standard deviation divides by the number of terms, not by one less.
        const double sd = std::sqrt(it.sizes.sums[0] / it.sizes.count);
        std::string line;
        int position = 1;
        FailureSink& failures = p.control;
        edittext(failures, s.utf8encoded, line, layout.lineeditword, position, b.facetlabel);
        editdouble(failures, line, layout.lineeditword, position, it.sizes.means[0]);
        editdouble(failures, line, layout.lineeditword, position, sd);
        editdouble(failures, line, layout.lineeditword, position, it.sizes.count);
        // Whatever remains of the line's picture after the four values is copied until editfield
        // returns an empty field.
        for (std::string t = editfield(layout.lineeditword, position); !t.empty();
             t = editfield(layout.lineeditword, position))
            line += t;
        if (s.writeiteration != 0) report.line(line);
    }
    StepAdaptMemory unused;
    const float stepfactor = p.run.stepfactor;
    iterationline(report, s, p.reportstate, p.run, layout, it.values, unused);
    p.run.stepfactor = stepfactor;  // the bias steps are never damped
    if (stopping(p.run)) return;
    if (s.writeiteration != 0) report.line("");
    if (s.t3onscreen != YesNo::yes) report.show("");
}

void startiteration(const BiasParts& p, const IterationLayout& layout, IterationTrack& it, std::int32_t number) {
    // A fresh track sets the largest values, the size statistics and the count of unconverged
    // terms back to their starting values, so each iteration is judged on its own.
    it = IterationTrack{};
    it.values.iterationnumber = number;
    it.values.iterationphase = p.run.estphase;
    ReportSink& report = p.report;
    residualsheading(report, p.settings, layout, number);
}

// Whether the iterations end unconverged, with the report's warning when they do.
bool unconverged(const BiasParts& p, std::int32_t iteration) {
    // Calling this has an effect: at the bound it writes the warning. It should therefore be asked
    // only while terms remain unconverged.
    ReportSink& report = p.report;
    if (!biasiterationsexhausted(iteration)) return false;
    report.warn("Warning: bias iterations ended after" + numbertext(iteration) + " iterations without convergence");
    return true;
}

}  // namespace

// The bias criteria may be stricter than the caps of 0.01 score points and 0.001 logits, but not
// looser: a score criterion of 0.5 becomes 0.01, while 0.005 is kept. Zero or negative settings
// keep the defaults of BiasCriteria.
BiasCriteria biascriteria(float convergescore, float convergelogit) {
    BiasCriteria c;
    if (convergescore > 0) c.score = std::min(convergescore, 0.01f);
    if (convergelogit > 0) c.logit = std::min(convergelogit, 0.001f);
    return c;
}

bool biasiterationsexhausted(std::int32_t iteration) { return iteration >= kBiasIterationBound; }

float biassecant(const BiasTermEstimate& t, float observed, float expected, float current, float minpositive) {
    // The smallest normal float stands in when no positive minimum is set, so neither the
    // logarithms nor the divisions below meet a zero.
    const float f = minpositive > 0 ? minpositive : 1.17549435e-38f;
    const float m = t.possiblescore;
    // Scores are compared as log-odds of the possible score, which vary more evenly with the size
    // than the scores themselves.
    auto logit = [&](float x) { return std::log(std::max(x, f) / std::max(m - x, f)); };
    // An expected score above 0 shows that a bound has been recorded; with neither bound there is
    // no second point, and the size stays.
    const bool upper = t.ceilingexpected > 0, lower = t.floorexpected > 0;
    if (!upper && !lower) return current;
    const float lcur = logit(expected), lobs = logit(observed);
    const float lup = upper ? logit(t.ceilingexpected) : 0.0f;
    const float llow = lower ? logit(t.floorexpected) : 0.0f;
    // With both bounds known, the line is drawn from the one whose log-odds lie closer to the
    // observed score's.
    bool fromupper = !upper ? false : !lower ? true : std::fabs(lup - lobs) < std::fabs(lobs - llow);
    float candidate;
    if (fromupper)
        candidate = t.ceilingsize - (t.ceilingsize - current) * (lup - lobs) / std::max(lup - lcur, f);
    else
        candidate = t.floorsize + (current - t.floorsize) * (lobs - llow) / std::max(lcur - llow, f);
    // The size may move only in the residual's direction. Example: possible score 10, observed 5,
    // expected 4 at size 0.8, and a lower bound of 3 at size 0. The log-odds are 0, -0.405 and
    // -0.847, so the candidate is 0.8 * 0.847 / 0.442, about 1.53, which is above 0.8 and is
    // taken.
    float size = observed - expected > 0 ? std::max(candidate, current) : std::min(candidate, current);
    // Between two known bounds the result is also held inside them, so a poor interpolation cannot
    // undo what earlier iterations established.
    if (upper && lower) size = std::max(std::min(size, t.ceilingsize), t.floorsize);
    // A step the arithmetic cannot represent leaves the term where it is.
    return std::isfinite(size) ? size : current;
}

// True means the run may go on, even if the iterations ended at their bound with terms
// unconverged; false means that it is stopping, has an error or found no estimable term.
bool biasestimation(const BiasParts& p, BiasState& b) {
    ReportSink& report = p.report;
    IterationLayout layout;
    iterationheading(report, p.settings, layout, true, b.facetlabel);
    p.control.errorcheck();
    if (stopping(p.run) || p.run.errornumber != 0) return false;

    p.control.finishoff();
    if (stopping(p.run)) return false;
    const BiasCriteria c = biascriteria(p.settings.convergescore, p.settings.convergelogit);
    p.run.iterating = true;
    IterationTrack it;
    std::int32_t number = 1;
    startiteration(p, layout, it, number);
    // The terms' work records live while they are estimated, not with the results.
    std::vector<BiasTermEstimate> work(b.terms.size());
    if (!firstpass(p, b, work)) return false;
    firststep(p, b, work, c, layout, it);
    iterationend(p, b, layout, it);
    p.control.errorcheck();
    if (stopping(p.run) || p.run.errornumber != 0) return false;

    // The order of the tests matters: unconverged comes last, so its warning is written neither in
    // a fast-forward nor after the last term has converged.
    while (!p.run.fastforward && it.values.biascellcount != 0 && !unconverged(p, number)) {
        ++number;
        startiteration(p, layout, it, number);
        if (!lateriteration(p, b, work, c, layout, it)) return false;
        iterationend(p, b, layout, it);
        p.control.errorcheck();
        if (stopping(p.run) || p.run.errornumber != 0) return false;
    }
    p.run.iterating = false;
    p.control.finishoff();
    if (stopping(p.run)) return false;
    // With writeiteration set, each iteration has already closed with a blank line, so the bottom
    // frame is written only without it.
    if (p.settings.writeiteration == 0) report.line(framecodes(layout.columnpicture, "bot"));
    if (p.settings.t3onscreen == YesNo::yes) report.show(framecodes(layout.screenpicture, "bot"));
    return !stopping(p.run);
}

}  // namespace kelvor
