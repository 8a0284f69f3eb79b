// Table 6.0 (all-facet rulers), Table 6.0.0 (the disjoint-subset listing)
// and Tables 6.0.n (one ruler per subset).
#include <algorithm>

#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportsink.h"
#include "analysis/data/subsets.h"
#include "analysis/report/sortkeys.h"
#include "analysis/report/titleblock.h"
#include "analysis/rulers/verticalruler.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "analysis/state/subsetstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

bool suppressed(const std::string& text) { return text.empty() || asciiupper(text[0]) == 'N'; }

// Writes v as upper-case hex with leading zeros. At a fixed width, text order is then number
// order, which the plain string sort of the listing records relies on: 9 and 16 become 0009 and
// 0010.
std::string bigendian(std::uint32_t v, int digits) {
    static const char* hex = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) text[static_cast<std::size_t>(i)] = hex[v & 15];
    return text;
}

// Undoes bigendian for one field of a record. It expects upper-case hex digits and does not check
// them; a field cut short by the end of the text is read as far as it goes.
std::uint32_t fromhex(const std::string& text, std::size_t at, std::size_t digits) {
    std::uint32_t v = 0;
    for (std::size_t i = at; i < at + digits && i < text.size(); ++i) {
        const char c = text[i];
        v = v * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return v;
}

// A run of consecutive element numbers as the listing writes it.
std::string runtext(std::int32_t first, std::int32_t last) {
    // A pair is written as two numbers and only three or more as a range: 4 and 5 stay apart,
    // while 4 to 7 becomes 4-7.
    if (last == first) return numbertext(first);
    if (last == first + 1) return numbertext(first) + numbertext(last);
    return numbertext(first) + "-" + ltrimblanks(numbertext(last));
}

// The subset number shown for a code.
std::int32_t shownsubset(const SubsetTable& subsets, char16_t code) {
    // A renumbering entry of 0 or less means that none was given, and the decoded number is shown
    // itself.
    const std::int32_t n = subsetdecode(code);
    const std::int32_t renumbered = cell(subsets.subsetrenumber, n);
    return renumbered > 0 ? renumbered : n;
}

// Table 6.0.0's body.
void subsetlisting(const RulerParts& p) {
    for (const std::string& line : subsetlistinglines(p.subsets, p.arrays, p.report)) {
        p.report.line(line);
        // Tested after each line, so a stopped report ends the listing at once.
        if (p.report.stopping()) return;
    }
}

}  // namespace

void allfacetrulers(const RulerParts& p, const std::string& vertical, const std::string& yardstick) {
    if (suppressed(vertical)) return;
    p.report.heading("Table 6.0  All Facet Vertical \"Rulers\"");
    if (!p.report.stopping()) verticalruler(p, vertical, yardstick, 0);
}

void allfacetrulers(const RulerParts& p) { allfacetrulers(p, p.settings.vertical, p.settings.yardstick); }

void disjointrulers(const RulerParts& p, const std::string& ruler, const std::string& yardstick) {
    if (suppressed(ruler)) return;
    p.report.heading("Table 6.0.0  Disjoint Subset Element Listing");
    subsetlisting(p);
    // The listing is written for any setting that gets this far; the rulers per subset need the
    // value 1.
    if (p.settings.subsets != 1) return;
    for (std::int32_t n = 1; n <= p.subsets.nsubsets; ++n) {
        titleblock(p.report, p.settings.title, p.reportstate,
                   "Table 6.0." + std::to_string(n) + "  Disjoint Subset" + numbertext(n) + " Vertical Summary");
        // The ruler takes a 16-bit subset number, so n is held at 32767 before the cast and cannot
        // turn negative.
        verticalruler(p, ruler, yardstick, static_cast<std::int16_t>(std::min<std::int32_t>(n, 32767)));
    }
}

void disjointrulers(const RulerParts& p, const std::string& ruler) { disjointrulers(p, ruler, p.settings.yardstick); }

