#pragma once
// The graph window: the plot canvas with the chart, the 33 right-hand buttons
// (frame, face, caption of one index), the 8 slider groups, the version label
// and the corner arrow, laid out at 830 x 712 and kept at their distances from
// the window's edges as it is resized; below that size the window scrolls them. It is the engine's WindowControls; its
// opening sets it up from the graph data and draws the first graph.
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"
#include "tools/graphs/enhanced/window/windowlayout.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QTableWidget;

namespace kelvor::platform {
class StartedProcesses;
}

namespace kelvor::plotmill64 {

struct DisplayState;
struct GraphData;
class GraphCanvas;
class ButtonFrame;
class ButtonFace;
class FilledRect;
class StepButtons;
class MessageForm;
class MarginDialog;
class CustomizeDialog;
class GraphSurface;

// The smallest the window may be made: a smaller window than the laid-out
// size scrolls its controls, which keep their readable size.
inline constexpr int kSmallestWidth = 200, kSmallestHeight = 150;

class GraphWindow : public QWidget, public WindowControls {
public:
    // `processes` records the help viewer started from the window.
    GraphWindow(DisplayState& state, GraphData& data, QWidget* parent = nullptr,
                platform::StartedProcesses* processes = nullptr);
    ~GraphWindow() override;

    // The controls by index; null for an index without a member.
    ButtonFrame* RightRect(int n) const;
    ButtonFace* RightCanvas(int n) const;
    QLabel* RightLabel(int n) const;
    FilledRect* SliderRect(int g) const;
    StepButtons* SliderButtons(int g) const;
    QSlider* SliderPointer(int g) const;
    QLabel* SliderLabel(int g) const;
    QLineEdit* SliderText(int g) const;
    QLabel* VersionLabel() const { return version_; }
    GraphCanvas* canvas() const { return canvas_; }
    QTableWidget* itemList() const { return list_; }
    QLabel* CanvasBottomArrow() const { return arrow_; }
    // What the controls lie on, inside the window's scroll area.
    QWidget* surface() const;
    // The controls placed again for the surface's new size, the chart redrawn.
    void surfaceresized();

    GraphEngine& engine() { return engine_; }
    // The help page of the graph window.
    void help();
    // What a right-hand button leaves to the window after the engine's share:
    // the one place where the windows, dialogs and exports of the buttons are
    // opened (windowtasks.cpp).
    void dowindowtask(WindowTask task);
    // Button 18: the item list filled, placed over the canvas and shown.
    void showitemlist();
    // Button 30: the plot area's colour picked, then the chart drawn again.
    void choosecolour();
    // The message window filled and shown; returns 0 at once.
    std::int64_t msgboxfunction(const std::string& text, std::int64_t buttons, const std::string& title,
                                std::int64_t help);
    void msgboxsub(const std::string& text, std::int64_t buttons, const std::string& title, std::int64_t help);
    // A notice: OK and Help under "Graphing ... ".
    void shownotice(const std::string& text);
    // Button 32: the margin dialog; button 33: the customize dialog.
    void showmargins();
    void showcustomize();
    // The other windows while they exist; null before their first showing and
    // after their close box.
    MessageForm* MsgForm() const;
    MarginDialog* marginDialog() const;
    CustomizeDialog* customizeDialog() const;
    // Whether the opening has run.
    bool opened() const { return opened_; }

    // WindowControls.
    void buttonvisible(RightButton button, bool visible) override;
    void slidervisible(SliderGroup group, bool visible) override;
    void sliderreset(SliderGroup group, double value) override;
    std::string caption(RightButton button) const override;
    void setcaption(RightButton button, const std::string& text) override;
    void settitle(const std::string& text) override;
    void message(const std::string& text, bool fatal) override;
    void render() override;

    // The button looks: hover or focus on button n and the resting look on
    // every other; the resting look; the press flash.
    void domouseenter(int n, bool takefocus);
    void domouseexit(int n);
    void domousedown(int n);

protected:
    void showEvent(QShowEvent*) override;

private:
    enum class Anchor { lefttop, topright, leftbottom, rightbottom, alledges };
    struct Placed {
        QWidget* widget;
        Box design;  // window coordinates at 830 x 712
        Anchor anchor;
    };
    void createcontrols();
    void createbutton(int n);
    void createitemlist();
    void creategroup(int g);
    void place(QWidget* widget, const Box& design, Anchor anchor);
    void placeall();
    void anchor(QWidget* widget, Anchor anchor);
    void opening();
    void pressbutton(int n);
    void helpstate();

    DisplayState& state_;
    GraphData& data_;
    platform::StartedProcesses* processes_ = nullptr;
    GraphEngine engine_;
    bool opened_ = false;

    std::array<ButtonFrame*, kRightButtons + 1> rects_{};
    std::array<ButtonFace*, kRightButtons + 1> faces_{};
    std::array<QLabel*, kRightButtons + 1> labels_{};
    std::array<FilledRect*, kSliderGroups + 1> sliderrects_{};
    std::array<StepButtons*, kSliderGroups + 1> steps_{};
    std::array<QSlider*, kSliderGroups + 1> pointers_{};
    std::array<QLabel*, kSliderGroups + 1> sliderlabels_{};
    std::array<QLineEdit*, kSliderGroups + 1> texts_{};
    QLabel* version_ = nullptr;
    GraphCanvas* canvas_ = nullptr;
    QTableWidget* list_ = nullptr;
    QLabel* arrow_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    GraphSurface* surface_ = nullptr;
    std::vector<Placed> placed_;
    QPointer<MessageForm> msgform_;
    QPointer<MarginDialog> margins_;
    QPointer<CustomizeDialog> customize_;
};

}  // namespace kelvor::plotmill64
