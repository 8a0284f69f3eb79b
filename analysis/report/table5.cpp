/*
 * Builds the measurable data summary in two stages, numbers first and text second. tablefive
 * writes the heading and the Mean and S.D. rows, then stores two S.D.s from the summary sets in
 * the fit state. table5rows turns the sums into a Table5Rows, and the line writers format that
 * with picturenumber. The order matters: the variance split reads the stored S.D.s, so table5rows
 * must run after they are set. The line writers return false once the report is stopping, and
 * tablefive then leaves.
 */
#include "analysis/report/table5.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "analysis/core/boxcodes.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"
#include "analysis/kernel/fitstats.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/observationheading.h"
#include "analysis/report/reliability.h"
#include "analysis/report/table7columns.h"
#include "analysis/state/arrays.h"
#include "analysis/state/fitstate.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

std::string padright(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The label of a response row by its observation status.
std::string rowlabel(int status) {
    switch (status) {
        case -5: return "after end-of-file";
        case -4: return "only in extreme scores";
        case -3: return "in two extreme scores";
        case -2: return "with invalid elements";
        case -1: return "invalid after recounting";
        case 1: return "non-extreme estimable";
        case 2: return "in one extreme score";
        case 3: return "anchored";
        default: return "type:" + numbertext(status);
    }
}

// Count, mean and S.D. of one response line.
std::string responsefields(const ResponseRow& row) {
    // Widths 10, 7 and 7 match the Count, Mean and S.D. headings that tablefive writes; change
    // them together.
    return picturenumber(row.count, 10, 0) + picturenumber(row.mean, 7, 2) + picturenumber(row.sd, 7, 2);
}

// A share of the variance with its percent and a percent sign.
std::string sharefields(const VarianceRow& row) {
    // A percent of 100 gives " 100.00%", the same text that variancelines writes as a literal for
    // the whole variance.
    return picturenumber(row.variance, 7, 3) + picturenumber(row.percent, 7, 2) + "%";
}

// Writes one line; false once the run stops.
bool write(ReportSink& report, const std::string& line) {
    report.line(line);
    return !report.stopping();
}

bool frame(ReportSink& report, const Settings& s, const TableLayout& t, const std::string& position, int code) {
    return write(report, frameline(t.columnpicture, position, code, s.tableformat));
}

// The responses rows, "All Responses" and the count of measurable responses.
bool responselines(ReportSink& a, const Table5Rows& rows) {
    // Padding the label to 25 puts the equals sign after 35 characters, the same place as in the
    // total and count lines below.
    for (const ResponseRow& row : rows.responses)
        if (!write(a, "Responses " + padright(rowlabel(row.status), 25) + "=" + responsefields(row))) return false;
    if (rows.all && !write(a, "All Responses" + std::string(22, ' ') + "=" + responsefields(*rows.all))) return false;
    if (rows.weighted) return write(a, "Count of measurable responses (wtd)=" + picturenumber(rows.measurable, 13, 3));
    return write(a, "Count of measurable responses      =" + picturenumber(rows.measurable, 10, 0));
}

bool variancelines(ReportSink& a, const Table5Rows& rows) {
    if (!write(a, "Raw-score variance of observations   =" + picturenumber(rows.observed, 7, 3) + " 100.00%"))
        return false;
    if (!write(a, "Variance explained by Rasch measures =" + sharefields(rows.explained))) return false;
    return write(a, "Variance of residuals                =" + sharefields(rows.residual));
}

// Each status row with responses, and the line over all of them when there
// are two or more.
void responserows(const FitState& fs, const SummarySets& sums, Table5Rows& rows) {
    double total = 0, meansum = 0, squaresum = 0;
    for (int r = 0; r < kT5Rows; ++r) {
        const double n = fs.t5count[static_cast<std::size_t>(r)];
        // Written as a negation so that a NaN count is skipped along with zero and negative ones.
        if (!(n > 0)) continue;
        const double mean = fs.t5mean[static_cast<std::size_t>(r)];
        const double sumsq = fs.t5sumsq[static_cast<std::size_t>(r)];
        // Row r stands for status r - 10, so row 11 is status 1. The floor of 0 keeps a slightly
        // negative sum from turning into NaN under the root.
        rows.responses.push_back({r - 10, n, mean, std::sqrt(std::max(sumsq / n, 0.0))});
        total += n;
        meansum += n * mean;
        // The row's sum holds squared deviations from its own mean, so n times the squared mean is
        // added to get back the raw sum of squares. Two rows of 2 responses with means 1 and 3 and
        // no spread give 2 + 18 = 20; with 4 responses and an overall mean of 2, 20 / 4 - 4 leaves
        // a variance of 1.
        squaresum += n * mean * mean + sumsq;
    }
    if (rows.responses.size() >= 2) {
        const double n = total > 0 ? total : 1;
        const double mean = meansum / n;
        rows.all = ResponseRow{0, total, mean, std::sqrt(std::max(squaresum / n - mean * mean, 0.0))};
    }
    const WeightedSummary& resp = sums.resp;
    rows.weighted = resp.weightsnoted == -1;
    rows.measurable = rows.weighted ? resp.wtotal : total;
}

// The observed variance split into the part the measures explain and the
// residuals' part; kept in single precision like the S.D.s they come from.
void variancerows(const FitState& fit, Table5Rows& rows) {
    // S.D.s of 2 and 1 give variances 4 and 1, so 3 is explained (75%) and 1 is residual (25%).
    // The explained part is a plain difference and turns negative when the residuals vary more
    // than the observations.
    const float observed = fit.sdobserved * fit.sdobserved;
    const float residual = fit.sdresidual * fit.sdresidual;
    // Used as the divisor alone, to avoid dividing by zero; the observed variance is still
    // reported as 0.
    const float v = observed != 0 ? observed : 1.0f;
    const float explained = observed - residual;
    rows.observed = observed;
    rows.explained = {explained, static_cast<double>(explained) / v * 100.0};
    rows.residual = {residual, static_cast<double>(residual) / v * 100.0};
}

}  // namespace

