// Drawing one vertical ruler from its layout: the echo line, the framed
// heading, one line per step of the measure scale (with ":" continuation
// lines where a line holds more elements than its columns take), the heading
// again, and the notes and model lines below.
#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/core/boxcodes.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/rulers/rulerlayout.h"
#include "analysis/rulers/verticalruler.h"
#include "analysis/spec/modelcodes.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// The vertical frame character as a string, so that it can be joined to text with +; boxvertical
// itself is a single character.
const std::string kBar(1, boxvertical);

// Where a column stands in the records of the current line.
struct Cursor {
    // Indexes into RulerLayout::records, whose entries start at 1: first to last inclusive belong
    // to the column's facet, and next is the one to place next. last = -1 means there are none on
    // this line, so loops from next to last do not run.
    std::int32_t first = 0, last = -1, next = 0;
};

// What must survive from one printed line to the next while one ruler is drawn. It holds
// references, so the RulerParts and RulerLayout must outlive it.
struct Drawing {
    const RulerParts& a;
    RulerLayout& r;
    std::vector<Cursor> cursors;
    std::vector<std::int32_t> pending;  // per scale column: category whose label is due, -1 none
    // Set by columncell when records remain for the same scale line; rulerlines clears it before
    // each printed line. expanded is set with it but stays set, so that footer can explain the ":"
    // lines.
    bool more = false;
    bool expanded = false;
};

// Field widths go through here so that UTF-8 text is measured as settings.utf8encoded says; a
// negative width counts as 0.
std::string fit(const RulerParts& a, const std::string& text, int width) {
    return utf8pad(text, std::max(width, 0), a.settings.utf8encoded);
}

// Call it after rulerscale, which writes the lines, low and high really used back into r.yard;
// before that the echo would show the requested values. Columns 1 with '*' and 2 with 'A' in mode
// S begin the line with "Vertical = (1*,2A,S)".
std::string echoline(const RulerLayout& r) {
    std::string columns;
    for (const RulerColumn& c : r.columns) {
        if (!columns.empty()) columns += ",";
        columns += std::to_string(c.facet) + c.kind;
    }
    return "Vertical = (" + columns + "," + r.scalemode +
           ") Yardstick (columns lines low high extreme)=" + numbertext(r.yard.columns) + "," +
           ltrimblanks(numbertext(r.yard.lines)) + "," + ltrimblanks(numbertext(r.yard.low)) + "," +
           ltrimblanks(numbertext(r.yard.high)) + "," + (r.yard.measure ? "Measure" : "End");
}

// Builds the title line and, in step with it, a picture with "x" under each bar and "-" elsewhere,
// from which frameline makes the frame. Both must grow by the same width for a column, or the
// corners miss the bars. The heading below the ruler replaces the titles of star and count columns
// with a legend.
void heading(const RulerParts& a, const RulerLayout& r, bool below) {
    const ModelArrays& m = a.arrays;
    std::string text = kBar + "Measr" + kBar;
    std::string picture = "x-----x";
    for (const RulerColumn& c : r.columns) {
        // rulerline leaves out the same columns; the two tests must agree or the heading no longer
        // lines up with the cells.
        if (c.width < 1) continue;
        std::string title = (cell(m.positive, c.facet) != 0 ? "+" : "-") + cell(m.facetlabel, c.facet);
        // perline of a star column is the number of elements one star stands for, so the legend
        // reads as "* = 3" when a star means three.
        if (below && c.kind == '*') title = " * =" + numbertext(c.perline);
        if (below && c.kind == 'C') title = " Count";
        text += fit(a, title, c.width + 2) + kBar;
        picture += std::string(static_cast<std::size_t>(c.width + 2), '-') + "x";
    }
    for (const ScaleColumn& s : r.scales) {
        std::string title = "S." + std::to_string(s.order);
        // With a single scale the title is the name from its definition, or "Scale" if it has
        // none. With several, "S.1", "S.2" match the numbers of the model lines in footer.
        if (a.models.scaleinuse == 1) {
            title = "Scale";
            const std::int32_t def = cell(m.modeldefinition, cell(m.scalemodel, s.scale), std::int32_t{-1});
            if (def >= 0 && static_cast<std::size_t>(def) < m.ratingscales.size() &&
                !m.ratingscales[static_cast<std::size_t>(def)][kScaleName].empty())
                title = m.ratingscales[static_cast<std::size_t>(def)][kScaleName];
        }
        // A scale column's width includes its separator, so the text gets one less: the least
        // width of 6 leaves 5, just enough for "Scale".
        const int c = s.width - 1;
        const int lead = (c - utf8width(title, a.settings.utf8encoded)) / 2;
        if (lead > 0) title = std::string(static_cast<std::size_t>(lead), ' ') + title;
        text += fit(a, title, c) + kBar;
        picture += std::string(static_cast<std::size_t>(std::max(c, 0)), '-') + "x";
    }
    const TextForm format = a.settings.tableformat;
    a.report.line(frameline(picture, below ? "mid" : "top", below ? 51 : 5, format));
    a.report.line(text);
    a.report.line(frameline(picture, below ? "bot" : "mid", below ? 61 : 6, format));
}

