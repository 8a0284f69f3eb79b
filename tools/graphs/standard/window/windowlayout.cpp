/*
 * Holds the fixed design of the graph window, the places, names, captions and colours of its
 * buttons, slider groups and labels, as tables measured in twips. Callers read the tables through
 * spans and convert each measure to pixels themselves. Slider places can overlap in the design, so
 * a separate function shortens a slider to end before its right-hand neighbour; the raw table
 * keeps the design widths.
 */
#include "tools/graphs/standard/window/windowlayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvor::plotmill32 {

namespace {

// Colours by group: single-item graphs and Help light yellow, test and
// multiple-item graphs salmon, item stepping green, copies magenta, the R copy
// light blue, display options cyan, the DIF graph orange.
constexpr std::uint32_t kYellow = 0xFFFF80, kSalmon = 0xFF8080, kGreen = 0x80FF80, kMagenta = 0xFF80FF,
                        kLightBlue = 0xADD8E6, kCyan = 0x80FFFF, kOrange = 0xFF8000;

// Each place is left, top, width and height. The names are also keys: handlers are attached by
// them, as for "Paste1" or "MultICCButton", so renaming an entry means changing its handler too.
// The array size must follow the number of entries: too small does not compile, too large leaves
// empty entries with null names.
constexpr std::array<ButtonLayout, 31> kButtons{{
    {"CopyDataToRStatistics", "Copy Plot to R Statistics", kLightBlue, {11232, 0, 1116, 492}},
    {"Paste1", "Copy Plot to Clipboard", kMagenta, {11232, 528, 1116, 492}},
    {"CopyDataToClipBoard", "Copy Data to Clipboard", kMagenta, {11232, 1056, 1116, 492}},
    {"Next", "Next Curve", kGreen, {10080, 1572, 1116, 492}},
    {"NonUniformDIF", "Non-Uniform DIF", kOrange, {11244, 1572, 1116, 492}},
    {"Previous", "Previous Curve", kGreen, {10080, 2100, 1116, 492}},
    {"SelectionButton", "Select Curves", kGreen, {11232, 2112, 1116, 492}},
    {"Command1Prob", "Probability Cat. Curves", kYellow, {10080, 2628, 1116, 492}},
    {"Command6", "Conditional Probabilities", kYellow, {11244, 2628, 1110, 495}},
    {"Command1ProbEmp", "Prob+Empircal Cat. Curves", kYellow, {10080, 3156, 1116, 492}},
    {"Command1Emp", "Empirical Cat. Curves", kYellow, {11244, 3156, 1116, 492}},
    {"Command1ProbOpt", "Prob+Empircal Option Curves", kYellow, {10080, 3672, 1116, 492}},
    {"Command1Opt", "Empirical Option-Curves", kYellow, {11244, 3672, 1116, 492}},
    {"Command2Ex", "Expected Score ICC", kYellow, {10080, 4200, 1116, 492}},
    {"Command7", "Empirical Randomness", kYellow, {11244, 4200, 1116, 492}},
    {"Command2ExEm", "Exp+Empirical ICC", kYellow, {10080, 4728, 1116, 492}},
    {"Command2Em", "Empirical ICC", kYellow, {11244, 4728, 1116, 492}},
    {"Command3", "Cumulative Probabilities", kYellow, {10080, 5256, 1116, 492}},
    {"ThurstoneProb", "Cumulative Thresholds", kYellow, {11244, 5256, 1110, 495}},
    {"Command4", "Item Information", kYellow, {10080, 5772, 1116, 492}},
    {"Command5", "Category Information", kYellow, {11244, 5772, 1116, 492}},
    {"MultICCButton", "Multiple Item ICCs", kSalmon, {10080, 6300, 1116, 492}},
    {"TRanButton", "Test Randomness", kSalmon, {11244, 6300, 1116, 492}},
    {"TCCButton", "Test CC", kSalmon, {10080, 6828, 1116, 492}},
    {"TIFButton", "Test Information", kSalmon, {11244, 6828, 1116, 492}},
    {"LegendButton", "Display Legend", kCyan, {10080, 7776, 1116, 492}},
    {"XscaleButton", "Absolute x-axis", kCyan, {11244, 7776, 1116, 492}},
    {"FlipButton", "Flip Curves Vertically", kCyan, {10080, 8328, 1116, 492}},
    {"JoinButton", "Points, Lines, None, Both", kCyan, {11244, 8328, 1116, 492}},
    {"Background", "Set Color", kCyan, {11244, 9240, 1110, 495}},
    {"Help", "Help", kYellow, {11244, 9785, 1110, 495}},
}};

constexpr const char* kFineMaximumX = "Force fine adjustment of maximum X-Value";
// The first place belongs to the slider and the third to its label. Two entries serve beyond the
// layout: the left edge of "Label10" and the top of "SliderEmp" set where a copied picture ends
// when the variant does not copy the chart alone, so moving them changes that picture.
constexpr std::array<SliderGroupLayout, 8> kGroups{{
    {"Slideryh",
     "UpDownyh",
     "Label10",
     "textyh",
     "Maximum y-value",
     kFineMaximumX,
     {9975, 0, 1230, 495},
     {10200, 480, 870, 255},
     {9960, 840, 1215, 200},
     {10320, 1080, 615, 285}},
    {"Slideryl",
     "UpDownyl",
     "Label30",
     "textyl",
     "Minimum y-value",
     kFineMaximumX,
     {10080, 8820, 1200, 495},
     {10200, 9360, 870, 255},
     {9960, 9720, 1230, 195},
     {10200, 9960, 855, 285}},
    {"SliderY",
     "UpDownY",
     "Label14",
     "textydiv",
     "y-axis divisions",
     "Fine-tune number of Y-Axis divisions",
     {240, 9240, 1695, 495},
     {720, 9720, 975, 255},
     {480, 10080, 1215, 200},
     {720, 10320, 855, 285}},
    {"Sliderxl",
     "Updownxl",
     "Label31",
     "textxl",
     "Minimum x-value",
     "Force fine adjustment of minimum X-Value",
     {2040, 9240, 1695, 495},
     {2400, 9720, 975, 255},
     {2280, 10080, 1215, 200},
     {2520, 10320, 735, 285}},
    {"SliderDiv",
     "DivUpDown",
     "LabelDiv0",
     "textxdiv",
     "x-axis divisions",
     "Force fine adjustment of X-axis divisions",
     {3600, 9240, 1695, 495},
     {3960, 9720, 975, 255},
     {3840, 10080, 1215, 200},
     {4080, 10320, 735, 285}},
    {"SliderEmp",
     "UpDownEmp",
     "LabelEmp",
     "textemp",
     "Empirical divisions",
     "",
     {5280, 9240, 1455, 495},
     {5640, 9720, 735, 255},
     {5280, 10080, 1455, 200},
     {5640, 10320, 855, 285}},
    {"SmoothingSlider",
     "SmoothingUpDown",
     "SmoothLabel",
     "textsmooth",
     "Smoothing",
     kFineMaximumX,
     {6840, 9240, 1455, 495},
     {7080, 9720, 975, 255},
     {7080, 10080, 855, 200},
     {7080, 10320, 855, 285}},
    {"Sliderxh",
     "UpDownxh",
     "Label1",
     "textxh",
     "Maximum x-value",
     kFineMaximumX,
     {8280, 9240, 1695, 495},
     {8640, 9720, 975, 255},
     {8400, 10080, 1335, 200},
     {8760, 10320, 735, 285}},
}};

constexpr std::array<LabelLayout, 2> kLabels{{
    {"Label2", "Click on line for description Double-click to erase line", {10176, 7356, 2052, 372}},
    {"Version", "Version", {11640, 120, 615, 255}},
}};

}  // namespace

