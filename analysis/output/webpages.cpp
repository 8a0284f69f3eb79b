/*
 * Writes HTML pages with one sortable table each to file 7: curve points, observations, or the
 * element scores of one facet. Every page goes through the same order: pagehead opens the file and
 * leaves a heading row open, the page function adds heading cells and closes that row, the data
 * rows follow, and pagetail ends the markup and closes the file. Headings and rows are built
 * separately from the same flags, so their column order must agree. Writing a line also checks for
 * a stop, which abandons the page before its tail. Exceptions are turned into an internal error
 * report.
 */
#include "analysis/output/webpages.h"

#include <exception>
#include <vector>

#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/output/curvegrid.h"
#include "analysis/output/outputflags.h"
#include "analysis/output/residualfile.h"
#include "analysis/output/scorefile.h"
#include "analysis/report/outputfields.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Number texts are those of a separated file; a tab is the separator that
// the formatters append and that is taken off again.
const std::string kTab = "\t";

// Takes off one tab at most, so text without a separator passes unchanged.
std::string untabbed(std::string text) {
    if (!text.empty() && text.back() == '\t') text.pop_back();
    return text;
}

// Every caret is replaced, so text from the user must be joined on after this call and not before
// it.
std::string quotes(std::string markup) {
    for (char& c : markup)
        if (c == '^') c = '"';
    return markup;
}

// Writes `line` to file 7 with every "^" turned into a double quote, then
// empties it. For stored markup only, never for the user's text.
void htmlquotes(const WebPage& page, std::string& line) {
    page.files.print(kWebPageFile, quotes(line));
    line.clear();
}

// Escaping happens here, so callers pass raw text; text already escaped would have its ampersands
// escaped again.
std::string datacell(const std::string& text, bool left = false) {
    return (left ? "<TD ALIGN=\"LEFT\">" : "<TD ALIGN=\"RIGHT\">") + htmltext(text) + "</TD>";
}

std::string headingcell(const std::string& text, bool left = false) {
    return (left ? "<TH ALIGN=\"LEFT\">" : "<TH ALIGN=\"RIGHT\">") + htmltext(text) + "</TH>";
}

// A line that is already markup with its quotes; false when the run stops.
bool put(const WebPage& page, const std::string& line) {
    // The line is written before the stop is checked, so false does not mean that it is missing
    // from the file.
    page.files.print(kWebPageFile, line);
    return !page.report.stopping();
}

// Opens the page and writes its head up to the first heading cell.
bool pagehead(const WebPage& page, const std::string& kind, const std::string& title) {
    // A failed open and a later stop both come back as false, and callers give up the page in
    // either case.
    if (!page.files.open(page.path, kWebPageFile)) return false;
    // Escaped once, then used for both the page title and the visible heading.
    const std::string heading = htmltext(kind + title);
    std::string line =
        "<!DOCTYPE html><html lang=^en^><head><meta charset=^UTF-8^ /><meta http-equiv=^X-UA-Compatible^ "
        "content=^IE=edge^ /><meta name=^viewport^ content=^width=device-width, initial-scale=1.0^ />";
    htmlquotes(page, line);
    // Goes out through put and not htmlquotes, because a title such as "x^2" has to keep its
    // caret.
    if (!put(page, "<title>" + heading + "</title>")) return false;
    line = page.style;
    htmlquotes(page, line);
    line =
        "</head><BODY><FONT FACE=^Lucida Console, Andale Mono, Courier New^ Size=^-1^><p style=^white-space:nowrap;^ "
        "nowrap>";
    htmlquotes(page, line);
    // Only the fixed pieces pass through quotes, with the user's heading joined between them. The
    // table is left inside an open heading row, which the caller fills and closes.
    return put(page, quotes("<h2 ALIGN=^CENTER^>") + heading +
                         quotes("</h2><table class=^sortable^ CELLPADDING=5><thead><tr>"));
}

// The end of the page; the page is then complete.
void pagetail(const WebPage& page) {
    // The script is written as it stands, without the caret replacement that the style gets in
    // pagehead. A stop at any of the three lines returns before the close.
    if (!put(page, "</tbody></table>") || !put(page, page.script) || !put(page, "</body></html>")) return;
    page.files.close(kWebPageFile);
}

