// Between the data and the estimation: Table 2's data summary with the line
// where each reason for setting responses aside first happened, the
// ready-made Labels= list of the elements missing from Labels=, error 35 for
// a run without usable data, and the per-scale set-up.
#include "analysis/run/afterdata.h"

#include <algorithm>

#include "analysis/core/reportfile.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/pbscorr.h"
#include "analysis/data/runstore.h"
#include "analysis/data/unlisted.h"
#include "analysis/run/datafiles.h"
#include "analysis/spec/scaletables.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// Sends one line both ways, through show and into the report. Longer lists below use the two calls
// separately, to keep what is shown short.
void showandreport(ReportSink& report, const std::string& line) {
    report.show(line);
    report.line(line);
}

// Drops a single leading blank, so that the weight can follow a comma directly in the model text.
std::string trimmednumber(float v) {
    std::string t = numbertext(v);
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    return t;
}

std::string firstline(const DataCounter& c) { return " first at or near line" + numbertext(c.firstline); }

// Rebuilds the model as a comma-separated text of its fields and weight: fields ?, ? and R with
// weight 1 read ?,?,R,1. Short field, type and weight arrays are allowed for, but modelcount is
// indexed without a test, so the caller must keep m within it.
std::string modelline(const ModelArrays& r, const ModelTables& models, std::int32_t m) {
    std::string t;
    for (std::int16_t f = 1; f <= r.scalefield && static_cast<std::size_t>(f) < r.modelfields.size(); ++f) {
        const auto& column = r.modelfields[static_cast<std::size_t>(f)];
        if (f > 1) t += ",";
        if (static_cast<std::size_t>(m) < column.size()) t += column[static_cast<std::size_t>(m)];
    }
    const ScaleKind type = static_cast<std::size_t>(m) < r.modeltype.size() ? r.modeltype[static_cast<std::size_t>(m)]
                                                                            : ScaleKind::ratingscale;
    // A model whose responses are treated as missing has no use for a weight, so none is written.
    if (type != ScaleKind::missing && static_cast<std::size_t>(m) < r.modelweight.size())
        t += "," + trimmednumber(r.modelweight[static_cast<std::size_t>(m)]);
    const std::int32_t count = models.modelcount[static_cast<std::size_t>(m)];
    std::string line = "Responses matched to model: " + t + " =" + numbertext(count);
    if (type == ScaleKind::missing) line += "  ; treated as missing";
    return line;
}

// The summary lines of Table 2, one per counter that is not 0.
void datasummary(const ModelArrays& r, const ModelTables& models, const DataState& d, const Settings& s,
                 std::int64_t obscount, ReportSink& report) {
    const std::vector<std::int32_t>& counts = models.modelcount;
    showandreport(report, "Total data lines =" + numbertext(d.datalines));
    for (std::int32_t m = 0; m <= r.nmodels && static_cast<std::size_t>(m) < counts.size(); ++m) {
        if (counts[static_cast<std::size_t>(m)] <= 0) continue;
        const std::string line = modelline(r, models, m);
        // With more than 11 models only numbers 0 to 9 are shown as well as reported; the others
        // go to the report alone.
        if (r.nmodels <= 11 || m < 10) {
            showandreport(report, line);
        } else {
            // Models 10 to nmodels remain, which is nmodels - 9 of them: with nmodels 15, the six
            // from 10 to 15.
            if (m == 10) report.show(" See Output Table 2 for further" + numbertext(r.nmodels - 9) + " models");
            report.line(line);
        }
    }
    showandreport(report, "    Total non-blank responses found =" + numbertext(d.obscurrent));
    if (d.unlisted.count != 0) {
        showandreport(report, "Responses with elements not specified in Labels= are ignored =" +
                                  numbertext(d.unlisted.count) + firstline(d.unlisted));
        // Warned only along with ignored responses, since a facet without elements matters here as
        // a reason for them.
        if (d.emptyfacet > 0) report.warn("Warning (10)!: No elements specified for facet" + numbertext(d.emptyfacet));
    }
    if (d.unmatched.count != 0)
        showandreport(report, " Responses not matched to any model are ignored =" + numbertext(d.unmatched.count) +
                                  firstline(d.unmatched));
    struct Reason {
        const char* text;
        const DataCounter* counter;
    };
    // The table holds pointers to the counters, so the loop can tell the missing-code entry by its
    // address and add the code itself to that line.
    const Reason reasons[] = {
        {"              Number of blank lines =", &d.blanklines},
        {"Number of missing-code observations =", &d.missingcodes},
        {"Number of missing-null observations =", &d.missingnulls},
        {"Number of lines with R0 or less replications=", &d.zeroweights},
        {"Number of invalid observations treated as missing =", &d.invalids},
        {"Number of negative observations treated as missing =", &d.negatives},
        {"Number of observations matching invalid models treated as missing =", &d.invalidmodels},
    };
    for (const Reason& reason : reasons) {
        if (reason.counter->count == 0) continue;
        std::string line = reason.text + numbertext(reason.counter->count);
        if (reason.counter == &d.missingcodes) line += " (" + s.missing + ")";
        showandreport(report, line + firstline(*reason.counter));
    }
    // Written even when it is 0, so that a run about to halt for lack of data still shows the
    // count.
    showandreport(report, "Valid responses used for estimation =" + numbertext(obscount));
}

