#include "analysis/run/facetupdate.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/chunkpass.h"
#include "analysis/kernel/runningstats.h"
#include "analysis/report/editwords.h"
#include "analysis/report/iterationreport.h"
#include "analysis/state/arrays.h"
#include "analysis/state/estimationstate.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The constraint classes of one facet: 0..n-2 the groups by absolute group
// number, n-1 the anchored class, n the centring class.
struct Classes {
    std::vector<float> sum;
    std::vector<std::int32_t> count;
    std::int32_t n = 0;
    bool anchoredseen = false, groupseen = false, presetseen = false;

    explicit Classes(std::int32_t maxgroup)
        : sum(static_cast<std::size_t>(maxgroup) + 3, 0.0f),
          count(static_cast<std::size_t>(maxgroup) + 3, 0),
          n(maxgroup + 2) {}
    void add(std::int32_t c, float value) {
        if (c < 0 || c > n) return;  // a group number beyond the facet's highest
        sum[static_cast<std::size_t>(c)] += value;
        count[static_cast<std::size_t>(c)] += 1;
    }
};

struct FacetUpdate {
    ModelArrays& m;
    EstimationState& est;
    EstimationPhase phase;
    std::int16_t f;
    StepSettings settings;
    std::int32_t low = 0;
    // The steps of the centring class, taken in the first loop and applied
    // in the second: nothing the step reads changes between the two.
    std::vector<StepResult> centred;
    std::vector<char> centredknown;
    // The JMLE steps of the whole facet, taken before the first loop while
    // the element's sums are still as the pass left them (a step reads only
    // its own element's sums and changes nothing).
    std::vector<StepResult> early;
    std::vector<char> earlyknown;

    StepResult step(std::int32_t e) {
        const auto i = static_cast<std::size_t>(e - low);
        if (e >= low && i < earlyknown.size() && earlyknown[i]) return early[i];
        const double shifted = cell(est.discsums, e).shiftedsum;
        return measurestep(settings, m, f, e, shifted);
    }
    // Every step of elements low..high on every core, for a facet large
    // enough to be worth it.
    void stepsahead(std::int32_t high) {
        constexpr std::int64_t kPiece = 512;
        const std::int64_t n = high >= low ? std::int64_t{high} - low + 1 : 0;
        if (settings.prox || n < 4 * kPiece) return;
        early.resize(static_cast<std::size_t>(n));
        earlyknown.assign(static_cast<std::size_t>(n), 0);
        parallelpieces(n, kPiece, passthreads(), [&](std::int64_t first, std::int64_t count) {
            for (std::int64_t i = first; i < first + count; ++i) {
                const auto e = static_cast<std::int32_t>(low + i);
                const double shifted = cell(est.discsums, e).shiftedsum;
                early[static_cast<std::size_t>(i)] = measurestep(settings, m, f, e, shifted);
                earlyknown[static_cast<std::size_t>(i)] = 1;
            }
        });
    }
    // The element's step for the second loop.
    StepResult stepagain(std::int32_t e) {
        const auto i = static_cast<std::size_t>(e - low);
        return i < centredknown.size() && centredknown[i] ? centred[i] : step(e);
    }
    ElementStats& stats(std::int32_t e) { return m.elemstats[static_cast<std::size_t>(e)]; }
    float laststepof(const StepResult& r) const { return phase >= EstimationPhase::jmle ? r.step : 0.0f; }

