/*
 * Turns the Vertical= and Yardstick= texts into the layout of a ruler: its columns, its measure
 * scale, one or two text records per element shown, and the column widths. RulerLayout carries the
 * results from step to step. rulerscale must come before rulerrecords, which needs low, lines and
 * last to place elements; rowstacks needs the sorted records, and columnwidths needs both the
 * stacks and the scale columns. A record has fixed positions, so that plain string order sorts by
 * line and keeps a facet together; the functions at the end read those positions and must change
 * with rulerrecords.
 */
#include "analysis/rulers/rulerlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/core/failuresink.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/userunits.h"
#include "analysis/data/subsets.h"
#include "analysis/report/sortkeys.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/settings.h"
#include "analysis/state/subsetstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// User numbers beyond this are held to it: whole user units must stay within
// 32 bits, and a float must never become infinite.
constexpr double kLargestUser = 1e9;

// Infinity and not-a-number become 0, not the limit: 3e12 gives 1e9, but infinity gives 0.
double held(double v) { return std::isfinite(v) ? std::clamp(v, -kLargestUser, kLargestUser) : 0.0; }

// Eight digits with leading zeros, so that string order equals numeric order in the records. The
// buffer has one more place for the closing null.
std::string hex8(std::uint32_t v) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08X", v);
    return buffer;
}

// Gives 0 when the text is too short, so a short record does not make substr throw.
std::uint32_t unhex(const std::string& text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return 0;
    return static_cast<std::uint32_t>(std::strtoul(text.substr(at, digits).c_str(), nullptr, 16));
}

// Expects upper case. The order decides when an item has several letters: "1N*" is 'N'. An item
// with none of the three, such as a bare "2", shows labels.
char itemkind(const std::string& item) {
    if (item.find('N') != std::string::npos) return 'N';
    if (item.find('*') != std::string::npos) return '*';
    if (item.find('C') != std::string::npos) return 'C';
    return 'A';
}

// Whether two of the facet's elements with a status differ in measure, and
// whether it has any element with a status.
void facetspread(const ModelArrays& m, std::int16_t f, bool& any, bool& differ) {
    any = differ = false;
    float first = 0;
    // A low below 1 ends the loop at once, so such a facet counts as having no elements.
    for (std::int32_t e = cell(m.facetlow, f); e <= cell(m.facethigh, f) && e >= 1; ++e) {
        if (cell(m.elemstatus, e) == 0) continue;
        const float v = cell(m.elemmeasure, e);
        if (!any) {
            any = true;
            first = v;
        } else if (v != first) {
            differ = true;
            // One difference settles both answers, so the rest need not be read.
            return;
        }
    }
}

// Builds the column list for "Y": facets whose measures differ get a column, and those with one
// shared measure go into the omitted note. A facet without elements that have a status appears in
// neither.
std::string automaticgroup(const ModelArrays& m, std::string& omitted) {
    omitted.clear();
    std::string list, numbers;
    for (std::int16_t f = m.nfacets; f >= 1; --f) {
        // rfind with position 0 looks at the start alone: a facet is passed over if its codes
        // begin with D.
        if (cell(m.facetcodes, f).rfind('D', 0) == 0) continue;
        // Up to 21 elements are shown by label, more by stars: elements 1 to 21 differ by 20, 1 to
        // 22 by 21.
        const char kind = cell(m.facethigh, f) - cell(m.facetlow, f) > 20 ? '*' : 'A';
        bool any = false, differ = false;
        facetspread(m, f, any, differ);
        if (differ) {
            // Going down and adding in front gives ascending order, such as "1*,3A,".
            list = std::to_string(f) + kind + "," + list;
        } else if (any) {
            // Walking down, each number goes in front: the note lists them in ascending order.
            numbers = numbertext(f) + numbers;
        }
    }
    if (!numbers.empty())
        omitted = "Facet omitted because all elements have the same measure. Use Vertical= to force display:" + numbers;
    return list;
}

// An element whose flag is not -1 belongs to no subset here, whatever its code.
bool belongs(SubsetTable& subsets, ModelArrays& m, std::int32_t e, char16_t code) {
    if (cell(m.elemsubsetflag, e) != -1) return false;
    return subsetcode(subsets, m, e).find(code) != std::u16string::npos;
}

}  // namespace