// The cell of one ruler column on this line (exactly its width).
std::string columncell(Drawing& d, const RulerColumn& c, Cursor& at) {
    const RulerParts& a = d.a;
    const RulerLayout& r = d.r;
    const ModelArrays& m = a.arrays;
    const auto record = [&](std::int32_t i) -> const std::string& { return r.records[static_cast<std::size_t>(i)]; };
    const auto width = static_cast<std::size_t>(c.width);
    // Star and count columns use up the whole stack at once, so they never ask for a continuation
    // line.
    if (c.kind == '*' || c.kind == 'C') {
        std::int32_t n = 0;
        if (at.next <= at.last) {
            // A facet shown both by label and by number has two records per element. Counting just
            // the kind of the first record counts an element once.
            const char kind = recordkind(record(at.first));
            for (std::int32_t i = at.next; i <= at.last; ++i)
                if (recordkind(record(i)) == kind) ++n;
            // Leaves nothing for a ":" line, where n is then 0 and the cell is blank.
            at.next = at.last + 1;
        }
        if (n == 0) return std::string(width, ' ');
        if (c.kind == 'C') {
            // Right-aligns the count: width blanks go in front and the last width characters are
            // kept.
            const std::string text = std::string(width, ' ') + numbertext(n);
            return text.substr(text.size() - width);
        }
        // Whole stars, then "." for a remainder: 7 elements at 3 per star give "**.". The lower
        // bound of 1 prevents a division by zero.
        const std::int32_t per = std::max(c.perline, 1);
        const std::int32_t q = n / per;
        std::string stars(static_cast<std::size_t>(q), '*');
        if (q * per < n) stars += ".";
        return fit(a, stars, c.width);
    }
    // Labels or numbers, at most perline of them; the rest waits for a ":" line.
    std::vector<std::int32_t> taken;
    // perline must be at least 1 here: with 0 no record would be taken, more would be set again on
    // each pass, and the loop in rulerlines would not end.
    std::int32_t i = at.next;
    for (; i <= at.last; ++i) {
        if (recordkind(record(i)) != c.kind) continue;
        if (static_cast<std::int32_t>(taken.size()) >= c.perline) {
            // Reached when one more record of this kind exists than fits, so a column that is
            // exactly full asks for no extra line. i stays on that record and becomes the start of
            // the next line.
            d.more = d.expanded = true;
            break;
        }
        taken.push_back(i);
    }
    at.next = i;
    if (c.kind == 'A') {
        std::string text;
        // The label starts at position 14 of an 'A' record. Two blanks between labels match the
        // labelwidth + 2 per entry that columnwidths reckons with.
        const int labelwidth = cell(m.labelwidth, c.facet);
        for (std::int32_t k : taken) {
            if (!text.empty()) text += "  ";
            text += fit(a, ltrimblanks(record(k).substr(14, static_cast<std::size_t>(r.labellength))), labelwidth);
        }
        return fit(a, text, c.width);
    }
    std::string text(width, ' ');
    const std::size_t digits = static_cast<std::size_t>(std::max<std::int16_t>(cell(m.numberwidth, c.facet), 0));
    for (std::size_t j = 0; j < taken.size(); ++j) {
        const std::string number =
            ltrimblanks(numbertext(elementnumber(m, recordelement(record(taken[j]), r.labellength)))).substr(0, digits);
        // Numbers start at fixed steps of digits + 1: with 3 digits at 0, 4, 8. The test and the
        // cut keep the text at exactly width characters, and keep replace from getting a position
        // past the end.
        const std::size_t at0 = j * (digits + 1);
        if (at0 < width) text.replace(at0, std::min(number.size(), width - at0), number.substr(0, width - at0));
    }
    return text;
}