    // Procedure A: an anchored element's step goes to the anchored class.
    void anchored(Classes& c, std::int32_t e) {
        const StepResult r = step(e);
        // Its sums change here: a later step of it is taken afresh.
        const auto i = static_cast<std::size_t>(e - low);
        if (i < earlyknown.size()) earlyknown[i] = 0;
        stats(e).information = 0;
        stats(e).laststep = laststepof(r);
        c.add(c.n - 1, r.step);
    }
    // Procedure B: the element's displacement from its anchor goes to its group.
    void group(Classes& c, std::int32_t e) {
        const StepResult r = step(e);
        const std::int32_t g = std::abs(static_cast<std::int32_t>(m.elemgroup[static_cast<std::size_t>(e)]));
        c.add(g, m.elemmeasure[static_cast<std::size_t>(e)] + r.step - stats(e).anchorvalue);
    }
    // Procedure C: the element's new measure goes to the centring class.
    void centring(Classes& c, std::int32_t e) {
        const StepResult r = step(e);
        c.add(c.n, m.elemmeasure[static_cast<std::size_t>(e)] + r.step);
        const auto i = static_cast<std::size_t>(e - low);
        if (i < centred.size()) {
            centred[i] = r;
            centredknown[i] = 1;
        }
    }
};

bool hascode(const ModelArrays& m, std::int16_t f, char code) {
    return cell(m.facetcodes, f).find(code) != std::string::npos;
}

// What the facet's codes make of its elements' constraints.
struct FacetCodes {
    std::int16_t positive = 0;
    std::int16_t noncenter = 0;
    bool groupcoded = false;
};

// First loop: each element's status from its scores, and the constraint
// classes its step goes to.
void takestatuses(FacetUpdate& u, Classes& c, std::int32_t high, const FacetCodes& codes) {
    ModelArrays& m = u.m;
    EstimationState& est = u.est;
    for (std::int32_t e = u.low; e <= high; ++e) {
        const auto i = static_cast<std::size_t>(e);
        std::int16_t st = m.elemstatus[i];
        ElementStats& s = m.elemstats[i];
        if (st != 0 && st != -4) {
            if (st == 1 && m.elemgroup[i] <= 0) {
                if (s.possiblescore != 0) {
                    c.anchoredseen = true;
                    u.anchored(c, e);
                }
            } else if (s.possiblescore == 0) {
                st = est.firstpass ? 0 : -4;
                if (s.count != 0) {
                    st = -4;
                    est.recount = -1;
                }
            } else if (std::abs(st) == 1) {
                const double score = s.observedscore;
                const bool zero = score == 0;
                const bool perfect = static_cast<float>(std::fabs(s.possiblescore)) == static_cast<float>(score);
                if (zero || perfect) {
                    st = static_cast<std::int16_t>(zero ? -3 - codes.positive : codes.positive - 2);
                    est.recount = -1;
                    if (codes.groupcoded) {
                        c.groupseen = true;
                        u.group(c, e);
                    } else if (codes.noncenter == 1) {
                        u.centring(c, e);
                    }
                } else if (m.elemgroup[i] > 0 && st == 1) {
                    c.groupseen = true;
                    u.group(c, e);
                } else if (s.anchorvalue != 0 && u.phase < EstimationPhase::jmle) {  // a preset element during PROX
                    c.presetseen = true;
                    u.anchored(c, e);
                } else if (st == -1) {
                    u.centring(c, e);
                }
            } else if ((st == -2 || st == -3) && m.elemgroup[i] > 0 && codes.groupcoded) {
                c.groupseen = true;
                u.group(c, e);
            } else if ((st == -2 || st == -3) && codes.noncenter == 1) {
                u.centring(c, e);
            }
            s.possiblescore = std::fabs(s.possiblescore);
        }
        if (st == -4 || st == 0) m.elemmeasure[i] = 0;
        m.elemstatus[i] = st;
    }
}

