#pragma once
// Where the graph window's controls stand at its design size of 830 x 712:
// the 33 right-hand buttons and the 8 slider groups, in window coordinates,
// with the buttons' fills and the groups' titles. Plain data.
#include <cstdint>

namespace kelvor::plotmill64 {

inline constexpr int kWindowWidth = 830, kWindowHeight = 712;

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

struct ButtonPlace {
    Box frame, face, caption;
    std::uint32_t fill = 0;  // 0xRRGGBB
};

struct SliderPlace {
    Box frame, slider;
    Box steps;  // the two step segments
    Box title, text;
    const char* titletext;    // exact, blanks included
    const char* placeholder;  // the field's text until the set-up fills it
};

// Button 1-33; groups 1-8. Held to the nearest valid number.
const ButtonPlace& buttonplace(int button);
const SliderPlace& sliderplace(int group);

// The colour of a pressed button: the colour's HSV value scaled by 0.8.
std::uint32_t darkvariant(std::uint32_t rgb);

}  // namespace kelvor::plotmill64