// Makes one fixed-width text record per element and subset, sorts them, and reads them back in
// order. Code hex 41, facet 2, element 15 gives 0041, 0002 and 0000000F joined, so the sort goes
// by subset code, then facet, then element.
std::vector<std::string> subsetlistinglines(SubsetTable& subsets, ModelArrays& m, FailureSink& failures) {
    std::vector<std::string> records(1);
    std::int32_t count = 0;
    bool sorted = true;
    std::size_t length = 0;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        for (std::int32_t e = std::max<std::int32_t>(cell(m.facetlow, f), 1); e <= cell(m.facethigh, f); ++e) {
            if (cell(m.elemsubsetflag, e) != -1) continue;
            const std::u16string codes = subsetcode(subsets, m, e);
            // An element with several codes gets a record for each, and so is listed under each of
            // those subsets.
            for (char16_t code : codes) {
                // The code is kept as 4 hex digits so that the records stay plain text.
                std::string record = bigendian(code, 4) + bigendian(static_cast<std::uint16_t>(f), 4) +
                                     bigendian(static_cast<std::uint32_t>(std::max(elementnumber(m, e), 0)), 8);
                if (length == 0) length = record.size();
                if (record.size() != length) {
                    failures.failure(5, "Sort length error C", ". Contact ");
                    return {};
                }
                // Notes whether the records already came in order, which saves the sort. The count
                // test keeps the first record from being compared with the unused entry 0.
                if (count > 0 && record < records.back()) sorted = false;
                records.push_back(std::move(record));
                ++count;
            }
        }
    }
    if (count == 0) return {};
    // Equal records are alike, so any sort gives the one order.
    if (!sorted) std::sort(records.begin() + 1, records.end());

    std::vector<std::string> lines;
    std::int32_t subset = 0, facet = 0, runfirst = 0, runlast = 0;
    bool running = false;
    std::string line;
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::string& rec = records[static_cast<std::size_t>(i)];
        const auto code = static_cast<char16_t>(fromhex(rec, 0, 4));
        const std::int32_t s = shownsubset(subsets, code);
        const auto f = static_cast<std::int32_t>(fromhex(rec, 4, 4));
        const auto e = static_cast<std::int32_t>(fromhex(rec, 8, 8));
        // A change of subset or facet closes the open run and writes out the line before a new
        // heading starts.
        if (s != subset || f != facet) {
            if (running) line += runtext(runfirst, runlast);
            running = false;
            if (!line.empty()) lines.push_back(line);
            line.clear();
            if (s != subset) {
                if (subset != 0) lines.emplace_back();
                lines.push_back("Subset number:" + numbertext(s));
                subset = s;
                // Clearing the facet forces a new facet heading, even when the next subset begins
                // with the same facet number.
                facet = 0;
            }
            if (f != facet) {
                // Counts ahead over the records sharing the first 8 digits, which are subset code
                // and facet. The sort has put them next to each other, so the count can stop at
                // the first that differs.
                std::int32_t same = 0;
                for (std::int32_t j = i;
                     j <= count && records[static_cast<std::size_t>(j)].substr(0, 8) == rec.substr(0, 8); ++j)
                    ++same;
                line = "Facet:" + numbertext(f) + ". " + cell(m.facetlabel, f) + " " + numbertext(same) + " Elements:";
                facet = f;
            }
        }
        if (!running) {
            running = true;
            // Elements 3, 4, 5 and 9 open a run at 3; the 9 closes it as 3-5 and opens the next.
            runfirst = e;
        } else if (e != runlast + 1) {
            line += runtext(runfirst, runlast);
            // The length is looked at only after a whole run is added, so a run is not split
            // between lines. The line that follows continues without repeating the facet heading.
            if (line.size() > 70) {
                lines.push_back(line);
                line.clear();
            }
            runfirst = e;
        }
        runlast = e;
    }
    // The last run is still open when the records end, since a run is closed only by the record
    // after it.
    if (running) line += runtext(runfirst, runlast);
    lines.push_back(line);
    lines.emplace_back();
    return lines;
}

}  // namespace kelvor
