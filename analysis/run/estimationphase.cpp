// Table 3 and the estimation iterations: PROX from a recount, then JMLE,
// level by level of the facet priorities, each iteration one pass over the
// observation store followed by the structure update of the rating scales,
// the facet updates, the iteration line, the subset stage and the
// convergence test.
#include <cmath>
#include <string>

#include "analysis/core/formutils.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/fastforward.h"
#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "analysis/report/iterationreport.h"
#include "analysis/run/estimationpass.h"
#include "analysis/run/facetupdate.h"
#include "analysis/run/phases.h"
#include "analysis/run/runparts.h"
#include "analysis/run/scalerecount.h"
#include "analysis/run/scaleupdate.h"
#include "analysis/run/subsetstage.h"
#include "analysis/spec/runprogress.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The title block of the table: shown as a status line, then the title and
// the heading in the report.
void table3heading(Analysis& a) {
    RunReport report(a);
    report.show(a.report.tablehead);
    report.line("");
    const std::string& title = a.settings.title;
    // A leading "^" in the title becomes a form feed: "^Results" starts a new page and prints
    // "Results".
    report.line(!title.empty() && title[0] == '^' ? "\f" + title.substr(1) : title);
    report.line(a.report.tablehead + ".");
    report.line("");
}

// Recounts every scale; a changed top category asks for another recount.
void recountscales(Analysis& a) {
    ModelArrays& m = a.arrays;
    // Scale 0 is included, and numbers without a model are passed over. The caller must clear
    // est.recount before this call, not after it, or a new request would be lost.
    for (std::int32_t s = 0; s <= m.nscales; ++s) {
        ScaleKind type = ScaleKind::ratingscale;
        std::int16_t keep = 0;
        if (!scalemodeltype(m, s, type, keep)) continue;
        if (categoryrecount(m, s, type, keep)) a.estim.recount = -1;
    }
}

Flow errorexit(Analysis& a, std::int16_t error) {
    // The error number is stored before specerrors runs, and the caller passes the halt on up.
    a.run.errornumber = error;
    std::string place;
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
    return Flow::halt;
}

// Phase control at the start of an iteration.
void phasecontrol(Analysis& a) {
    RunReport report(a);
    EstimationState& est = a.estim;
    EstimationPhase& phase = a.run.estphase;
    const bool recount = est.recount != 0;
    // A recount forces the phase back to `starting`, so the coming pass takes the PROX route,
    // which is where the sequential pass collects observed sums. usableseen starts again from
    // false and must be set by that pass.
    if (recount) {
        phase = EstimationPhase::starting;
        est.usableseen = false;
        est.weightsused = 0;
    } else if (phase == EstimationPhase::starting) {
        // floatmarks still holds the marks of the previous iteration's facet updates. When no
        // facet was marked 'U', PROX is passed over and the phase goes on to JMLE below.
        if (est.floatmarks.find('U') == std::string::npos) est.switchtojmle = true;
    } else if (phase == EstimationPhase::jmle && a.constraintnote.empty()) {
        // Exactly one 'U' gives no warning: "U  " is silent, "   " gives warning 7 and "UU "
        // warning 8. The note stays set once written, so the test is not made again.
        const std::size_t first = est.floatmarks.find('U');
        if (first == std::string::npos)
            a.constraintnote = "Warning (7)! Over-constrained?  Noncenter= not in effect";
        else if (est.floatmarks.find('U', first + 1) != std::string::npos)
            a.constraintnote = "Warning (8)! Under-constrained?  Noncenter= for two or more facets";
        if (!a.constraintnote.empty()) {
            // The beep of a new warning is the report layer's (Beep=).
            report.warn(a.constraintnote);
            report.line("");
        }
    }
    // A recount pass must stay in `starting`; the moves below wait for the first iteration without
    // one.
    if (recount) return;
    if (phase == EstimationPhase::starting) {
        phase = EstimationPhase::prox;
        if (a.settings.subsetmode != 0) {
            est.subsets.subsetchanged = 0;
            est.subsets.unassigned = 0;
        }
    }
    // iterationcount is still the number of finished iterations here, and maxlogitchange is that
    // of the last one. If iteration 1 recounts, iteration 2 can be PROX when the last change was
    // 0.9 or more, and iteration 3 finds a count of 2 and goes to JMLE. Later priority levels
    // therefore do not return to PROX.
    if (phase < EstimationPhase::jmle &&
        (est.switchtojmle || std::fabs(est.maxlogitchange) < 0.9f || est.iterationcount > 1)) {
        est.switchtojmle = false;
        phase = EstimationPhase::jmle;
    }
}

