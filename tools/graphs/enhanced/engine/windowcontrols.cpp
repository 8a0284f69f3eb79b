/*
 * Keeps the graph window's button, caption and slider state without needing a screen.
 * HeadlessWindow starts with everything shown and the captions from startcaption, then records
 * what the engine asks for. A slider reset goes through resetslider into the DisplayState it was
 * given, so that object must outlive the window. Buttons and groups count from 1 and index the
 * arrays directly, with element 0 as filler; numbers outside the range change nothing.
 */
#include "tools/graphs/enhanced/engine/windowcontrols.h"

#include <algorithm>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/exporttext.h"
#include "tools/graphs/enhanced/engine/strings.h"

namespace kelvor::plotmill64 {

const std::string& startcaption(int button) {
    static const std::array<std::string, kRightButtons + 1> captions = {
        "",
        "Next Curve",
        "Previous Curve",
        "Probability \nCat. Curves",
        "Prob+Empirical Cat. Curves",
        "Prob+Empirical Option Curves",
        "Expected Score ICC",
        "Expected +\nEmpirical ICC",
        "Cumulative Probabilities",
        "Item Information",
        "Multiple Item ICCs",
        "Test CC",
        "Display\nLegend",
        "Flip Curves Vertically",
        "Copy Plot to R Statistics",
        "Copy Plot to Clipboard",
        "Copy Data to Clipboard",
        "Non-Uniform DIF",
        "Select Curves",
        "Conditional Probabilities",
        "Empirical Cat. Curves",
        "Empirical Option Curves",
        "Empirical Randomness",
        "Empirical ICC",
        "Cumulative Thresholds",
        "Category Information",
        "Test Randomness",
        "Test Information",
        "Absolute\nx-axis",
        "Points, Lines, None, Both",
        "Set color",
        "Help",
        "Resize\nMargins",
        "Customize\nCurves",
    };
    // Clamping keeps the index inside the table: 0 or less gives the empty caption, 34 or more
    // that of button 33.
    return captions[std::size_t(std::clamp(button, 0, kRightButtons))];
}

// The text keeps the value as given while the record is clamped: 120 in a range 0 to 100 leaves a
// text for 120 and a slider value of 100. An unknown group returns an empty text and changes
// nothing.
std::string resetslider(DisplayState& s, int group, double value) {
    if (group < 1 || group > kSliderGroups) return {};
    const std::string text = generalnumber(value);
    s.slidertextstring[std::size_t(group)] = text;
    SliderTemplate& slider = s.sliderreal[std::size_t(group)];
    // std::clamp needs its lower bound first, so the two ends are put in order in case the range
    // is stored reversed.
    slider.slidervalue =
        std::clamp(value, std::min(slider.sliderlow, slider.sliderhigh), std::max(slider.sliderlow, slider.sliderhigh));
    return text;
}

std::string windowtitle(const std::string& caption) {
    // The caption's lines joined by one blank, whatever blanks end a line.
    std::string title;
    for (const char c : caption) {
        if (c != '\n') {
            title += c;
            continue;
        }
        while (!title.empty() && title.back() == ' ') title.pop_back();
        // "Probability \nCat. Curves" becomes "Probability Cat. Curves": the blank before the
        // break is dropped and this one put in. Two breaks in a row also leave a single blank.
        title += ' ';
    }
    return title;
}

HeadlessWindow::HeadlessWindow(DisplayState& s) : s_(s) {
    buttons_.fill(true);
    sliders_.fill(true);
    for (int b = 1; b <= kRightButtons; ++b) captions_[std::size_t(b)] = startcaption(b);
}

void HeadlessWindow::buttonvisible(RightButton button, bool visible) {
    const int b = int(button);
    if (b >= 1 && b <= kRightButtons) buttons_[std::size_t(b)] = visible;
}

void HeadlessWindow::slidervisible(SliderGroup group, bool visible) {
    const int g = int(group);
    if (g >= 1 && g <= kSliderGroups) sliders_[std::size_t(g)] = visible;
}

void HeadlessWindow::sliderreset(SliderGroup group, double value) { resetslider(s_, int(group), value); }

std::string HeadlessWindow::caption(RightButton button) const {
    const int b = int(button);
    return b >= 1 && b <= kRightButtons ? captions_[std::size_t(b)] : std::string();
}

void HeadlessWindow::setcaption(RightButton button, const std::string& text) {
    const int b = int(button);
    if (b >= 1 && b <= kRightButtons) captions_[std::size_t(b)] = text;
}

void HeadlessWindow::message(const std::string& text, bool fatal) {
    messages.push_back(text);
    // Once a fatal message has come, later harmless ones do not clear the flag.
    ended = ended || fatal;
}

bool HeadlessWindow::buttonshown(int button) const {
    return button >= 1 && button <= kRightButtons && buttons_[std::size_t(button)];
}

bool HeadlessWindow::slidershown(int group) const {
    return group >= 1 && group <= kSliderGroups && sliders_[std::size_t(group)];
}

}  // namespace kelvor::plotmill64
