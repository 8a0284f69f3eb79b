#include "tools/graphs/enhanced/window/graphwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include "tools/graphs/chart/fittext.h"
#include "tools/graphs/chart/graphmessage.h"
#include "tools/graphs/enhanced/chart/chartlayout.h"
#include "tools/graphs/enhanced/chart/graphcanvas.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/messagewindow.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/engine/windowsetup.h"
#include "tools/graphs/enhanced/window/controls.h"
#include "tools/graphs/model/guards.h"

namespace kelvor::plotmill64 {

using graphmodel::BusyFlag;
using graphmodel::Counted;
using graphmodel::whenidle;

namespace {

constexpr Box canvasbox{10, 8, 650, 600};
constexpr Box versionbox{749, 690, 47, 20};
constexpr Box arrowbox{808, 690, 22, 22};
constexpr Box listbox{180, 154, 276, 299};
constexpr int helpbutton = 31;
// The captions' face: narrow enough for two lines of a caption in 70 pixels.
QFont captionfont() {
    QFont font("DejaVu Sans Condensed");
    font.setPixelSize(11);
    return font;
}

QRect qrect(const Box& b) { return QRect(b.left, b.top, b.width, b.height); }

template <typename Control, std::size_t N>
Control* member(const std::array<Control*, N>& set, int n) {
    return n >= 1 && std::size_t(n) < N ? set[std::size_t(n)] : nullptr;
}

void blackpalette(QWidget* w, QPalette::ColorRole role = QPalette::WindowText) {
    QPalette p = w->palette();
    p.setColor(role, Qt::black);
    w->setPalette(p);
}

// The pause of the press flash, a plain sleep on the event thread.
constexpr unsigned long flashms = 10;

// The smallest caption face: below it a caption is no longer readable.
constexpr int smallestcaption = 8;

// How far a right-hand caption keeps from its frame's sides: the ring the
// focus and the mouse draw round the frame's edge, and the four pixels its
// rounded corners take beyond it beside a caption's first and last line.
int captioninset(const ButtonFrame& frame) { return frame.hover().borderwidth + 4; }

}  // namespace

// The controls' own surface: never smaller than the laid-out size, where
// every caption is readable; a smaller window scrolls it.
class GraphSurface : public QWidget {
public:
    explicit GraphSurface(GraphWindow& owner) : QWidget(nullptr), owner_(owner) {
        setObjectName("ChartSurface");
        setMinimumSize(kWindowWidth, kWindowHeight);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        owner_.surfaceresized();
    }

private:
    GraphWindow& owner_;
};

GraphWindow::GraphWindow(DisplayState& state, GraphData& data, QWidget* parent, platform::StartedProcesses* processes)
    : QWidget(parent), state_(state), data_(data), processes_(processes), engine_(data, state, *this) {
    Counted active(state_.subactive);
    setObjectName("Chart1");
    setWindowTitle("Chart1.title");
    setMinimumSize(kSmallestWidth, kSmallestHeight);
    setMaximumSize(32000, 32000);
    // Held, not painted: the window shows the platform's own background.
    setAutoFillBackground(false);
    surface_ = new GraphSurface(*this);
    scroll_ = graphs::scrolledsurface(*this, surface_, "ChartScroll");
    createcontrols();
    // The laid-out size where the screen has room for it, else the room there is.
    surface_->resize(kWindowWidth, kWindowHeight);
    graphs::fitonscreen(*this, QSize(kWindowWidth, kWindowHeight));
    layout()->activate();
    placeall();
    engine_.buildaxes();
}

GraphWindow::~GraphWindow() {
    // The base class takes the focus from the controls as it deletes them,
    // after this window's own members are gone: no handler of the window may
    // run then, neither a control's callback nor a signal's.
    for (ButtonFrame* frame : rects_)
        if (frame != nullptr) frame->entered = frame->left = frame->pressed = nullptr;
    for (ButtonFace* face : faces_)
        if (face != nullptr) face->focused = face->unfocused = face->keyed = nullptr;
    for (StepButtons* steps : steps_)
        if (steps != nullptr) steps->pressed = nullptr;
    for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

void GraphWindow::createcontrols() {
    // Buttons and groups in the order of their creation steps; the order sets
    // which control lies above which.
    for (int n : {1,  2,  4,  8,  16, 3,  5,  9,  17, 6,  10, 11, 18, 19, 20, 7,
                  32, 12, 13, 21, 22, 23, 14, 24, 25, 26, 15, 27, 33, 28, 29})
        createbutton(n);
    creategroup(int(SliderGroup::ydivisions));
    createbutton(int(RightButton::setcolor));
    createbutton(int(RightButton::help));
    for (int g : {2, 3, 5, 4, 6, 7, 8}) creategroup(g);

    version_ = new QLabel("Version", surface_);
    version_->setObjectName("VersionLabel");
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version_->setFont(captionfont());
    blackpalette(version_);
    place(version_, versionbox, Anchor::rightbottom);

    canvas_ = new GraphCanvas(surface_);
    canvas_->setObjectName("Canvas1");
    place(canvas_, canvasbox, Anchor::alledges);

    createitemlist();
    list_->setGeometry(qrect(listbox).translated(-canvasbox.left, -canvasbox.top));

    arrow_ = new QLabel(surface_);
    arrow_->setObjectName("CanvasBottomArrow");
    arrow_->setPixmap(QPixmap(":/plotmill64/searrowgreensmall.png"));
    arrow_->setFocusPolicy(Qt::NoFocus);
    arrow_->setAttribute(Qt::WA_TranslucentBackground);
    place(arrow_, arrowbox, Anchor::rightbottom);
}

void GraphWindow::createbutton(int n) {
    const ButtonPlace& p = buttonplace(n);
    auto* frame = new ButtonFrame(n, p.fill, surface_);
    place(frame, p.frame, Anchor::lefttop);
    auto* face = new ButtonFace(n, frame);
    face->setGeometry(p.face.left - p.frame.left, p.face.top - p.frame.top, p.face.width, p.face.height);
    auto* label = new QLabel(QString::fromStdString(startcaption(n)), frame);
    label->setObjectName(QString("RightLabel$%1").arg(n));
    // Clear of the ring the focus and the mouse draw round the frame's
    // edge, which would hide a caption's first and last letters.
    const int inset = captioninset(*frame);
    label->setGeometry(
        QRect(p.caption.left - p.frame.left, p.caption.top - p.frame.top, p.caption.width, p.caption.height)
            .intersected(QRect(inset, 0, p.frame.width - 2 * inset, p.frame.height)));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(captionfont());
    graphs::fitlabel(*label, smallestcaption);
    blackpalette(label);
    // The frame takes the mouse through the face and the caption.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Each handler acts only while no other is at work, and counts itself in
    // for its whole run; the mouse leaving a frame restores its look always.
    frame->entered = [this](ButtonFrame& f) { whenidle(state_.subactive, [&] { domouseenter(f.index(), true); }); };
    frame->left = [this](ButtonFrame& f) { domouseexit(f.index()); };
    frame->pressed = [this](ButtonFrame& f) { whenidle(state_.subactive, [&] { pressbutton(f.index()); }); };
    face->focused = [this](ButtonFace& f) { whenidle(state_.subactive, [&] { domouseenter(f.index(), false); }); };
    face->unfocused = [this](ButtonFace& f) { whenidle(state_.subactive, [&] { domouseexit(f.index()); }); };
    face->keyed = [this](ButtonFace& f) {
        whenidle(state_.subactive, [&] {
            pressbutton(f.index());
            domouseexit(f.index());
        });
    };
    rects_[std::size_t(n)] = frame;
    faces_[std::size_t(n)] = face;
    labels_[std::size_t(n)] = label;
}

void GraphWindow::creategroup(int g) {
    const SliderPlace& p = sliderplace(g);
    auto* frame = new FilledRect(g, 0x0000FF, 0x000000, surface_);
    frame->setObjectName(QString("SliderRect$%1").arg(g));
    place(frame, p.frame, Anchor::lefttop);
    // The slider reaches 5 pixels past its frame on both sides: it lies on the
    // window over the frame, so that nothing cuts its ends.
    auto* slider = new QSlider(Qt::Horizontal, surface_);
    slider->setObjectName(QString("SliderPointer$%1").arg(g));
    slider->setRange(0, 100);
    slider->setValue(66);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTracking(false);
    slider->setFocusPolicy(Qt::TabFocus);
    place(slider, p.slider, Anchor::lefttop);
    // The x maximum's step buttons lie on the window, the others on their frame.
    const bool onwindow = SliderGroup(g) == SliderGroup::xhigh;
    auto* steps = new StepButtons(g, onwindow ? surface_ : static_cast<QWidget*>(frame));
    if (onwindow) {
        place(steps, p.steps, Anchor::lefttop);
    } else {
        steps->setGeometry(p.steps.left - p.frame.left, p.steps.top - p.frame.top, p.steps.width, p.steps.height);
    }
    auto* label = new QLabel(QString::fromUtf8(p.titletext), surface_);
    label->setObjectName(QString("SliderLabel$%1").arg(g));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(SliderGroup(g) == SliderGroup::ylow || SliderGroup(g) == SliderGroup::yhigh);
    label->setFont(captionfont());
    blackpalette(label);
    place(label, p.title, Anchor::lefttop);
    graphs::fitlabel(*label, smallestcaption);
    auto* text = new QLineEdit(QString::fromUtf8(p.placeholder), surface_);
    text->setObjectName(QString("SliderText$%1").arg(g));
    text->setAlignment(Qt::AlignCenter);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    text->setPalette(palette);
    text->setFocusPolicy(Qt::StrongFocus);
    place(text, p.text, Anchor::lefttop);

    // The three ways into a group: the slider, the step segments, the typed
    // text (Return, Enter or leaving the field; typing alone applies nothing).
    QObject::connect(slider, &QSlider::valueChanged, this, [this, g, slider](int position) {
        engine_.slidermoved(g, position, slider->minimum(), slider->maximum());
    });
    steps->pressed = [this](StepButtons& b, int segment) { engine_.sliderpressed(b.index(), segment); };
    QObject::connect(text, &QLineEdit::editingFinished, this,
                     [this, g, text] { engine_.textprocess(g, text->text().toStdString()); });

    sliderrects_[std::size_t(g)] = frame;
    steps_[std::size_t(g)] = steps;
    pointers_[std::size_t(g)] = slider;
    sliderlabels_[std::size_t(g)] = label;
    texts_[std::size_t(g)] = text;
}

void GraphWindow::place(QWidget* widget, const Box& design, Anchor anchor) {
    placed_.push_back({widget, design, anchor});
}

void GraphWindow::anchor(QWidget* widget, Anchor to) {
    for (Placed& p : placed_)
        if (p.widget == widget) p.anchor = to;
}

void GraphWindow::placeall() {
    const int dx = surface_->width() - kWindowWidth, dy = surface_->height() - kWindowHeight;
    for (const Placed& p : placed_) {
        QRect r = qrect(p.design);
        switch (p.anchor) {
            case Anchor::lefttop: break;
            case Anchor::topright: r.translate(dx, 0); break;
            case Anchor::leftbottom: r.translate(0, dy); break;
            case Anchor::rightbottom: r.translate(dx, dy); break;
            case Anchor::alledges:
                r.setWidth(std::max(r.width() + dx, 0));
                r.setHeight(std::max(r.height() + dy, 0));
                break;
        }
        p.widget->setGeometry(r);
    }
}

ButtonFrame* GraphWindow::RightRect(int n) const { return member(rects_, n); }
ButtonFace* GraphWindow::RightCanvas(int n) const { return member(faces_, n); }
QLabel* GraphWindow::RightLabel(int n) const { return member(labels_, n); }
FilledRect* GraphWindow::SliderRect(int g) const { return member(sliderrects_, g); }
StepButtons* GraphWindow::SliderButtons(int g) const { return member(steps_, g); }
QSlider* GraphWindow::SliderPointer(int g) const { return member(pointers_, g); }
QLabel* GraphWindow::SliderLabel(int g) const { return member(sliderlabels_, g); }
QLineEdit* GraphWindow::SliderText(int g) const { return member(texts_, g); }

void GraphWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) opening();
}

