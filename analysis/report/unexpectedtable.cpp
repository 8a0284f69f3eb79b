/*
 * Prints Table 4 as one sub-table for each parenthesised group of the Usort= text.
 * unexpectedresponses first refills the list by a pass over the stored observations if the
 * residual limit or the list size has changed. Then, group by group, usortgroup turns the text
 * into three-character sort codes, unexpectedsort reorders the ranks and subtablebody prints the
 * rows. All sub-tables share the one list, and sorting changes only its rank order, not its slots.
 * That order is then no longer by residual size, which unexpectedinsert relies on, so a new pass
 * has to start from an empty list.
 */
#include "analysis/report/unexpectedtable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/shellsorts.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "analysis/report/editwords.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/observationheading.h"
#include "analysis/report/table7columns.h"
#include "analysis/report/unexpected.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// The letter codes of Usort=, in the order the rules are tried.
struct LetterRule {
    const char* letters;
    const char* code;
};
// Only the first letter of an item is looked up, so "StRes" gives "Z..". The case of the code
// carries the direction: upper case sorts ascending, lower case descending.
constexpr LetterRule kLetterRules[] = {
    {"SZFT", "Z.."}, {"szft", "z.."}, {"U", "U.."},  {"u", "u.."},  {"RY", "R.."},  {"ry", "r.."},
    {"EP", "E.."},   {"ep", "e.."},   {"XV", "X.."}, {"xv", "x.."}, {"COD", "C.."}, {"cod", "c.."},
};

// A value as Table 4 prints it (width 5, 1 decimal), read back.
float asprinted(float value) { return static_cast<float>(leadingnumber(fixedsingle(value, 5, 1))); }

// What the sort compares, per slot, computed once per sort.
struct SortValues {
    std::vector<float> z, absz, e;
};

// Values are compared as they print, so 2.31 and 2.34 both count as 2.3 and the next code decides
// between them. Entry 0 is unused because slots start at 1.
SortValues sortvalues(const UnexpectedList& list, std::int32_t count) {
    SortValues v;
    const auto n = static_cast<std::size_t>(count) + 1;
    v.z.assign(n, 0.0f);
    v.absz.assign(n, 0.0f);
    v.e.assign(n, 0.0f);
    for (std::int32_t s = 1; s <= count; ++s) {
        const auto i = static_cast<std::size_t>(s);
        v.z[i] = asprinted(cell(list.unexpectedresidual, s));
        v.absz[i] = asprinted(std::fabs(cell(list.unexpectedresidual, s)));
        v.e[i] = asprinted(cell(list.unexpectedexpected, s));
    }
    return v;
}

// -1 when slot x belongs before slot y by this code, 1 after, 0 equal.
int comparecode(const Analysis& a, const UnexpectedList& list, const SortValues& v, const std::string& code,
                std::int32_t x, std::int32_t y) {
    const auto ix = static_cast<std::size_t>(x);
    const auto iy = static_cast<std::size_t>(y);
    double vx = 0, vy = 0;
    const char c = code[0];
    switch (asciiupper(c)) {
        case 'Z': vx = v.z[ix], vy = v.z[iy]; break;
        case 'U': vx = v.absz[ix], vy = v.absz[iy]; break;
        case 'R':
            // Unlike the Z, U and E values, this difference is not rounded to its printed form, so
            // residuals that print alike can still be told apart.
            vx = static_cast<float>(cell(list.unexpectedvalue, x) - cell(list.unexpectedexpected, x));
            vy = static_cast<float>(cell(list.unexpectedvalue, y) - cell(list.unexpectedexpected, y));
            break;
        case 'E': vx = v.e[ix], vy = v.e[iy]; break;
        case 'X': vx = cell(list.unexpectedvalue, x), vy = cell(list.unexpectedvalue, y); break;
        case 'C': vx = cell(list.unexpecteddatum, x), vy = cell(list.unexpecteddatum, y); break;
        default: {
            // A code that starts with a digit names an element position, as "2.." does position 2.
            // A position the list does not hold compares as equal and leaves the choice to the
            // next code.
            const auto p = static_cast<std::int32_t>(leadingnumber(code));
            if (p < 1 || p > list.modelpositions) return 0;
            vx = elementnumber(a.arrays, unexpectedelement(list, x, p));
            vy = elementnumber(a.arrays, unexpectedelement(list, y, p));
            break;
        }
    }
    if (vx == vy) return 0;
    // Digits fall outside a..z, so element positions always sort ascending.
    const bool descending = c >= 'a' && c <= 'z';
    const int ascending = vx < vy ? -1 : 1;
    return descending ? -ascending : ascending;
}

