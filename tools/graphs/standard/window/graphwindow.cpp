/*
 * Builds the graph window from layout tables, keeps its controls by name and sends user actions to
 * handlers stored under names too. A signal goes through act() to a handler that changes the
 * shared GraphState; mirror() then copies the state back to the controls and redraws the chart,
 * with a flag that keeps its own writes from counting as user input. Controls must exist before
 * handlers, load() and mirror(). Resizing works from the geometry recorded at the laid-out size.
 * An EndProgram that reaches act() closes the window after the handler has returned.
 */
#include "tools/graphs/standard/window/graphwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "common/platform/helplauncher.h"
#include "common/platform/process.h"
#include "common/platform/unattended.h"
#include "tools/graphs/chart/fittext.h"
#include "tools/graphs/chart/graphmessage.h"
#include "tools/graphs/standard/chart/chartwidget.h"
#include "tools/graphs/standard/engine/axiscontrols.h"
#include "tools/graphs/standard/engine/buttons.h"
#include "tools/graphs/standard/engine/chartclicks.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/window/axiswiring.h"
#include "tools/graphs/standard/window/captionrow.h"
#include "tools/graphs/standard/window/messageform.h"
#include "tools/graphs/standard/window/selectiondialogs.h"
#include "tools/graphs/standard/window/windowcopies.h"
#include "tools/graphs/standard/window/windowlayout.h"

namespace kelvor::plotmill32 {

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// The folder this program runs from; "" when the system cannot tell.
std::string programfolder() { return std::filesystem::path(platform::ownpath()).parent_path().string(); }

// The mask drops an alpha byte, and the number is padded to six hex digits: 0xFF gives "#0000ff".
QString colorname(std::uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QChar('0')); }

// The controls' own font: a sans serif of 8.25 points.
QFont smallfont() {
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8.25);
    return small;
}

// The smallest face a caption is made to fit with, in pixels.
constexpr int kSmallestCaption = 9;

// A button's caption shown whole: its face made smaller where it must.
void fitbuttoncaption(QLabel& caption, const QString& text) {
    // Starts again from the full face each time, so a short caption that follows a long one gets
    // its size back.
    caption.setFont(smallfont());
    caption.setText(text);
    graphs::fitlabel(caption, kSmallestCaption);
}

// A label shown whole at its place: lines its height cannot hold joined into
// one, then its face made smaller, then the label widened about its centre
// within the panel.
void fitplacedlabel(QLabel& label, const QRect& place, const QString& text, int panelwidth) {
    label.setFont(smallfont());
    label.setGeometry(place);
    QString shown = text;
    const QFontMetrics metrics(label.font());
    // Two lines of 14 pixels need 28, so in a place 20 high the line break becomes a blank. A
    // label that wraps its words keeps its breaks.
    if (!label.wordWrap() && metrics.height() * int(text.count(QLatin1Char('\n')) + 1) > place.height())
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    label.setText(shown);
    if (graphs::fitlabel(label, kSmallestCaption)) return;
    int needed = 0;
    const QFontMetrics fitted(label.font());
    for (const QString& line : shown.split(QLatin1Char('\n')))
        needed = std::max(needed, fitted.horizontalAdvance(line));
    // Adds what the label's frame and margins take from its width, and two pixels to spare.
    needed += label.width() - label.contentsRect().width() + 2;
    // The text is already narrow enough here, so widening the label would not help.
    if (needed <= place.width()) return;
    // Centres the wider label on its old place, but inside the panel: a centre at 100 and a needed
    // width of 240 give -20, which becomes 0. The inner max keeps the upper limit from falling
    // below 0 when the label is wider than the panel, as std::clamp needs its limits in order.
    const int left = std::clamp(place.center().x() - needed / 2, 0, std::max(panelwidth - needed, 0));
    label.setGeometry(left, place.top(), needed, place.height());
}

// The caption of a slider group as a member of the row of captions: its
// lines joined where its place cannot hold them, within the room it may
// widen into.
RowCaption rowcaption(QLabel& label, const QRect& place, const QRect& room, const QString& text) {
    // Leaves the face and the final geometry to fitrow, which sets them for the whole row; the
    // metrics here are those of the full-sized face.
    QString shown = text;
    const QFontMetrics metrics(smallfont());
    if (!label.wordWrap() && metrics.height() * int(text.count(QLatin1Char('\n')) + 1) > place.height())
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    label.setText(shown);
    // Cuts the place to the part that lies inside the room. Where the two do not meet, the width
    // becomes 0 rather than negative.
    const int left = std::max(place.left(), room.left()), right = std::min(place.right(), room.right());
    return {&label, QRect(left, place.top(), std::max(right - left + 1, 0), place.height()), room};
}

