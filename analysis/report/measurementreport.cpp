/*
 * Drives Table 7 from the outside in: the entry point picks the sort codes that apply to a facet,
 * facetreport scans that facet's elements for column flags and group range, and FacetListing
 * writes the sub-tables. Within a sub-table the order matters: the heading comes before the
 * listing, the listing fills the summary sums, and the statistics read those sums. The layout,
 * sort keys and sums are shared through a.tables, so a sub-table must be finished before the next
 * begins. A stop or pending error is passed up by plain returns, with halted tested again at the
 * levels above.
 */
#include "analysis/report/measurementreport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <vector>

#include "analysis/core/boxcodes.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obspass.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/numbertexts.h"
#include "analysis/report/reliability.h"
#include "analysis/report/sortkeys.h"
#include "analysis/report/summarysets.h"
#include "analysis/report/table7columns.h"
#include "analysis/report/table7lines.h"
#include "analysis/report/table7sort.h"
#include "analysis/report/titleblock.h"
#include "analysis/state/arrays.h"
#include "analysis/state/interraterstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// A stopping sink and a nonzero error number count alike. Callers return at once when this is
// true, which leaves the table without its closing lines.
bool halted(const Table7Parts& a) { return a.report.stopping() || a.run.errornumber != 0; }

// Empty pieces are dropped, so "N,,2M" gives "N" and "2M". appliesto depends on that, because it
// reads the first character of an item without testing its length.
std::vector<std::string> splititems(const std::string& codes) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = codes.find(',', start);
        std::string item = codes.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) items.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

bool appliesto(const std::string& item, std::int32_t facet) {
    // The cast keeps isdigit defined for bytes above 127, which are negative where char is signed.
    if (!std::isdigit(static_cast<unsigned char>(item[0]))) return true;
    return leadingnumber(item) == facet;
}

// One facet while its listings are written.
struct FacetListing {
    const Table7Parts& a;
    std::int32_t facet;
    std::int32_t low, high;      // its element indexes
    // When the facet has several groups this runs from 0, which stands for all elements, up to the
    // highest group. With a single group both ends are equal, and that equality is what suppresses
    // group numbers and group lines.
    std::int32_t gmin, gmax;     // its group range
    std::int32_t listcount = 0;  // elements counted for the listing (the heading's test)
    // Each element's row and line as the facet's first listing made them:
    // the arrangements and groups list the same elements on the same
    // pictures, so they are made once (while the layout stays as it was).
    std::string madeon{};
    std::vector<ElementRow> rows{};
    std::vector<std::string> lines{};
    std::vector<char> made{};  // per element: 1 row made, 2 line made too

    // a. Title block and column headings.
    void heading(std::int32_t group, const std::string& item) {
        TableState& ts = a.tables;
        const ModelArrays& m = a.arrays;
        ++ts.arrangenumber;
        std::string head = "Table 7." + std::to_string(facet) + "." + std::to_string(ts.arrangenumber);
        if (gmin < gmax && group > 0) head += "." + std::to_string(group) + grouplabel(a.settings.glabel, facet, group);
        head += "  " + kelvor::cell(m.facetlabel, facet) + " Measurement Report";
        // A single element has no order worth naming, so the arrangement is left out of its
        // heading.
        if (listcount > 1) head += "  (arranged by " + item + ")";
        if (ts.inputs.prioritysteps != 0)
            head += ". Estimation priority:" + numbertext(kelvor::cell(m.facetpriority, facet));
        if (group == 0)
            a.report.heading(head);
        else
            titleblock(a.report, a.settings.title, a.reportstate, head);
        std::string cell, padded, wide;
        // Of the three texts that numheading fills, this method keeps just the padded one, as the
        // layout's element heading.
        numheading(a.settings, kelvor::cell(m.labelwidth, facet), kelvor::cell(m.numberwidth, facet),
                   kelvor::cell(m.facetlabel, facet), cell, padded, wide);
        ts.layout.elementhead = padded;
        columnheadings(a.report, a.settings, a.arrays, a.tables, facet);
    }

