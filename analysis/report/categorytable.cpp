/*
 * Works out the statistics of one scale's categories and prints them, followed by the charts or a
 * discrimination line. The calculation comes first and is kept apart from the printing: it returns
 * the rows together with the switches that choose the layout, since column widths, decimals and
 * optional blocks depend on the data as a whole. The printing then builds that layout and fills
 * one picture per row, left to right. Category codes and category positions are different
 * numberings here, and mixing them reads the wrong cells.
 */
#include "analysis/report/categorytable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/core/boxcodes.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/report/categorylayout.h"
#include "analysis/report/editwords.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/numbertexts.h"
#include "analysis/report/probabilitycurves.h"
#include "analysis/report/scalestructure.h"
#include "analysis/report/table8measures.h"
#include "analysis/report/table8scale.h"
#include "analysis/state/arrays.h"
#include "analysis/state/fitstate.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Unlike the layout's helper this does not clamp, so pass no negative count.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A count not whole to within 0.1 as its 12-column whole text shows it.
bool fractional(double value) {
    // Judged by the printed text: 12.3 shows as 12 and is off by 0.3, so it needs a decimal; 12.05
    // does not.
    const std::string text = fixeddouble(value, 12, 0);
    return std::fabs(value - std::strtod(text.c_str(), nullptr)) > 0.1;
}

std::string counttext(double value, int decimals) { return blanktoend(fixeddouble(value, 8, decimals)); }

// One row picture filled field by field.
class Row {
public:
    // The picture and settings text are held by reference and must outlive the row. Values have to
    // be added in the order of the picture's fields, because the position only moves forward.
    Row(ReportSink& report, const Settings& s, const std::string& picture)
        : report_(report), utf8encoded_(s.utf8encoded), picture_(picture) {}
    Row& text(const std::string& value) {
        edittext(report_, utf8encoded_, line_, picture_, position_, value);
        return *this;
    }
    Row& integer(std::int32_t value) {
        editlong(report_, line_, picture_, position_, value);
        return *this;
    }
    Row& number(float value) {
        editsingle(report_, line_, picture_, position_, value);
        return *this;
    }
    void write() {
        // The position counts from 1. Whatever follows the last filled field, such as a closing
        // rule, is copied as it stands.
        const auto from = static_cast<std::size_t>(std::max(position_, 1) - 1);
        if (from < picture_.size()) line_ += picture_.substr(from);
        report_.line(line_);
    }

private:
    ReportSink& report_;
    const std::string& utf8encoded_;
    const std::string& picture_;
    std::string line_;
    int position_ = 1;
};

struct ScaleCounts {
    const ModelArrays& r;
    const FitState& fit;
    std::int32_t s;
    // Indexed by category code, whereas the counts and measures below go by position within the
    // scale.
    double total(std::int32_t c) const { return cell(r.catdatacount, s, c); }
    double used(std::int32_t k) const { return cell(r.catobscount, s, k); }
    double expected(std::int32_t k) const { return cell(r.catexpcount, s, k); }
    // Gives 0 for a scale or position outside the table. Entry 0 is the average measure, 3 the
    // expected one, and 1 divided by 2 the outfit mean-square.
    double measure(std::int32_t k, int i) const {
        if (s < 0 || static_cast<std::size_t>(s) >= fit.passsums.catstats.size()) return 0;
        const auto& row = fit.passsums.catstats[static_cast<std::size_t>(s)];
        return k >= 0 && static_cast<std::size_t>(k) < row.size()
                   ? row[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)]
                   : 0;
    }
};

// The top frame, the three heading lines and the middle frame.
void categoryheading(ReportSink& report, TextForm tableformat, const CategoryLayout& layout) {
    const std::string lines[] = {frameline(layout.frame, "top", 8, tableformat), layout.heading[0], layout.heading[1],
                                 layout.heading[2]};
    for (const std::string& l : lines) report.line(l);
    report.line(frameline(layout.frame, "mid", 8, tableformat));
}

}  // namespace

// Reads the list entry by entry, so that labels[c] belongs to code c. The first entry is read but
// gives no label, though an anchor mark on it still counts. With highestcode 1, at most three
// entries are read and two labels kept. Extra text goes into brackets after the label.
CategoryLabels categorylabels(const std::string& list, std::int32_t highestcode) {
    CategoryLabels c;
    std::int32_t position = 1;
    std::int32_t code = -1;  // the first entry is not a code's
    while (static_cast<std::size_t>(position) <= list.size() && code <= highestcode) {
        std::string label, value, mark, extra;
        const std::int32_t before = position;
        categoryfields(position, list, label, value, mark, extra);
        if (mark == "A") c.anchored = true;
        if (code >= 0) c.labels.push_back(extra.empty() ? label : label + " (" + extra + ")");
        ++code;
        // Ends the loop if reading an entry did not advance, which would otherwise repeat forever.
        if (position <= before) break;
    }
    return c;
}