// The twelve y controls and the nine empirical controls the replot shows and hides.
constexpr const char* kYControls[] = {"Slideryh", "Slideryl", "UpDownyh", "UpDownyl", "UpDownY", "SliderY",
                                      "textydiv", "Label10",  "Label14",  "Label30",  "textyh",  "textyl"};
constexpr const char* kEmpiricalControls[] = {"SliderEmp",   "LabelEmp",        "UpDownEmp", "SmoothingSlider",
                                              "SmoothLabel", "SmoothingUpDown", "textemp",   "textsmooth"};

}  // namespace

// A pair of arrow buttons that report -1 or 1 through the stepped callback, which may be unset.
SpinButtons::SpinButtons(QWidget* parent) : QWidget(parent) {
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::LeftArrow);
    down_->setObjectName("down");
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::RightArrow);
    up_->setObjectName("up");
    for (QToolButton* b : {down_, up_}) {
        // A button held down goes on emitting clicked, so the steps repeat.
        b->setAutoRepeat(true);
        // The focus has to stay in the text box: the spinner handlers look for the box that has it
        // in order to apply its text before the step.
        b->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(down_, &QToolButton::clicked, this, [this] {
        if (stepped) stepped(-1);
    });
    QObject::connect(up_, &QToolButton::clicked, this, [this] {
        if (stepped) stepped(1);
    });
}

void SpinButtons::resizeEvent(QResizeEvent*) {
    // The right button takes the odd pixel: a width of 35 is split into 17 and 18.
    const int half = width() / 2;
    down_->setGeometry(0, 0, half, height());
    up_->setGeometry(half, 0, width() - half, height());
}

GraphWindow::GraphWindow(GraphState& state, QWidget* parent, platform::StartedProcesses* processes)
    : QWidget(parent, Qt::Window), state_(state), processes_(processes) {
    // A window of its own from the start, an owner's too: it is sized and
    // placed as a window, with its frame on the screen.
    setObjectName("Chart1");
    // Set before load(), which passes it to sethelpfolder to decide whether the Help button is
    // shown.
    helpfolder_ = platform::helpfolder(programfolder());
    // A public hook, so the colour can come from elsewhere than the dialog. An invalid colour
    // means the dialog was cancelled and gives no value; otherwise the alpha byte is dropped.
    choosecolor = [this]() -> std::optional<std::uint32_t> {
        const QColor color = QColorDialog::getColor(Qt::white, this);
        if (!color.isValid()) return std::nullopt;
        return static_cast<std::uint32_t>(color.rgb() & 0xFFFFFFu);
    };
    // The order matters: the handlers are wired to existing controls, load() sets the first
    // visibility and the title, and mirror() then fills in the values from the state. The wiring
    // also sets the smoothing slider's range, which has to be there before mirror() sets its
    // value.
    createcontrols();
    sethandlers();
    load();
    mirror();
    // The laid-out size where the screen has room for it.
    graphs::fitonscreen(*this, QSize(kPanelWidth, kPanelHeight));
}

GraphWindow::~GraphWindow() {
    // Closing the window takes the focus out of a text box; its signal must
    // not reach the handlers, which go before the widgets do.
    for (auto& [name, widget] : controls_) widget->blockSignals(true);
}

// Registering the widget here is what lets control() find it and lets createcontrols record its
// geometry for arrange(). The map does not own the widget; its Qt parent does. A second widget
// under the same name would take the first one's entry.
QWidget* GraphWindow::placed(QWidget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(twipstopixels(left), twipstopixels(top), twipstopixels(width), twipstopixels(height));
    controls_[name] = widget;
    return widget;
}

// The client panel in its scrolled surface, and the chart on it.
void GraphWindow::createpanel() {
    panel_ = new QWidget;
    panel_->setObjectName("picClient");
    // At least the laid-out size; a larger window makes it larger.
    panel_->setMinimumSize(kPanelWidth, kPanelHeight);
    panel_->setAutoFillBackground(true);
    QPalette back = panel_->palette();
    back.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    panel_->setPalette(back);
    scroll_ = graphs::scrolledsurface(*this, panel_, "picClientScroll");
    panel_->resize(kPanelWidth, kPanelHeight);
    // The filter's resize branch uses chart_ and the recorded places, so those must be there by
    // the time a resize event reaches the panel.
    panel_->installEventFilter(this);

    chart_ = new ChartWidget(panel_);
    placed(chart_, "MSChart1", kChartPlace.left, kChartPlace.top, kChartPlace.width, kChartPlace.height);
}