    // b. The group line: only the column bars show, with the group named.
    void groupline(std::int32_t group) {
        const std::string& picture = a.tables.layout.columnpicture;
        std::string blanked = picture;
        std::replace(blanked.begin(), blanked.end(), '-', ' ');
        std::string line = frameline(blanked, "mid", 0, a.settings.tableformat);
        // The text goes over the converted line, so that an "x" or "-" in a
        // group label stays a letter.
        const std::string text = "Group" + numbertext(group) + grouplabel(a.settings.glabel, facet, group);
        // The text starts at the third character, inside the left bar, and is cut where the line
        // ends: a line of 10 characters takes at most 8 of it, so the line never grows.
        for (std::size_t i = 0; i < text.size() && i + 2 < line.size(); ++i) line[i + 2] = text[i];
        a.report.line(line);
    }

    // c. The elements in the item's order, then their summary rows.
    void listing(std::int32_t group, const std::string& item) {
        TableState& ts = a.tables;
        a.control.errorcheck();
        if (halted(a)) return;
        std::int32_t count = 0, keylength = 0;
        FailureSink& failures = a.report;
        // Sets count and leaves the sort keys in ts.sortkeys, read below from index 1 to count.
        arrangesort(a.arrays, a.settings, a.run, a.tables, failures, low, high, group, count, keylength, item);
        if (halted(a)) return;
        // Cleared before the return for an empty listing, so that the statistics which follow
        // cannot pick up the sums of the previous group or arrangement.
        clearsums(a.tables.sums);
        // Replaces the count that facetreport set, so the heading of the group's next arrangement
        // tests the number of elements actually sorted here.
        listcount = count;
        if (count == 0) return;
        // The rows first, the statistics sets from them, then the lines.
        // In bias mode the terms' lines come from `biaselementline`: no rows.
        std::vector<std::size_t> order;
        if (a.settings.biasmode == 0) {
            const TableLayout& t = ts.layout;
            // The layout values that decide whether made lines can be reused, joined into one
            // string. The separators keep neighbouring numbers apart: widths 1 and 23 must not
            // look like 12 and 3.
            std::string layout = t.linepicture + '\n' + t.extremepicture + '\n' + t.statuspicture + '\n' +
                                 std::to_string(t.elementwidth) + ' ' + std::to_string(t.commongroup) +
                                 (t.showweight ? " w" : " -") + (t.showdispl ? " d" : " -");
            if (layout != madeon || made.empty()) {
                madeon = std::move(layout);
                // One slot per element index, so a range of 5 to 9 gives 5 slots. The upper end
                // may have been clipped below the lower one, and then the size is held at 0
                // instead of turning into a huge unsigned number.
                const auto n = static_cast<std::size_t>(std::max(high - low + 1, 0));
                made.assign(n, 0);
                rows.assign(n, ElementRow{});
                lines.assign(n, std::string{});
            }
            FailureSink& failures = a.report;
            order.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 1; i <= count; ++i) {
                const std::string& key = ts.sortkeys[i];
                // The end of a sort key carries the element number as 8 hex digits in swapped byte
                // order: "2A000000" becomes "0000002A", which is element 42. What stands before it
                // serves the sorting alone.
                const std::string tail = key.size() >= 8 ? key.substr(key.size() - 8) : key;
                const std::int32_t element = hextoint32(failures, swaphexbytes32(failures, tail));
                const auto at = static_cast<std::size_t>(element - low);
                if (element < low || at >= made.size()) {
                    // Outside the facet's range: made for this listing alone.
                    order.push_back(rows.size());
                    rows.emplace_back();
                    made.push_back(1);
                    lines.emplace_back();
                } else if (made[at] != 0) {
                    // The row from an earlier listing is reused, but its place in this listing's
                    // order still has to be recorded.
                    order.push_back(at);
                    continue;
                } else {
                    order.push_back(at);
                    made[at] = 1;
                }
                // Reached just for a slot that has no row yet; order.back() is the slot chosen
                // above.
                rows[order.back()] =
                    elementrow(a.settings, a.arrays, a.interratertotals, ts.inputs, element, facet,
                               elementcelltext(a.arrays, a.settings.utf8encoded, facet, element, t.elementwidth));
            }
        }
        // Reused rows are added again too, since the sums were cleared for this listing. In bias
        // mode the order is empty, so this loop and the next do nothing and the summary rows
        // follow directly.
        for (std::size_t i : order) addtosets(ts.sums, rows[i]);
        // While the summary of groups is written the flag is set: the elements have already gone
        // into the sums, but their lines are held back.
        if (!ts.listingflag) {
            FailureSink& failures = a.report;
            for (std::size_t i : order) {
                if (made[i] != 2) {
                    // A line that could not be made is not printed, and its mark stays at 1, so a
                    // later listing tries it again.
                    if (!elementline(a.settings, a.arrays, ts.layout, failures, rows[i], lines[i])) continue;
                    made[i] = 2;
                }
                a.report.line(lines[i]);
            }
        }
        ts.sums.elementsummary = -1;
        summaryrows(a.report, a.settings, a.tables, facet, group, ts.firstsummary);
    }

    // d. Separation block, chi-squared lines and inter-rater agreement.
    void statistics(std::int32_t group) {
        // Works on the sums that the listing of the same group has just left, so it must not be
        // called before it.
        reliabilityblock(a.report, a.settings, a.tables, facet, group);
        const Settings& s = a.settings;
        const SummarySets& sums = a.tables.sums;
        const double n = sums.measure.count;
        std::string prefix;
        // The fixed test has n - 1 degrees of freedom and needs at least two elements. The prefix
        // built here is used again by the random test, whose stricter condition guarantees that it
        // is filled.
        if (n > 1) {
            prefix =
                std::string(n > sums.estim.count ? "With extremes, " : "") + (s.standarderror != 0 ? "Real" : "Model");
            const std::vector<double>& mean = sums.measure.means;
            // The weighted sum of squares about the weighted mean, from stored averages: with 4, 2
            // and 3 in slots 9 to 11 and n = 10 it is (3 - 2 * 2 / 4) * 10 = 20. A slot 9 not
            // above minexp gives 0, which avoids dividing by almost nothing.
            double chi = mean[9] > s.minexp ? (mean[11] - mean[10] * mean[10] / mean[9]) * n : 0.0;
            double df = n - 1;
            a.report.line(prefix + ", Fixed (all same)" + chisquaretext(chi, df));
        }
        if (n > 2) {
            // The factor n / (n - 1) turns the variance over n into the one over n - 1: an S.D. of
            // 1.2 with 10 elements gives 1.44 * 10 / 9 = 1.6.
            double variance = sums.measuresd[0] * sums.measuresd[0] * n / (n - 1);
            const double error = sums.measure.means[12];
            // The error is taken out of the spread only where the spread is larger, so the
            // variance passed on stays positive; otherwise the line is omitted. With a variance of
            // 1.6 and an error of 0.5, 1.6 - 0.25 = 1.35 remains.
            if (variance > 0 && std::sqrt(variance) > error) {
                variance -= error * error;
                a.report.line(randomchisquare(s, a.arrays, a.tables.sums, group, static_cast<float>(variance), prefix,
                                              low, high));
            }
        }
        // The agreement counts belong to the whole facet, so they are written under the listing of
        // all elements, or under the single group, and not repeated for each of several groups.
        if (!s.interrater.empty() && s.interrater[0] >= 1 && s.interrater[0] == facet && (group == 0 || gmin == gmax)) {
            const InterRaterStats& ir = a.interratertotals;
            std::string line = "Inter-Rater agreement opportunities: " + wholeoronedecimal(ir.opportunityweight);
            // Without opportunities there is nothing to divide by, and the line ends after their
            // number. With 80 opportunities and 60 exact agreements the percentage reads 75.0.
            if (ir.opportunityweight > 0) {
                line += "  Exact agreements: " + wholeoronedecimal(ir.exactagreement) + " = " +
                        onedecimal(100 * ir.exactagreement / ir.opportunityweight) + "%" +
                        "  Expected: " + onedecimal(ir.expectedagreement) + " = " +
                        onedecimal(100 * ir.expectedagreement / ir.opportunityweight) + "%";
            }
            a.report.line(line);
        }
    }

    // e. The closing line, without junctions.
    void bottomline() {
        a.report.line(
            frameline(std::string(a.tables.layout.columnpicture.size(), '-'), "bot", 0, a.settings.tableformat));
    }

    // The heading goes first because the listing compares its stored lines with the current
    // layout. After a halt neither statistics nor closing line is written, as the sums may be
    // incomplete.
    void subtable(std::int32_t group, const std::string& item) {
        heading(group, item);
        if (gmin < gmax && group > 0) groupline(group);
        listing(group, item);
        if (halted(a)) return;
        statistics(group);
        bottomline();
    }
};

