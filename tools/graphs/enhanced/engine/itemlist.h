#pragma once
// The item list of button 18 and the colour dialog of button 30, as data: the
// list's heading, rows, place over the canvas and cell colours; the colour
// dialog's prompt. Row r (from 0) stands for item r + 1 (GraphEngine::chooseitem).
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor::plotmill64 {

struct GraphData;

inline constexpr const char* kItemListHeading = "Click on Item to Select it. Click here to exit without selection";
inline constexpr std::uint32_t kItemListBorder = 0x000000, kItemListBackground = 0x080808;
// Cell backgrounds: focus gained, focus lost, clicked.
inline constexpr std::uint32_t kItemCellFocus = 0x300000, kItemCellLeft = 0x000000, kItemCellClicked = 0x404040;

inline constexpr const char* kColourPrompt = "Select a color please";

struct ListPlace {
    std::int64_t left = 0, top = 0, width = 0, height = 0;
};
// Three quarters of the canvas each way, centred on a canvas-sized rectangle
// whose corner is the window's origin (not the canvas's own place): at
// 650 x 600, 487 x 450 at (81, 75).
ListPlace itemlistplace(std::int64_t canvaswidth, std::int64_t canvasheight);

// One row per item, its description as read.
std::vector<std::string> itemlistrows(const GraphData& g);

}  // namespace kelvor::plotmill64