// A right-hand button with its caption wrapped inside it.
void GraphWindow::createbutton(const ButtonLayout& b, const QFont& small) {
    // QPushButton does not wrap its text, so a child label shows the caption. The button's own
    // text serves to fill that label and is emptied afterwards.
    auto* button = new QPushButton(QString::fromUtf8(b.caption), panel_);
    placed(button, b.name, b.place.left, b.place.top, b.place.width, b.place.height);
    button->setFont(small);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; "
                                         "border-radius: 6px; }"
                                         "QPushButton:pressed { border: 2px solid #404040; }")
                              .arg(colorname(b.color)));
    // The captions wrap within the button.
    auto* text = new QLabel(button->text(), button);
    text->setObjectName(QString::fromUtf8(b.name) + "Caption");
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(small);
    // Without this the label would take the clicks meant for the button beneath it.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setGeometry(2, 1, button->width() - 4, button->height() - 2);
    fitbuttoncaption(*text, button->text());
    // Emptied so that the caption is not drawn twice. The full text stays in the "caption"
    // property, which mirror() keeps up to date.
    button->setText(QString());
    button->setProperty("caption", QString::fromUtf8(b.caption));
    const std::string name = b.name;
    QObject::connect(button, &QPushButton::clicked, this, [this, name] { act(name); });
}

// A slider group: the slider, its spin buttons, its label and, where the
// form has them, its text box.
void GraphWindow::createslidergroup(const SliderGroupLayout& g, const QFont& small) {
    // The variant decides the captions, the tick interval and whether there is a text box, so
    // state_.variant must be set before the window is built.
    const GraphVariant& form = *state_.variant;
    auto* slider = new QSlider(Qt::Horizontal, panel_);
    const Twips place = sliderplace(g);
    placed(slider, g.slider, place.left, place.top, place.width, place.height);
    slider->setTickPosition(QSlider::TicksBelow);
    // The four minimum and maximum sliders tick every second position.
    const std::string name = g.slider;
    const bool range = name == "Sliderxl" || name == "Sliderxh" || name == "Slideryl" || name == "Slideryh";
    slider->setTickInterval(range && form.tooltips ? 2 : 1);
    const std::string slidername = g.slider;
    // setRange and setValue in mirror() emit this signal too. Without the flag they would run the
    // slider's handler, which mirrors again.
    QObject::connect(slider, &QSlider::valueChanged, this, [this, slidername](int value) {
        if (!mirroring_) act(slidername, value);
    });
    auto* spinner = new SpinButtons(panel_);
    placed(spinner, g.spinner, g.spinnerplace.left, g.spinnerplace.top, g.spinnerplace.width, g.spinnerplace.height);
    if (*g.spinnertip != '\0') spinner->setToolTip(QString::fromUtf8(g.spinnertip));
    const std::string spinnername = g.spinner;
    // The spinner passes its step of -1 or 1 as the action's value, where a slider passes its
    // position.
    spinner->stepped = [this, spinnername](std::int32_t step) { act(spinnername, step); };
    auto* label = new QLabel(QString::fromUtf8(labelcaption(form, g.label, g.labeltext)), panel_);
    placed(label, g.label, g.labelplace.left, g.labelplace.top, g.labelplace.width, g.labelplace.height);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(small);
    // A caption may be wider than its place and would otherwise cover the slider or the spin
    // buttons.
    label->lower();
    if (!form.textboxes) {
        // The longer captions wrap into the room the missing text box leaves free.
        label->setWordWrap(true);
        // Takes the larger of two heights: down to the lower edge of where the text box would be,
        // or what the wrapped text needs at this width.
        label->resize(label->width(), std::max(twipstopixels(g.textplace.top + g.textplace.height - g.labelplace.top),
                                               label->heightForWidth(label->width())));
    }
    // textbox() returns null for such a name from here on, so its users have to test for that.
    if (isabsent(form, g.text)) return;
    auto* text = new QLineEdit(QString::fromUtf8(g.text), panel_);
    placed(text, g.text, g.textplace.left, g.textplace.top, g.textplace.width, g.textplace.height);
    text->setFont(small);
    const std::string textname = g.text;
    // Qt emits this on Enter as well as when the box loses the focus, so one entry can arrive
    // twice. The handler applies only text that is still marked as modified.
    QObject::connect(text, &QLineEdit::editingFinished, this, [this, textname] {
        if (!mirroring_) act(textname);
    });
}

// The item list the Select Curves button shows, hidden until then.
void GraphWindow::createitemlist(const QFont& small) {
    list_ = new QListWidget(panel_);
    placed(list_, "List1", kListPlace.left, kListPlace.top, kListPlace.width, kListPlace.height);
    list_->setToolTip(QStringLiteral("Select Curves"));
    list_->setFont(small);
    list_->hide();
    // Rows count from 0; the handler adds 1 to get the item number.
    QObject::connect(list_, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* item) { act("List1", list_->row(item)); });
}