// The rows of the observations page: one pass over the store.
void residualwebrows(const StorePass& pass, const WebPage& page, std::int16_t decimals, std::int32_t selection) {
    const Settings& s = pass.settings;
    // These are the arrays the pass fetches into, so the row callback finds the current
    // observation's elements in them.
    const ModelArrays& m = pass.arrays;
    const StoreState& st = pass.store.state();
    const std::string& flags = s.residualfields;
    const ResidualPassEnd end = residualpass(pass, selection, [&](const ResidualValues& v) {
        auto real = [&](float x) { return datacell(untabbed(realfield(x, decimals, kTab))); };
        auto whole = [&](std::int32_t x) { return datacell(untabbed(longfield(x, kTab))); };
        std::string row = datacell(std::to_string(st.obscurrent));
        // Indexed by field number less 1, so field 9 reads the ninth entry, the measure in user
        // units. The two leading zeros only fill the places of fields 1 and 2, which are written
        // as whole numbers.
        const float values[] = {
            0, 0, v.expected, v.residual, v.variance, v.stdresidual, v.weight, v.lprob, usermeasure(s, v.measure)};
        // Cells must keep the order of the headings in residualwebpage: fields 1 to 9, then 14,
        // 13, 16, 10, 15 and 11. Moving one here without the other puts values under wrong
        // headings.
        if (flagat(flags, 1)) row += whole(v.datum);
        if (flagat(flags, 2)) row += whole(v.step);
        for (int field = 3; field <= 9; ++field)
            if (flagat(flags, field)) row += real(values[field - 1]);
        // A displacement is a distance between measures, so it is converted with userdifference
        // and not with usermeasure as a measure is.
        if (flagat(flags, 14)) row += real(userdifference(s, v.displacement));
        if (flagat(flags, 13)) row += whole(v.status);
        if (flagat(flags, 16)) row += whole(v.mpcat);
        const std::int32_t n = m.activepositions;
        auto element = [&m](std::int32_t p) { return cell(m.currentelements, p); };
        // A position without an element still gets a cell, holding the keepzero value, so that
        // later columns stay in line.
        if (flagat(flags, 10))
            for (std::int32_t p = 1; p <= n; ++p)
                row += whole(element(p) > 0 ? elementnumber(m, element(p)) : s.keepzero);
        // Here a missing element shows a plain 0 and not keepzero, as the column holds measures.
        if (flagat(flags, 15))
            for (std::int32_t p = 1; p <= n; ++p)
                row += element(p) > 0 ? real(usermeasure(s, cell(m.elemmeasure, element(p)))) : datacell("0");
        if (flagat(flags, 11))
            for (std::int32_t p = 1; p <= n; ++p)
                row += datacell(element(p) > 0 ? cell(m.elemlabel, element(p)) : std::to_string(s.keepzero), true);
        // The result tells the pass whether to go on; false after a stop ends it at this row.
        return put(page, "<tr>") && put(page, row + "</tr>");
    });
    // The progress bar is completed only if the pass ran to its end.
    if (end != ResidualPassEnd::whole) return;
    closepassbar(st, s.progresswidth, pass.control);
}

}  // namespace