void GraphWindow::opening() {
    opened_ = true;
    Counted active(state_.subactive);
    setupstartingchart(engine_);
    helpstate();
    if (faces_[1] != nullptr) faces_[1]->setFocus();
    list_->hide();
    // The set-up's page step: one position, as the arrow keys.
    for (int g = 1; g <= kSliderGroups; ++g) pointers_[std::size_t(g)]->setPageStep(1);
    version_->setText(QString::fromStdString(state_.appversion));
    for (int g = 1; g <= kSliderGroups; ++g) {
        // The y range's groups stand at the right, the others below the chart.
        const bool yrange = SliderGroup(g) == SliderGroup::ylow || SliderGroup(g) == SliderGroup::yhigh;
        const Anchor to = yrange ? Anchor::topright : Anchor::leftbottom;
        for (QWidget* w :
             {static_cast<QWidget*>(pointers_[std::size_t(g)]), static_cast<QWidget*>(sliderlabels_[std::size_t(g)]),
              static_cast<QWidget*>(texts_[std::size_t(g)]), static_cast<QWidget*>(steps_[std::size_t(g)]),
              static_cast<QWidget*>(sliderrects_[std::size_t(g)])})
            anchor(w, to);
    }
    for (int n = 1; n <= kRightButtons; ++n) anchor(rects_[std::size_t(n)], Anchor::topright);
    placeall();
    // The canvas's opening brings the window to the front, once (a platform
    // without windows has no front).
    if (QGuiApplication::platformName() != "offscreen") raise();
    activateWindow();
    engine_.opening();
}

