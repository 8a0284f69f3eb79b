#pragma once
// Where the graph window's controls stand on its panel, in twips as designed
// (15 to a pixel): the buttons with their captions and colours, the slider
// groups (slider, spinner, label, text box), the labels, the chart and the
// item list. Plain data.
#include <cstdint>
#include <span>

namespace kelvor::plotmill32 {

inline constexpr int kTwipsPerPixel = 15;
// The panel: 12495 x 10680 twips.
inline constexpr int kPanelWidth = 833, kPanelHeight = 712;

struct Twips {
    int left = 0, top = 0, width = 0, height = 0;
};

// Pixels of a length in twips, to the nearest.
int twipstopixels(int twips);

struct ButtonLayout {
    const char* name;
    const char* caption;
    std::uint32_t color;  // 0xRRGGBB
    Twips place;
};

struct SliderGroupLayout {
    const char *slider, *spinner, *label, *text;
    const char* labeltext;
    const char* spinnertip;  // "" for none
    Twips sliderplace, spinnerplace, labelplace, textplace;
};

struct LabelLayout {
    const char* name;
    const char* text;
    Twips place;
};

// The least room between two sliders side by side, as between most of them.
inline constexpr int kSliderGap = 105;
// Where `group`'s slider is drawn: its place, cut short where it would reach
// within kSliderGap of the next slider of its row (a slider of
// `slidergrouplayouts()`).
Twips sliderplace(const SliderGroupLayout& group);

std::span<const ButtonLayout> buttonlayouts();
std::span<const SliderGroupLayout> slidergrouplayouts();
std::span<const LabelLayout> labellayouts();
inline constexpr Twips kChartPlace{0, 0, 9975, 9255};
inline constexpr Twips kListPlace{3435, 3525, 3105, 3375};

}  // namespace kelvor::plotmill32
