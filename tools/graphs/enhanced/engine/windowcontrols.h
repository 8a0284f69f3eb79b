#pragma once
// The graph window as the engine sees it: right-hand buttons 1-33 shown or
// hidden with captions that carry state, slider groups 1-8, the title, modal
// messages and the drawing. Captions hold "\n" as their line break. The real
// window implements it on its controls; HeadlessWindow records the state for
// tests and plotdump.
#include <array>
#include <string>
#include <vector>

namespace kelvor::plotmill64 {

struct DisplayState;

inline constexpr int kRightButtons = 33;
inline constexpr int kSliderGroups = 8;

// The right-hand buttons, numbered 1-33 as the window lays them out.
enum class RightButton : int {
    nextcurve = 1,
    previouscurve,
    probabilitycurves,
    probabilityempirical,
    probabilityoption,
    expectedscore,
    expectedempirical,
    cumulativeprobabilities,
    iteminformation,
    multipleitems,
    testcharacteristic,
    legend,
    flipcurves,
    copytor,
    copyplot,
    copydata,
    dif,
    selectcurves,
    conditionalprobabilities,
    empiricalcategories,
    empiricaloptions,
    empiricalrandomness,
    empiricalicc,
    cumulativethresholds,
    categoryinformation,
    testrandomness,
    testinformation,
    xaxis,
    pointstyle,
    setcolor,
    help,
    margins,
    customize,
};

// The slider groups, numbered 1-8 as the window lays them out.
enum class SliderGroup : int {
    ydivisions = 1,
    xlow,
    xdivisions,
    binwidth,
    smoothing,
    xhigh,
    ylow,
    yhigh,
};

// The captions of the right-hand buttons as the window lays them out.
const std::string& startcaption(int button);

class WindowControls {
public:
    virtual ~WindowControls() = default;
    virtual void buttonvisible(RightButton button, bool visible) = 0;
    virtual void slidervisible(SliderGroup group, bool visible) = 0;
    // Shows `value` in the group's text field and moves its slider to
    // sliderrealtopointer's position with the slider's change events blocked,
    // so that the value put in is never applied again from the slider's 1%
    // grid; the group's record is kept by resetslider.
    virtual void sliderreset(SliderGroup group, double value) = 0;
    virtual std::string caption(RightButton button) const = 0;
    virtual void setcaption(RightButton button, const std::string& text) = 0;
    virtual void settitle(const std::string& text) = 0;
    // A modal message; `fatal` ends the program after it.
    virtual void message(const std::string& text, bool fatal) = 0;
    // Draws the chart as it stands.
    virtual void render() = 0;
};

// The slider group's record: `text` (the value's text without trailing zeros)
// as its text, the value clamped into the group's range as its value. Returns
// the text.
std::string resetslider(DisplayState& s, int group, double value);

// The window title for a caption: its lines joined by one blank.
std::string windowtitle(const std::string& caption);

class HeadlessWindow : public WindowControls {
public:
    explicit HeadlessWindow(DisplayState& s);
    void buttonvisible(RightButton button, bool visible) override;
    void slidervisible(SliderGroup group, bool visible) override;
    void sliderreset(SliderGroup group, double value) override;
    std::string caption(RightButton button) const override;
    void setcaption(RightButton button, const std::string& text) override;
    void settitle(const std::string& text) override { title = text; }
    void message(const std::string& text, bool fatal) override;
    void render() override { ++renders; }

    bool buttonshown(int button) const;
    bool slidershown(int group) const;

    std::string title;
    std::vector<std::string> messages;
    bool ended = false;  // a fatal message was shown
    int renders = 0;

private:
    DisplayState& s_;
    std::array<bool, kRightButtons + 1> buttons_{};
    std::array<bool, kSliderGroups + 1> sliders_{};
    std::array<std::string, kRightButtons + 1> captions_{};
};

}  // namespace kelvor::plotmill64