// Clears the sums of the coming pass.
void clearpasssums(Analysis& a) {
    EstimationState& est = a.estim;
    ModelArrays& m = a.arrays;
    const bool recount = est.recount != 0;
    for (std::size_t e = 0; e < m.elemstats.size(); ++e) {
        ElementStats& s = m.elemstats[e];
        // Observed sums are gathered only in a recount pass, so any other pass must leave them
        // standing. They are cleared for every slot, whatever its status.
        if (recount) {
            s.observedscore = 0;
            s.count = 0;
            s.score = 0;
            s.minweight = 0;
            s.possiblescore = 0;
        }
        const std::int16_t st = cell(m.elemstatus, static_cast<std::int64_t>(e));
        // Elements of status 0 or -4 are left alone here; facetupdate gives them no step either.
        if (st != -4 && st != 0 && s.expectedsum != 0) {
            s.expectedsum = 0;
            // discsums is sized apart from elemstats, hence the bound test.
            if (e < est.discsums.size()) est.discsums[e].shiftedsum = 0;
            s.information = 0;
        }
    }
    for (std::int32_t s = m.nscales; s >= 0; --s) {
        ScaleKind type = ScaleKind::ratingscale;
        std::int16_t keep = 0;
        const bool modelled = scalemodeltype(m, s, type, keep);
        // Observed category counts follow the same rule as the observed element sums, while the
        // expected counts further down are rebuilt by each pass.
        if (recount) {
            for (int k = m.maxcategory; k >= 0; --k) setcell(m.catcumvar, s, k, 0.0);
            for (int k = m.maxcatcode; k >= 0; --k) setcell(m.catobscount, s, k, 0.0);
        }
        for (int k = m.maxcatcode; k >= 0; --k) setcell(m.catexpcount, s, k, 0.0);
        // For binomial and Poisson scales, cell 1 of this row is cleared before each pass; the
        // other kinds keep their row until a recount.
        if (modelled && (type == ScaleKind::binomialtrials || type == ScaleKind::poissoncounts))
            setcell(m.catcumvar, s, 1, 0.0);
    }
}

// Whether another iteration is wanted at this level.
bool converging(const Analysis& a) {
    const EstimationState& est = a.estim;
    const Settings& s = a.settings;
    // Pending work comes before any criterion: the next iteration must take up a recount or a
    // changed subset, however small the last changes were.
    if (est.recount != 0 || est.subsets.subsetchanged != 0) return true;
    if (a.run.estphase < EstimationPhase::jmle) return true;
    const float logit = std::fabs(est.maxlogitchange);
    const float score = std::fabs(static_cast<float>(est.maxscoreresidual));
    const float catchange = std::fabs(est.maxcatchange);
    const float catresidual = std::fabs(static_cast<float>(est.maxcatresidual));
    // Once both logit changes are below 1e-6, further iterations move nothing, so the level ends
    // even if a score criterion is still unmet.
    if (logit < 1e-6f && catchange < 1e-6f) return false;
    // A criterion of 0 or less is switched off. One that is on and exceeded is enough to go on.
    if (s.convergelogit > 0 && logit > s.convergelogit) return true;
    if (s.convergescore > 0 && score > s.convergescore) return true;
    if (s.convergecategorylogit > 0 && catchange > s.convergecategorylogit) return true;
    if (s.convergecategoryscore > 0 && catresidual > s.convergecategoryscore) return true;
    // Without a category criterion of its own, the category residual is held to the element
    // criterion for the first 19 iterations. With convergescore 0.5 and a category residual of
    // 0.8, this asks for more at iteration 12 but not at iteration 20.
    if (s.convergescore > 0 && est.iterationcount < 20 && s.convergecategoryscore <= 0 && catresidual > s.convergescore)
        return true;
    if (s.convergelogit > 0 && est.iterationcount < 20 && s.convergecategorylogit <= 0 && catchange > s.convergelogit)
        return true;
    // With all the criteria off, the first JMLE iteration with no recount or subset change pending
    // ends the level.
    return false;
}