// Creates the controls first, then applies the form's own places, and only then records the
// geometry. captionrooms() and arrange() read that record, so a control added or moved later would
// be missing from it or be put back.
void GraphWindow::createcontrols() {
    createpanel();
    const QFont small = smallfont();
    const GraphVariant& form = *state_.variant;
    for (const ButtonLayout& b : buttonlayouts())
        if (!isabsent(form, b.name)) createbutton(b, small);
    for (const SliderGroupLayout& g : slidergrouplayouts()) createslidergroup(g, small);
    if (form.tooltips)
        qobject_cast<QSlider*>(controls_["Sliderxh"])->setToolTip(QStringLiteral("Changes maximum x value"));
    for (const LabelLayout& l : labellayouts()) {
        auto* label = new QLabel(QString::fromUtf8(l.text), panel_);
        placed(label, l.name, l.place.left, l.place.top, l.place.width, l.place.height);
        label->setFont(small);
        label->setWordWrap(true);
        if (std::string(l.name) == "Label2") label->setAlignment(Qt::AlignCenter);
        // Labels lie under the other controls, as drawn on the panel itself.
        label->lower();
    }

    createitemlist(small);
    button("FlipButton")->hide();

    // Controls this form does not have are skipped, and a width or height of 0 leaves the size as
    // it is.
    for (const ControlPlace& p : form.places)
        if (QWidget* w = control(p.control))
            w->setGeometry(twipstopixels(p.left), twipstopixels(p.top),
                           p.width > 0 ? twipstopixels(p.width) : w->width(),
                           p.height > 0 ? twipstopixels(p.height) : w->height());

    // Where each control lies at the laid-out size; a larger panel moves
    // those right of the chart right and those below it down, and grows the
    // chart.
    for (const auto& [name, widget] : controls_)
        if (widget != list_) designs_[widget] = widget->geometry();
    // Takes only labels that lie directly on the panel, which leaves out the caption labels inside
    // the buttons. The unshortened text is stored because arrange() may show it with its line
    // breaks joined and needs the original each time.
    for (QLabel* l : panel_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        l->setProperty("caption", l->text());
    captionrooms();
    arrange();

    chart_->seriesclicked = [this](std::int32_t series) { act("MSChart1.click", series); };
    chart_->seriesdoubleclicked = [this](std::int32_t series) { act("MSChart1.doubleclick", series); };
    chart_->legendclicked = [this] { act("MSChart1.legend"); };
    chart_->footnoteclicked = [this] { act("MSChart1.footnote"); };
    chart_->elsewhereclicked = [this] { act("MSChart1.elsewhere"); };
}

// Returns null for an unknown name, and the typed lookups below also return null when the control
// is of another kind. Names differ in letter case, as in "Updownxl" and "UpDownxh", and must match
// exactly.
QWidget* GraphWindow::control(const std::string& name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}
QPushButton* GraphWindow::button(const std::string& name) const { return qobject_cast<QPushButton*>(control(name)); }
QSlider* GraphWindow::slider(const std::string& name) const { return qobject_cast<QSlider*>(control(name)); }
SpinButtons* GraphWindow::spinner(const std::string& name) const { return dynamic_cast<SpinButtons*>(control(name)); }
QLineEdit* GraphWindow::textbox(const std::string& name) const { return qobject_cast<QLineEdit*>(control(name)); }
QLabel* GraphWindow::label(const std::string& name) const { return qobject_cast<QLabel*>(control(name)); }

// A control the form lacks is passed over, so callers can name controls without asking the variant
// first.
void GraphWindow::setvisible(const char* name, bool visible) {
    if (QWidget* w = control(name)) w->setVisible(visible);
}

// Replaces a handler already set under this name, so the last call wins.
void GraphWindow::sethandler(const std::string& control, Handler handler) { handlers_[control] = std::move(handler); }

// The one way from a signal to a handler. A name without a handler is ignored, which the division
// sliders rely on for their plain value changes. An EndProgram is caught here so that it does not
// pass through Qt's event code.
void GraphWindow::act(const std::string& control, std::int32_t value) {
    const auto found = handlers_.find(control);
    if (found == handlers_.end() || !found->second) return;
    try {
        // A copy: a handler may replace its own entry.
        Handler handler = found->second;
        handler(value);
    } catch (const EndProgram& end) {
        endprogram(end.status);
    }
}

void GraphWindow::endprogram(int status) {
    // Never inside the handler's own call: the window goes once it returns.
    // The built-in window ends only itself: its program runs on.
    const bool program = state_.variant->services == GraphServices::program;
    // The window is the timer's context object, so the call is dropped if the window is destroyed
    // first. close() comes before the exit request, so closeEvent still ends the help processes.
    QTimer::singleShot(0, this, [this, status, program] {
        close();
        if (program) QApplication::exit(status);
    });
}

void GraphWindow::sethandlers() {
    // The graph-type buttons and the display buttons act on the engine's state.
    auto pressing = [this](const std::string& name) {
        // The name is copied into the handler because the loop variable it comes from is gone when
        // the button is pressed.
        sethandler(name, [this, name](std::int32_t) {
            press(*this, state_, name);
            mirror();
        });
    };
    for (const GraphButton& b : graphbuttons()) pressing(b.control);
    for (const char* name : {"Next", "Previous", "FlipButton", "JoinButton", "LegendButton", "XscaleButton"})
        pressing(name);
    sethandler("Help", [this](std::int32_t) { help(kGraphHelpContext); });
    // These calls add handlers through the window as well. Where two of them set the same name the
    // later one stays, so moving a line here can change which handler runs.
    hookselectiondialogs(*this);
    wireaxiscontrols(*this);
    wirecopies(*this);
    sethandler("SelectionButton", [this](std::int32_t) { selectcurves(); });
    sethandler("List1", [this](std::int32_t row) {
        list_->hide();
        // Row 0 is item 1, as selectcurves() fills the list from description 1 on.
        state_.currentitem = row + 1;
        trapped(*this, state_, [&] { recomputemodelcurves(*this, state_, state_.ytype, -1); });
    });
    sethandler("Background", [this](std::int32_t) { setcolor(); });
    sethandler("MSChart1.click", [this](std::int32_t series) { chartclick(series); });
    sethandler("MSChart1.doubleclick", [this](std::int32_t series) { chartdoubleclick(series); });
    sethandler("MSChart1.legend", [this](std::int32_t) {
        state_.chart.legendvisible = false;
        if (state_.variant->legendcaption) state_.controls.LegendButtonCaption = "Display Legend";
        mirror();
    });
    sethandler("MSChart1.footnote", [this](std::int32_t) {
        state_.chart.footnotevisible = false;
        redrawchart();
    });
    // With no series selected, a colour chosen afterwards goes to the background instead of a
    // curve.
    sethandler("MSChart1.elsewhere", [this](std::int32_t) { state_.selectedseries = 0; });
}

void GraphWindow::chartclick(std::int32_t series) {
    // The events let through below may bring a click back: it does nothing.
    if (busychartclick_) return;
    busychartclick_ = true;
    // Read before dolegend runs, since the footnote tells whether this is the first click. A
    // double click empties the footnote, so the next single click counts as the first again.
    const bool first = state_.chart.footnote.empty();
    state_.selectedseries = series;
    dolegend(*this, state_, series);
    redrawchart();
    // Lets the first drawing appear before the axes are set again and the chart is drawn a second
    // time.
    QApplication::processEvents();
    if (first) {
        setaxes(state_);
        redrawchart();
    }
    busychartclick_ = false;
}

void GraphWindow::chartdoubleclick(std::int32_t series) {
    // Ends the selection and removes the footnote that a single click showed, so the display
    // change starts from a plain chart.
    state_.selectedseries = 0;
    ChartModel& chart = state_.chart;
    chart.footnotevisible = false;
    chart.footnote.clear();
    cycleseriesdisplay(*this, state_, series);
    redrawchart();
}

// Estimates the list's size in twips, 20 to a point, with half the font size for the width of a
// character and 1.4 times it for a row. At 8.25 points, 20 characters and a margin of 300 give
// 8.25 * 20 * 20 * 0.5 + 300 = 1950 wide; ten rows give 2310 high. Longer lists stay at ten rows
// and scroll.
QSize underlinelist(QListWidget& list, std::size_t longest, int margin) {
    QFont font = list.font();
    font.setUnderline(true);
    list.setFont(font);
    const double points = font.pointSizeF();
    const int rows = std::min(list.count(), 10);
    return {twipstopixels(static_cast<int>(points * static_cast<double>(longest) * 20 * 0.5 + margin)),
            twipstopixels(static_cast<int>(points * rows * 20 * 1.4))};
}

void GraphWindow::selectcurves() {
    // The list is filled and sized at its first showing and reused afterwards, so descriptions
    // that change later would not appear in it.
    if (!list_->isVisible() && list_->count() == 0) {
        std::size_t longest = 0;
        for (std::int64_t i = 1; i <= state_.descriptions.bound(); ++i) {
            const QString text = qtext(state_.descriptions[static_cast<std::int32_t>(i)]);
            list_->addItem(text);
            longest = std::max(longest, static_cast<std::size_t>(text.size()));
        }
        // Must follow the filling, because the height depends on the number of rows.
        const QSize size = underlinelist(*list_, longest, 300);
        if (state_.variant->centrelist)
            list_->setGeometry((chart_->width() - size.width()) / 2 + chart_->x(),
                               (chart_->height() - size.height()) / 2 + chart_->y(), size.width(), size.height());
        else
            list_->resize(size);
    }
    list_->show();
    // The list lies over the chart and other controls on the same panel, so it has to be brought
    // to the front.
    list_->raise();
}

void GraphWindow::setcolor() {
    // An unset hook and a cancelled dialog both end here with nothing changed.
    const std::optional<std::uint32_t> color = choosecolor ? choosecolor() : std::nullopt;
    if (!color) return;
    if (state_.selectedseries != 0) {
        // The styles of the curves sit at odd numbers: curve 1 has style 1, curve 3 has style 2 *
        // 3 - 1 = 5.
        CurveStyle& style = state_.chart.style(2 * seriescurve(state_.selectedseries) - 1);
        // The colour is now a fixed choice, and line and markers get the same one.
        style.automaticcolor = false;
        style.color = *color;
        style.markerfill = style.markeredge = *color;
    } else if (state_.variant->setcolorbackdrop) {
        chart_->setbackdrop(*color);
    } else {
        QPalette back = panel_->palette();
        back.setColor(QPalette::Window, QColor::fromRgb(*color));
        panel_->setPalette(back);
    }
    redrawchart();
}

// Sets what depends on the loaded data, such as the empirical buttons that need bin measures.
// mirror() does not touch those, so data that changes later would need load() again.
void GraphWindow::load() {
    const GraphState& s = state_;
    const Controls& c = s.controls;
    setvisible("NonUniformDIF", s.difnumber >= 1);
    if (QWidget* w = control("NonUniformDIF")) w->setEnabled(s.difnumber >= 1);
    const bool bins = s.binmeasures.rows() != 0;
    for (const char* name : {"Command1Emp", "Command1ProbEmp", "Command2Em", "Command2ExEm"}) setvisible(name, bins);
    setvisible("Command1Opt", c.OptionButtonVisible);
    setvisible("Command1ProbOpt", c.OptionProbabilityButtonVisible);
    setvisible("Command7", s.empranpresent);
    setvisible("TCCButton", c.TCCButtonVisible);
    setvisible("TIFButton", c.TIFButtonVisible);
    // The flag alone is not enough: there must be at least one randomness measure. mirror() uses
    // the same condition, so the two have to be changed together.
    setvisible("TRanButton", c.TRanButtonVisible && s.randomnessmeasures.bound() > 0);
    setvisible("MultICCButton", s.byitem == "Y");
    const GraphVariant& form = *s.variant;
    // Has to follow the lines above, as it overrides what they decided for buttons the form does
    // not offer.
    for (const char* name : form.hidden) setvisible(name, false);
    if (QLabel* v = label("Version")) setlabel(*v, QString::fromUtf8(form.version));
    sethelpfolder(helpfolder_);
    // plotmill32 names its window after the run; the built-in window keeps its caption's F1 hint.
    setWindowTitle(qtext(form.ownstartup ? s.apptitle : withhelpcaption(windowTitle().toStdString())));
}

void GraphWindow::setlabel(QLabel& label, const QString& text) {
    // The property is the source arrange() reads, so text set on the label alone would be lost at
    // the next resize. A label without a recorded place gets its text directly.
    label.setProperty("caption", text);
    const auto design = designs_.find(&label);
    if (design == designs_.end()) {
        label.setText(text);
        return;
    }
    arrange();
}

// Shows and enables the Help button according to whether the new folder has the graph help page,
// so a change of folder takes effect at once.
void GraphWindow::sethelpfolder(const std::string& folder) {
    helpfolder_ = folder;
    // The built-in window's help is its program's, always at hand.
    const bool pages = state_.variant->services == GraphServices::analysis ||
                       !platform::helptopicpage(folder, std::to_string(kGraphHelpContext)).empty();
    setvisible("Help", pages);
    if (QWidget* w = control("Help")) w->setEnabled(pages);
}

void GraphWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // As the Help button: the built-in window's help is its program's.
        act("Help");
        return;
    }
    QWidget::keyPressEvent(event);
}

