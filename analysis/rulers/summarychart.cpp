/*
 * Builds text histograms of element statistics and writes them to the report. facetcolumns
 * gathers, for each statistic, the values that set the axis and the values that are counted;
 * chartlines turns one such column into lines, taking its axis from chartaxis and its inner labels
 * from placetick. Range values and counted values are kept apart so that one facet's chart can
 * stand on an axis that other facets share. No state is kept between calls: a column carries what
 * its chart needs.
 */
#include "analysis/rulers/summarychart.h"

#include <algorithm>
#include <cmath>

#include "analysis/core/boxcodes.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/table7lines.h"
#include "analysis/report/titleblock.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Chart values are held within 32-bit whole numbers, so that the axis ends
// and positions stay 32-bit whatever the measures.
constexpr double kLargestValue = 2e9;

// NaN and the infinities have to go before the clamp and the casts: a NaN would pass through clamp
// unchanged and has no whole-number value.
bool usable(double v) { return std::isfinite(v); }
double held(double v) { return std::clamp(v, -kLargestValue, kLargestValue); }

// Counts beyond this are labelled per character position instead of per
// whole number: the labels that can stand are the same, and the loop stays short.
constexpr std::int64_t kMostTickValues = 100000;

// Labels the whole number v and turns its axis character into a cross, or does neither when the
// label has no room. Columns are 1-based and position 0 is column 2, because the axis line starts
// with a blank. With lowest 0 and scale 4, v = 5 gives c = 22; its text of blank, 5, blank fills
// columns 21 to 23, so the last digit stands under the cross.
void placetick(std::string& axis, std::string& labels, double scale, std::int64_t v, std::int64_t lowest) {
    const std::int32_t c = static_cast<std::int32_t>(std::nearbyint(scale * static_cast<double>(v - lowest) + 2));
    const std::string text = " " + ltrimblanks(numbertext(v)) + " ";
    const std::int64_t start = c - static_cast<std::int64_t>(text.size()) + 2;  // 1-based
    if (start <= 2) return;
    const auto from = static_cast<std::size_t>(start - 1);
    if (from + text.size() > labels.size()) return;
    // The blanks around the number belong to the tested span, so neighbouring labels keep a gap
    // and the one placed first wins. When the rest is blank the search gives npos, which is larger
    // than the end of the span.
    if (labels.find_first_not_of(' ', from) < from + text.size()) return;
    labels.replace(from, text.size(), text);
    if (c >= 1 && static_cast<std::size_t>(c) <= axis.size()) axis[static_cast<std::size_t>(c - 1)] = boxcross;
}

}  // namespace

// Rounds the ends outward to whole numbers, then looks for a scale that keeps the axis within 80
// positions. Ends of -2.3 and 13.2 become -3 and 14, then -10 and 20; the range of 30 takes the
// scale from 20 through 10, 5 and 4 down to 2, for a width of 60.
ChartAxis chartaxis(double lowestvalue, double highestvalue) {
    ChartAxis x;
    x.highest = static_cast<std::int64_t>(std::ceil(held(highestvalue)));
    x.lowest = static_cast<std::int64_t>(std::floor(held(lowestvalue)));
    std::int64_t range = x.highest - x.lowest;
    // Equal ends would leave an axis of width 0. A lone value of 3 gets the axis 2 to 4 at scale
    // 40 and stands in its middle.
    if (range == 0) {
        x.highest += 1;
        x.lowest -= 1;
        range = 2;
    }
    if ((std::llabs(x.highest) > 10 || std::llabs(x.lowest) > 10) && range > 10) {
        x.lowest = static_cast<std::int64_t>(std::floor(static_cast<double>(x.lowest) / 10.0)) * 10;
        x.highest = static_cast<std::int64_t>(std::ceil(static_cast<double>(x.highest) / 10.0)) * 10;
        range = x.highest - x.lowest;
    }
    const auto n = static_cast<double>(std::llabs(range));
    float scale = 20;
    if (n == 1) {
        scale = 80;
    } else if (n == 2) {
        scale = 40;
    } else {
        while (n * scale > 80) {
            scale /= 2;
            // Half of 5 is replaced by 4, so the steps run 20, 10, 5, 4, 2, 1 and on by halves.
            // These values are exact in a float, which is what makes the equality test dependable.
            if (scale == 2.5f) scale = 4;
        }
    }
    x.scale = scale;
    x.width = static_cast<std::int32_t>(std::nearbyint(n * scale));
    return x;
}