// The listing flags are the summary-of-groups sub-table's alone; they never
// outlive it, also when the table ends early.
struct SummaryFlags {
    TableState& ts;
    explicit SummaryFlags(TableState& t) : ts(t) {
        ts.listingflag = true;
        ts.firstsummary = 1;
    }
    ~SummaryFlags() {
        ts.listingflag = false;
        ts.firstsummary = 0;
    }
};

// One pass over the elements settles the columns and groups before anything is written, because
// the headings already depend on them. The listings follow, and then the summary of groups where
// it is wanted.
void facetreport(const Table7Parts& a, std::int32_t f, const std::vector<std::string>& items, const std::string& lgs) {
    const ModelArrays& m = a.arrays;
    TableState& ts = a.tables;
    TableLayout& t = ts.layout;
    const Settings& s = a.settings;
    const std::int32_t low = kelvor::cell(m.facetlow, f), high = kelvor::cell(m.facethigh, f);
    // The loops below index elemstatus directly, so the range is clipped to the entries it has.
    const std::int32_t last = std::min<std::int32_t>(high, static_cast<std::int32_t>(m.elemstatus.size()) - 1);

    // 2. Column flags.
    t.commongroup = -2;
    t.showweight = false;
    t.showdispl = false;
    const float sign = kelvor::cell(m.positive, f) == -1 ? 1.0f : -1.0f;
    // The displacement is compared in printed form: one that rounds to zero at the user's decimals
    // does not open the column.
    const std::string zero = fixedsingle(0, 6, s.udecimals);
    std::int32_t gmin = 0, gmax = 0;
    bool any = false;
    for (std::int32_t e = std::max(low, 0); e <= last; ++e) {
        const std::int32_t status = m.elemstatus[e];
        if (status == 0) continue;
        // The sign is ignored here, so -2 and 2 are the same group.
        const std::int32_t group = std::abs(kelvor::cell(m.elemgroup, e));
        // The value -2 means no element seen yet and -1 means that groups differ; anything else is
        // the one group shared so far.
        if (t.commongroup == -2)
            t.commongroup = group;
        else if (t.commongroup != group)
            t.commongroup = -1;
        const ElementStats st = kelvor::cell(m.elemstats, e);
        if (st.weight != 1) t.showweight = true;
        // Looks at elements with observations and a status of 1 or -1 whose displacement exceeds a
        // quarter of the standard error: 0.30 passes with an error of 1.0, 0.20 does not.
        if (st.count != 0 && std::abs(status) == 1 && std::fabs(st.displacement) > std::fabs(st.se) / 4) {
            // A copy is clamped for the test: the table never changes the record.
            const float d = std::clamp(st.displacement, -10.0f, 10.0f);
            if (fixedsingle(userdifference(s, d) * sign, 6, s.udecimals) != zero) t.showdispl = true;
        }
        // 3. Group range.
        if (!any || group < gmin) gmin = group;
        if (!any || group > gmax) gmax = group;
        any = true;
    }
    // A facet whose elements all have status 0 gets no output, not even a heading.
    if (!any) return;
    // Starting at 0 adds a pass over all elements in front of the groups: groups 2 and 3 give
    // passes 0, 1, 2 and 3, and the empty pass 1 is skipped by its count.
    if (gmin != gmax) gmin = 0;

    const std::string codes = kelvor::cell(m.facetcodes, f);
    const bool nogroups = codes.find('N') != std::string::npos;
    // Declared outside the loop so that the rows and lines it stores last through all arrangements
    // and groups of the facet.
    FacetListing listing{a, f, low, last, gmin, gmax};
    std::int32_t groupsseen = 0;

    // 4. The listings, all elements first, then group by group.
    for (std::int32_t g = gmin; g <= gmax; ++g) {
        std::int32_t count = 0;
        for (std::int32_t e = std::max(low, 0); e <= last; ++e) {
            // Elements without status or without observations do not count, so a group made up of
            // them gets no sub-table.
            if (m.elemstatus[e] == 0 || kelvor::cell(m.elemstats, e).count == 0) continue;
            if (g == 0 || std::abs(kelvor::cell(m.elemgroup, e)) == g) ++count;
        }
        a.control.errorcheck();
        if (halted(a)) return;
        listing.listcount = count;
        if (count > 0) {
            if (g > 0) ++groupsseen;
            // The letter L asks for the listing of all elements and G for those of the groups. The
            // letters were put in upper case beforehand.
            const bool wanted =
                (g == 0 && lgs.find('L') != std::string::npos) || (g > 0 && lgs.find('G') != std::string::npos);
            if (wanted) {
                ts.arrangenumber = 0;
                for (const std::string& item : items) {
                    listing.subtable(g, item);
                    if (halted(a)) return;
                    // One element looks the same in any order, so a single arrangement is enough.
                    if (count == 1) break;
                }
            }
        }
        // An N among the facet's codes ends the loop after its first pass and also rules out the
        // summary of groups below.
        if (nogroups) break;
    }

    // 5. Summary of groups: Mean and S.D. rows of all elements, then of each group.
    if (lgs.find('S') == std::string::npos || nogroups || gmin == gmax || groupsseen < 2) return;
    // Set before the heading and listings that depend on it, and reset by the destructor on every
    // way out, including the return in the loop and an exception.
    SummaryFlags flags(ts);
    listing.heading(0, "N");
    for (std::int32_t g = gmin; g <= gmax; ++g) {
        // The first pass is group 0, as the range starts there when groups differ. An empty group
        // returns from the listing without rows, and no statistics are written between the groups.
        listing.listing(g, "N");
        if (halted(a)) return;
    }
    listing.bottomline();
}

}  // namespace

void measurementreport(const Table7Parts& a, const std::string& codes) {
    try {
        const ModelArrays& m = a.arrays;
        const std::vector<std::string> items = splititems(codes);
        if (items.empty()) return;
        const std::string lgs = asciiupper(a.settings.t7lgs);
        std::size_t longest = 0;
        for (const std::string& label : m.elemlabel) longest = std::max(longest, label.size());
        // Measured in bytes over the labels of all facets, before the first facet is written.
        a.tables.labelwidthmax = static_cast<std::int32_t>(longest);

        for (std::int32_t f = 1; f <= m.nfacets; ++f) {
            // A label width of 0 leaves the facet out of the table.
            if (kelvor::cell(m.labelwidth, f) == 0) continue;
            std::vector<std::string> applicable;
            for (const std::string& item : items)
                if (appliesto(item, f)) applicable.push_back(item);
            if (applicable.empty()) continue;
            facetreport(a, f, applicable, lgs);
            if (halted(a)) return;
        }
    } catch (const std::exception& e) {
        // An exception from any step ends here as a reported internal error and does not reach the
        // caller.
        a.report.internalerror(internalerrortext("measurementreport", 0, 0, e.what()));
    }
}

}  // namespace kelvor
