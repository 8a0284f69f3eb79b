#pragma once
// What the chart writer cannot say itself: bubble charts, custom error bars
// and legend borders. The chart parts of a written .xlsx are rewritten in
// place (the archive is saved under a temporary name and then renamed).
#include <string>
#include <vector>

namespace kelvor::workbook {

struct PatchedChart {
    bool bubble = false;  // the scatter chart becomes a bubble chart
    bool legendborder = false;
    // Per written series: its values reference (to find the chart part), its
    // bubble sizes and its error-bar amounts ("" for none).
    std::vector<std::string> valuerefs, bubblesizes, errorbars;
    std::vector<bool> errorsalongx;
    bool needed() const;
};

struct ChartPatch {
    std::vector<PatchedChart> charts;
};

// Rewrites one chart part's XML; false when its layout is not the expected one.
bool patchchartxml(std::string& xml, const PatchedChart& chart);

bool patchcharts(const std::string& path, const ChartPatch& patch, std::string* error);

}  // namespace kelvor::workbook