// Works on the magnitude as a whole number of the last printed decimal and puts the sign back at
// the end. 3.07 with 2 decimals becomes 307, printed as 307 / 100 and 307 % 100; the remainder 7
// is padded to "07" so that its zero is kept.
std::string picturenumber(double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    std::string text;
    // NaN and infinities print as a bare 0 without decimals, still right-aligned.
    if (!std::isfinite(value)) {
        text = "0";
    } else {
        const double scale = std::pow(10.0, decimals);
        const double scaled = roundedmagnitude(value, decimals);  // the report's rounding
        char buffer[400];
        // Below this bound whole numbers are exact in a double and fit a long long. Larger values
        // go through %f, whose longest result, 309 digits with a point and 9 decimals, fits the
        // buffer.
        if (scaled < 9.0e15) {
            const auto whole = static_cast<long long>(scaled);
            const long long unit = static_cast<long long>(scale);
            if (decimals > 0)
                std::snprintf(buffer, sizeof buffer, "%lld.%0*lld", whole / unit, decimals, whole % unit);
            else
                std::snprintf(buffer, sizeof buffer, "%lld", whole);
        } else {
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
        }
        text = buffer;
        // No minus sign on a value that rounds to zero.
        if (value < 0 && scaled > 0) text.insert(0, "-");
    }
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// Counts facet by facet first, since the facet to leave out is known only after the whole pass.
// With 30, 12 and 5 estimated elements the 30 are left out and the other facets contribute 17.
ChiSquareDf chisquaredf(const ModelArrays& m, const FitState& fit, const SummarySets& sums) {
    std::vector<std::int32_t> estimated(static_cast<std::size_t>(std::max<std::int16_t>(m.nfacets, 0)) + 1, 0);
    std::vector<std::int32_t> anchored(estimated.size(), 0);
    std::int16_t largest = 0;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (cell(m.labelwidth, f) == 0) continue;
        const std::int32_t high = cell(m.facethigh, f);
        for (std::int32_t e = std::max(cell(m.facetlow, f), 1); e <= high; ++e) {
            const std::int16_t status = cell(m.elemstatus, e);
            if (status == -1)
                estimated[static_cast<std::size_t>(f)] += 1;
            else if (status == 1 && cell(m.elemstats, e).count > 0)
                anchored[static_cast<std::size_t>(f)] += 1;
        }
        // The comparison is strict, so among facets with equal numbers the first is left out. A
        // largest of 0 means that no labelled facet has been met yet.
        if (largest == 0 || estimated[static_cast<std::size_t>(f)] > estimated[static_cast<std::size_t>(largest)])
            largest = f;
    }
    double others = 0, anchoredfacets = 0;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (f == largest) continue;
        others += estimated[static_cast<std::size_t>(f)];
        if (anchored[static_cast<std::size_t>(f)] > 0) anchoredfacets += 1;
    }
    double structure = 0;
    for (std::int32_t s = m.nscales; s >= 0; --s) {
        const std::int32_t statement = cell(m.scalemodel, s);
        const ScaleKind type = statement >= 0 ? cell(m.modeltype, statement) : ScaleKind::missing;
        const std::int16_t top = cell(m.scaletop, s);
        // A rating scale adds one less than its top, so a top of 4 adds 3 and a top of 1 adds
        // nothing. The second test relies on the order of the ScaleKind values: kinds after
        // ratingscale add one parameter unless the status of category 0 is -1.
        if (type == ScaleKind::ratingscale && top >= 2)
            structure += top - 1;
        else if (type > ScaleKind::ratingscale && cell(m.catstatus, s, 0) != -1)
            structure += 1;
    }
    const double wtotal = sums.resp.wtotal;
    ChiSquareDf result;
    // Without a total weight the plain count of status 1 is used, which sits in slot 11 because
    // the slots start at status -10.
    result.observations = wtotal != 0 ? wtotal : static_cast<double>(fit.t5count[11]);
    result.parameters = others + structure - anchoredfacets;
    result.df = result.observations - structure - anchoredfacets - others;
    if (result.df < 1) result.df = 1;
    return result;
}