// Needs the recorded geometry, so it runs after designs_ is filled. The rooms are worked out once
// at the laid-out size; arrange() shifts them with their labels.
void GraphWindow::captionrooms() {
    // A slider group's caption may widen over its group, never under the
    // chart beside it, which lies above it.
    const QRect chart = designs_[chart_];
    for (const SliderGroupLayout& g : slidergrouplayouts()) {
        QLabel* caption = label(g.label);
        if (caption == nullptr) continue;
        const QRect place = designs_[caption];
        int left = place.left(), right = place.right();
        // A missing text box gives a null control, which is not in designs_, so it adds nothing to
        // the room.
        for (const char* member : {g.slider, g.spinner, g.text})
            if (const auto design = designs_.find(control(member)); design != designs_.end()) {
                left = std::min(left, design->second.left());
                right = std::max(right, design->second.right());
            }
        // A caption that starts no lower than the chart's bottom edge stands beside the chart, so
        // its room begins one pixel right of it. Captions below the chart keep the full width of
        // their group.
        if (place.top() <= chart.bottom()) left = std::max(left, chart.right() + 1);
        // QRect's right edge is the last pixel inside, hence the + 1: 700 to 899 is 200 wide.
        captionrooms_[caption] = QRect(left, place.top(), std::max(right - left + 1, 0), place.height());
    }
}