// Reads the first parenthesised group into columns and a scale mode, and leaves the text behind it
// in `vertical` for the next call. Without "(" the whole text is the group and `vertical` becomes
// empty.
void rulercolumns(const ModelArrays& m, std::string& vertical, std::vector<RulerColumn>& columns,
                  std::string& scalemode, std::string& omitted) {
    columns.clear();
    scalemode = "S";
    // Changes letters in place, so positions found in the copy also fit `vertical`.
    const std::string text = asciiupper(vertical);
    std::string group;
    const std::size_t open = text.find('(');
    if (open != std::string::npos) {
        const std::size_t close = text.find(')', open + 1);
        // A missing ")" takes the group to the end of the text.
        group = text.substr(open + 1, (close == std::string::npos ? text.size() : close) - open - 1);
        vertical = close == std::string::npos ? std::string() : vertical.substr(close + 1);
    } else {
        group = text;
        vertical.clear();
    }
    if (!group.empty() && group[0] == 'Y') group = automaticgroup(m, omitted);
    // Closes the last item, so the loop finds it like the others; empty items are skipped.
    group += ",";
    const auto add = [&](std::int16_t f, char kind) {
        // Columns past the limit are dropped without a message. Width and perline stay 0 until
        // columnwidths sets them.
        if (columns.size() < kMostRulerColumns) columns.push_back(RulerColumn{f, kind, 0, 0});
    };
    std::size_t start = 0;
    for (std::size_t comma; (comma = group.find(',', start)) != std::string::npos; start = comma + 1) {
        const std::string item = group.substr(start, comma - start);
        if (item.empty()) continue;
        const double n = std::nearbyint(leadingnumber(item));
        if (n >= 1 && n <= m.nfacets) {
            const auto f = static_cast<std::int16_t>(n);
            // A facet number without elements gives no column.
            if (cell(m.facethigh, f) > 0) add(f, itemkind(item));
        } else if (item.find('#') != std::string::npos) {
            scalemode = "#S";
        } else if (item.find("SL") != std::string::npos) {
            // Must be tested before "S", which "SL" also contains.
            scalemode = "SL";
        } else if (item.find('S') != std::string::npos) {
            scalemode = "S";
        } else if (n == 0) {
            // An item with number 0 and no scale letter, such as "0*", stands for each facet that
            // has elements. A number above nfacets is dropped.
            for (std::int16_t f = 1; f <= m.nfacets; ++f)
                if (cell(m.facethigh, f) > 0) add(f, itemkind(item));
        }
    }
}

