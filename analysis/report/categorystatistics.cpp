/*
 * Runs the category report scale by scale: it settles the chart range first, then prints a title,
 * the model, the scale definition and the category table for each selected scale, advancing a
 * progress line as it goes. The range lives in the report state that the tables' charts read, so
 * it has to be complete before the first table. An error raised in a table ends the run of tables
 * at once.
 */
#include "analysis/report/categorystatistics.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/core/keypoll.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/userunits.h"
#include "analysis/kernel/probsearch.h"
#include "analysis/report/categorytable.h"
#include "analysis/report/table8scale.h"
#include "analysis/report/titleblock.h"
#include "analysis/spec/modelcodes.h"
#include "analysis/state/analysis.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The commas on both sides keep scale 1 from matching ",11,".
bool selected(const std::string& selection, std::int32_t p) {
    return selection.find('+') == std::string::npos ||
           selection.find("," + std::to_string(p) + ",") != std::string::npos;
}

}  // namespace

// Only ever widens the range, so the caller's starting limits stay as a minimum.
void chartrange(const Settings& s, const ModelArrays& r, const ModelTables& models, ReportState& report) {
    std::vector<float> catprob(306, 0.0f);
    for (std::int32_t p = 1; p <= models.scaleinuse; ++p) {
        const Table8Scale t = table8scale(r, cell(r.scaleorderlist, p, std::int32_t{-1}));
        if (t.top < 2) continue;
        // Cleared for each scale and sized to its steps: at least 306 entries, or 402 for a top of
        // 200.
        catprob.assign(std::max<std::size_t>(306, static_cast<std::size_t>(t.top) * 2 + 2), 0.0f);
        const ScaleRow row = scalerow(r, t.scale);
        // Scores go in and measures come back in the same variables. The ends lie a quarter point
        // inside the score range, 0.25 and 3.75 for a top of 4, because scores of exactly 0 or top
        // belong to infinite measures.
        float bottom = 0.25f, top = static_cast<float>(t.top) - 0.25f, probability = 0;
        scoremeasure(row, t.kind, t.top, bottom, probability, s.hardware, catprob);
        scoremeasure(row, t.kind, t.top, top, probability, s.hardware, catprob);
        // A reversed user scale puts the bottom category's end at the top.
        bottom = userdifference(s, bottom);
        top = userdifference(s, top);
        if (bottom > top) std::swap(bottom, top);
        // A search that ends in infinity or NaN leaves the shared range as it was.
        if (std::isfinite(bottom) && bottom < report.curvelow) report.curvelow = bottom;
        if (std::isfinite(top) && top > report.curvehigh) report.curvehigh = top;
    }
}

void categorystatistics(Analysis& a, const std::string& selection) {
    // A pending error is reported by the caller after the table.
    if (selection.find_first_of("NBC") == std::string::npos || a.run.errornumber != 0) return;
    RunReport report(a);
    report.show("Table 8. Category Statistics");
    showmark(a, ">");
    const std::int32_t inuse = a.models.scaleinuse;
    const double width = a.settings.progresswidth > 0 ? a.settings.progresswidth : 59;
    std::int32_t marks = 0;
    // Covers the scales left out by `selection` too, so a scale's charts have the same range
    // whichever others are reported.
    chartrange(a.settings, a.arrays, a.models, a.report);
    keypoll(a);
    if (stopping(a)) return;

    const ModelArrays& r = a.arrays;
    std::int32_t reported = 0;
    for (std::int32_t p = 1; p <= inuse; ++p) {
        if (!selected(selection, p)) continue;
        titleblock(report, a.settings.title, a.report, "Table 8." + std::to_string(p) + "  Category Statistics");
        const Table8Scale t = table8scale(r, cell(r.scaleorderlist, p, std::int32_t{-1}));
        if (t.instance >= 0) {
            std::string text;
            modelcodes(a.arrays, text, t.instance);
            report.line(" Model = " + text);
        }
        if (t.definition >= 0) {
            const auto& d = r.ratingscales[static_cast<std::size_t>(t.definition)];
            report.line(" Rating (or partial credit) scale = " + d[kScaleName] + "," + d[kScaleCode] + "," +
                        d[kScaleOptions]);
        }
        categorytable({report, a.settings, a.arrays, a.fit, a.report}, selection, t.scale, t.definition, p);
        if (a.run.errornumber != 0) return;
        ++reported;
        // Rounds the running total rather than each step, so rounding does not add up: width 59
        // and four scales give 15, 30, 44 and 59 marks.
        const auto target = static_cast<std::int32_t>(std::lround(width * reported / std::max(inuse, 1)));
        if (target > marks) {
            showmark(a, std::string(static_cast<std::size_t>(target - marks), '='));
            marks = target;
        }
    }
    // Scales that were not selected earn no marks, so the remainder is filled here: one of four
    // reported leaves 59 - 15 = 44.
    const auto rest = static_cast<std::int32_t>(std::lround(width - marks));
    colourline(a, std::string(static_cast<std::size_t>(std::max(rest, 0)), '=') + "<");
}

}  // namespace kelvor