void GraphWindow::arrange() {
    // The extra room over the laid-out size. The panel's minimum size keeps both from being
    // negative. Each call starts from the recorded places rather than the current ones, so
    // repeated resizing does not make the controls drift.
    const int dx = panel_->width() - kPanelWidth, dy = panel_->height() - kPanelHeight;
    const QRect chart = designs_[chart_];
    // A slider group moves as one, where its spin buttons go.
    std::map<const QWidget*, QRect> leads;
    for (const SliderGroupLayout& g : slidergrouplayouts()) {
        const auto spin = designs_.find(control(g.spinner));
        if (spin == designs_.end()) continue;
        // The spin buttons are not in the map and so follow their own place, which gives the same
        // shift as for the rest of the group.
        for (const char* member : {g.slider, g.label, g.text})
            if (const QWidget* w = control(member)) leads[w] = spin->second;
    }
    std::vector<RowCaption> row;
    for (const auto& [widget, design] : designs_) {
        QRect r = design;
        if (widget == chart_) {
            r.setSize(r.size() + QSize(dx, dy));
        } else {
            const auto lead = leads.find(widget);
            const QRect by = lead != leads.end() ? lead->second : design;
            // The two tests are independent. With a panel 100 wider and 40 higher, a control right
            // of the chart moves by 100, one below it by 40, and one that is both by 100 and 40.
            r.translate(by.left() >= chart.right() ? dx : 0, by.top() >= chart.bottom() ? dy : 0);
        }
        auto* l = qobject_cast<QLabel*>(widget);
        if (l == nullptr) {
            widget->setGeometry(r);
        } else if (const auto room = captionrooms_.find(l); room != captionrooms_.end()) {
            // The room moves by the same shift as its label, or the caption would be widened
            // around its old position.
            const QRect moved = room->second.translated(r.topLeft() - design.topLeft());
            // The label is only collected here; fitrow places it once the row is complete, since
            // one long caption can make the face smaller for the others.
            row.push_back(rowcaption(*l, r, moved, l->property("caption").toString()));
        } else {
            fitplacedlabel(*l, r, l->property("caption").toString(), panel_->width());
        }
    }
    // The slider groups' captions share one face.
    fitrow(row, smallfont(), kSmallestCaption);
}