// Expected score of scale instance s at user measure v.
float expectedat(const RulerParts& a, std::int32_t s, double v) {
    const ModelArrays& m = a.arrays;
    // Held to a range that a float takes easily before the cast below.
    const double logit = std::clamp(userlogits(a.settings, v), -1e6, 1e6);
    const ScaleKind type = cell(m.modeltype, cell(m.scalemodel, s));
    if (a.arrays.catprob.size() < 2) a.arrays.catprob.resize(2, 0.0f);
    const float e = catprobs(a.arrays, a.settings.hardware, s, type, cell(m.scaletop, s), static_cast<float>(logit));
    // A result that is not finite counts as 0, so that scaletext can round and compare it.
    return std::isfinite(e) ? e : 0.0f;
}

// The label of category code c in the scale's Rating scale= definition, if any.
bool categorylabel(const RulerParts& a, std::int32_t s, std::int32_t c, std::string& label) {
    const ModelArrays& m = a.arrays;
    // The scale leads to its model and the model to its definition; -1 or an index past the list
    // means that there are no labels, and the caller keeps its own text.
    const std::int32_t def = cell(m.modeldefinition, cell(m.scalemodel, s), std::int32_t{-1});
    if (def < 0 || static_cast<std::size_t>(def) >= m.ratingscales.size()) return false;
    const std::string& list = m.ratingscales[static_cast<std::size_t>(def)][kScaleCategories];
    std::int32_t position = 1;
    label.clear();
    // Counting starts at -1 because the first entry of the list is not a category: category 0 is
    // the second entry. position is moved on by categoryfields, which is what ends the loop.
    for (std::int32_t n = -1; position <= static_cast<std::int32_t>(list.size()); ++n) {
        std::string first, second, third, fourth;
        categoryfields(position, list, first, second, third, fourth);
        if (n == c) {
            label = first;
            break;
        }
    }
    // True means that a definition exists, not that c was found; in that case label is empty and
    // the caller shows a blank.
    return true;
}

// The cell holds a category number where the expected score passes a whole number, "---" where it
// passes a half, or nothing. In mode SL the label follows on the next printed line, through
// pending. The call changes pending, so it must be made once per printed line, from the top down.
std::string scaletext(Drawing& d, std::size_t index, std::int32_t line, double v, bool continuation) {
    const RulerParts& a = d.a;
    const RulerLayout& r = d.r;
    const ModelArrays& m = a.arrays;
    const ScaleColumn& sc = r.scales[index];
    const std::int32_t s = sc.scale;
    const bool sl = r.scalemode == "SL";
    const std::int32_t top = cell(m.scaletop, s);
    // In mode SL the foot category moves up one line, which leaves the last line free for its
    // label.
    const std::int32_t g = sl ? r.last - 1 : r.last;
    std::string text;
    std::int32_t pendingnow = -1;
    // The categories run in the direction of the user scale: a reversed
    // scale has the top category at the foot of the ruler.
    const bool reversed = userdirection(a.settings) < 0;
    // A continuation line repeats the same measure, so its category is not worked out again; a
    // label that is due can still go there.
    if (!continuation) {
        bool category = false;
        double value = 0;
        if (line > 0 && line < g) {
            // e1 at the line's lower edge in logits, e2 at its upper edge.
            float e1 = expectedat(a, s, v - 0.5 / r.lines);
            float e2 = expectedat(a, s, v + 0.5 / r.lines);
            if (reversed) std::swap(e1, e2);
            // The nearest whole score to the middle of the line counts if it lies within the line:
            // 1.8 to 2.3 has middle 2.05, so category 2 is shown. The upper edge belongs to the
            // line and the lower does not, so a score on a shared edge is not shown twice.
            value = roundlong((static_cast<double>(e1) + e2) / 2.0);
            if (e1 < value && value <= e2) {
                category = true;
            } else {
                // The same test on doubled scores finds odd halves: 2.3 to 2.6 doubles to 4.6 and
                // 5.2, the sum 4.9 rounds to 5, and 5 lies between them, so 2.5 is passed here.
                const std::int32_t twice = roundlong(static_cast<double>(e1) + e2);
                if (2.0 * e1 < twice && twice <= 2.0 * e2) text = "---";
            }
        } else if (line == 0 || line == g) {
            value = (line == 0) != reversed ? top : 0;
            category = true;
        }
        if (category) {
            if (cell(m.modeltype, cell(m.scalemodel, s)) == ScaleKind::ratingscale &&
                static_cast<std::size_t>(s) < m.catmap.size()) {
                // Turns the model's score back into a category number as mapped by catmap: the
                // first index whose entry reaches the score. With entries {0, 0, 1, 2}, score 1 is
                // shown as 2. If no entry reaches it, the score stands.
                const std::vector<std::int16_t>& map = m.catmap[static_cast<std::size_t>(s)];
                for (std::size_t c = 0; c < map.size(); ++c)
                    if (map[c] >= value) {
                        value = static_cast<double>(c);
                        break;
                    }
            }
            const auto shown = static_cast<std::int32_t>(value);
            text = ltrimblanks(numbertext(shown));
            if (sl) pendingnow = shown;
            // Parentheses mark the two extreme categories.
            if (line == 0 || line == g) text = "(" + text + ")";
        }
    }
    std::int32_t& pending = d.pending[index];
    // A waiting label takes a blank cell. If the cell already has a category number, the label is
    // dropped, because pending is overwritten below.
    if (pending >= 0 && (trimblanks(text).empty() || line == r.last)) {
        std::string label;
        if (categorylabel(a, s, pending, label)) text = label;
    }
    pending = pendingnow;
    text = trimblanks(text);
    const int c = sc.width - 1;
    const int length = utf8width(text, a.settings.utf8encoded);
    if (length < c) text = std::string(static_cast<std::size_t>((c - length) / 2), ' ') + text;
    return fit(a, text, c);
}