// `position` must be on a "("; it is moved to the innermost "(" that closes first, and the caller
// searches on from there.
bool yardstickgroup(const std::string& enclosed, std::size_t& position, Yardstick& yard) {
    if (position >= enclosed.size() || enclosed[position] != '(') return false;
    std::size_t close = std::string::npos;
    for (;;) {
        close = enclosed.find(')', position + 1);
        const std::size_t open = enclosed.find('(', position + 1);
        // As long as another "(" comes before the next ")", the group is only an outer one, so
        // step inward.
        if (open == std::string::npos || (close != std::string::npos && close < open)) break;
        position = open;
    }
    std::string rest =
        enclosed.substr(position + 1, (close == std::string::npos ? enclosed.size() : close) - position - 1);
    double values[4] = {0, 0, 0, 0};
    // Numbers left out stay 0: "80,4" gives low = high = 0, which rulerscale takes as not given.
    for (int k = 0; k < 4 && !rest.empty(); ++k) {
        values[k] = leadingnumber(rest);
        const std::size_t comma = rest.find(',');
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    yard = Yardstick{};
    // held has already limited the value, so the cast cannot overflow.
    yard.columns = static_cast<std::int32_t>(std::nearbyint(std::clamp(held(values[0]), -2e9, 2e9)));
    yard.lines = static_cast<float>(held(values[1]));
    yard.low = static_cast<float>(held(values[2]));
    yard.high = static_cast<float>(held(values[3]));
    // Looks at what follows the fourth comma: "80,4,-3,3,M" sets it. An M placed earlier is used
    // up as one of the four numbers.
    yard.measure = asciiupper(rest).find('M') != std::string::npos;
    return true;
}

// Widens minimum and maximum to whole units around the facet's measures. The caller sets `first`
// once and passes it on from facet to facet, so the range covers them together: 1.3 gives 1 to 2,
// and a later -0.4 makes it -1 to 2.
void facetrange(const Settings& s, const ModelArrays& m, std::int16_t facet, double& minimum, double& maximum,
                bool& first, bool measure) {
    const std::int32_t low = std::max<std::int32_t>(cell(m.facetlow, facet), 1);
    for (std::int32_t e = cell(m.facethigh, facet); e >= low; --e) {
        const int status = std::abs(cell(m.elemstatus, e));
        // Statuses other than 1 and 5 stretch the range just when the yardstick asks for extremes
        // at their measure; otherwise they go to the ends of the ruler.
        if (!(status == 1 || status == 5 || (measure && status != 0 && status != 4))) continue;
        const double v = usermeasure(s, static_cast<double>(cell(m.elemmeasure, e)));
        if (!std::isfinite(v)) continue;
        const double hv = held(v), up = std::ceil(hv), down = std::floor(hv);
        if (first) {
            maximum = up;
            minimum = down;
            first = false;
        } else if (hv > maximum) {
            maximum = up;
        } else if (hv < minimum) {
            minimum = down;
        }
    }
}

// Settles low, high, lines per unit and the last line number. False means that the ruler was cut
// to kMostRulerLines, and the caller warns.
bool rulerscale(const Settings& s, const ModelArrays& m, RulerLayout& r) {
    double minimum = 0, maximum = 0;
    bool first = true;
    for (const RulerColumn& c : r.columns) facetrange(s, m, c.facet, minimum, maximum, first, r.yard.measure);
    // Happens with no elements at all, or when the measures share one whole number. The extra unit
    // on both sides keeps span above 0 for the divisions below.
    if (minimum == maximum) {
        minimum -= 1;
        maximum += 1;
    }
    double low = minimum, high = maximum;
    // Given limits replace the ones found and may come in either order.
    if (r.yard.low != r.yard.high) {
        low = std::min(r.yard.low, r.yard.high);
        high = std::max(r.yard.low, r.yard.high);
    }
    const double span = high - low;  // above 0 here
    double lines = r.yard.lines;
    // Aims at about 50 lines, with 1 to 10 per unit: a span of 8 gives 6, a span of 100 gives 1.
    if (!(lines > 0)) lines = std::clamp(std::floor(50.0 / span), 1.0, 10.0);
    const double last = std::nearbyint(lines * span);
    bool kept = true;
    // Written with a negation so that a value that is not a number also counts as too many.
    if (!(last <= kMostRulerLines)) {
        lines = kMostRulerLines / span;
        kept = false;
    }
    r.low = low;
    r.lines = lines;
    r.last = kept ? static_cast<std::int32_t>(last) : kMostRulerLines;
    // The yardstick gets the values really used, for the echo line.
    r.yard.lines = static_cast<float>(lines);
    r.yard.low = static_cast<float>(low);
    r.yard.high = static_cast<float>(high);
    return kept;
}

// Makes the records for the elements shown, at 1 to r.count, and sorts them. Elements are filtered
// by subset, status and, if asked, by whether they were observed.
void rulerrecords(const Settings& settings, ModelArrays& m, SubsetTable& subsets, RulerLayout& r, std::int16_t subset,
                  FailureSink& failures) {
    // Entry 0 is an empty filler, so the records start at 1.
    r.records.assign(1, std::string());
    r.count = 0;
    bool anycode = subset <= 0;
    char16_t code = 0;
    if (subset > 0) {
        // Finds the inner number that was renumbered to the wanted subset, since the elements'
        // codes are built from that number.
        const std::vector<std::int32_t>& renumber = subsets.subsetrenumber;
        for (std::size_t i = 1; i < renumber.size(); ++i)
            if (renumber[i] == subset) {
                code = subsetencode(static_cast<std::int32_t>(i));
                anycode = true;
                break;
            }
    }
    if (!anycode) return;  // no such subset: nothing belongs
    std::size_t longest = 1;
    // Taken over all element slots, shown or not, so that the records have one common length.
    for (std::int32_t e = 1; e <= m.elemslots; ++e) longest = std::max(longest, cell(m.elemlabel, e).size());
    r.labellength = static_cast<std::int32_t>(longest);
    // 14 characters of head and kind, the label, and 8 for the element index.
    const std::size_t length = 22 + longest;
    bool sorted = true;
    const bool omit = settings.omitunobserved != YesNo::no;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (cell(m.facethigh, f) <= 0) continue;
        bool hasA = false, hasN = false, hasP = false;
        for (const RulerColumn& c : r.columns) {
            if (c.facet != f) continue;
            hasA |= c.kind == 'A';
            hasN |= c.kind == 'N';
            hasP |= c.kind == '*' || c.kind == 'C';
        }
        if (!hasA && !hasN && !hasP) continue;
        for (std::int32_t e = std::max<std::int32_t>(cell(m.facetlow, f), 1); e <= cell(m.facethigh, f); ++e) {
            if (subset > 0 && !belongs(subsets, m, e, code)) continue;
            const std::int16_t status = cell(m.elemstatus, e);
            const int s = std::abs(status);
            std::int32_t line = -1;
            if (s == 1 || s == 5 || ((s == 2 || s == 3) && r.yard.measure)) {
                // Omits unobserved elements with status exactly 1; a status of -1 passes.
                if (status == 1 && omit) {
                    const ElementStats* st = cellat(m.elemstats, e);
                    if (st == nullptr || st->count == 0) continue;
                }
                const double v = usermeasure(settings, static_cast<double>(cell(m.elemmeasure, e)));
                if (!std::isfinite(v)) continue;
                const double steps = std::clamp((held(v) - r.low) * r.lines, -4e9, 4e9);
                const double at = r.last - std::copysign(std::floor(std::fabs(steps) + 0.5), steps);
                // Measures outside the ruler are held to its first or last line and not lost.
                line = static_cast<std::int32_t>(std::clamp(at, 0.0, static_cast<double>(r.last)));
            } else if (s == 2 || s == 3) {
                // Extreme at the low (2) or high (3) end of the logits: the
                // foot of the ruler holds the low end unless the user scale
                // is reversed.
                line = (s == 2) == (userdirection(settings) > 0) ? r.last : 0;
            } else {
                continue;
            }
            std::string label = cell(m.elemlabel, e).substr(0, longest);
            label.resize(longest, ' ');
            // The facet has its low byte first, so facets above 255 do not sort by number, but a
            // facet's records still stay together, which rowstacks needs.
            const std::string head = "2" + hex8(static_cast<std::uint32_t>(line)) + int16tohex(f);
            const std::string index = hex8(static_cast<std::uint32_t>(e));
            std::vector<std::string> made;
            // The label before the index sorts labels alphabetically within a line; in the 'N'
            // record the index comes first, so elements sort by index.
            if (hasA) made.push_back(head + "A" + label + index);
            if (hasN) made.push_back(head + "N" + index + label);
            // A facet with just star or count columns needs no more than something to count, so
            // its record has blanks for label and index.
            if (!hasA && !hasN) made.push_back(head + "P" + std::string(longest + 8, ' '));
            for (std::string& record : made) {
                if (record.size() != length) {
                    failures.failure(8, "Sort length error D", ". Contact ");
                    return;
                }
                // Notes whether the records already came in order, so that the sort can be left
                // out.
                if (r.count > 0 && record < r.records.back()) sorted = false;
                r.records.push_back(std::move(record));
                ++r.count;
            }
        }
    }
    // Equal records are alike, so any sort gives the one order.
    if (!sorted) std::sort(r.records.begin() + 1, r.records.begin() + 1 + r.count);
}