bool GraphWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::Resize) {
        // Taken before arrange(), which may give the chart a new size; the chart is drawn again
        // just when the two differ.
        const QSize before = chart_->size();
        arrange();
        // The chart is drawn for its size: a new size, a new drawing.
        if (chart_->size() != before) redrawchart();
    }
    return QWidget::eventFilter(watched, event);
}

void GraphWindow::resizeEvent(QResizeEvent* event) {
    // Every new size shows the panel from its top-left corner.
    QWidget::resizeEvent(event);
    scroll_->horizontalScrollBar()->setValue(0);
    scroll_->verticalScrollBar()->setValue(0);
}

void GraphWindow::closeEvent(QCloseEvent* event) {
    // The help pages this window opened go with it.
    if (processes_ != nullptr) processes_->closeAll();
    QWidget::closeEvent(event);
}

// Copies the state to the controls in one direction and draws the chart. Handlers run it after
// changing the state, so a change made in a widget alone is overwritten here. Setting a box's text
// also clears its modified mark, which keeps the text from being applied as an entry.
void GraphWindow::mirror() {
    mirroring_ = true;
    const Controls& c = state_.controls;
    // An empty caption leaves the title load() gave.
    if (!c.caption.empty()) setWindowTitle(qtext(c.caption));
    auto caption = [this](const char* name, const std::string& text) {
        if (QPushButton* b = button(name)) {
            b->setProperty("caption", qtext(text));
            if (auto* l = b->findChild<QLabel*>()) fitbuttoncaption(*l, qtext(text));
        }
    };
    caption("LegendButton", c.LegendButtonCaption);
    caption("XscaleButton", c.XscaleButtonCaption);
    caption("JoinButton", c.JoinButtonCaption);
    setvisible("FlipButton", c.FlipButtonVisible);
    setvisible("XscaleButton", c.XscaleButtonVisible);
    setvisible("Previous", c.PreviousVisible);
    setvisible("Next", c.NextVisible);
    setvisible("SelectionButton", c.SelectionButtonVisible);
    setvisible("TCCButton", c.TCCButtonVisible);
    setvisible("TIFButton", c.TIFButtonVisible);
    setvisible("TRanButton", c.TRanButtonVisible && state_.randomnessmeasures.bound() > 0);
    setvisible("Command1Opt", c.OptionButtonVisible);
    setvisible("Command1ProbOpt", c.OptionProbabilityButtonVisible);
    auto axis = [this](const char* slidername, const char* textname, const AxisControl& a) {
        // The range goes first because a slider cuts a value to the range it has: with an old
        // range of 0 to 10 and a new one of 0 to 50, a value of 30 set first would end up as 10.
        if (QSlider* s = slider(slidername)) {
            s->setRange(a.slider.Min, a.slider.Max);
            s->setValue(a.slider.Value);
        }
        if (QLineEdit* t = textbox(textname)) t->setText(qtext(a.text));
    };
    axis("SliderY", "textydiv", c.ydivisions);
    axis("Slideryl", "textyl", c.ylow);
    axis("Slideryh", "textyh", c.yhigh);
    axis("SliderDiv", "textxdiv", c.xdivisions);
    axis("Sliderxl", "textxl", c.xlow);
    axis("Sliderxh", "textxh", c.xhigh);
    if (QSlider* s = slider("SliderEmp")) {
        s->setRange(c.SliderEmp.Min, c.SliderEmp.Max);
        s->setValue(c.SliderEmp.Value);
    }
    // Only the value is set; the range comes from wireaxiscontrols, which therefore has to run
    // before the first mirror().
    if (QSlider* s = slider("SmoothingSlider")) s->setValue(c.SmoothingValue);
    if (QLineEdit* t = textbox("textemp")) t->setText(qtext(c.textemp));
    // An empty text keeps the label as it is. setlabel arranges the panel again, so the new
    // caption is fitted to its room.
    if (QLabel* l = label("LabelEmp"); l != nullptr && !c.LabelEmp.empty()) setlabel(*l, qtext(c.LabelEmp));
    for (const char* name : kYControls) setvisible(name, c.ycontrolsvisible);
    for (const char* name : kEmpiricalControls) setvisible(name, c.empiricalcontrolsvisible);
    // The join button only while unsmoothed points are shown.
    setvisible("JoinButton", c.JoinButtonVisible);
    // While these controls are hidden the box keeps its former text.
    if (c.empiricalcontrolsvisible)
        if (QLineEdit* t = textbox("textsmooth")) t->setText(qtext(c.textsmooth));
    // What the form never offers stays hidden whatever the replot decided.
    for (const char* name : state_.variant->hidden) setvisible(name, false);
    // Cleared once the last control is written; from here on a signal counts as the user's again.
    mirroring_ = false;
    redrawchart();
}