// The standard error is 1 over the root of the information, so 25 gives 0.20. The small constant
// keeps zero information from dividing by zero.
std::string discriminationline(ScaleKind kind, float discrimination, bool anchored, double information) {
    const std::string precision =
        anchored ? "Anchored"
                 : "S.E. " + twodecimals(static_cast<float>(std::sqrt(std::fabs(1.0 / (information + 0.00001)))));
    return std::string(kind == ScaleKind::binomialtrials ? "Binomial trials" : "Poisson") +
           " discrimination: " + fixedsingle(discrimination, 5, 2) + " " + precision;
}

// Thresholds of count scales follow from the position alone, scaled by the discrimination and the
// user's unit. Poisson uses ln(k). Binomial uses ln(k / (top - k + 1)): for top 3 and slope 1 that
// is -1.10, 0.00 and 1.10. Position 0 has no threshold and gives an empty text, as does a binomial
// k above top, where the divisor would reach zero.
std::string countthreshold(ScaleKind kind, std::int16_t top, std::int32_t k, float discrimination, float uscale) {
    if (k <= 0) return "";
    const float slope = userdifference(uscale, discrimination);
    if (kind == ScaleKind::poissoncounts) return fixedsingle(slope * std::log(static_cast<float>(k)), 7, 2);
    if (kind == ScaleKind::binomialtrials && top > 1 && k <= top)
        return fixedsingle(slope * std::log(static_cast<float>(k) / static_cast<float>(top - k + 1)), 7, 2);
    return "";
}