// Divides as a floating-point number and rounds to the nearest pixel, halves away from zero, where
// integer division would cut off. As each measure is rounded by itself, a left edge plus a width
// may differ by a pixel from the converted right edge.
int twipstopixels(int twips) { return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel))); }

// Shortens the width until the slider ends kSliderGap before the nearest slider to its right in
// the same row; left, top and height stay. "Sliderxl" starts at 2040 with width 1695 and would end
// at 3735, past "SliderDiv" at 3600, so its width becomes 3600 - kSliderGap - 2040 = 1560 -
// kSliderGap.
Twips sliderplace(const SliderGroupLayout& group) {
    Twips place = group.sliderplace;
    const int top = place.top, bottom = place.top + place.height;
    for (const SliderGroupLayout& other : kGroups) {
        const Twips& next = other.sliderplace;
        // Sharing any height counts as the same row: "Slideryl", from 8820 to 9315, limits the
        // sliders that start at 9240. Sliders that merely touch, one ending where the other
        // begins, do not.
        const bool samerow = next.top < bottom && top < next.top + next.height;
        if (&other == &group || !samerow || next.left <= place.left) continue;
        // Taking the minimum each time makes the result independent of the table's order.
        place.width = std::min(place.width, next.left - kSliderGap - place.left);
    }
    return place;
}

// The spans point into constant tables that last as long as the program, so callers may keep them.
std::span<const ButtonLayout> buttonlayouts() { return kButtons; }
std::span<const SliderGroupLayout> slidergrouplayouts() { return kGroups; }
std::span<const LabelLayout> labellayouts() { return kLabels; }

}  // namespace kelvor::plotmill32