void GraphWindow::redrawchart() { chart_->draw(state_.chart); }

void GraphWindow::message(const std::string& text, const std::string& title) { graphs::showgraphmessage(text, title); }

bool GraphWindow::failure(const std::string& text) {
    return msgboxfunction(
        text, kContinueFlag | kCancelFlag, "Graphing...", kGraphHelpContext,
        [this](std::int32_t context) { help(context); }, this);
}

void GraphWindow::redrawgraph(GraphState& s, std::int32_t keepseries) {
    replotgraph(*this, s, keepseries);
    // A refused graph leaves the controls unmirrored, as the window is about to close.
    if (s.controls.windowunloaded) {
        // The replot refused its graph: the window goes once this call has
        // returned, and the program ends.
        endprogram(0);
        return;
    }
    mirror();
}

void GraphWindow::msgboxsub(const std::string& text, std::int32_t flags, const std::string& caption,
                            std::int32_t helpcontext) {
    // A false answer ends the run with status 2. When a handler is running, act() catches the
    // exception and closes the window.
    if (!ask(text, flags, caption, helpcontext)) throw EndProgram{2};
}

bool GraphWindow::ask(const std::string& text, std::int32_t flags, const std::string& caption,
                      std::int32_t helpcontext) {
    return msgboxfunction(
        text, flags, caption, helpcontext, [this](std::int32_t context) { help(context); }, this);
}

std::string GraphWindow::helppage(std::int32_t context) const {
    // A negative context number asks for page 1, so -1 and 1 open the same page.
    return platform::helptopicpage(helpfolder_, std::to_string(context < 0 ? 1 : context));
}

void GraphWindow::help(std::int32_t context) {
    const std::string page = helppage(context);
    // Without a page, or when the program runs unattended, the request is dropped without a
    // message.
    if (page.empty() || platform::unattended()) return;
    std::string error;
    const pid_t child = platform::startProcess("xdg-open", {platform::pageaddress(page)}, &error);
    if (child > 0) {
        // Recorded so that closeEvent can end it. Without a process list the viewer is started all
        // the same but is not closed with the window.
        if (processes_ != nullptr) processes_->add(child);
    } else {
        // A failed start is reported with the system's error text as a graph failure.
        graphfailure(*this, state_, faulttext(Fault{"HelpProcessor", 4, kFileNotOpened, error}));
    }
}

}  // namespace kelvor::plotmill32
