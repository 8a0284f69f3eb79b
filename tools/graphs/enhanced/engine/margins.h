#pragma once
// The margin dialog's rules: its two fixed lists, the positions that name
// the stored margins, and OK storing a margin with its position.
#include <array>
#include <cstdint>

namespace kelvor::plotmill64 {

class GraphEngine;
struct DisplayState;

inline constexpr const char* kMarginTitle = "Adjust left margin and legend height";
inline constexpr int kMarginWidth = 268, kMarginHeight = 410;
inline constexpr const char* kLeftMarginLabel = "Left Margin";
inline constexpr const char* kLegendHeightLabel = "Legend Height";

inline constexpr int kMarginChoices = 15;
// "30" ... "100" by 5, and "0" ... "280" by 20.
inline constexpr std::array<std::int64_t, kMarginChoices> kLeftMargins = {30, 35, 40, 45, 50, 55, 60, 65,
                                                                          70, 75, 80, 85, 90, 95, 100};
inline constexpr std::array<std::int64_t, kMarginChoices> kLegendHeights = {0,   20,  40,  60,  80,  100, 120, 140,
                                                                            160, 180, 200, 220, 240, 260, 280};

// The positions the dialog selects when it opens or becomes active again:
// the stored ones, held to the lists.
struct MarginPositions {
    int left = 0, bottom = 0;
};
MarginPositions storedmargins(const DisplayState& s);

// OK: each margin and its position stored from the selected positions (held
// to the lists), then the chart drawn again. The close box calls nothing.
void acceptmargins(GraphEngine& engine, int leftposition, int bottomposition);

}  // namespace kelvor::plotmill64