void GraphWindow::helpstate() {
    if (!state_.helppagepath.empty()) return;
    QLabel* label = labels_[helpbutton];
    for (QWidget* w : {static_cast<QWidget*>(rects_[helpbutton]), static_cast<QWidget*>(faces_[helpbutton]),
                       static_cast<QWidget*>(label)})
        w->setEnabled(false);
    label->setWordWrap(true);
    label->move(label->x(), label->y() - 6);
    label->setText("Help not found");
    graphs::fitlabel(*label, smallestcaption);
}

void GraphWindow::surfaceresized() {
    placeall();
    if (opened_ && !state_.rendering) render();
}

QWidget* GraphWindow::surface() const { return surface_; }

void GraphWindow::buttonvisible(RightButton button, bool visible) {
    QLabel* label = RightLabel(int(button));
    if (label == nullptr || label->isHidden() == !visible) return;
    label->setVisible(visible);
    faces_[std::size_t(button)]->setVisible(visible);
    rects_[std::size_t(button)]->setVisible(visible);
}

void GraphWindow::slidervisible(SliderGroup group, bool visible) {
    if (int(group) < 1 || int(group) > kSliderGroups) return;
    const std::size_t g = std::size_t(group);
    for (QWidget* w :
         {static_cast<QWidget*>(pointers_[g]), static_cast<QWidget*>(sliderlabels_[g]),
          static_cast<QWidget*>(texts_[g]), static_cast<QWidget*>(steps_[g]), static_cast<QWidget*>(sliderrects_[g])})
        w->setVisible(visible);
}

