// The phase after the estimation: the fit pass, the graph-menu counts, the
// scale order, inter-rater agreement, the Esubtotals lines, the Table 4
// heading note, Table 5, the anchor output file and the final statistics of
// every element.
#include <string>

#include "analysis/core/formutils.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/fastforward.h"
#include "analysis/data/interrater.h"
#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "analysis/output/anchorfile.h"
#include "analysis/report/summarysets.h"
#include "analysis/report/table5.h"
#include "analysis/run/facetmeans.h"
#include "analysis/run/fitpass.h"
#include "analysis/run/phases.h"
#include "analysis/run/runparts.h"
#include "analysis/run/tableswitches.h"
#include "analysis/spec/esubtotals.h"
#include "analysis/spec/runprogress.h"
#include "analysis/spec/scaleorder.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

std::string withoutblank(std::string text) {
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

// The facets whose elements were each observed on one rating scale get an
// item in the graph menus: "2. Items (5)".
void graphmenus(Analysis& a) {
    const ModelArrays& m = a.arrays;
    FitState& fs = a.fit;
    fs.graphitems.clear();
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        std::int32_t count = 0;
        const std::int32_t high = cell(m.facethigh, f);
        for (std::int32_t e = std::max(cell(m.facetlow, f), 1); e <= high; ++e)
            if (cell(fs.elemscale, e) >= 0) ++count;
        setcell(fs.onescalecount, f, count);
        if (count > 0)
            fs.graphitems.emplace_back(f, withoutblank(numbertext(f)) + ". " + cell(m.facetlabel, f) + " (" +
                                              withoutblank(numbertext(count)) + ")");
    }
}

// A data error of the inter-rater statistics: its message with the data
// file as the place, then the halt.
Flow dataerror(Analysis& a) {
    std::string place = "Data line in " + a.report.datafilename;
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, a.spec.linecount, a.spec.specline);
    return stopping(a) ? Flow::exit : Flow::halt;
}

Flow interrater(Analysis& a) {
    RunReport report(a);
    std::vector<std::int16_t>& ir = a.settings.interrater;
    if (ir.empty() || ir[0] <= 0) return Flow::go;
    const ModelArrays& m = a.arrays;
    const std::int16_t f = ir[0];
    if (f > m.nfacets || static_cast<std::size_t>(f) >= m.facetlow.size() ||
        static_cast<std::size_t>(f) >= m.facethigh.size()) {
        ir[0] = 0;
        return Flow::go;
    }
    const std::int32_t span = m.facethigh[static_cast<std::size_t>(f)] - m.facetlow[static_cast<std::size_t>(f)];
    if (span < 1) {
        ir[0] = 0;
        return Flow::go;
    }
    a.interratertotals.observedpercent.assign(static_cast<std::size_t>(span) + 1, 0.0f);
    a.interratertotals.expectedpercent.assign(static_cast<std::size_t>(span) + 1, 0.0f);
    RunStore store(a);
    RunPassControl control(a);
    interraterstats(a.settings, store, a.arrays, passtables(a), a.interratertotals, control);
    if (stopping(a)) return Flow::exit;
    if (a.run.errornumber != 0) return dataerror(a);
    if (a.run.fastforward) {
        // Cut short by fast-forward: the partial statistics are not reported.
        ir[0] = 0;
        fastforwardoff(a);
        if (stopping(a)) return Flow::exit;
        report.show("*");
    }
    return stopping(a) ? Flow::exit : Flow::go;
}

// The anchor output file (Anchorfile=), opened as file 4 with the report:
// measures flagged as anchor values, with the data of the specification.
Flow anchorfileout(Analysis& a) {
    if (a.spec.anchorfile.empty()) return Flow::go;
    a.report.screenmode = 0;
    anchorsout(a, "A", "A", "");
    return stopping(a) || a.run.errornumber != 0 ? Flow::exit : Flow::go;
}

}  // namespace

Flow fitphase(Analysis& a) {
    RunReport report(a);
    // The data phase refuses a run without observations; a store that
    // nothing filled has nothing to fit.
    if (a.store.obscount <= 0) return Flow::go;
    report.show("Calculating fit statistics");
    esubtotalscreate(a.labels, a.arrays);
    fitreset(a.settings, a.arrays, a.estim);
    facetmeans(a.arrays);

    startpass(a);
    if (stopping(a)) return Flow::exit;
    if (a.run.errornumber != 0) {
        specerrors(a, a.report.outputline, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
        return stopping(a) ? Flow::exit : Flow::halt;
    }
    clearsums(a.tables.sums);
    fitpassstart(a.settings, a.arrays, a.fit, a.estim, a.unexpectedlist);
    if (!fitpass(RunPassParts(a), {a.fit, a.tables.sums.resp, a.unexpectedlist, a.labels})) return Flow::exit;
    closepassbar(a);

    graphmenus(a);
    RunProgress progress(a);
    scaleorder(a.arrays, a.models.scaleinuse, progress);
    if (Flow f = interrater(a); f != Flow::go) return f;

    // The Graphs menu is enabled here once the main window has one.
    if (a.labels.esubtotalsflag)
        for (const std::string& line : elementlists(a.labels, a.arrays)) report.line(line);

    ReportState& r = a.report;
    if (tableon(a.settings.tables, 4)) {
        r.reporton = "Y";
        r.tablehead = "Table 4. Unexpected Responses - appears after Table 8";
        report.heading(a.report.tablehead);
    } else {
        r.reporton = r.reportdefault;
    }
    if (tableon(a.settings.tables, 5)) {
        r.reporton = "Y";
        tablefive(report, a.settings, a.arrays, a.tables, a.fit);
    } else {
        r.reporton = r.reportdefault;
    }
    a.fit.savedsummary = a.tables.sums.resp;
    a.fit.summarysaved = true;

    if (Flow f = anchorfileout(a); f != Flow::go) return f;

    report.show("Computing fit summary statistics..");
    fitfinalize(a.settings, a.arrays, a.fit, a.estim);
    return stopping(a) ? Flow::exit : Flow::go;
}

}  // namespace kelvor
