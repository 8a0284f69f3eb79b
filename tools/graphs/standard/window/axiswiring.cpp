/*
 * Connects the window's sliders, spin buttons and text boxes to the member functions of
 * AxisControls that carry out their changes. Tables pair control names with member pointers, and
 * wire() turns each pair into a handler stored in the window. The window calls a handler by name;
 * the handler runs its procedure and then has the window mirror the state. That mirroring also
 * resets the boxes' modified marks, which decide whether typed text still has to be applied. The
 * controls must already exist when wire() runs.
 */
#include "tools/graphs/standard/window/axiswiring.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QSlider>
#include <functional>
#include <map>
#include <string>

#include "common/typednumber.h"
#include "tools/graphs/standard/engine/axiscontrols.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/window/graphwindow.h"

namespace kelvor::plotmill32 {

namespace {

// The small and large steps of each slider.
struct SliderSteps {
    const char* slider;
    int single, page;
};
constexpr SliderSteps kSteps[] = {
    {"Sliderxl", 1, 5},  {"Sliderxh", 1, 5}, {"Slideryl", 1, 5},   {"Slideryh", 1, 1},
    {"SliderDiv", 1, 5}, {"SliderY", 1, 5},  {"SliderEmp", 1, 10}, {"SmoothingSlider", 1, 5},
};

using Setter = void (AxisControls::*)(std::int32_t);
using Step = void (AxisControls::*)();
using Typed = void (AxisControls::*)(const std::string&);

struct SliderSetter {
    const char* slider;
    Setter setter;
};

constexpr SliderSetter kSliders[] = {
    {"Sliderxl", &AxisControls::xminslide},    {"Sliderxh", &AxisControls::xmaxslide},
    {"Slideryl", &AxisControls::yminslide},    {"Slideryh", &AxisControls::ymaxslide},
    {"SliderEmp", &AxisControls::empdivslide}, {"SmoothingSlider", &AxisControls::smoothingslide},
};

// The division sliders act on a click or the end of a drag.
constexpr SliderSetter kClickedSliders[] = {
    {"SliderDiv", &AxisControls::xdivslide},
    {"SliderY", &AxisControls::ydivslide},
};

constexpr struct {
    const char* spinner;
    Step down, up;
} kSpinners[] = {
    {"Updownxl", &AxisControls::xmindown, &AxisControls::xminup},
    {"UpDownxh", &AxisControls::xmaxdown, &AxisControls::xmaxup},
    {"UpDownyl", &AxisControls::ymindown, &AxisControls::yminup},
    {"UpDownyh", &AxisControls::ymaxdown, &AxisControls::ymaxup},
    {"DivUpDown", &AxisControls::xdivdown, &AxisControls::xdivup},
    {"UpDownY", &AxisControls::ydivdown, &AxisControls::ydivup},
    {"UpDownEmp", &AxisControls::empdivdown, &AxisControls::empdivup},
    {"SmoothingUpDown", &AxisControls::smoothingdown, &AxisControls::smoothingup},
};

constexpr struct {
    const char* box;
    Typed worker;
} kBoxes[] = {
    {"textydiv", &AxisControls::ydivisionsentered}, {"textxl", &AxisControls::xlowentered},
    {"textxdiv", &AxisControls::xdivisionsentered}, {"textemp", &AxisControls::binwidthentered},
    {"textxh", &AxisControls::xhighentered},        {"textyl", &AxisControls::ylowentered},
    {"textyh", &AxisControls::yhighentered},
};

// The procedures with the engine's actions, owned by the window.
class AxisWiring : public QObject {
public:
    // The window becomes the QObject parent and so deletes this object. Members are initialised in
    // the order they are declared, so actions_ has to stay declared before controls_, which is
    // built from it.
    explicit AxisWiring(GraphWindow& window)
        : QObject(&window),
          window_(window),
          actions_(window, window.state()),
          controls_(window, actions_, window.state()),
          separators_(userseparators()) {}

    void wire();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs one procedure, then shows the record.
    void run(const std::function<void()>& procedure) {
        // The procedure changes the state first; mirroring before it would show the old values.
        procedure();
        window_.mirror();
    }
    // The text of a box that was edited, or nothing.
    bool edited(const std::string& box, std::string& text) const {
        const QLineEdit* edit = window_.textbox(box);
        // Qt sets the modified mark when the user types and clears it on setText, so text that
        // mirror() wrote is not taken for an entry. A box the form lacks counts as not edited.
        if (edit == nullptr || !edit->isModified()) return false;
        text = edit->text().toStdString();
        return true;
    }
    void focusnextbox(const char* box);

