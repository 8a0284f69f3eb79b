/*
 * Lays out the columns of Tables 7 and 13 as strings built in parallel: two heading lines, and the
 * pictures that the line writers in table7lines.cpp fill field by field. columnlayout takes the
 * fixed and optional groups, joins the element column on the left or right and stores the result
 * in the layout; columnheadings then writes the heading between frame lines. The fields of a
 * picture must match the order of the fill calls in elementline and biaselementline, so a column
 * changed here must change there too.
 */
#include "analysis/report/table7columns.h"

#include <algorithm>
#include <exception>

#include "analysis/core/boxcodes.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportsink.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// An optional group extends the strings together through add, which keeps the bars in line. The
// argument es goes to both the extreme and the status picture.
struct Pictures {
    std::string line1, line2, ordinary, extreme, status, summary;
    void add(const std::string& l1, const std::string& l2, const std::string& o, const std::string& es,
             const std::string& s) {
        line1 += l1;
        line2 += l2;
        ordinary += o;
        extreme += es;
        status += es;
        summary += s;
    }
};

// Table 7's fixed groups and the optional ones the facet asks for.
Pictures table7groups(const Settings& s, const ModelArrays& m, const Table7Inputs& inputs, const TableLayout& t,
                      std::int32_t facet) {
    const std::string& V = kV;
    const std::string S = inputs.weightedscores != 0 ? "Weightd" : s.totalscore != 0 ? "Total  " : "Obsvd  ";
    const std::string F = s.fairscore == "M" ? "Fair(M)" : "Fair(Z)";
    const std::string G = kelvor::cell(m.positive, facet) == -1 ? "+" : "-";
    Pictures p;
    p.line1 = V + "  " + S + " " + S + " Obsvd  " + F + V + "   " + G +
              (s.standarderror != 0 ? "     Real " : "    Model ") + V + " Infit      Outfit    " + V + "Estim." + V;
    p.line2 =
        V + "  Score   Count  Average Average" + V + "Measure  S.E. " + V + " MnSq ZStd  MnSq ZStd " + V + "Discrm" + V;
    p.ordinary =
        V + "######.# #####.# ####.## ###.## ! \\    \\ \\   \\ " + V + "##.## ##.# ##.## ##.# " + V + "\\    \\" + V;
    // One wide text field covers the fit columns, because elementline puts the status word there.
    p.extreme =
        V + "######.# #####.# ####.## ###.## !(\\    \\ \\   \\)" + V + "\\                   \\ " + V + "      " + V;
    p.status =
        V + "######.# #####.# ####.##        ! \\    \\       " + V + "\\                   \\ " + V + "      " + V;
    p.summary = V + "######.# #####.# ####.## ###.## " + V + " \\    \\ \\   \\ " + V + "##.## ##.# ##.## ##.# " + V +
                "      " + V;

    if (t.showdispl) {
        p.add("       " + V, " Displ." + V, "\\    \\ " + V, "       " + V, "       " + V);
    } else {
        // elementline hands over a displacement text even when the column is off, and this field
        // takes the empty text. Without it the following texts would land one field too early. The
        // other two kinds of line are given no displacement, so they need no placeholder.
        p.ordinary += "&";
    }

    if (s.ptbiserial != PointCorrelation::none) {
        const bool single = biserial(s.ptbiserial);
        const std::string l1 = single ? " Corr. " + V : " Correlation " + V;
        const std::string l2 = s.ptbiserial == PointCorrelation::exclude   ? " PtBis " + V
                               : s.ptbiserial == PointCorrelation::include ? " PtBisI" + V
                                                                           : " PtMea PtExp " + V;
        const std::string field = single ? " \\   \\ " + V : " \\   \\ \\   \\ " + V;
        p.add(l1, l2, field, field, field);
    } else {
        p.add("", "", "&", "&", "&");
    }

    // The same test as in elementrow, so the columns are present when a row carries agreement
    // percents. Otherwise two placeholders take the two empty texts.
    if (!s.interrater.empty() && s.interrater[0] >= 1 && s.interrater[0] == facet) {
        const std::string field = " \\   \\  \\   \\ " + V;
        p.add(" Exact Agree. " + V, " Obs %  Exp % " + V, field, field, field);
    } else {
        p.add("", "", "&&", "&&", "&&");
    }

    if (t.commongroup == -1) {
        p.add("       " + V, " Group " + V, "\\    \\ " + V, "\\    \\ " + V, "g^^^^s " + V);
    } else {
        p.add("", "", "&", "&", "");
    }

    if (t.showweight) {
        p.add("Element" + V, " Weight" + V, "\\    \\ " + V, "\\    \\ " + V, "       " + V);
    } else {
        p.add("", "", "&", "&", "");
    }
    return p;
}

// Table 13's groups (no optional ones).
Pictures table13groups(const Settings& s) {
    const std::string& V = kV;
    // The extreme picture stays empty, as biaselementline uses just the ordinary and the status
    // picture.
    Pictures p;
    p.line1 = V + "Observd  Expctd  Observd  Obs-Exp" + V + " Bias" + (s.biasdirection == 1 ? "+" : "-") +
              "  Model                    " + V + "Infit Outfit" + V;
    p.line2 =
        V + "  Score   Score    Count  Average" + V + "  Size   S.E.     t   d.f. Prob. " + V + " MnSq  MnSq " + V;
    p.ordinary = V + "#####.# #####.## #####.#   \\    \\" + V + " \\    \\ \\   \\ \\    \\\\    \\ \\   \\ " + V +
                 "###.# ###.# " + V;
    p.status = V + "#####.# #####.## #####.#         " + V + " \\                                          \\ " + V;
    p.summary = V + "#####.# #####.## #####.#   \\    \\" + V + " \\    \\ \\   \\ \\    \\             " + V +
                "###.# ###.# " + V;
    return p;
}

}  // namespace