// Works through the source one character at a time and appends to a new string, so the ampersands
// it adds are not escaped again. Bytes of multi-byte UTF-8 characters match none of the cases and
// are copied as they are.
std::string htmltext(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

void graphwebpage(const ModelArrays& m, const ModelTables& models, const Settings& s, const WebPage& page) {
    try {
        // Releases file 7 before pagehead opens it for this page.
        page.files.close(kWebPageFile);
        if (!pagehead(page, "Graphs: ", s.title)) return;
        // One range serves the headings and the grid of every scale, since all scales share a
        // single table.
        const CurveRange range = curverange(m, models, s);
        std::string heading =
            headingcell("Scale") + headingcell("Measure") + headingcell("Expected") + headingcell("ExpCat");
        for (std::int32_t code : headingcodes(m, range.maxtop)) heading += headingcell("Prob:" + std::to_string(code));
        if (!put(page, heading) || !put(page, "</tr></thead><tbody>")) return;
        // The scales follow one another in the same table, told apart by the first column; with no
        // scale in use the table has headings only.
        for (std::int32_t p = 1; p <= models.scaleinuse; ++p) {
            for (const CurvePoint& point : curvegrid(m, s, p, range)) {
                std::string row = "<TR>" + datacell(untabbed(longfield(point.scale, kTab))) +
                                  datacell(untabbed(realfield(point.measure, 4, kTab))) +
                                  datacell(untabbed(realfield(point.expected, 4, kTab))) +
                                  datacell(untabbed(longfield(point.expectedcode, kTab)));
                // Adds one cell per probability, which have to line up with the Prob headings made
                // from headingcodes.
                for (float probability : point.probability) row += datacell(untabbed(realfield(probability, 4, kTab)));
                if (!put(page, row + "</TR>")) return;
            }
        }
        pagetail(page);
    } catch (const std::exception& x) {
        page.report.internalerror(internalerrortext("graphwebpage", 0, 0, x.what()));
    }
}

void residualwebpage(const StorePass& pass, std::int32_t selection, const WebPage& page) {
    try {
        page.report.show("Writing residual webpage file ...");
        const std::string& flags = pass.settings.residualfields;
        // Found once from the flags, so all real numbers on the page have the same number of
        // decimals.
        const std::int16_t decimals = residualdecimals(flags);
        if (!pagehead(page, "Observations: ", pass.settings.title)) return;
        const ModelArrays& m = pass.arrays;
        std::vector<std::string> headings = {headingcell("Seq")};
        // Indexed by field number less 1, in step with the `values` array in residualwebrows.
        const char* names[] = {"Obs", "Stp", "Exp", "Res", "Var", "StRes", "Wt", "LProb", "Measure"};
        for (int field = 1; field <= 9; ++field)
            if (flagat(flags, field)) headings.push_back(headingcell(names[field - 1]));
        if (flagat(flags, 14)) headings.push_back(headingcell("Displ"));
        if (flagat(flags, 13)) headings.push_back(headingcell("Status"));
        if (flagat(flags, 16)) headings.push_back(headingcell("MPCat"));
        const std::int32_t n = m.activepositions;
        // The number in the heading is the facet's, not the position's: if position 1 holds facet
        // 3, its columns are E3 and, for measures, M3.
        if (flagat(flags, 10))
            for (std::int32_t p = 1; p <= n; ++p)
                headings.push_back(headingcell("E" + std::to_string(cell(m.activefacet, p))));
        if (flagat(flags, 15))
            for (std::int32_t p = 1; p <= n; ++p)
                headings.push_back(headingcell("M" + std::to_string(cell(m.activefacet, p))));
        // Aligned left like the label cells below it.
        if (flagat(flags, 11))
            for (std::int32_t p = 1; p <= n; ++p)
                headings.push_back(headingcell(underscoreblanks(cell(m.facetlabel, cell(m.activefacet, p))), true));
        for (const std::string& h : headings)
            if (!put(page, h)) return;
        if (!put(page, "</tr></thead><tbody>")) return;
        residualwebrows(pass, page, decimals, selection);
        pagetail(page);
    } catch (const std::exception& x) {
        page.report.internalerror(internalerrortext("residualwebpage", selection, 0, x.what()));
    }
}

void scorewebpage(const Settings& s, ModelArrays& m, std::int16_t facet, const WebPage& page) {
    try {
        if (!pagehead(page, "Scores: ", s.title)) return;
        // This one list drives both headings and rows, which keeps the columns matched.
        const std::vector<int> columns = scorecolumns(s.scorefields);
        // Fields 26 and 28 hold text and are aligned left; the row loop makes the same test.
        for (int field : columns)
            if (!put(page, headingcell(scoreheading(s, m, facet, field), field == 26 || field == 28))) return;
        if (!put(page, "</tr></thead><tbody>")) return;
        for (std::int32_t e = cell(m.facetlow, facet); e <= cell(m.facethigh, facet); ++e) {
            // Tested before any cell is built, so an unlisted element leaves no empty row.
            if (!scorelisted(s, m, e)) continue;
            std::string row;
            for (int field : columns) {
                const bool label = field == 26 || field == 28;
                const std::string text = scorefield(s, m, facet, e, field, kTab);
                // Label fields go in just as scorefield returns them, while the others first lose
                // their separator tab.
                row += datacell(label ? text : untabbed(text), label);
            }
            if (!put(page, "<tr>") || !put(page, row) || !put(page, "</tr>")) return;
        }
        pagetail(page);
    } catch (const std::exception& x) {
        // The facet number is passed along so that the report shows which page failed.
        page.report.internalerror(internalerrortext("scorewebpage", facet, 0, x.what()));
    }
}

}  // namespace kelvor