// The range values alone fix the axis. The counted values are then tallied per position and summed
// in the same pass, so that the marks can be set on the finished axis afterwards.
std::vector<std::string> chartlines(const ChartColumn& column) {
    std::vector<std::string> out;
    bool any = false;
    double low = 0, high = 0;
    for (double v : column.rangevalues) {
        if (!usable(v)) continue;
        if (!any)
            low = high = v, any = true;
        else
            high = std::max(high, v), low = std::min(low, v);
    }
    if (!any) return out;
    const ChartAxis x = chartaxis(low, high);
    std::vector<std::int64_t> tally(static_cast<std::size_t>(x.width) + 1, 0);
    double count = 0, sum = 0, sumsq = 0;
    for (double raw : column.values) {
        if (!usable(raw)) continue;
        const double v = held(raw);
        count += 1, sum += v, sumsq += v * v;
        // A counted value beyond the range values is tallied at the nearer end of the axis, but it
        // enters the sums with its own value.
        const std::int32_t p = std::clamp(roundlong(x.scale * (v - static_cast<double>(x.lowest))), 0, x.width);
        tally[static_cast<std::size_t>(p)] += 1;
    }
    const auto width = static_cast<std::size_t>(x.width);
    out.push_back(column.title);
    const std::int64_t most = *std::max_element(tally.begin(), tally.end());
    // Tallies read downwards, one digit per row, right-aligned to the longest. With a largest
    // tally of 12 there are two rows, and a tally of 3 shows as a blank above the 3.
    const std::size_t digits = std::to_string(most).size();
    for (std::size_t j = 0; j < digits; ++j) {
        std::string row(width + 2, ' ');
        for (std::size_t p = 0; p <= width; ++p) {
            if (tally[p] <= 0) continue;
            std::string t = std::to_string(tally[p]);
            t.insert(0, digits - t.size(), ' ');
            row[p + 1] = t[j];
        }
        out.push_back(row);
    }
    std::string axis = " " + std::string(1, boxcross) + std::string(width > 0 ? width - 1 : 0, boxhorizontal) +
                       std::string(1, boxcross);
    std::string labels(width + 10, ' ');
    const std::string lowtext = numbertext(x.lowest);
    const std::string hightext = numbertext(x.highest);
    labels.replace(0, lowtext.size(), lowtext);
    // Both end labels go in before the ticks, so placetick drops any tick label that would run
    // into them. This one ends under the right-hand cross.
    if (width + 2 >= hightext.size()) labels.replace(width + 2 - hightext.size(), hightext.size(), hightext);
    if (x.highest - x.lowest <= kMostTickValues) {
        for (std::int64_t v = x.lowest; v <= x.highest; ++v) placetick(axis, labels, x.scale, v, x.lowest);
    } else {
        for (std::int32_t c = 0; c <= x.width; ++c) {
            // Takes the lowest whole number at or past the left edge of position c. For c = 0 that
            // lies below the axis, and the next test drops it.
            const auto v = x.lowest + static_cast<std::int64_t>(std::ceil((c - 0.5) / x.scale));
            if (v >= x.lowest && v <= x.highest) placetick(axis, labels, x.scale, v, x.lowest);
        }
    }
    const double n = count > 0 ? count : 1;
    const double mean = sum / n;
    const double variance = sumsq / n - mean * mean;
    // Rounding can leave a slightly negative variance when the values are alike, hence the test
    // before the root.
    const double sd = variance > 0 ? std::sqrt(variance) : 0.0;
    const char marks[3] = {'M', 'S', 'Q'};
    // Q is set first and M last, so where marks share a position the one nearer the mean stays.
    // Marks replace crosses, and a mark outside the axis is left out.
    for (int k = 2; k >= 0; --k)
        for (int sign = -1; sign <= 1; sign += 2) {
            const double at = x.scale * (mean + sign * k * sd - static_cast<double>(x.lowest));
            const std::int32_t p = roundlong(at);
            if (p >= 0 && p <= x.width) axis[static_cast<std::size_t>(p) + 1] = marks[k];
        }
    out.push_back(axis);
    out.push_back(labels);
    out.push_back("");
    return out;
}

