/*
 * Puts the chart on the clipboard as a picture or as text, through the CopyDesk. Both copies share
 * one loop that retries until the clipboard accepts or the user cancels, and only then confirms.
 * The text is built once before the loop, so each retry offers the same data.
 */
#include "tools/graphs/standard/engine/copies.h"

#include <algorithm>
#include <cmath>

#include "tools/graphs/standard/engine/chartmodel.h"
#include "tools/graphs/standard/engine/engine.h"

namespace kelvor::plotmill32 {

namespace {

constexpr std::int32_t kOneButton = 1, kContinueCancel = 3;
constexpr double kTwipsPerPixel = 15;

std::int32_t topixels(std::int32_t twips) {
    // For example, `label10left` 1000 leaves 800 twips, 53.33 pixels, rounded to 53. A negative
    // length becomes 0.
    const double whole = std::nearbyint(double(twips));
    return std::max<std::int32_t>(0, std::int32_t(std::nearbyint(whole / kTwipsPerPixel)));
}

// Copies until the clipboard takes it or the user ends the program.
template <typename Copy>
void copyandconfirm(CopyDesk& desk, Copy copy, const std::string& done, const std::string& failedtitle) {
    while (!copy()) {
        // Cancel throws out of the loop, so the closing confirmation appears only after a copy
        // that succeeded.
        if (!desk.msgbox("Clipboard operation failed. Continue?", failedtitle, kContinueCancel, kGraphHelpContext))
            throw EndProgram{2};
    }
    desk.msgbox(done, "Graphing ...", kOneButton, kGraphHelpContext);
}

}  // namespace

std::int64_t ChartGrid::columns() const { return chart_.columns(); }
std::int64_t ChartGrid::rows() const { return chart_.rows(); }

bool ChartGrid::cell(std::int64_t column, std::int64_t row, double& value) const {
    // The argument order turns round here: PointGrid asks by column then row, the chart by row
    // then column. `value` is set even for a null cell, so callers must test the result.
    const ChartCell c = chart_.cell(std::int32_t(row), std::int32_t(column));
    value = c.value;
    return !c.null;
}

std::vector<std::string> chartcurvenames(const ChartModel& chart) {
    std::vector<std::string> names;
    // An x column without its y column gets no name: five columns give the labels of columns 1 and
    // 3.
    for (std::int32_t column = 1; column + 1 <= chart.columns(); column += 2) names.push_back(chart.label(column));
    return names;
}

PictureSize capturesize(std::int32_t label10left, std::int32_t slideremptop) {
    return {topixels(label10left - 200), topixels(slideremptop - 100)};
}

void getpicture(CopyDesk& desk) {
    copyandconfirm(
        desk, [&] { return desk.copypicture(); }, "Graph copied to clipboard.  You may paste it elsewhere.",
        "Graphing ...");
}

void copydatatext(const ChartModel& chart, CopyDesk& desk) {
    const std::string text = graphs::datatext(ChartGrid(chart), chartcurvenames(chart));
    copyandconfirm(
        desk, [&] { return desk.copytext(text); }, "Graph Data copied to clipboard.  You may paste it elsewhere.",
        "Graphing...");
}

}  // namespace kelvor::plotmill32