// Goes over the counts twice: first to set the layout switches and totals that concern the table
// as a whole, then to build one row per code from the lowest to the highest reported.
CategoryRows categoryrows(const ModelArrays& r, const FitState& fit, const Settings& set, std::int32_t scale,
                          std::int32_t definition) {
    const Table8Scale t = table8scale(r, scale);
    const std::int16_t top = t.top;
    const ScaleKind kind = t.kind;
    const ScaleCounts n{r, fit, scale};
    const std::int32_t countbound = std::max<std::int32_t>(r.maxcatcode, top);
    const std::int32_t highest = highestcode(r, scale);
    CategoryRows rows;

    // Layout switches.
    CategoryLayoutChoice& choice = rows.choice;
    choice.top = top;
    choice.kind = kind;
    double usedsum = 0;
    // One fractional count gives the count columns of the entire table a decimal, so that they
    // stay aligned.
    for (std::int32_t c = 0; c <= highest; ++c)
        if (fractional(n.total(c))) rows.decimals = 1;
    for (std::int32_t i = countbound; i >= 0; --i) {
        const std::int16_t k = categoryposition(r, scale, i);
        // Code and position need separate columns once codes skip a value: codes 1, 2, 4 with
        // bottom 1 have positions 0, 1, 2, and 2 + 1 is not 4.
        if (kind == ScaleKind::ratingscale && k >= 0 && k + t.bottom != i) choice.wide = true;
        if (fractional(n.total(i)) || fractional(n.used(i))) rows.decimals = 1;
        usedsum += n.used(i);
        // The same limit decides below whether a row's residual is printed, so the block appears
        // when at least one count is off by more than half.
        if (std::fabs(n.used(i) - n.expected(i)) > 0.5) choice.diagnostic = true;
    }
    // Turns a count into a percentage of the used total; with nothing used the percentages become
    // 0 instead of a division by zero.
    const double factor = usedsum > 0 ? 100.0 / usedsum : 0.0;

    CategoryLabels labels;
    if (definition >= 0 && static_cast<std::size_t>(definition) < r.ratingscales.size())
        labels = categorylabels(r.ratingscales[static_cast<std::size_t>(definition)][kScaleCategories],
                                std::max<std::int32_t>(r.maxdatacode, r.maxcatcode));
    choice.anchored = labels.anchored;
    for (const std::string& l : labels.labels)
        choice.labelwidth = std::max(choice.labelwidth, utf8width(l, set.utf8encoded));
    // The label heading needs this width; 0 stays 0 because it means no label column.
    if (choice.labelwidth > 0 && choice.labelwidth < 7) choice.labelwidth = 7;
    choice.labelsleft = set.lefthand != 0;
    auto label = [&labels](std::int32_t c) { return cell(labels.labels, c); };

    // The reported codes, and the structure values, whether or not the table
    // is printed: the charts draw from them.
    std::int32_t low = highest, high = 0;
    for (std::int32_t c = highest; c >= 0; --c)
        if (n.total(c) > 0 || !label(c).empty()) {
            if (high == 0) high = c;
            low = c;
        }
    const ScaleRow row = scalerow(r, scale);
    if (kind == ScaleKind::ratingscale)
        rows.structure = structuremeasures(row, kind, top, userscale(set.uscale), set.hardware);
    // With the structure block, categories that have a position get a row even without data, since
    // they still have structure values to show.
    if (structureblock(choice))
        for (std::int32_t c = std::max<std::int32_t>(r.maxcategory, highest); c >= 0; --c)
            if (categoryposition(r, scale, c) >= 0) {
                low = std::min(low, c);
                high = std::max(high, c);
            }
    rows.low = low;
    rows.high = high;
    rows.discrimination = row.discrimination();
    rows.discriminationanchored = cell(r.catstatus, scale, 0) == -1;
    rows.information = cell(r.catcumvar, scale, 1);

    double running = 0, previous = 0;
    // Must run upwards: the cumulative percentage and the comparison with the previous average
    // both build on the rows before.
    for (std::int32_t c = low; c <= high; ++c) {
        CategoryRow& line = rows.rows.emplace_back();
        line.code = c;
        line.label = label(c);
        line.total = n.total(c);
        // Count scales use the code itself as position. A rating scale code without a position
        // keeps just its code, label and count.
        const std::int32_t k = kind != ScaleKind::ratingscale ? c : categoryposition(r, scale, c);
        if (k < 0) continue;
        line.position = k;
        const double used = n.used(k);
        line.used = used;
        running += used;
        line.percent = used * factor;
        line.cumulative = running * factor;
        if (used > 0) {
            line.average = n.measure(k, 0);
            // Compares with the last category that was used, passing over empty ones: averages
            // -1.2, none, -1.5 mark the third row as disordered.
            line.disordered = line.average < previous && previous != 0;
            previous = line.average;
            line.expected = n.measure(k, 3);
            const double num = n.measure(k, 1), den = n.measure(k, 2);
            line.hasoutfit = den > 0;
            // Capped at 9.9 to fit its column: 50 over 4 would be 12.5 and becomes 9.9.
            if (den > 0) line.outfit = static_cast<float>(num > 9.9 * den ? 9.9 : num / den);
        }
        line.residual = used - n.expected(k);
        const double o1 = used, o0 = n.used(k - 1), e1 = n.expected(k), e0 = n.expected(k - 1);
        // All four counts must be positive for the logarithms. Observed 10 then 20 against
        // expected 15 and 15 gives ln(1) - ln(2) = -0.69.
        line.hasdisplacement = k >= 1 && o1 > 0 && o0 > 0 && e1 > 0 && e0 > 0;
        if (line.hasdisplacement) line.displacement = std::log(e1 / e0) - std::log(o1 / o0);
        line.threshold = row.threshold(k);
        line.anchored = cell(r.catstatus, scale, k) == -1;
        line.hasse = used != 0 && top > 1;
        if (line.hasse) {
            // Negative information counts as 0, and the small constant keeps the root from
            // dividing by zero; information 4 gives 0.5.
            const double info = std::max(cell(r.catcumvar, scale, k), 0.0) + 0.00001;
            line.se = static_cast<float>(1.0 / std::sqrt(info));
        }
    }
    return rows;
}