std::string columnlayout(const Settings& s, const ModelArrays& m, const Table7Inputs& inputs, TableLayout& t,
                         std::int32_t facet) {
    const std::string& mode = s.utf8encoded;
    const bool bias = s.biasmode != 0;

    // Measured in display columns, not bytes. A head narrower than 20 is widened in the layout
    // itself, so later readers of elementhead see the padded text.
    int w = utf8width(t.elementhead, mode);
    if (w < 20) {
        t.elementhead = utf8pad(t.elementhead, 20, mode);
        w = 20;
    }
    t.elementwidth = static_cast<std::int16_t>(w);
    const std::string P = bias ? utf8pad(" " + t.biaselementhead, w, mode) : std::string(w, ' ');

    Pictures p = bias ? table13groups(s) : table7groups(s, m, inputs, t, facet);

    std::string frame;
    // A line of bar, two letters, bar gives x--x. This must happen before the element column is
    // joined: its head may hold multi-byte characters, and one dash per byte would make the frame
    // too long.
    for (char c : p.line2) frame += c == kV[0] ? 'x' : '-';

    const std::string head = utf8pad(t.elementhead, w, mode);
    // A blank and a text field of w columns, w + 1 together: for w = 20 that is 1 + 20 = 21
    // characters. The heading lines and the frame add the same width.
    const std::string field = " \\" + std::string(w - 2, ' ') + "\\";
    if (s.lefthand != 0) {
        p.line1 = kV + P + " " + p.line1;
        p.line2 = kV + " " + head + p.line2;
        // The line writers fill both a left and a right element cell, one of them empty. The
        // placeholder on the side without the column takes the empty one; the right-hand branch
        // puts it in front.
        for (std::string* pic : {&p.ordinary, &p.extreme, &p.status, &p.summary}) *pic = kV + field + *pic + "&";
        frame = "x" + std::string(w + 1, '-') + frame;
    } else {
        p.line1 = p.line1 + P + " " + kV;
        p.line2 = p.line2 + " " + head + kV;
        for (std::string* pic : {&p.ordinary, &p.extreme, &p.status, &p.summary}) *pic = "&" + *pic + field + kV;
        frame = frame + std::string(w + 1, '-') + "x";
    }
    if (!bias) {
        // Room for the subset text after the last bar.
        p.ordinary += "&";
        p.extreme += "&";
        p.status += "&";
    }

    // Slot 2 is not set here: columnheadings copies columnhead into it.
    t.headlines[1] = p.line1;
    t.columnhead = p.line2;
    t.linepicture = p.ordinary;
    t.extremepicture = bias ? std::string() : p.extreme;
    t.statuspicture = p.status;
    t.summarypicture = p.summary;
    return frame;
}

void columnheadings(ReportSink& report, const Settings& s, const ModelArrays& m, TableState& tables,
                    std::int32_t facet) {
    try {
        TableLayout& t = tables.layout;
        // The layout must come first, since the frame lines are drawn from columnpicture and the
        // heading from the slots.
        t.columnpicture = columnlayout(s, m, tables.inputs, t, facet);
        t.headlines[2] = t.columnhead;
        t.nheadlines = 2;
        report.line(frameline(t.columnpicture, "top", 0, s.tableformat));
        headingmidline(report, s.tableformat, t);
    } catch (const std::exception& e) {
        report.internalerror(internalerrortext("columnheadings", 0, 0, e.what()));
    }
}

void headingmidline(ReportSink& report, TextForm tableformat, const TableLayout& layout) {
    headinglines(report, layout);
    report.line(frameline(layout.columnpicture, "mid", 0, tableformat));
}

void headinglines(ReportSink& report, const TableLayout& t) {
    // Slot 0 is not written, and the second test ends the loop at the end of the slots should
    // nheadlines be larger.
    for (int i = 1; i <= t.nheadlines && i < static_cast<int>(t.headlines.size()); ++i) {
        if (t.headlines[i].find_first_not_of(' ') == std::string::npos) continue;
        report.line(t.headlines[i]);
    }
}

std::string elementcelltext(const ModelArrays& m, const std::string& mode, std::int32_t facet, std::int32_t element,
                            std::int32_t leastwidth) {
    const int labelwidth = kelvor::cell(m.labelwidth, facet);
    const int numberwidth = kelvor::cell(m.numberwidth, facet);
    if (labelwidth == 0) return {};
    // The same width as a filled cell before any widening: with number width 2 and label width 5,
    // 2 + 1 + 6 = 9 blanks. leastwidth is not applied to these blanks.
    if (element <= 0) return std::string(std::max(numberwidth + labelwidth + 2, 0), ' ');
    std::string number = numbertext(elementnumber(m, element));
    while (static_cast<int>(number.size()) > numberwidth && number[0] == ' ') number.erase(0, 1);
    if (static_cast<int>(number.size()) < numberwidth) number.insert(0, std::string(numberwidth - number.size(), ' '));
    std::string cell = number + " " + utf8pad(kelvor::cell(m.elemlabel, element), labelwidth + 1, mode);
    if (utf8width(cell, mode) < leastwidth) cell = utf8pad(cell, leastwidth, mode);
    return cell;
}

}  // namespace kelvor