// Finds for each facet the largest number of elements on one line, which decides how wide its
// column must be. Needs the sorted records.
void rowstacks(RulerLayout& r, std::int16_t nfacets) {
    r.stacks.assign(static_cast<std::size_t>(std::max<std::int16_t>(nfacets, 0)) + 1, 0);
    std::int32_t i = 1;
    while (i <= r.count) {
        const std::string& head = r.records[static_cast<std::size_t>(i)];
        const std::int32_t line = recordline(head);
        const std::int16_t facet = recordfacet(head);
        // Counting the first kind alone keeps a facet with both labels and numbers from counting
        // double: 3 elements make 6 records but a stack of 3.
        const char kind = recordkind(head);
        std::int32_t n = 0;
        for (; i <= r.count; ++i) {
            const std::string& rec = r.records[static_cast<std::size_t>(i)];
            if (recordline(rec) != line || recordfacet(rec) != facet) break;
            if (recordkind(rec) == kind) ++n;
        }
        if (facet >= 1 && facet <= nfacets)
            r.stacks[static_cast<std::size_t>(facet)] = std::max(r.stacks[static_cast<std::size_t>(facet)], n);
    }
}

// Lists the scales that get a column and sets their widths; mode "#" has none.
void scalecolumns(const Settings& settings, const ModelArrays& m, const ModelTables& models, RulerLayout& r) {
    r.scales.clear();
    if (r.scalemode.find('#') != std::string::npos) return;
    for (std::int32_t i = 1; i <= models.scaleinuse; ++i) {
        const std::int32_t s = cell(m.scaleorderlist, i);
        // A scale whose top category is 0 or 1 gets no column, but i still counts it, so the S.
        // numbers stay in step with the model lines.
        if (cell(m.scaletop, s) <= 1) continue;
        ScaleColumn c{s, i, 6};
        const std::int32_t def = cell(m.modeldefinition, cell(m.scalemodel, s), std::int32_t{-1});
        if (r.scalemode == "SL" && def >= 0 && static_cast<std::size_t>(def) < m.ratingscales.size()) {
            const std::string& list = m.ratingscales[static_cast<std::size_t>(def)][kScaleCategories];
            std::int32_t position = 1;
            int longest = 0;
            while (position <= static_cast<std::int32_t>(list.size())) {
                std::string first, second, third, fourth;
                categoryfields(position, list, first, second, third, fourth);
                longest = std::max(longest, utf8width(first, settings.utf8encoded));
            }
            // The width holds the separator: one more than the longest label.
            if (longest + 1 > c.width) c.width = longest + 1;
        }
        r.scales.push_back(c);
    }
}