// One line (or continuation line) of the ruler.
std::string rulerline(Drawing& d, std::int32_t line, double v, bool continuation, char left, char sep, char right,
                      const std::string& measuretext) {
    std::string text = std::string(1, left) + measuretext + sep;
    for (std::size_t k = 0; k < d.r.columns.size(); ++k) {
        const RulerColumn& c = d.r.columns[k];
        if (c.width <= 0) continue;
        text += " " + columncell(d, c, d.cursors[k]) + " " + sep;
    }
    for (std::size_t k = 0; k < d.r.scales.size(); ++k) {
        text += scaletext(d, k, line, v, continuation) + sep;
        // When the report is stopping, the unfinished line goes back at once, without its right
        // border.
        if (d.a.report.stopping()) return text;
    }
    // The last separator becomes the right border. There is at least the one after the measure,
    // even with no columns.
    text.back() = right;
    return text;
}

// Walks the records once, top line first. This relies on rulerrecords having sorted them by line,
// so that the records of one line are the run from next up to end.
void rulerlines(Drawing& d) {
    RulerLayout& r = d.r;
    const RulerParts& a = d.a;
    std::int32_t next = 1;
    d.cursors.assign(r.columns.size(), Cursor{});
    d.pending.assign(r.scales.size(), -1);
    for (std::int32_t line = 0; line <= r.last; ++line) {
        std::int32_t end = next;
        while (end <= r.count && recordline(r.records[static_cast<std::size_t>(end)]) == line) ++end;
        for (std::size_t k = 0; k < r.columns.size(); ++k) {
            Cursor at;
            for (std::int32_t i = next; i < end; ++i) {
                if (recordfacet(r.records[static_cast<std::size_t>(i)]) != r.columns[k].facet) continue;
                // True just for the first match, while last is still -1; after that last is at
                // least first.
                if (at.last < at.first || at.last < 0) at.first = i;
                at.last = i;
            }
            at.next = at.last >= 0 ? at.first : 0;
            d.cursors[k] = at;
        }
        next = end;
        const double v = r.low + (r.last - line) / r.lines;
        const std::int32_t k = roundlong(v);
        const bool tick = line == r.last - roundlong(r.lines * (k - r.low));
        std::string measuretext(5, ' ');
        char left = boxvertical, sep = boxvertical, right = boxvertical;
        if (tick) {
            // The blanks in front make sure that there are four characters to take from the end,
            // however short the number is.
            const std::string number = "     " + numbertext(k);
            measuretext = number.substr(number.size() - 4) + " ";
            if (k == 0)
                left = boxdoubleleft, sep = boxdoublecross, right = boxdoubleright;
            else
                left = boxlefttee, sep = boxcross, right = boxrighttee;
        }
        d.more = false;
        std::string text = rulerline(d, line, v, false, left, sep, right, measuretext);
        a.report.line(text);
        while (d.more) {
            // Cleared before the call, since rulerline sets it again if a column still has
            // elements left.
            d.more = false;
            text = rulerline(d, line, v, true, ':', ':', ':', "     ");
            a.report.line(text);
        }
    }
}

