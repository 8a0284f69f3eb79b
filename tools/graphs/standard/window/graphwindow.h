#pragma once
// plotmill32's graph window: a panel of at least 833 x 712 pixels in a
// scroll area (a larger window grows the chart, a smaller one scrolls) holding the chart, the buttons, the
// slider groups (slider, spinner, label, text box), the labels and the item
// list, each named as the engine names it. The window shows what the engine
// set in the Controls record and the chart model (`mirror`), and every event
// of a control reaches one dispatch point, `act`, under the control's name.
// It is the engine's host: its replot redraws the window.
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "tools/graphs/standard/engine/engine.h"

class QFont;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;

namespace kelvor::platform {
class StartedProcesses;
}

namespace kelvor::plotmill32 {

struct GraphState;
class ChartWidget;
struct ButtonLayout;
struct SliderGroupLayout;

// The item list underlined and its size in pixels for the rows it holds:
// the font's points x at most ten rows x 20 twips x 1.4 high, the points x
// `longest` characters x 20 twips x .5 wide, plus `margin` twips.
QSize underlinelist(QListWidget& list, std::size_t longest, int margin);

// A spin button: "◀" steps down (−1), "▶" steps up (+1).
class SpinButtons : public QWidget {
public:
    explicit SpinButtons(QWidget* parent);
    QToolButton* down() const { return down_; }
    QToolButton* up() const { return up_; }
    std::function<void(std::int32_t step)> stepped;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QToolButton *down_, *up_;
};

class GraphWindow : public QWidget, public EngineHost {
public:
    // `processes` records the help pages opened from the window.
    explicit GraphWindow(GraphState& state, QWidget* parent = nullptr, platform::StartedProcesses* processes = nullptr);
    ~GraphWindow() override;

    GraphState& state() { return state_; }

    // The controls by name (the engine's names); null for another name or kind.
    QWidget* control(const std::string& name) const;
    QPushButton* button(const std::string& name) const;
    QSlider* slider(const std::string& name) const;
    SpinButtons* spinner(const std::string& name) const;
    QLineEdit* textbox(const std::string& name) const;
    QLabel* label(const std::string& name) const;
    QListWidget* itemList() const { return list_; }
    ChartWidget* chartWidget() const { return chart_; }
    QWidget* panel() const { return panel_; }
    QScrollArea* scrollarea() const { return scroll_; }

    // The one dispatch point. A button's click, a slider's move by the user
    // (value: the new position), a spinner's step (value: +1 up, −1 down), a
    // text box's Enter or leaving it, a row of itemList chosen (value: the row
    // from 0), and the chart's own events arrive here by name ("MSChart1.click"
    // and "MSChart1.doubleclick" with the series number, "MSChart1.legend",
    // "MSChart1.footnote", "MSChart1.elsewhere"). The handler set for the name
    // runs; a name without one does nothing.
    using Handler = std::function<void(std::int32_t value)>;
    void sethandler(const std::string& control, Handler handler);
    void act(const std::string& control, std::int32_t value = 0);

    // Shows what the engine set: caption, the Controls record and the chart
    // model. Handlers call it after changing the state.
    void mirror();
    // Draws the chart model alone (an axis change without a replot).
    void redrawchart();

    // EngineHost: messages through the program's message dialog; the replot
    // fills the chart model and mirrors it.
    void message(const std::string& text, const std::string& title) override;
    bool failure(const std::string& text) override;
    void redrawgraph(GraphState& s, std::int32_t keepseries) override;

    // A notice or question in the program's message dialog ("Cancel" ends
    // the program once the handler under way returns).
    void msgboxsub(const std::string& text, std::int32_t flags, const std::string& caption,
                   std::int32_t helpcontext) override;
    // The same dialog as a question: true for "Continue?". The built-in
    // window asks in its program's message window instead.
    virtual bool ask(const std::string& text, std::int32_t flags, const std::string& caption, std::int32_t helpcontext);

    // The help page of `context` (below 1: 1), opened in the desktop's viewer;
    // nothing without the help pages. The built-in window opens its
    // program's help instead, for the window and its selection dialogs.
    virtual void help(std::int32_t context);
    // The page `help` opens: <context>.html in the help folder, a negative
    // context taken as 1; "" when the folder holds no such page.
    std::string helppage(std::int32_t context) const;
    // The folder of the help pages; Help shows only when it holds the
    // window's page.
    void sethelpfolder(const std::string& folder);
    const std::string& helpfolder() const { return helpfolder_; }

    // How "Set Color" asks for a colour (0xRRGGBB; none when cancelled); the
    // colour dialog unless replaced.
    std::function<std::optional<std::uint32_t>()> choosecolor;
    // True while a click on a curve is being answered.
    bool busychartclick() const { return busychartclick_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createcontrols();
    void createpanel();
    void createbutton(const ButtonLayout& b, const QFont& small);
    void createslidergroup(const SliderGroupLayout& g, const QFont& small);
    void createitemlist(const QFont& small);
    // Where each slider group's caption may widen, as laid out.
    void captionrooms();
    // The controls placed for the panel's size, each label's text whole, the
    // slider groups' captions in one face.
    void arrange();
    // A label's text, shown whole at its place.
    void setlabel(QLabel& label, const QString& text);
    // After a message that ends the program: the window goes (and, for
    // plotmill32, the program) once the call under way has returned.
    void endprogram(int status);
    void load();
    void sethandlers();
    QWidget* placed(QWidget* widget, const char* name, int left, int top, int width, int height);
    void setvisible(const char* name, bool visible);
    void chartclick(std::int32_t series);
    void chartdoubleclick(std::int32_t series);
    void selectcurves();
    void setcolor();

    GraphState& state_;
    platform::StartedProcesses* processes_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* panel_ = nullptr;
    ChartWidget* chart_ = nullptr;
    QListWidget* list_ = nullptr;
    std::map<std::string, QWidget*> controls_;
    std::map<QWidget*, QRect> designs_;
    std::map<const QLabel*, QRect> captionrooms_;
    std::map<std::string, Handler> handlers_;
    bool mirroring_ = false;
    bool busychartclick_ = false;
    std::string helpfolder_;
};

}  // namespace kelvor::plotmill32