// Taken after the facet updates, so recountrequired tells of a recount wanted by the next
// iteration, not of the one just done.
IterationValues iterationvalues(const Analysis& a) {
    const EstimationState& est = a.estim;
    IterationValues v;
    v.iterationnumber = est.iterationcount;
    v.iterationphase = a.run.estphase;
    v.recountrequired = est.recount != 0;
    v.maxscoreresidual = est.maxscoreresidual;
    v.maxresidualpercent = est.maxresidualshare;
    v.maxcategoryresidual = est.maxcatresidual;
    v.maxlogitchange = est.maxlogitchange;
    v.maxstepchange = est.maxcatchange;
    return v;
}

// One iteration of the current priority level.
Flow iteration(Analysis& a, PassKeep& keep) {
    RunReport report(a);
    EstimationState& est = a.estim;
    ModelArrays& m = a.arrays;

    // est.recount keeps its value until the pass is over: the clearing, the phase control and the
    // pass itself must all see the same request.
    clearpasssums(a);
    est.newtonstep = a.run.newton;
    est.rangewarned = 0;
    // This has to come before the count is raised and the maxima are zeroed, since it reads both
    // as the previous iteration left them.
    phasecontrol(a);

    est.iterationcount += 1;
    est.maxscoreresidual = 0;
    est.maxresidualshare = 0;
    est.maxlogitchange = 0;
    est.maxcatresidual = 0;
    est.maxcatchange = 0;
    est.maxrelresidual = 0;

    residualsheading(report, a.settings, est.t3, est.iterationcount);
    if (a.settings.subsetmode != 0) report.show("Validating subset connection... Subsets=No to bypass, Ctrl+F to skip");

    // Low starts above high, a range that holds nothing yet.
    est.measurelow = 1;
    est.measurehigh = 0;
    startpass(a);
    if (a.run.errornumber != 0) return errorexit(a, a.run.errornumber);
    // A stopped run leaves with `exit`, before half-gathered sums can reach the updates below.
    if (!estimationpass(RunPassParts(a), keep)) return Flow::exit;

    closepassbar(a);
    if (est.firstpass) firstpasscopy(m.elemstats);
    if (est.recount != 0) {
        // Cleared first, because recountscales, and later facetupdate, may set it again for the
        // next iteration.
        est.recount = 0;
        recountscales(a);
    }
    if (est.prioritysteps != 2) {
        RunFailures failures(a);
        scalesetup(m, est, a.report, a.run, a.settings, failures);
    }
    flushmessages(report, a.settings, a.report);

    // One mark per facet, facet f at position f - 1. frameshiftof writes 'U' there, so the string
    // must have its full length before the updates.
    est.floatmarks.assign(static_cast<std::size_t>(std::max<std::int16_t>(m.nfacets, 0)), ' ');
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        // Facets of other priority levels keep their measures in this iteration.
        if (cell(m.numberwidth, f) > 0 && cell(m.facetpriority, f) == est.priority) {
            facetupdate(m, est, a.report, a.run, a.settings, report, f);
        }
    }
    iterationline(report, a.settings, a.report, a.run, est.t3, iterationvalues(a), est.adapt);
    if (!est.usableseen) return errorexit(a, 36);

    a.report.outputline.clear();
    if (a.settings.t3onscreen != YesNo::yes) report.show("");
    if (a.settings.writeiteration != 0) report.line("");
    {
        RunProgress progress(a);
        subsetstage({est.subsets, m, a.settings.subsetmode, a.subsetnote, a.report.outputline, a.run}, report,
                    progress);
    }

    // facetupdate reads firstpass to choose between status 0 and -4 for an element without a
    // possible score, so it is cleared only after the updates.
    est.firstpass = false;
    // The facet updates must use the same shift as the pass that made the shifted sums, so the new
    // one is set after them. It follows the largest change but not below 0.1: a change of -0.7
    // gives 0.7, one of 0.03 gives 0.1.
    a.settings.shiftdelta = std::max(std::fabs(est.maxlogitchange), 0.1f);
    est.iterate = converging(a);

    const std::int32_t limit = a.settings.iterations;
    // iterationcount runs on across priority levels. Once the limit is reached, each later level
    // still gets one iteration and then ends here.
    if (limit > 0 && est.iterationcount >= limit) {
        if (est.iterate) {
            std::string number = numbertext(limit);
            if (!number.empty() && number[0] == ' ') number.erase(0, 1);
            report.line("'Iterations=" + number + "' reached.  'Iterations=0' removes limit");
        }
        est.iterate = false;
    }
    // The watch for a stall works only when no iteration limit is set; a stall ends the level with
    // a warning and the run goes on.
    if (limit <= 0 && est.iterate) {
        // Only JMLE iterations at one level count: a recount or a new subset
        // starts the watch again.
        if (a.run.estphase < EstimationPhase::jmle || est.recount != 0 || est.subsets.subsetchanged != 0)
            est.stall.restart();
        else if (est.stall.stalled(est.maxscoreresidual, est.maxlogitchange)) {
            report.warn("Warning: estimation did not converge: no score residual 1% smaller in" +
                        numbertext(StallWatch::kStallLimit) + " iterations. Reported measures are of iteration" +
                        numbertext(est.iterationcount) + ".");
            est.iterate = false;
        }
    }
    errorcheck(a);
    if (a.run.errornumber != 0) return Flow::halt;  // shown by errorcheck
    // Reset only now, because both converging and the stall watch read subsetchanged.
    est.subsets.subsetchanged = 0;
    est.subsets.unassigned = 0;
    return Flow::go;
}

}  // namespace