// Uses the flag that rulerlines left in expanded, so it must come after it.
void footer(Drawing& d, const std::string& omitted) {
    const RulerParts& a = d.a;
    const ModelArrays& m = a.arrays;
    if (d.expanded) {
        a.report.line("Metric maintained by + or " + kBar + ".  Spacing expanded with : to show all elements.");
    }
    if (!omitted.empty()) {
        a.report.line(omitted);
    }
    a.report.line("");
    // Mode "#" has no scale columns, so there are no S. numbers to explain.
    if (d.r.scalemode.find('#') != std::string::npos) return;
    for (std::int32_t i = 1; i <= a.models.scaleinuse; ++i) {
        const std::int32_t instance = cell(m.scaleinstance, cell(m.scaleorderlist, i), std::int32_t{-1});
        if (instance < 0) continue;
        std::string text;
        modelcodes(a.arrays, text, instance);
        a.report.line("S." + std::to_string(i) + ": Model = " + text);
    }
}

// The steps build on each other: the scale places the records, the records give the stacks, and
// the stacks together with the scale columns give the widths that the heading and lines are drawn
// with.
void drawruler(const RulerParts& a, RulerLayout& r, std::int16_t subset, const std::string& omitted) {
    if (!rulerscale(a.settings, a.arrays, r))
        a.report.warn("Warning (46)! Vertical ruler held to" + numbertext(kMostRulerLines) +
                      " lines: Yardstick= or Uscale= asks for more");
    a.report.line(echoline(r));
    // A run error ends the ruler here, and again after the records, which can themselves report a
    // failure.
    if (a.run.errornumber != 0) return;
    rulerrecords(a.settings, a.arrays, a.subsets, r, subset, a.report);
    if (a.run.errornumber != 0) return;
    if (r.count == 0) {
        // No ruler to draw: still say which facets were left out.
        if (!omitted.empty()) a.report.line(omitted);
        return;
    }
    rowstacks(r, a.arrays.nfacets);
    scalecolumns(a.settings, a.arrays, a.models, r);
    columnwidths(a.settings, a.arrays, r);
    heading(a, r, false);
    Drawing d{a, r, {}, {}, false, false};
    rulerlines(d);
    heading(a, r, true);
    footer(d, omitted);
}

}  // namespace

// Draws one ruler for each pairing of a Vertical= group with a Yardstick= group: two of each give
// four rulers.
void verticalruler(const RulerParts& a, const std::string& vertical, const std::string& yardstick,
                   std::int16_t subset) {
    std::string copy = vertical.empty() ? "Y" : vertical;
    std::string omitted;
    // The added parentheses give a plain "80,4" a group to be found in. If the text has its own,
    // as in "((80,4)(60,2))", yardstickgroup steps inward past the outer one.
    const std::string enclosed = "(" + yardstick + ")";
    while (!copy.empty()) {
        RulerLayout base;
        // Takes one group off copy, or empties it, which is what ends the outer loop.
        rulercolumns(a.arrays, copy, base.columns, base.scalemode, omitted);
        std::size_t position = 0;
        Yardstick yard;
        while (yardstickgroup(enclosed, position, yard)) {
            // A fresh layout for each yardstick, because drawruler overwrites the yardstick and
            // fills in records and widths.
            RulerLayout r;
            r.columns = base.columns;
            r.scalemode = base.scalemode;
            r.yard = yard;
            drawruler(a, r, subset, omitted);
            // yardstickgroup has moved position to the "(" it used, so the search goes on behind
            // it: from 1 to 7 in "((80,4)(60,2))".
            position = enclosed.find('(', position + 1);
            if (position == std::string::npos) break;
        }
    }
}

}  // namespace kelvor