// The elements that the data used and Labels= did not define, as a Labels=
// list for the specification.
void unlistedlisting(const ModelArrays& r, DataState& d, const LabelsState& labels, std::int32_t keepzero,
                     ReportSink& report) {
    // Writes the list in the form that Labels= takes, one group per facet, each closed by an
    // asterisk. Elements that came without a usable number are given one above the highest known
    // so far.
    if (labelsnobuild(labels) || d.unlistedlist.empty()) return;
    report.show(" See Output Table 2 for list of" + numbertext(static_cast<long long>(d.unlistedlist.size())) +
                " elements not specified in Labels=");
    report.line("");
    report.line(
        "List of elements not specified in Labels=. Please copy and paste into your specification file, where needed");
    // The loop below starts a group whenever the facet changes, so it needs the entries of a facet
    // next to each other.
    const std::vector<UnlistedElement> list = unlistedsort(d);
    report.line("Labels=");
    std::int32_t facet = -1;
    std::int64_t highest = 0;
    for (const UnlistedElement& e : list) {
        if (e.facet != facet) {
            if (facet != -1) report.line(" *");
            facet = e.facet;
            auto text = [&](const std::vector<std::string>& v) {
                return facet >= 0 && static_cast<std::size_t>(facet) < v.size() ? v[static_cast<std::size_t>(facet)]
                                                                                : std::string();
            };
            std::string head = std::to_string(facet) + ", " + text(r.facetlabel) + ", " + text(r.facetcodes);
            const std::int32_t priority = static_cast<std::size_t>(facet) < r.facetpriority.size()
                                              ? r.facetpriority[static_cast<std::size_t>(facet)]
                                              : 1;
            // A priority of 1 is the default here and is left out of the heading.
            if (priority != 1) head += "," + std::to_string(priority) + " ";
            report.line(head + "; facet" + numbertext(facet));
            const std::int32_t top = static_cast<std::size_t>(facet) < r.facetmaxnumber.size()
                                         ? r.facetmaxnumber[static_cast<std::size_t>(facet)]
                                         : 0;
            // Numbering starts above the facet's highest number, so that new numbers do not repeat
            // those already defined.
            highest = top < 1 ? 0 : top;
        }
        std::int64_t number = e.element;
        if (number > highest) highest = number;
        // A negative number stands for none. If the facet's highest is 12, the first such element
        // gets 13 and the next 14; were 13 the Null= number, the first would get 14, because an
        // element with the Null= number is ignored.
        if (number < 0) {
            number = highest + 1;
            if (number == keepzero) ++number;
            highest = number;
        }
        std::string line = std::to_string(number) + " = " + e.label;
        if (number == keepzero) line += " ; this element number is ignored, because Null=" + std::to_string(keepzero);
        report.line(line);
    }
    report.line(" *");
    // Emptied once written, so a further call finds nothing to list and returns at its first test.
    d.unlistedlist.clear();
}

}  // namespace

// Reports on the data first, then prepares the estimation; Flow::halt tells the caller not to go
// on. The summary and the list of unlisted elements come before the test for usable data, so that
// a run halted by error 35 still shows where its responses went.
Flow afterdata(Analysis& a) {
    ModelArrays& r = a.arrays;
    RunReport report(a);
    datasummary(r, a.models, a.data, a.settings, a.store.obscount, report);
    unlistedlisting(r, a.data, a.labels, a.settings.keepzero, report);
    if (a.store.obscount == 0) {
        // The error concerns the data and not a specification line, so the specification text is
        // emptied and the data file is named as the place.
        a.spec.linecount = 0;
        a.spec.specline.clear();
        a.run.errornumber = 35;
        std::string place = "Data line in " + a.report.datafilename;
        specerrors(a, place, r.nfacets, r.datafacets, 255, 0, "");
        return Flow::halt;
    }
    a.data.eleminstance.clear();
    // clear alone keeps the memory; shrink_to_fit asks for its release before the estimation
    // starts.
    a.data.eleminstance.shrink_to_fit();
    r.positionelement.assign(r.positionelement.size(), 0);
    scaletables(r, a.models, report);
    // The column width is the number of digits in the facet's highest number: 1250 needs 4. A
    // facet whose highest is 0 or less keeps the width it has.
    for (std::int16_t f = 1; f <= r.nfacets && static_cast<std::size_t>(f) < r.facetmaxnumber.size(); ++f) {
        const std::int32_t top = r.facetmaxnumber[static_cast<std::size_t>(f)];
        if (top > 0 && static_cast<std::size_t>(f) < r.numberwidth.size())
            r.numberwidth[static_cast<std::size_t>(f)] = static_cast<std::int16_t>(std::to_string(top).size());
    }
    if (a.run.fastforward) return Flow::halt;
    // The correlation pass goes through the stored responses, so it runs only when the setting
    // asks for it and after the scale tables are set up.
    if (biserial(a.settings.ptbiserial)) {
        RunStore store(a);
        RunPassControl control(a);
        pointbiserialcorrelationpass({store, a.arrays, a.settings, a.pointbiserial, passtables(a), control},
                                     a.report.outputline);
        // Both flags are looked at after the pass, so an error or a fast-forward raised during it
        // ends the run here.
        if (a.run.errornumber != 0) return Flow::halt;
        if (a.run.fastforward) return Flow::halt;
    }
    const std::string& tables = a.settings.tables;
    // The third character of Tables= decides: 0 brings back the default, while anything else, or a
    // text too short to have one, gives Y. The length test comes first so that a short text is not
    // read past its end.
    a.report.reporton = tables.size() > 2 && tables[2] == '0' ? a.report.reportdefault : "Y";
    return Flow::go;
}

}  // namespace kelvor