// Class means (left in c.sum) and the shift of the free elements.
float frameshiftof(Classes& c, EstimationState& est, std::int16_t f, std::int16_t noncenter) {
    float frameshift = 0;
    std::int32_t groupsused = 0;
    for (std::int32_t k = c.n; k >= 0; --k) {
        const auto i = static_cast<std::size_t>(k);
        if (c.count[i] <= 0) continue;
        c.sum[i] = c.sum[i] / static_cast<float>(c.count[i]);
        const float mean = c.sum[i];
        if (k <= c.n - 2) {
            groupsused += 1;
            frameshift += 0.5f * mean;
        } else if (k == c.n - 1) {
            frameshift = 0.5f * mean;
        } else if (!c.groupseen && !c.anchoredseen) {
            if (noncenter == -1) {
                if (static_cast<std::size_t>(f) <= est.floatmarks.size())
                    est.floatmarks[static_cast<std::size_t>(f) - 1] = 'U';
            } else if (!c.presetseen) {
                frameshift = mean;
            }
        }
    }
    if (groupsused > 1) frameshift = frameshift / static_cast<float>(groupsused);
    return frameshift;
}

// The step of a moving element after its constraint, into `step`; false
// when the constraint sets the measure itself.
bool constrainedstep(FacetUpdate& u, const Classes& c, float frameshift, std::int32_t e, std::int16_t st, float& step) {
    ModelArrays& m = u.m;
    const auto i = static_cast<std::size_t>(e);
    ElementStats& s = m.elemstats[i];
    const std::int16_t g = m.elemgroup[i];
    if (g > 0) {
        if (g <= c.n && c.count[static_cast<std::size_t>(g)] > 1) {
            step -= c.sum[static_cast<std::size_t>(g)];
            return true;
        }
        m.elemmeasure[i] = s.anchorvalue;  // a group that cannot constrain: back to the anchor
        return false;
    }
    if (st == 1) {
        m.elemmeasure[i] = s.anchorvalue;
        return false;
    }
    if (s.anchorvalue != 0 && u.phase < EstimationPhase::jmle)
        return false;  // the measure step has set the preset value
    step -= frameshift;
    return true;
}

// Where the facet's iteration lines go.
struct StepLines {
    const Settings& settings;
    ReportState& lines;
    ReportSink& report;
};

// The element's line kept where its step beats the iteration's largest
// score residual, residual share or logit change so far.
void notelargest(FacetUpdate& u, const StepLines& out, std::int32_t e, const StepResult& r, float measure, float step) {
    const ModelArrays& m = u.m;
    EstimationState& est = u.est;
    const auto i = static_cast<std::size_t>(e);
    const ElementStats& s = m.elemstats[i];
    const std::int32_t number = elementnumber(m, e);
    const std::string& label = m.elemlabel.size() > i ? m.elemlabel[i] : std::string();
    auto line = [&](std::string& to) {
        residualline(out.settings, out.report, to, u.phase, cell(m.facetlabel, u.f), label, number,
                     static_cast<float>(s.observedscore), static_cast<float>(s.expectedsum), r.residual, r.share,
                     measure, step);
    };
    if (std::fabs(r.residual) > std::fabs(est.maxscoreresidual)) {
        est.maxscoreresidual = r.residual;
        line(out.lines.residualtext);
    }
    if (std::fabs(r.share) > std::fabs(est.maxresidualshare)) {
        est.maxresidualshare = r.share;
        line(out.lines.sharetext);
    }
    if (std::fabs(step) > std::fabs(est.maxlogitchange)) {
        est.maxlogitchange = step;
        line(out.lines.changetext);
    }
}

// A measure beyond the hardware limit is held at it, with one warning a run.
float heldinrange(FacetUpdate& u, const StepLines& out, std::int32_t e, float measure) {
    EstimationState& est = u.est;
    const float hardware = out.settings.hardware;
    if (est.rangewarned == 0) {
        out.lines.outputline = "Warning (1)! Estimate out of range!  Facet" + numbertext(u.f) + " Element" +
                               numbertext(elementnumber(u.m, e));
        out.report.show(out.lines.outputline);
        out.report.line(out.lines.outputline);
        est.rangewarned = -1;
        if (u.phase < EstimationPhase::jmle) est.switchtojmle = true;
    }
    measure = measure >= 0 ? hardware : -hardware;
    u.m.elemmeasure[static_cast<std::size_t>(e)] = measure;
    return measure;
}

