/*
 * Prints the bias report, one subtable per arrangement code, and the measurement summary with its
 * variance lines. For a subtable, biasarrange fills the shared sort keys, each key is decoded to a
 * term, and the term's values go to the line writer. The sums are cleared before the lines and
 * used by the summary rows after them, so these steps must keep their order. Layout, sums and sort
 * keys belong to the shared table state, where a subtable replaces what the one before it left.
 * The summary clears no sums and prints them as it finds them.
 */
#include "analysis/bias/biasreport.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/bias/biasarrange.h"
#include "analysis/bias/biasfit.h"
#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biasparts.h"
#include "analysis/bias/biaspass.h"
#include "analysis/bias/tprobability.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obspass.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/observationheading.h"
#include "analysis/report/reliability.h"
#include "analysis/report/summarysets.h"
#include "analysis/report/table5.h"
#include "analysis/report/table7columns.h"
#include "analysis/report/table7lines.h"
#include "analysis/state/arrays.h"
#include "analysis/state/fitstate.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// The two heading texts of the element column and the width of the Sq numbers.
struct ElementColumn {
    std::string head, title;
    std::size_t sqwidth = 1;
};

ElementColumn elementcolumn(const Settings& s, const ModelArrays& m, const BiasState& b) {
    const std::string& mode = s.utf8encoded;
    ElementColumn c;
    // The number of terms sets the width of the sequence column: 120 terms need 3 characters.
    c.sqwidth = std::to_string(b.nterms).size();
    // Brings "Sq" to the width of the number plus one blank: a width of 1 gives "Sq", a width of 3
    // gives "Sq" and two blanks. The title line starts with equally many blanks.
    c.head = ("Sq " + std::string(c.sqwidth, ' ')).substr(0, c.sqwidth + 1);
    c.title = std::string(c.sqwidth + 1, ' ');
    for (std::int16_t f : b.selection.facets) {
        const std::int32_t labelwidth = cell(m.labelwidth, f), numberwidth = cell(m.numberwidth, f);
        std::string first, padded, wide;
        numheading(s, labelwidth, numberwidth, cell(m.facetlabel, f), first, padded, wide);
        const std::string numbercell = utf8pad(first, numberwidth + 1 + labelwidth, mode);
        const std::string facetcell = numbercell + " " + (cell(m.positive, f) != 0 ? "measr+ " : "measr- ");
        c.head += facetcell;
        // The title cell takes its width from the finished heading cell, measured in the same
        // encoding mode, so that the two heading lines stay aligned facet by facet.
        c.title += utf8pad(cell(m.facetlabel, f), utf8width(facetcell, mode), mode);
    }
    return c;
}

// The element column of a term's line: its Sq number, then each element's
// cell and measure.
std::string elementtext(const Settings& s, const ModelArrays& m, const BiasState& b, std::int32_t term,
                        std::int32_t sequence, std::size_t sqwidth) {
    std::string number = std::to_string(sequence);
    // Right-aligns the number. The comparison comes first because the sizes are unsigned, and a
    // number wider than the column would make the subtraction wrap to a huge count.
    std::string text = std::string(sqwidth > number.size() ? sqwidth - number.size() : 0, ' ') + number + " ";
    const std::vector<std::int32_t> elements = termelements(b, term);
    for (std::size_t k = 0; k < elements.size(); ++k) {
        // The elements come in the order of the selection's facets, so k serves both lists.
        const std::int16_t f = b.selection.facets[k];
        const float measure = cell(m.elemmeasure, elements[k]);
        text += elementcelltext(m, s.utf8encoded, f, elements[k], 0) + " " +
                fixedsingle(usermeasure(s, measure), 5, s.udecimals) + " ";
    }
    return text;
}

BiasTermValues termvalues(const BiasState& b, std::int32_t term, float direction) {
    const BiasTerm& t = b.terms[static_cast<std::size_t>(term)];
    BiasTermValues v;
    v.status = b.status[static_cast<std::size_t>(term)];
    v.observed = t.observedraw;
    v.expected = t.expectedraw;
    v.count = t.count;
    v.size = t.size;
    v.se = t.se;
    v.t = t.tstatistic;
    v.infit = t.infit;
    v.outfit = t.outfit;
    // The t is multiplied by the bias direction for the probability only; v.t keeps its own sign.
    // The second argument is the count less one, so a count of 12 passes 11.
    v.probability = tprobability(direction * t.tstatistic, t.count - 1);
    return v;
}

