#pragma once
// The layout of one Table 8 category table: which blocks it has, their
// heading lines, the row pictures (edit words) and the frame pictures.
#include <cstdint>
#include <string>

#include "analysis/kernel/scalekind.h"

namespace kelvor {

struct CategoryLayoutChoice {
    bool anchored = false;  // a category list entry carries the anchor mark
    std::int16_t top = 1;
    ScaleKind kind = ScaleKind::ratingscale;
    bool diagnostic = false;  // some count residual exceeds 0.5
    int labelwidth = 0;       // 0: no label column
    bool labelsleft = false;
    bool wide = false;  // code and score in the DATA block
};

struct CategoryLayout {
    bool structure = false;        // the structure block of the rating scales
    bool thresholdcolumn = false;  // the single threshold column of the short layout
    std::string bottomrow, middlerow, toprow, absentrow;
    std::string frame, structureframe;
    std::string heading[3];
};

// Whether the layout of `choice` has the structure block: rating scales with
// thresholds or anchored categories.
bool structureblock(const CategoryLayoutChoice& choice);

CategoryLayout categorylayout(CategoryLayoutChoice choice);

}  // namespace kelvor
