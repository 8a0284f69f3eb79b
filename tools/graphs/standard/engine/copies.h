#pragma once
// "Copy Plot to Clipboard" and "Copy Data to Clipboard": the chart model's
// picture or its data grid on the clipboard, each confirmed in the message
// dialog; a clipboard that refuses is asked about again for as long as the
// user chooses "Continue?". The window is the CopyDesk: the clipboard and
// the message dialog.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/graphs/exports/exporttext.h"

namespace kelvor::plotmill32 {

class ChartModel;

class CopyDesk {
public:
    virtual ~CopyDesk() = default;
    // The clipboard's content replaced; false when it does not read back so.
    virtual bool copytext(const std::string& text) = 0;
    virtual bool copypicture() = 0;
    // The message dialog: flags 1 "Continue?" only, 3 "Continue?" and
    // "Cancel"; true for "Continue?".
    virtual bool msgbox(const std::string& text, const std::string& title, std::int32_t flags,
                        std::int32_t helpcontext) = 0;
};

// The chart's data grid as the copies read it: cell (column, row).
class ChartGrid : public graphs::PointGrid {
public:
    explicit ChartGrid(const ChartModel& chart) : chart_(chart) {}
    std::int64_t columns() const override;
    std::int64_t rows() const override;
    bool cell(std::int64_t column, std::int64_t row, double& value) const override;

private:
    const ChartModel& chart_;
};

// Each curve's name: the label of its x column, for every full column pair.
std::vector<std::string> chartcurvenames(const ChartModel& chart);

// The picture's size in pixels: from the window's top-left corner to 200
// twips left of `label10left` and 100 twips above `slideremptop` (twips, 15
// to a pixel), rounded halves to even; never below 0.
struct PictureSize {
    std::int32_t width = 0, height = 0;
};
PictureSize capturesize(std::int32_t label10left, std::int32_t slideremptop);

// The copies; "Cancel" after a refused copy ends the program (EndProgram 2).
void getpicture(CopyDesk& desk);
void copydatatext(const ChartModel& chart, CopyDesk& desk);

}  // namespace kelvor::plotmill32