// The element text of a slot: the element cells of its positions, joined.
std::string elementtext(const ModelArrays& m, const std::string& utf8encoded, const UnexpectedList& list,
                        std::int32_t slot) {
    std::string text;
    for (std::int32_t p = 1; p <= list.modelpositions; ++p) {
        const std::int32_t facet = cell(m.activefacet, p);
        text += elementcelltext(m, utf8encoded, facet, unexpectedelement(list, slot, p), 0);
    }
    return text;
}

// The body of one sub-table: headings, the lines (or the empty-list line), frames.
void subtablebody(ReportSink& report, const Settings& settings, const ModelArrays& m, TableLayout& t,
                  const UnexpectedList& list) {
    auto writeframe = [&](const std::string& position) {
        report.line(frameline(t.columnpicture, position, 0, settings.tableformat));
    };
    observationheading(settings, m, t, "");
    writeframe("top");
    headingmidline(report, settings.tableformat, t);
    if (list.unexpectedcount <= 0) {
        std::string line = kV + " *** No unexpected observation with StRes >=" + numbertext(settings.unexpected);
        const std::size_t width = t.columnpicture.size();
        // A short message is padded so that the closing border falls on the picture's last column;
        // a longer one is written as it is, without the border.
        if (line.size() < width) {
            line.resize(width, ' ');
            line[width - 1] = kV[0];
            line = trimblanks(line);
        }
        report.line(line);
    } else {
        for (std::int32_t i = 1; i <= list.unexpectedcount; ++i) {
            // i is a rank and s the slot at that rank; every value of the row is read by slot.
            const std::int32_t s = unexpectedslot(list, i);
            const float stres = cell(list.unexpectedresidual, s);
            // The negated comparison also skips a residual that is not a number.
            if (!(std::fabs(stres) >= settings.unexpected)) continue;
            if (report.stopping()) return;
            const std::string text = elementtext(m, settings.utf8encoded, list, s);
            const std::int16_t score = cell(list.unexpectedvalue, s);
            const float expected = cell(list.unexpectedexpected, s);
            const std::string line =
                unexpectedline(report, settings.utf8encoded, t.summarypicture, settings.lefthand != 0, text,
                               cell(list.unexpecteddatum, s), score, expected, static_cast<float>(score) - expected,
                               stres, cell(list.unexpectedobservation, s));
            report.line(line);
        }
        writeframe("mid");
        headinglines(report, t);
    }
    writeframe("bot");
}

// Ranks 1..count of the list in the order of `codes`, starting from slot
// order; empty codes leave slot order (data order).
void unexpectedsort(Analysis& a, UnexpectedList& list, std::int32_t count, const std::string& codes) {
    if (count <= 0) return;
    std::vector<std::int32_t>& order = list.unexpectedorder;
    if (order.size() < static_cast<std::size_t>(count) + 1) order.resize(static_cast<std::size_t>(count) + 1, 0);
    // Each sort starts again from slot order, so a sub-table does not depend on how the one before
    // it was sorted.
    for (std::int32_t i = 1; i <= count; ++i) order[static_cast<std::size_t>(i)] = i;
    if (codes.empty()) return;
    progressstart(a);
    if (a.run.errornumber != 0) return;
    const SortValues values = sortvalues(list, count);
    std::vector<std::string> split;
    for (std::size_t i = 0; i + 3 <= codes.size(); i += 3) split.push_back(codes.substr(i, 3));
    // -1 when slot e belongs before slot t.
    const auto before = [&](std::int32_t e, std::int32_t t) {
        for (const std::string& code : split) {
            const int c = comparecode(a, list, values, code, e, t);
            if (c != 0) return c < 0;
        }
        // With equal slots 1 and 2 side by side, the pass at gap 1 leaves them as 2, 1. The
        // position codes that usortgroup appends keep such full ties to entries with matching
        // elements.
        return false;  // equal on every code: exchanged as well
    };
    // The starting gap has to divide down to 1, as 13, 4, 1 does. From 2 the next gap would be 0,
    // and neighbouring ranks would not be compared.
    for (std::int32_t gap = shellgap(count); gap >= 1; gap /= 3) {
        keypoll(a);
        for (std::int32_t b = gap + 1; b <= count; ++b) {
            progresstick(a, 0);
            // t moves down with each swap, so it is always the slot at d + gap and need not be
            // read again.
            const std::int32_t t = order[static_cast<std::size_t>(b)];
            for (std::int32_t d = b - gap; d >= 1; d -= gap) {
                // Slots are only ever swapped, so a sort that is stopped midway still leaves each
                // slot in the order exactly once.
                if (stopping(a)) return;
                if (before(order[static_cast<std::size_t>(d)], t)) break;
                std::swap(order[static_cast<std::size_t>(d)], order[static_cast<std::size_t>(d + gap)]);
            }
        }
    }
    progressend(a);
}