// Works in two passes: the first collects range values, the second the counted values of
// first..last. Entry 0 is a filler, so that the column numbers match the places in the values
// array, and is removed at the end.
std::vector<ChartColumn> facetcolumns(const Settings& s, const ModelArrays& m, std::int32_t first, std::int32_t last,
                                      std::int32_t rangefrom) {
    const bool all = s.barchart == 2;
    const char pt = s.ptbiserial == PointCorrelation::unset ? 'N' : asciiupper(static_cast<char>(s.ptbiserial));
    std::vector<ChartColumn> c(12);
    c[1].title = userscale(s.uscale) == 1 ? "Logit:" : "Measure:";
    c[2].title = "S.E.:";
    c[3].title = "Infit MnSq:";
    c[4].title = "Outfit MnSq:";
    c[5].title = "Infit ZStd:";
    c[6].title = "Outfit ZStd:";
    c[7].title = "Count:";
    c[8].title = "Raw:";
    c[9].title = "Average:";
    c[10].title = "Fair:";
    c[11].title = pt == 'Y' ? "PtBis:" : pt == 'I' ? "PtBisI:" : "PtMea:";
    const auto per = [](double x, double n) { return x / (n != 0 ? n : 1.0); };
    const std::int32_t slots = std::min<std::int32_t>(m.elemslots, static_cast<std::int32_t>(m.elemstats.size()) - 1);
    const auto measure = [&](std::int32_t e) { return usermeasure(s, static_cast<double>(cell(m.elemmeasure, e))); };
    for (std::int32_t e = std::max(rangefrom, 1); e <= slots; ++e) {
        const ElementStats& st = m.elemstats[static_cast<std::size_t>(e)];
        if (st.count == 0) continue;
        const std::int16_t status = cell(m.elemstatus, e);
        // The fit and fair columns are stricter than the measure column: they take their range
        // only from elements with status 1 or -1.
        if (status != 0 && status > -4) {
            c[1].rangevalues.push_back(measure(e));
            if (all) c[2].rangevalues.push_back(userdispersion(s, static_cast<double>(st.se)));
            if (status == 1 || status == -1) {
                for (int k : {3, 4}) c[k].rangevalues.insert(c[k].rangevalues.end(), {st.infit, st.outfit});
                for (int k : {5, 6}) c[k].rangevalues.insert(c[k].rangevalues.end(), {st.infitz, st.outfitz});
                c[10].rangevalues.push_back(per(st.fairsum, st.count));
            }
        }
        // Counts, raw scores, averages and correlations depend on the facet's own size and data,
        // so their range comes from first..last alone.
        if (e >= first && e <= last && all) {
            c[7].rangevalues.push_back(st.count);
            c[8].rangevalues.push_back(st.score);
            c[9].rangevalues.push_back(per(st.score, st.count));
            c[11].rangevalues.push_back(st.ptcorr);
        }
    }
    for (std::int32_t e = std::max(first, 1); e <= std::min(last, slots); ++e) {
        const ElementStats& st = m.elemstats[static_cast<std::size_t>(e)];
        if (st.count == 0) continue;
        const ShownScore shown = shownscore(s, st);
        const double count = shown.count;
        const double score = shown.score;
        const double values[12] = {0,
                                   measure(e),
                                   userdispersion(s, static_cast<double>(st.se)),
                                   st.infit,
                                   st.outfit,
                                   st.infitz,
                                   st.outfitz,
                                   count,
                                   score,
                                   per(score, count),
                                   per(st.fairsum, st.count),
                                   st.ptcorr};
        // A column without range values has no axis, so nothing is collected for it and chartlines
        // returns no lines.
        for (int k = 1; k <= 11; ++k)
            if (!c[static_cast<std::size_t>(k)].rangevalues.empty())
                c[static_cast<std::size_t>(k)].values.push_back(values[k]);
    }
    if (!all)
        for (int k : {2, 7, 8, 9, 10, 11}) c[static_cast<std::size_t>(k)].written = false;
    if (pt == 'N') c[11].written = false;
    c.erase(c.begin());
    return c;
}

namespace {

// Writes the given charts, in order.
void writecharts(ReportSink& report, const std::vector<ChartColumn>& columns) {
    for (const ChartColumn& column : columns) {
        if (!column.written) continue;
        for (const std::string& line : chartlines(column)) {
            report.line(line);
        }
    }
}

}  // namespace

void summarychart(ReportSink& report, const Settings& s, const ModelArrays& m, std::int32_t first, std::int32_t last,
                  std::int32_t rangefrom) {
    writecharts(report, facetcolumns(s, m, first, last, rangefrom));
}

void facetsummaries(ReportSink& report, const Settings& s, const ModelArrays& m, ReportState& state) {
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (cell(m.labelwidth, f) == 0) continue;
        titleblock(report, s.title, state,
                   "Table 6." + std::to_string(f) + "  " + cell(m.facetlabel, f) + " Facet Summary");
        // Ranges start from element 1 whatever the facet, so the measure and fit charts of
        // different facets share their axes and can be compared.
        summarychart(report, s, m, cell(m.facetlow, f), cell(m.facethigh, f), 1);
    }
}

}  // namespace kelvor