void GraphWindow::sliderreset(SliderGroup group, double value) {
    if (int(group) < 1 || int(group) > kSliderGroups) return;
    const std::size_t g = std::size_t(group);
    const std::string text = resetslider(state_, int(group), value);
    const SliderTemplate& slider = state_.sliderreal[g];
    // The value put in is not read back through the slider's coarser grid.
    const QSignalBlocker blockslider(pointers_[g]);
    const QSignalBlocker blocktext(texts_[g]);
    pointers_[g]->setValue(sliderrealtopointer(slider.sliderlow, slider.sliderhigh, slider.slidervalue));
    texts_[g]->setText(QString::fromStdString(text));
}

std::string GraphWindow::caption(RightButton button) const {
    const QLabel* label = RightLabel(int(button));
    return label != nullptr ? label->text().toStdString() : std::string();
}

void GraphWindow::setcaption(RightButton button, const std::string& text) {
    if (QLabel* label = RightLabel(int(button))) {
        label->setFont(captionfont());
        label->setText(QString::fromStdString(text));
        graphs::fitlabel(*label, smallestcaption);
    }
}

void GraphWindow::settitle(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void GraphWindow::message(const std::string& text, bool fatal) {
    if (fatal) {
        graphs::showgraphmessage(text, messagetitle(kNoticeTitle), this);
    } else if (!graphs::unansweredtostderr(text)) {
        shownotice(text);
    }
    if (fatal) QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
}

void GraphWindow::render() {
    if (state_.rendering) return;
    BusyFlag busy(state_.rendering);
    if (canvas_->width() <= 0 || canvas_->height() <= 0) return;
    canvas_->draw(describechart(engine_.chart, engine_.axes, state_));
}

void GraphWindow::domouseenter(int n, bool takefocus) {
    ButtonFrame* frame = RightRect(n);
    if (frame == nullptr) return;
    frame->setlook(frame->hover());
    if (takefocus && faces_[std::size_t(n)]->isEnabled()) faces_[std::size_t(n)]->setFocus();
    for (int i = 1; i <= kRightButtons; ++i)
        if (i != n) domouseexit(i);
}

void GraphWindow::domouseexit(int n) {
    ButtonFrame* frame = RightRect(n);
    if (frame == nullptr || frame->look().border == 0x000000) return;
    frame->setlook({frame->saved().fill, 0x000000, 1, 16});
}

void GraphWindow::domousedown(int n) {
    ButtonFrame* frame = RightRect(n);
    if (frame == nullptr) return;
    ButtonFrame::Look dark = frame->look();
    const ButtonFrame::Look before = dark;
    dark.fill = darkvariant(frame->saved().fill);
    frame->setlook(dark);
    QThread::msleep(flashms);
    frame->setlook(before);
}

void GraphWindow::pressbutton(int n) {
    domousedown(n);
    dowindowtask(engine_.doRightButtonAction(n));
}

void GraphWindow::help() {
    if (processes_ != nullptr) HelpProcessor(state_, *processes_);
}

}  // namespace kelvor::plotmill64