// Refills the list by a pass over the stored observations.
void unexpectedpass(Analysis& a) {
    UnexpectedList& list = a.unexpectedlist;
    // A count of 0 makes the first unexpectedinsert start the list afresh, taking the present
    // t4max as capacity and the entry's positions.
    list.unexpectedcount = 0;
    startpass(a);
    if (stopping(a)) return;
    // The error goes to specerrors and, unless the run is stopping, is then cleared, so the caller
    // carries on with an empty list.
    if (a.run.errornumber != 0) {
        std::string place = "Specification";
        specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, a.spec.linecount, a.spec.specline);
        if (!stopping(a)) a.run.errornumber = 0;
        return;
    }
    // A reference, so it shows the store's current observation after each nextobservation call.
    Observation& o = a.store.current;
    const Settings& set = a.settings;
    // The pass must not add to the run's own sums.
    FitPassSums sums;
    WeightedSummary summary;
    while (a.store.obscurrent < a.store.obscount) {
        nextobservation(a);
        if (stopping(a)) return;
        if (o.obsstatus != 1) continue;
        categoryexpect(o, a.arrays, set.hardware, set.minexp, sums, summary, false);
        // The residual is tested only after categoryexpect has handled this observation. With
        // biasmode -1 nothing is entered, whatever its size.
        if (std::fabs(o.stdresidual) >= set.unexpected && set.biasmode != -1) {
            unexpectedinsert(list, currententry(o, a.store.obscurrent, a.arrays), set.t4max);
        }
    }
    keypoll(a);
    // Fills up the progress line: width 60 with 45 marks shown adds 15 "=" before the "<". A count
    // already past the width adds none.
    const long marks = std::lround(std::max(0.0, static_cast<double>(set.progresswidth) - a.report.progresscount));
    colourline(a, repchar(marks, "=") + "<");
}

}  // namespace

// Takes the first innermost group off the text. For "((Z,2)(u))" grouptext becomes "Z,2" and text
// is left as "(u))", ready for the next call. A text without "(" returns at once with all
// arguments unchanged, which the caller notices by its length.
void usortgroup(std::string& text, std::string& codes, std::string& grouptext, std::int32_t npositions) {
    std::size_t p = text.find('(');
    if (p == std::string::npos) return;
    // Moves p inward while another "(" comes before the next ")", which steps over the outer pair
    // the caller adds.
    for (;;) {
        const std::size_t open = text.find('(', p + 1);
        const std::size_t close = text.find(')', p + 1);
        if (open == std::string::npos || (close != std::string::npos && close < open)) break;
        p = open;
    }
    // Without a closing ")" the group runs to the end of the text.
    const std::size_t q = std::min(text.find(')', p + 1), text.size());
    grouptext = text.substr(p + 1, q - p - 1);

    std::string raw;
    if (!grouptext.empty()) {
        // The added comma ends the last item, so the loop needs no special case for it.
        const std::string work = grouptext + ",";
        std::size_t start = 0;
        for (std::size_t comma; (comma = work.find(',', start)) != std::string::npos; start = comma + 1) {
            const std::string item = work.substr(start, comma - start);
            // Rounded half to even; anything beyond the positions is ignored,
            // so a huge number never needs a 16-bit home.
            const double v = std::nearbyint(std::fabs(leadingnumber(item)));
            if (v != 0) {
                // Codes are cut to three characters to keep the fixed step of the readers: 3 gives
                // "3.." and 12 gives "12.". The sign was dropped above, so -3 means position 3
                // too.
                if (v <= npositions) raw += (std::to_string(static_cast<int>(v)) + "..").substr(0, 3);
                continue;
            }
            // Guards item[0] below against an empty item, as in "Z,,2".
            if (item.empty()) continue;
            for (const LetterRule& rule : kLetterRules)
                if (std::string(rule.letters).find(item[0]) != std::string::npos) {
                    raw += rule.code;
                    break;
                }
        }
        // Every position breaks the remaining ties, in position order.
        for (std::int32_t k = 1; k <= npositions; ++k) raw += (std::to_string(k) + "..").substr(0, 3);
    }
    codes.clear();
    std::vector<std::string> seen;
    // A repeated code cannot break a tie its first use left, so the first one stays, whatever the
    // case. With 3 positions "2,Z" gives "2..Z..1..2..3.." and is cut to "2..Z..1..3..".
    for (std::size_t i = 0; i + 3 <= raw.size(); i += 3) {
        const std::string code = raw.substr(i, 3);
        const std::string upper = asciiupper(code);
        if (std::find(seen.begin(), seen.end(), upper) != seen.end()) continue;
        seen.push_back(upper);
        codes += code;
    }
    const std::size_t next = text.find('(', p + 1);
    text = next == std::string::npos ? std::string() : text.substr(next);
}

