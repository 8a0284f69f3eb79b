#pragma once
// The two selection dialogs of the graph window: `MultipleItemsDialog` marks, item by
// item, the model curve, empirical curve and information function that graph
// type 12 draws; `NonUniformDifDialog` marks the DIF rows of graph type 13 and lets the
// user type their labels. Each grid shows the selection model of the graph
// state (selection.h); OK hides the dialog and, with a mark made, replots
// through the engine's host; Cancel only hides it, the close box drops the dialog's rows so that
// the next opening loads them afresh.
#include <QDialog>
#include <cstdint>
#include <functional>

class QTableWidget;
class QPushButton;

namespace kelvor::plotmill32 {

class EngineHost;
class GraphWindow;
struct GraphState;

// The help contexts of the two dialogs.
inline constexpr int kMultIccHelp = 392, kNudifHelp = 411;

// What both dialogs share: the grid, the row of buttons, the green marks,
// Help and F1, and the owner brought back to its normal state on a resize.
class SelectionDialog : public QDialog {
public:
    using Help = std::function<void(int context)>;
    SelectionDialog(EngineHost& host, GraphState& s, int helpcontext, Help help, QWidget* owner);

    QTableWidget* grid() const { return grid_; }
    // A button by its name ("OK", "Cancel", "Help", "Clear", "SelectModel", ...).
    QPushButton* button(const char* name) const;
    // The grid filled from the selection model (on each showing).
    virtual void load() = 0;

protected:
    // The close box, not Cancel: the selection model lets go of the rows.
    virtual void drop() = 0;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A button of the row below the grid, at `left` twips.
    QPushButton* addbutton(const char* name, const char* caption, std::uint32_t rgb, int left, int width, int height);
    // Every column but the last as wide as its heading and its values; the
    // grid and the dialog widened where the columns need more room.
    void fitcolumns();
    // The cell shows a mark ("x" on green) or is empty (white).
    void showmark(int row, int column, bool marked);
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    EngineHost& host_;
    GraphState& s_;
    QTableWidget* grid_;
    const int helpcontext_;
    Help help_;
};

class MultipleItemsDialog : public SelectionDialog {
public:
    MultipleItemsDialog(EngineHost& host, GraphState& s, Help help = {}, QWidget* owner = nullptr);
    // The grid filled from the item marks (the first opening sizes them).
    void load() override;

private:
    void drop() override;
    void cellclicked(int row, int column);
    void refresh();
    void selectall(int column);
    void ok();
};

class NonUniformDifDialog : public SelectionDialog {
public:
    NonUniformDifDialog(EngineHost& host, GraphState& s, Help help = {}, QWidget* owner = nullptr);
    // The grid filled from the DIF rows: on the first opening, or after the
    // close box, from the graph data; otherwise as the user left it.
    void load() override;

private:
    void drop() override;
    void cellclicked(int row, int column);
    void refresh();
    void labeledited(int row, int column);
    void ok();
    bool filling_ = false;
};

// The graph window's "Multiple Item ICCs" and "Non-Uniform DIF" buttons: the
// dialog made on first use as the window's own, brought to the front and
// shown. The graph's type and curve flags change only at an OK with a mark.
void hookselectiondialogs(GraphWindow& window);

}  // namespace kelvor::plotmill32