void subtable(const BiasParts& p, const BiasState& b, const std::string& part, std::int32_t number) {
    ReportSink& report = p.report;
    TableLayout& layout = p.tables.layout;
    // tablesub counts from 0 and number from 1: tablesub 0 and the second arrangement give "Table
    // 13.1.2".
    p.reportstate.tablehead = "Table 13." + std::to_string(b.selection.tablesub + 1) + "." + std::to_string(number) +
                              "  Bias/Interaction Report (arranged by " + part + ")";
    report.heading(p.reportstate.tablehead);
    biasheading(p.settings, report, b, false, true);
    const ElementColumn column = elementcolumn(p.settings, p.arrays, b);
    // Both texts must be in the layout before the column headings are printed from it.
    layout.elementhead = column.head;
    layout.biaselementhead = column.title;
    columnheadings(report, p.settings, p.arrays, p.tables, 0);
    std::int32_t keylength = 0;
    FailureSink& failures = p.control;
    const std::int32_t count =
        biasarrange(b, p.arrays, p.settings, p.run, failures, part, p.tables.sortkeys, keylength);
    // The pending error ends the subtable after its headings, and biasreport tests the same number
    // before starting the next one.
    if (p.run.errornumber != 0) return;
    clearsums(p.tables.sums);
    const auto direction = static_cast<float>(p.settings.biasdirection);
    // The sort keys are filled from entry 1, so the loop runs up to and including count.
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::string& key = p.tables.sortkeys[static_cast<std::size_t>(i)];
        const std::int32_t term = keyterm(failures, key);
        const std::int32_t sequence = keysequence(failures, key);
        // The term indexes b.terms and b.status further down, so a key that decodes outside 1 to
        // nterms has to stop the subtable before those lookups.
        if (term < 1 || term > b.nterms) {
            biassortfailure(failures);
            return;
        }
        layout.celltext = elementtext(p.settings, p.arrays, b, term, sequence, column.sqwidth);
        biaselementline(report, p.settings, p.tables, termvalues(b, term, direction), false);
    }
    p.tables.sums.elementsummary = -1;
    std::int32_t first = 0;
    summaryrows(report, p.settings, p.tables, 0, 0, first);
    reliabilityblock(report, p.settings, p.tables, 0, 0);
    std::string line;
    // Only the length of the column picture matters here, as dashes take the place of its
    // characters.
    line = frameline(std::string(layout.columnpicture.size(), '-'), "bot", 13, p.settings.tableformat);
    report.line(line);
}

}  // namespace

std::vector<std::string> biasarrangements(const std::string& codes) {
    std::vector<std::string> parts;
    // The added comma closes the last code, so it needs no handling after the loop.
    const std::string walk = codes + ",";
    std::size_t start = 0;
    for (std::size_t comma = walk.find(',', start); comma != std::string::npos; comma = walk.find(',', start)) {
        const std::string part = walk.substr(start, comma - start);
        // An empty code ends the whole list, so "0m,,0f" yields only "0m".
        if (part.empty()) break;
        // Codes that start with a number other than 0 are passed over. If nothing is left, as with
        // an empty string, the default below still gives one subtable.
        if (leadingnumber(part) == 0) parts.push_back(part);
        start = comma + 1;
    }
    if (parts.empty()) parts.push_back("0mN");
    return parts;
}

void biasreport(const BiasParts& p, const BiasState& b, const std::string& codes) {
    // Without a term in use not even a heading is printed. An empty status list ends here too,
    // since none_of is true for it.
    if (std::none_of(b.status.begin(), b.status.end(), [](std::int16_t s) { return s != kTermNone; })) return;
    std::int32_t number = 0;
    for (const std::string& part : biasarrangements(codes)) {
        subtable(p, b, part, ++number);
        if (p.run.errornumber != 0) return;
    }
}

void biassummary(const BiasParts& p, const BiasState& b) {
    ReportSink& report = p.report;
    report.heading("Table 11." + std::to_string(b.selection.tablesub + 1) + "  Bias/Interaction Measurement Summary");
    biasheading(p.settings, report, b, false, false);
    observationheading(p.settings, p.arrays, p.tables.layout, "Table11");
    std::string line;
    line = frameline(p.tables.layout.columnpicture, "top", 0, p.settings.tableformat);
    report.line(line);
    headinglines(report, p.tables.layout);
    p.tables.sums.elementsummary = 0;
    std::int32_t first = 0;
    summaryrows(report, p.settings, p.tables, 0, 0, first);
    reliabilityblock(report, p.settings, p.tables, 0, 0);
    line = frameline(p.tables.layout.columnpicture, "bot", 0, p.settings.tableformat);
    report.line(line);
    const WeightedSummary& resp = p.tables.sums.resp;
    // Cuts the padding on the left. For a text of blanks alone the search returns npos, and erase
    // then empties the string.
    auto trimmed = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        return s;
    };
    // Weights can make the total fractional, so the weighted count is printed with three decimals
    // and the plain one with none.
    if (resp.weightsnoted != 0)
        report.line("Count of measurable responses (weighted)= " + trimmed(picturenumber(resp.wtotal, 0, 3)));
    else
        report.line("Count of measurable responses           = " + trimmed(picturenumber(resp.wtotal, 0, 0)));
    // The first two S.D.s come from the fit and the third from the table sums, so the sums must
    // not be cleared before this point.
    for (const std::string& l : biasvariancelines(p.fit.sdobserved, p.fit.sdresidual, p.tables.sums.respsd[3])) {
        report.line(l);
    }
}

}  // namespace kelvor