// Sets width and perline for each column: first as wide as useful, then, if Yardstick= gives a
// line width, narrower in passes until the line fits or nothing more can be gained. perline is
// entries per line for labels and numbers, but elements per star for '*'.
void columnwidths(const Settings& settings, const ModelArrays& m, RulerLayout& r) {
    // The part of the line that does not shrink: 7 for the measure cell with its bars, then the
    // scale, star and count columns and the spacing.
    std::int32_t t0 = 7;
    for (const ScaleColumn& s : r.scales) t0 += s.width;
    std::int32_t entries = 0, variable = 0, most = 0;
    const auto stack = [&](const RulerColumn& c) { return cell(r.stacks, c.facet); };
    const auto titlelength = [&](const RulerColumn& c) {
        return static_cast<std::int32_t>(utf8width(cell(m.facetlabel, c.facet), settings.utf8encoded));
    };
    const auto fromwidth = [&](RulerColumn& c, std::int32_t d, std::int32_t b) {
        // Entries that fit a width, the last one needing no gap behind it: 15 characters hold 4
        // numbers of 3 digits, and 28 hold 3 labels of 8.
        c.perline = c.kind == 'N' ? (c.width + 1) / (d + 1) : (c.width + 2) / (b + 2);
    };
    for (RulerColumn& c : r.columns) {
        const std::int32_t n = stack(c);
        // Nothing to show on any line: width 0 makes the drawing leave the column out.
        if (n < 1) {
            c.width = c.perline = 0;
            continue;
        }
        const std::int32_t d = std::max<std::int32_t>(cell(m.numberwidth, c.facet), 0);
        const std::int32_t b = std::max<std::int32_t>(cell(m.labelwidth, c.facet), 0);
        const std::int32_t title = titlelength(c);
        switch (c.kind) {
            case '*':
                if (n <= 10) {
                    c.width = n, c.perline = 1;
                } else {
                    // Keeps the stars to 10 or fewer: 23 elements give 3 per star and a width of
                    // 8.
                    c.perline = (n + 9) / 10;
                    c.width = (n + c.perline - 1) / c.perline;
                }
                break;
            case 'C': c.width = static_cast<std::int32_t>(numbertext(n).size()), c.perline = 1; break;
            case 'N':
                // About 200 characters at most, but room for two entries if there are that many:
                // with 3 digits and a stack of 12, 12 numbers take 47 characters.
                c.perline = std::min(std::max(200 / (d + 1), 2), n);
                c.width = (d + 1) * c.perline - 1;
                entries += d;
                break;
            default:
                c.perline = std::min(std::max(200 / (b + 2), 2), n);
                c.width = (b + 2) * c.perline - 2;
                entries += b;
                break;
        }
        // title - 1 is enough, because the heading has width + 2 characters for the sign and the
        // title. When a line width is asked for, a title of 9 or more may be cut so that the
        // column can stay narrow.
        if (c.width < title - 1) c.width = r.yard.columns > 0 && title >= 9 ? std::max(c.width, 5) : title - 1;
        if (c.kind == '*') {
            // Worked out again because the title may have widened the column: 23 elements in 12
            // places need just 2 per star.
            c.perline = (n + c.width - 1) / c.width;
            t0 += c.width;
        } else if (c.kind == 'C') {
            c.perline = 1;
            t0 += c.width;
        } else {
            fromwidth(c, d, b);
            variable += c.width;
        }
        // Two blanks and a separator around each cell.
        t0 += 3;
        c.perline = std::min(c.perline, n);
        most = std::max(most, c.perline);
    }
    std::int64_t total = static_cast<std::int64_t>(t0) + variable;
    const std::int32_t wanted = r.yard.columns;
    bool changed = true;
    // A width of 0 or less means no limit. The passes also end when no column has more than one
    // entry per line, or when a pass changes no width.
    while (wanted > 0 && total > wanted && most > 1 && changed) {
        variable = most = 0;
        changed = false;
        for (RulerColumn& c : r.columns) {
            const std::int32_t n = stack(c);
            if ((c.kind != 'N' && c.kind != 'A') || n < 1) continue;
            const std::int32_t d = std::max<std::int32_t>(cell(m.numberwidth, c.facet), 0);
            const std::int32_t b = std::max<std::int32_t>(cell(m.labelwidth, c.facet), 0);
            const std::int32_t title = titlelength(c);
            const std::int32_t old = c.width;
            // One entry less per pass, so that the columns give way together and not one after the
            // other.
            if (c.perline > 1) c.perline -= 1;
            // What is left once the fixed part and one entry for each label and number column are
            // paid for. With 80 wanted, t0 = 20 and entries = 11 it is 49, which allows a column
            // of 8-character labels 49 / 10 + 1 = 5 of them.
            const std::int32_t room = wanted - entries - t0;
            const std::int32_t t = std::max(c.kind == 'N' ? room / (d + 1) + 1 : room / (b + 2) + 1, 1);
            c.perline = std::min(c.perline, t);
            c.width = c.kind == 'N' ? (d + 1) * c.perline - 1 : (b + 2) * c.perline - 2;
            // Short titles still fit whole; longer ones are promised just 5 places.
            if (c.width < title - 1) c.width = title < 5 ? title - 1 : std::max(c.width, 5);
            fromwidth(c, d, b);
            c.perline = std::min(c.perline, n);
            most = std::max(most, c.perline);
            // The least width can undo the step above; without this test such a column would keep
            // the loop running for ever.
            if (c.width != old) changed = true;
            variable += c.width;
        }
        total = static_cast<std::int64_t>(t0) + variable;
    }
}

// Positions 1 to 8, behind the leading "2".
std::int32_t recordline(const std::string& record) { return static_cast<std::int32_t>(unhex(record, 1, 8)); }

std::int16_t recordfacet(const std::string& record) {
    // Memory order: low byte first.
    return static_cast<std::int16_t>(unhex(record, 9, 2) | (unhex(record, 11, 2) << 8));
}

// A record too short to have a kind gives a blank, which matches no column.
char recordkind(const std::string& record) { return record.size() > 13 ? record[13] : ' '; }

// The index stands right behind the kind in an 'N' record and behind the label in an 'A' record,
// so labellength must be the one rulerrecords set. Other records carry no element and give 0.
std::int32_t recordelement(const std::string& record, std::int32_t labellength) {
    const char kind = recordkind(record);
    if (kind == 'N') return static_cast<std::int32_t>(unhex(record, 14, 8));
    if (kind == 'A') return static_cast<std::int32_t>(unhex(record, 14 + static_cast<std::size_t>(labellength), 8));
    return 0;
}

}  // namespace kelvor