Table5Rows table5rows(const ModelArrays& m, const FitState& fit, const SummarySets& sums) {
    Table5Rows rows;
    rows.freedom = chisquaredf(m, fit, sums);
    rows.chisquare = fit.passsums.fitsums[1];
    // A local copy, so that nothing chisquareprob does to its argument can alter the degrees of
    // freedom that are printed.
    double df = rows.freedom.df;
    rows.probability = chisquareprob(rows.chisquare, df);
    responserows(fit, sums, rows);
    variancerows(fit, rows);
    return rows;
}

void tablefive(ReportSink& report, const Settings& s, const ModelArrays& m, TableState& tables, FitState& fit) {
    try {
        report.heading("Table 5. Measurable Data Summary");
        observationheading(s, m, tables.layout, "Table 5");
        if (!frame(report, s, tables.layout, "top", 101)) return;
        headinglines(report, tables.layout);

        SummarySets& sums = tables.sums;
        sums.elementsummary = 0;
        std::int32_t first = 0;
        summaryrows(report, s, tables, 0, 0, first);
        reliabilityblock(report, s, tables, 0, 0);
        // Stored before the bottom frame line, so both S.D.s are in place even when the run stops
        // at that line.
        fit.sdobserved = static_cast<float>(sums.respsd[1]);
        fit.sdresidual = static_cast<float>(sums.respsd[3]);
        if (!frame(report, s, tables.layout, "bot", 2)) return;

        const Table5Rows rows = table5rows(m, fit, tables.sums);
        ReportSink& a = report;
        const ChiSquareDf& freedom = rows.freedom;
        if (!write(a, "Estimable observations =" + numbertext(freedom.observations) + ", Free parameters =" +
                          numbertext(freedom.parameters) + ", Degrees of freedom =" + numbertext(freedom.df)))
            return;
        if (!write(a, "Global Pearson chi-squared = " + ltrimblanks(fixeddouble(rows.chisquare, 20, 2)) +
                          ", probability = " + ltrimblanks(fixeddouble(rows.probability, 20, 4))))
            return;
        if (!write(a, " ")) return;
        // 41 blanks and "Count" end at character 46, where the count field ends: 36 characters up
        // to the equals sign and 10 for the number.
        if (!write(a, std::string(41, ' ') + "Count" + std::string(3, ' ') + "Mean" + std::string(3, ' ') + "S.D."))
            return;
        if (!responselines(a, rows)) return;
        variancelines(a, rows);
    } catch (const std::exception& e) {
        report.internalerror(internalerrortext("tablefive", 0, 0, e.what()));
    }
}

}  // namespace kelvor
