/*
 * Holds the fixed geometry and colours of the graph window's buttons and slider groups, and
 * computes the shade of a pressed button. Buttons are tabulated as a column, a row and their
 * deviations from a common shape, and are expanded into rectangles once, at the first lookup. Both
 * lookups clamp their number, so the blank entry at index 0 is never returned. The shade is worked
 * out from the given colour alone.
 */
#include "tools/graphs/enhanced/window/windowlayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvor::plotmill64 {

namespace {

// Rows are 35 pixels apart and buttons 34 high. In the left column row 3 starts at 105, just under
// slider group 8, which ends at 102; the face of row 16 ends at 599, where group 7 begins.
constexpr int leftcolumn = 670, rightcolumn = 749, pitch = 35;
constexpr std::uint32_t green = 0x80FF80, yellow = 0xFFFF80, red = 0xFF8080, cyan = 0x80FFFF, magenta = 0xFF80FF,
                        orange = 0xFF8000;

// The table fills these fields by position and the defaults cover the ordinary button, so a new
// field belongs at the end; anywhere else it would shift the values of existing rows.
struct ButtonRow {
    int column, row;
    std::uint32_t fill;
    int facedrop = 0;  // face this much below the frame
    int captionleft = 3, captiontop = 4, captionwidth = 70, captionheight = 28;
    int framewidth = 76;
};

// By button number; the left column holds rows 3-16, the right rows 0-18.
constexpr std::array<ButtonRow, 34> rows = {{
    {},
    {leftcolumn, 3, green, 0, 3, 10, 70, 24},
    {leftcolumn, 4, green, 0, 3, 10, 70, 24},
    {leftcolumn, 5, yellow},
    {leftcolumn, 6, yellow},
    {leftcolumn, 7, yellow},
    {leftcolumn, 8, yellow, 0, 3, 4, 66, 28},
    {leftcolumn, 9, yellow},
    {leftcolumn, 10, yellow},
    {leftcolumn, 11, yellow},
    {leftcolumn, 12, red},
    {leftcolumn, 13, red, 0, 3, 10, 70, 24},
    {leftcolumn, 15, cyan, 0, 3, 4, 70, 26},
    {leftcolumn, 16, cyan, 5},
    {rightcolumn, 0, cyan, 0, 7, 4, 62, 28},
    {rightcolumn, 1, magenta},
    {rightcolumn, 2, magenta},
    {rightcolumn, 3, orange},
    {rightcolumn, 4, green, 0, 3, 10, 70, 24},
    {rightcolumn, 5, yellow},
    {rightcolumn, 6, yellow},
    {rightcolumn, 7, yellow},
    {rightcolumn, 8, yellow},
    {rightcolumn, 9, yellow, 0, 3, 10, 70, 24},
    {rightcolumn, 10, yellow},
    {rightcolumn, 11, yellow},
    {rightcolumn, 12, red},
    {rightcolumn, 13, red, 0, 3, 4, 70, 28, 78},
    {rightcolumn, 15, cyan, 5, 3, 4, 64, 28},
    {rightcolumn, 16, cyan, 5},
    {rightcolumn, 17, cyan, 5, 3, 9, 70, 24},
    {rightcolumn, 18, yellow, 5, 3, 9, 70, 24},
    {leftcolumn, 14, cyan, 5, 3, 4, 70, 26},
    {rightcolumn, 14, cyan, 5, 3, 4, 70, 25},
}};

std::array<ButtonPlace, 34> makebuttons() {
    std::array<ButtonPlace, 34> places{};
    // Starts at 1, which leaves entry 0 zeroed. Button 13, at row 16 with a drop of 5, gets top
    // 560, its face at 565 and its caption at 564.
    for (std::size_t n = 1; n < rows.size(); ++n) {
        const ButtonRow& r = rows[n];
        const int top = pitch * r.row;
        places[n].frame = {r.column, top, r.framewidth, 34};
        // The face stays 76 wide even where the frame is wider, as for button 27 with its frame of
        // 78.
        places[n].face = {r.column, top + r.facedrop, 76, 34};
        places[n].caption = {r.column + r.captionleft, top + r.captiontop, r.captionwidth, r.captionheight};
        places[n].fill = r.fill;
    }
    return places;
}

// Indexed by group number. Groups 1 to 6 stand along the bottom at steps of 110 pixels; 7 and 8
// share the left button column, below and above its buttons.
constexpr std::array<SliderPlace, 9> groups = {{
    {},
    {{10, 620, 90, 48},
     {5, 620, 100, 30},
     {36, 650, 50, 16},
     {0, 669, 110, 20},
     {13, 690, 84, 20},
     "y-axis divisions",
     "textydiv"},
    {{120, 620, 90, 48},
     {115, 620, 100, 30},
     {140, 650, 50, 16},
     {110, 669, 110, 20},
     {123, 690, 84, 20},
     "Minimum x-value",
     "textxl"},
    {{230, 620, 90, 48},
     {225, 620, 100, 30},
     {250, 650, 50, 16},
     {220, 669, 110, 20},
     {233, 690, 84, 20},
     "x-axis divisions",
     "textxdiv"},
    {{340, 620, 90, 48},
     {335, 620, 100, 30},
     {360, 650, 50, 16},
     {330, 669, 110, 20},
     {343, 690, 84, 20},
     "Empirical bin width",
     "textemp"},
    {{450, 620, 90, 48},
     {445, 620, 100, 30},
     {470, 650, 50, 16},
     {440, 669, 110, 20},
     {453, 690, 84, 20},
     "Smoothing",
     "textsmooth"},
    {{560, 620, 90, 48},
     {555, 620, 100, 30},
     {580, 650, 50, 16},
     {550, 669, 110, 20},
     {563, 690, 84, 20},
     "Maximum x-value",
     "textxh"},
    {{670, 599, 76, 48},
     {665, 599, 86, 30},
     {683, 629, 50, 16},
     {673, 648, 70, 32},
     {673, 681, 70, 20},
     " Minimum  y-value",
     "textyl"},
    {{670, 0, 76, 48},
     {665, 0, 86, 30},
     {683, 30, 50, 16},
     {673, 49, 70, 32},
     {673, 82, 70, 20},
     " Maximum y-value",
     "textyh"},
}};

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Number 0 gives button 1, and 40 gives button 33.
const ButtonPlace& buttonplace(int button) {
    static const std::array<ButtonPlace, 34> places = makebuttons();
    return places[std::size_t(std::clamp(button, 1, 33))];
}

const SliderPlace& sliderplace(int group) { return groups[std::size_t(std::clamp(group, 1, 8))]; }

// Converts to HSV, scales the value and converts back, ignoring bits above the lower 24. 0x80FF80
// has value 1 and becomes 0x66CC66: 0.8 * 255 = 204, and 0.8 * 128 = 102.4, cut to 102.
std::uint32_t darkvariant(std::uint32_t rgb) {
    const double r = double((rgb >> 16) & 0xFF) / 255, g = double((rgb >> 8) & 0xFF) / 255,
                 b = double(rgb & 0xFF) / 255;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    // Black would divide by zero here. Greys also get saturation 0, which skips the hue, where max
    // - min would be the zero divisor.
    const double s = max == 0 ? 0 : (max - min) / max;
    double h = 0;
    if (s != 0) {
        if (r == max) {
            h = (g - b) / (max - min);
        } else if (g == max) {
            h = 2 + (b - r) / (max - min);
        } else {
            h = 4 + (r - g) / (max - min);
        }
        h /= 6;
        // Hue is negative when red is largest and blue exceeds green: 0xFF80FF gives -1 / 6, which
        // wraps to 5 / 6.
        if (h < 0) h += 1;
    }
    const double v = 0.8 * max;
    auto channel = [](double c) { return std::uint32_t(std::clamp(std::trunc(255 * c), 0.0, 255.0)); };
    // These locals hide the colour constants of the same names. For a grey they are already the
    // result.
    double red = v, green = v, blue = v;
    if (s != 0) {
        // A hue that rounding has brought up to 1 counts as 0, which keeps the sector within 0 to
        // 5.
        const double a = h >= 1 || h < 0 ? 0 : 6 * h;
        const int i = int(a);
        const double f = a - i, p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
        switch (i) {
            case 0: red = v, green = t, blue = p; break;
            case 1: red = q, green = v, blue = p; break;
            case 2: red = p, green = v, blue = t; break;
            case 3: red = p, green = q, blue = v; break;
            case 4: red = t, green = p, blue = v; break;
            default: red = v, green = p, blue = q; break;
        }
    }
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

}  // namespace kelvor::plotmill64