// Prepares the scales and the state of the first iteration, then works through the priority
// levels. Any result of iteration other than `go` is returned at once, so the closing frame is
// written only after a full run of the levels.
Flow estimationphase(Analysis& a) {
    RunReport report(a);
    EstimationState& est = a.estim;
    ModelArrays& m = a.arrays;
    // A run whose data gave no observation is refused before this phase; a
    // store that nothing filled has nothing to estimate.
    if (a.store.obscount <= 0) return Flow::go;

    a.report.tablehead = "Table 3. Iteration Report";
    table3heading(a);
    iterationheading(report, a.settings, est.t3, false, cell(m.facetlabel, 0));
    // The probability vector holds categories 0..305.
    if (m.catprob.size() < 306) m.catprob.assign(306, 0.0f);
    scaleinit(m, a.settings.uscale);
    recountscales(a);
    errorcheck(a);
    if (a.run.errornumber != 0) return Flow::halt;

    est.iterationcount = 0;
    // Any request made by the recountscales call above is covered by this one: the first pass
    // always recounts, since no observed sums have been gathered yet.
    est.recount = -1;
    est.firstpass = true;
    est.weightsused = 0;
    a.run.stepfactor = 1.0f;
    a.run.iterating = true;
    a.run.estphase = EstimationPhase::starting;
    subsetstart(a.settings, a.estim.subsets, a.arrays);
    est.discsums.assign(static_cast<std::size_t>(std::max(m.elemslots, 0)) + 1, DiscSums{});
    // nextpriority moves on from this starting value, and a negative priority after its call ends
    // the loop.
    est.priority = -2;

    // Declared outside the loop so that its buffers serve all levels.
    PassKeep keep;
    for (;;) {
        if (nextpriority(est, m)) report.line(" Priority:" + numbertext(est.priority));
        if (est.priority < 0) break;
        // A fast-forward still set from before would skip the whole level, as the loop below tests
        // it before the first iteration.
        fastforwardoff(a);
        est.iterate = true;
        est.stall.restart();
        while (!a.run.fastforward && est.iterate) {
            const Flow f = iteration(a, keep);
            if (f != Flow::go) return f;
        }
        fastforwardoff(a);
    }

    a.run.iterating = false;
    a.run.estphase = EstimationPhase::afterestimation;
    if (a.settings.writeiteration == 0) report.line(framecodes(est.t3.columnpicture, "bot"));
    if (a.settings.t3onscreen == YesNo::yes) report.show(framecodes(est.t3.screenpicture, "bot"));
    return Flow::go;
}

}  // namespace kelvor