// Second loop: the steps applied, with the facet's running measure
// statistics of its measurable elements.
void applysteps(FacetUpdate& u, const Classes& c, float frameshift, std::int32_t high, const StepLines& out,
                StatSet& running) {
    ModelArrays& m = u.m;
    for (std::int32_t e = u.low; e <= high; ++e) {
        const auto i = static_cast<std::size_t>(e);
        const std::int16_t st = m.elemstatus[i];
        if (st == 0 || st == -4) continue;
        float measure = m.elemmeasure[i];
        const bool moves = !(st == 1 && !c.groupseen);
        if (moves) {
            ElementStats& s = m.elemstats[i];
            const StepResult r = u.stepagain(e);
            float step = r.step;
            s.information = 0;
            s.laststep = u.laststepof(r);
            if (constrainedstep(u, c, frameshift, e, st, step)) {
                measure += step;
                m.elemmeasure[i] = measure;
                notelargest(u, out, e, r, measure, step);
                if (std::abs(st) == 1 && std::fabs(measure) > out.settings.hardware)
                    measure = heldinrange(u, out, e, measure);
            }
        }
        if (std::abs(st) == 1) {
            running.values[0] = measure;
            runningstats(running, 0);
        }
    }
}

// The facet's summary line: its measures' mean, dispersion and count.
void facetsummary(const ModelArrays& m, const EstimationState& est, const Settings& settings, ReportSink& report,
                  std::int16_t f, const StatSet& running) {
    if (running.count <= 0) return;
    const double sd = std::sqrt(running.sums[0] / running.count);
    const std::string& word = est.t3.lineeditword;
    std::string line;
    int position = 1;
    ReportSink& failures = report;
    edittext(failures, settings.utf8encoded, line, word, position, cell(m.facetlabel, f));
    editsingle(failures, line, word, position, usermeasure(settings, static_cast<float>(running.means[0])));
    editsingle(failures, line, word, position, userdispersion(settings, static_cast<float>(sd)));
    editdouble(failures, line, word, position, running.count);
    for (std::string t = editfield(word, position); !t.empty(); t = editfield(word, position)) line += t;
    if (settings.writeiteration != 0) report.line(line);
}

}  // namespace

void facetupdate(ModelArrays& m, EstimationState& est, ReportState& lines, const RunControl& run,
                 const Settings& settings, ReportSink& report, std::int16_t f) {
    if (f < 1 || f > m.nfacets) return;
    const std::int32_t low = std::max<std::int32_t>(cell(m.facetlow, f), 1);
    const std::int32_t high = std::min<std::int32_t>(
        cell(m.facethigh, f), static_cast<std::int32_t>(std::min({m.elemstatus.size(), m.elemstats.size(),
                                                                  m.elemmeasure.size(), m.elemgroup.size()})) -
                                  1);
    const FacetCodes codes{cell(m.positive, f), cell(m.noncenter, f), hascode(m, f, 'G')};

    FacetUpdate u{m,
                  est,
                  run.estphase,
                  f,
                  StepSettings{.xtreme = settings.xtreme,
                               .newtonstep = est.newtonstep,
                               .stepfactor = run.stepfactor,
                               .shiftdelta = settings.shiftdelta,
                               .minexp = settings.minexp,
                               .prox = run.estphase < EstimationPhase::jmle},
                  low,
                  {},
                  {},
                  {},
                  {}};
    u.stepsahead(high);
    if (high >= low) {
        u.centred.resize(static_cast<std::size_t>(high - low) + 1);
        u.centredknown.assign(u.centred.size(), 0);
    }
    StatSet running(0);
    Classes c(std::max<std::int32_t>(cell(m.facetmaxgroup, f), 0));
    takestatuses(u, c, high, codes);
    const float frameshift = frameshiftof(c, est, f, codes.noncenter);
    applysteps(u, c, frameshift, high, StepLines{settings, lines, report}, running);
    facetsummary(m, est, settings, report, f, running);
}

}  // namespace kelvor