// Fills the picture from left to right. The field calls share line and position, so their order
// has to match the order of the columns in the picture.
std::string unexpectedline(FailureSink& failures, const std::string& utf8encoded, const std::string& picture,
                           bool lefthand, const std::string& elementtext, std::int16_t cat, std::int16_t score,
                           float expected, float residual, float stres, std::int32_t seq) {
    std::string line;
    int position = 1;
    const auto field = [&](const std::string& value) {
        edittext(failures, utf8encoded, line, picture, position, value);
    };
    // The element text goes in the first or the last field; the other still gets an empty string
    // so that both are worked through.
    field(lefthand ? elementtext : std::string());
    field(fixedinteger(cat, 3, 0));
    field(fixedinteger(score, 3, 0));
    field(fixedsingle(expected, 5, 1));
    field(fixedsingle(residual, 5, 1));
    field(fixedsingle(stres, 5, 1));
    field(lefthand ? std::string() : elementtext);
    // Adds what the picture holds after the last field, such as a closing border.
    if (position >= 1 && static_cast<std::size_t>(position - 1) < picture.size())
        line += picture.substr(static_cast<std::size_t>(position - 1));
    // The sequence number follows the trimmed line directly and is not part of the picture.
    return rtrimblanks(line) + numbertext(seq);
}

void unexpectedresponses(Analysis& a) {
    Settings& s = a.settings;
    RunReport report(a);
    UnexpectedList& list = a.unexpectedlist;
    if (s.t4max == 0) {
        report.show("Table 4 not output. T4maximum = 0");
        return;
    }
    if (s.unexpected != list.lastunexpected || s.t4max != list.lastt4max) {
        report.show(" recomputing residuals ....");
        if (!stopping(a)) unexpectedpass(a);
        if (stopping(a)) return;
        // Noted only after a pass that was not stopped, so an interrupted one is not taken for a
        // finished list.
        list.lastunexpected = s.unexpected;
        list.lastt4max = s.t4max;
    }
    std::int32_t& number = a.tables.arrangenumber;
    number = 0;
    // The outer pair makes a plain list such as "Z,2" a group; an empty usort becomes "()", which
    // gives one sub-table in data order.
    std::string remaining = "(" + s.usort + ")";
    // An empty list may hold no positions of its own, so the active ones are used instead.
    const std::int32_t positions =
        list.unexpectedcount > 0 ? list.modelpositions : std::max<std::int32_t>(a.arrays.activepositions, 0);
    // The first test sees the whole text, so an N anywhere in usort, in either case, means no
    // sub-table at all.
    while (!remaining.empty() && asciiupper(remaining).find('N') == std::string::npos) {
        number += 1;
        std::string head = "Table 4." + std::to_string(number) + " Unexpected Responses";
        std::string codes, grouptext;
        const std::size_t before = remaining.size();
        usortgroup(remaining, codes, grouptext, positions);
        if (grouptext.empty()) grouptext = "order in data";
        head += " (" + std::to_string(std::max(list.unexpectedcount, 0)) + " residuals sorted by " + grouptext + ")";
        report.heading(head);
        unexpectedsort(a, list, list.unexpectedcount, codes);
        subtablebody(report, s, a.arrays, a.tables.layout, list);
        // A remaining text that holds no "(" cannot yield another group.
        if (remaining.size() >= before) break;
    }
}

}  // namespace kelvor