    GraphWindow& window_;
    EngineActions actions_;
    AxisControls controls_;
    NumberSeparators separators_;
    std::map<std::string, std::function<void(const std::string&)>> workers_;
};

void AxisWiring::wire() {
    for (const SliderSteps& s : kSteps)
        if (QSlider* slider = window_.slider(s.slider)) {
            slider->setSingleStep(s.single);
            slider->setPageStep(s.page);
        }
    // The range is set once here because mirror() sets just the value of this slider.
    if (QSlider* smoothing = window_.slider("SmoothingSlider")) smoothing->setRange(kSmoothingMin, kSmoothingMax);
    // A drag changes the setting once, where it ends.
    for (const auto& s : kSliders)
        if (QSlider* slider = window_.slider(s.slider)) slider->setTracking(false);

    for (const auto& s : kSliders) {
        const Setter setter = s.setter;
        window_.sethandler(s.slider,
                           [this, setter](std::int32_t position) { run([&] { (controls_.*setter)(position); }); });
    }
    for (const auto& s : kClickedSliders) {
        const Setter setter = s.setter;
        // The plain slider name gets no handler here, so the value changes the window reports
        // under it, from the keyboard for instance, do nothing. The ".click" name is used by
        // eventFilter alone.
        window_.sethandler(std::string(s.slider) + ".click",
                           [this, setter](std::int32_t position) { run([&] { (controls_.*setter)(position); }); });
        if (QSlider* slider = window_.slider(s.slider)) slider->installEventFilter(this);
    }
    for (const auto& b : kBoxes) {
        const Typed worker = b.worker;
        workers_[b.box] = [this, worker](const std::string& text) { (controls_.*worker)(text); };
    }
    // Kept out of the table because this procedure also takes the number separators, so its
    // signature differs from the others.
    workers_["textsmooth"] = [this](const std::string& text) { controls_.smoothingentered(text, separators_); };
    for (const auto& [box, worker] : workers_) {
        const std::string name = box;
        // The handler runs on each end of editing, but the worker runs just once for a typed text,
        // because the mirroring after it clears the modified mark.
        window_.sethandler(name, [this, name](std::int32_t) {
            std::string text;
            if (edited(name, text)) run([&] { workers_[name](text); });
        });
    }
    // The arrows take no focus: what was typed into the box that has it is
    // applied first, as its losing the focus would, and never overwritten.
    for (const auto& s : kSpinners) {
        const Step down = s.down, up = s.up;
        window_.sethandler(s.spinner, [this, down, up](std::int32_t step) {
            for (const auto& [box, worker] : workers_) {
                std::string text;
                if (window_.textbox(box) != nullptr && window_.textbox(box)->hasFocus() && edited(box, text))
                    run([&] { worker(text); });
            }
            // This runs after the pending text was applied, so the step starts from the typed
            // value. A negative step goes down, any other goes up.
            run([&] { (controls_.*(step < 0 ? down : up))(); });
        });
    }
    QWidget* previous = nullptr;
    for (const char* box : kAxisBoxes)
        if (QLineEdit* edit = window_.textbox(box)) {
            QObject::connect(edit, &QLineEdit::returnPressed, this, [this, box] { focusnextbox(box); });
            // Links each box to the one before it that exists, so a missing box leaves no gap in
            // the chain.
            if (previous != nullptr) QWidget::setTabOrder(previous, edit);
            previous = edit;
        }
}

// The filter sees the release before the slider does, so the action is queued and reads the
// slider's value when it runs. Handing the event on to the base class lets the slider finish its
// drag.
bool AxisWiring::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* slider = qobject_cast<QSlider*>(watched)) {
            const std::string name = slider->objectName().toStdString() + ".click";
            // After the slider has taken the release.
            QMetaObject::invokeMethod(
                this, [this, name, slider] { window_.act(name, slider->value()); }, Qt::QueuedConnection);
        }
    return QObject::eventFilter(watched, event);
}

void AxisWiring::focusnextbox(const char* box) {
    constexpr int count = static_cast<int>(std::size(kAxisBoxes));
    int at = 0;
    while (at < count && std::string(kAxisBoxes[at]) != box) ++at;
    // Goes round the list from the box after this one and skips boxes that are missing, hidden or
    // disabled. From "textyh" at index 7 of 8, the first try is (7 + 1) % 8 = 0, "textydiv". The
    // box itself is not tried again, so the focus stays if no other box can take it.
    for (int k = 1; k < count; ++k) {
        QLineEdit* next = window_.textbox(kAxisBoxes[(at + k) % count]);
        if (next != nullptr && next->isVisibleTo(&window_) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
            return;
        }
    }
}

}  // namespace

// The object is not leaked: its constructor makes it a child of the window.
void wireaxiscontrols(GraphWindow& window) { (new AxisWiring(window))->wire(); }

}  // namespace kelvor::plotmill32
