#pragma once
// The slider groups' arithmetic without their controls: a requested value
// held to its partner group, whole numbers and the group's range, applied to
// the setting it stands for when it moves by 0.01 or more; the positions of
// the 0-100 slider; the step segments; and typed text read with the user's
// number conventions. The applying operations are GraphEngine's.
#include <cstdint>
#include <string>

#include "common/typednumber.h"

namespace kelvor::plotmill64 {

struct DisplayState;

// What an applied value asked of the chart.
enum class SliderOutcome {
    nothing,  // a guard was raised, or the value moved by less than 0.01
    redraw,   // the axis groups: drawn again from the layers as they stand
    rebuild,  // bin width and smoothing: the graph assembled anew
};

// The slider's positions as the window lays them out.
inline constexpr std::int64_t kSliderLowest = 0, kSliderHighest = 100;
// Segments of the step button.
inline constexpr int kStepDown = 0, kStepUp = 1;

// The step of a group's "◀" and "▶": 1 for the two division groups (1, 3),
// 0.1 for the others.
double sliderstep(int group);

// The real value of a slider position, the position first held to
// lowest..highest; a slider without positions gives the group's low end.
double sliderpointertoreal(const DisplayState& s, int group, std::int64_t position, std::int64_t lowest = kSliderLowest,
                           std::int64_t highest = kSliderHighest);

// The position for the group's value, which is first held to its range (and
// stays so). An empty range gives the lowest position.
std::int64_t sliderrealtopointer(DisplayState& s, int group, std::int64_t lowest = kSliderLowest,
                                 std::int64_t highest = kSliderHighest);

// Typed text is read with the user's number conventions, as every box of the
// suite that follows them reads it.
using kelvor::NumberSeparators;
using kelvor::readtypednumber;
using kelvor::separatorsof;
using kelvor::userseparators;

}  // namespace kelvor::plotmill64
