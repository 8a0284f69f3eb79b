// Between the specification and the data: the output files are opened, the
// specification is checked for what the data need, and the report begins
// with the banner, the run date and Table 1.
#include "analysis/core/banner.h"
#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/specerrors.h"
#include "analysis/report/table1.h"
#include "analysis/run/phases.h"
#include "analysis/run/runparts.h"
#include "analysis/spec/matchmodels.h"
#include "analysis/spec/modelsetup.h"
#include "analysis/spec/runprogress.h"
#include "analysis/state/analysis.h"

namespace kelvor {

namespace {

// The error report path of the specification, then the halt path.
Flow refuse(Analysis& a, std::int16_t error) {
    a.run.errornumber = error;
    std::string place = "Specification";
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, a.spec.linecount, a.spec.specline);
    return Flow::halt;
}

// The statement at fault stands as the current line for its refusal, when
// known (a line number, or the text of an extra specification).
void statementat(SpecState& s, const SpecPlace& place) {
    if (place.line == 0 && place.text.empty()) return;
    s.linecount = place.line;
    s.specline = place.text;
}

// The Models= statement `m` (0 the first), as it was written.
SpecPlace modelsplace(const Analysis& a, std::int32_t m) {
    const std::vector<std::int64_t>& lines = a.models.modellines;
    if (m < 0 || static_cast<std::size_t>(m) >= lines.size()) return {};
    const std::int64_t line = lines[static_cast<std::size_t>(m)];
    for (const KeywordRecord& k : a.spec.keywordrecords)
        if (k.line == line) return {line, k.specline};
    return {};
}

}  // namespace

Flow reportopening(Analysis& a) {
    RunReport report(a);
    errorcheck(a);
    if (a.run.errornumber != 0) return Flow::halt;

    a.report.outputline.clear();
    runopenoutputfiles(a, a.spec.datainspec != 0);
    if (a.run.errornumber != 0) {
        // The halt writes the report, when it was had, with this refusal;
        // no other output.
        std::string place = a.report.outputline;
        specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
        a.run.errornumber = 0;
        return Flow::halt;
    }

    if (a.arrays.nfacets == 0) {
        // Without Facets= the Labels= list, else the data, cannot be read.
        const SpecState& s = a.spec;
        statementat(a.spec, s.labelsline != 0 ? s.labelsplace : s.dataplace);
        return refuse(a, 34);
    }
    defaultfacetorder(a.arrays, a.models, report);
    report.text("Matching elements to models ");
    {
        RunProgress progress(a);
        std::int32_t statement = -1;
        if (std::int16_t error = matchmodels(a.arrays, a.spec.specline, report, progress, &statement); error != 0) {
            a.run.errornumber = error;
            statementat(a.spec, modelsplace(a, statement));
        }
    }
    if (a.run.errornumber != 0) return refuse(a, a.run.errornumber);

    // With Table 1 switched off neither the banner nor the table reaches the report.
    a.report.reportdefault = "N";
    a.report.reporton = a.settings.tables.empty() || a.settings.tables[0] != '0' ? "Y" : a.report.reportdefault;
    a.run.starttime = secondsSinceMidnight();
    report.line(bannertext());
    report.line(a.rundate);
    tableone({report, a.report, a.settings, a.arrays, a.spec, a.labels, a.run});
    if (a.run.errornumber != 0) return refuse(a, a.run.errornumber);
    return Flow::go;
}

}  // namespace kelvor