// The rows are computed whatever `selection` asks for, because the charts need the structure
// measures and the highest code even when the table itself is left out.
void categorytable(const CategoryTableParts& p, const std::string& selection, std::int32_t scale,
                   std::int32_t definition, std::int32_t) {
    const Settings& set = p.settings;
    ReportSink& report = p.report;
    const CategoryRows rows = categoryrows(p.arrays, p.fit, set, scale, definition);
    const CategoryLayoutChoice& choice = rows.choice;
    const std::int16_t top = choice.top;
    const ScaleKind kind = choice.kind;
    const StructureMeasures& m = rows.structure;
    const CategoryLayout layout = categorylayout(choice);

    if (selection.find('N') != std::string::npos) {
        categoryheading(report, set.tableformat, layout);
        const std::int16_t ud = set.udecimals;
        for (const CategoryRow& line : rows.rows) {
            const std::int32_t c = line.code;
            const std::int32_t k = line.position;
            // One of the two texts is empty; the layout has a matching field on both ends, so both
            // are passed for each row.
            const std::string left = choice.labelsleft ? line.label : "";
            const std::string right = choice.labelsleft ? "" : line.label;
            // A code outside the scale shows its code and count alone. This picture has fewer
            // fields, so the row must not go through the longer sequence below.
            if (k < 0) {
                Row(report, set, layout.absentrow)
                    .text(left)
                    .integer(c)
                    .text(counttext(line.total, rows.decimals))
                    .text(right)
                    .write();
                continue;
            }
            const double used = line.used;
            std::string quality;
            if (used > 0) {
                // One mark and three numbers of 6 columns fill the block's 19-column field; a
                // category without used observations leaves it blank.
                quality = line.disordered ? "*" : " ";
                quality += fixedsingle(userdifference(set, static_cast<float>(line.average)), 6, ud);
                quality += fixedsingle(userdifference(set, static_cast<float>(line.expected)), 6, ud);
                if (line.hasoutfit) quality += blanktoend(fixedsingle(line.outfit, 6, 1));
            }
            std::string residualtext =
                std::fabs(line.residual) > 0.5 ? blanktoend(fixeddouble(line.residual, 10, 1)) : blanks(10);
            std::string displacement = blanks(7);
            if (line.hasdisplacement)
                displacement = fixedsingle(static_cast<float>(userdifference(set, line.displacement)), 7, 2);
            // Without the diagnostic block the picture holds two fields of no fixed width, and
            // blanks here would push the right-hand rule outwards.
            if (!choice.diagnostic) residualtext = displacement = "";

            const bool bottomrow = layout.structure && k == 0;
            const bool toprow = layout.structure && k == top && k != 0;
            Row out(report, set, bottomrow ? layout.bottomrow : toprow ? layout.toprow : layout.middlerow);
            out.text(left).integer(c);
            // Fills the second number field, which the wide pictures alone have.
            if (choice.wide) out.integer(k);
            out.text(counttext(line.total, rows.decimals)).text(counttext(used, rows.decimals));
            out.text(fixedsingle(static_cast<float>(line.percent), 3, 0)).text(fixeddouble(line.cumulative, 3, 0));
            out.text(quality);
            if (layout.structure) {
                // A position beyond the computed measures takes the last one.
                const auto i = static_cast<std::size_t>(
                    std::min<std::int32_t>(k, static_cast<std::int32_t>(m.expectation.size()) - 1));
                if (bottomrow) {
                    out.text(fixedsingle(m.expectation[i], 6, ud));
                } else {
                    // An anchored threshold shows its value with an "A" even when the category was
                    // not used. An unused one that is not anchored shows "infin.", since no finite
                    // estimate exists for it, and neither case has a standard error.
                    std::string mark = " ", measure = blanks(6), se = blanks(5);
                    if (line.anchored) {
                        mark = "A";
                        measure = fixedsingle(userdifference(set, line.threshold), 6, ud);
                    }
                    if (used == 0) {
                        if (!line.anchored) measure = "infin.";
                    } else {
                        measure = fixedsingle(userdifference(set, line.threshold), 6, ud);
                        if (line.hasse) se = fixedsingle(userdispersion(set, line.se), 5, ud);
                    }
                    out.text(measure).text(mark).text(se);
                    out.text(fixedsingle(m.expectation[i], 6, ud)).text(fixedsingle(m.halfpoint[i], 6, ud));
                    out.text(m.modal[i] != 0 ? blanktoend(fixedsingle(m.mostprobable[i], 8, ud)) : blanks(8));
                    out.text(blanktoend(fixedsingle(m.thurstone[i], 8, ud)));
                    // The peak is a probability shown as a percentage, 0.47 as 47. The top row's
                    // picture already contains 100%, so a number here would land in the next
                    // field.
                    if (!toprow) out.number(m.peak[i] * 100.0f);
                }
            } else if (layout.thresholdcolumn) {
                out.text(countthreshold(kind, top, k, rows.discrimination, userscale(set.uscale)));
            }
            out.text(residualtext).text(displacement).text(right).write();
        }
        // An anchored scale with top 1 has the structure block but closes with the plain frame.
        report.line(frameline(kind == ScaleKind::ratingscale && top > 1 ? layout.structureframe : layout.frame, "bot",
                              8, set.tableformat));
    }

    // Charts need at least two steps. Count scales get the discrimination line instead, which
    // prints even if `selection` leaves out the table.
    if (kind == ScaleKind::ratingscale && top > 1) {
        // The bar chart and the curves under the table, each computed first.
        const ReportState& r = p.reportstate;
        if (selection.find('B') != std::string::npos)
            for (const std::string& line : scalestructurelines(p.arrays, r.curvelow, r.curvehigh, definition, scale,
                                                               top, m, rows.high, userdirection(set) < 0))
                report.line(line);
        if (selection.find('C') != std::string::npos)
            for (const std::string& line :
                 probabilitycurvelines(set, p.arrays, r.curvelow, r.curvehigh, scale, kind, top, rows.high))
                report.line(line);
    } else if ((kind == ScaleKind::binomialtrials && top > 1) || kind == ScaleKind::poissoncounts) {
        report.line(discriminationline(kind, rows.discrimination, rows.discriminationanchored, rows.information));
    }
}

}  // namespace kelvor
