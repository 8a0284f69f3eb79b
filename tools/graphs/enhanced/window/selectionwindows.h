#pragma once
// The two curve-selection windows: "Multiple ICCs" (`multicc`), a grid of
// every item whose model, empirical and information curves graph type 12
// draws, and "Non-Uniform DIF" (`NonUniformDifDialog`), the model, whole-sample and DIF
// class curves of graph type 13. Each is a modal window with its grid over a
// row of drawn buttons; the grid shows the display state's selection model.
// One instance each, a child of the graph window: OK and Cancel hide it with
// its marks, its close box destroys it and clears them.
#include <QWidget>
#include <memory>

#include "tools/graphs/enhanced/engine/messagewindow.h"
#include "tools/graphs/enhanced/engine/selections.h"
#include "tools/graphs/enhanced/window/drawnbuttons.h"
#include "tools/graphs/enhanced/window/selectiongridview.h"

namespace kelvor::plotmill64 {

class GraphWindow;
class SelectionGrid;

class SelectionWindow : public QWidget {
public:
    ~SelectionWindow() override;
    SelectionGridView* gridView() const { return grid_; }
    DrawnButtonCanvas* CanvasTest(int index) const { return row_->CanvasTest(index); }
    DrawnButtonRow& row() { return *row_; }

protected:
    struct Layout {
        const char* name;
        const char* title;
        int width, height;
        int gridleft, gridtop, gridwidth, gridheight;
        ButtonRow buttons;
        int buttonleft, buttonstep, buttontop;
    };
    SelectionWindow(GraphWindow& owner, SelectionGrid& model, const Layout& layout,
                    SelectionGridView::Background background);
    // The drawn button `index` pressed.
    virtual void buttonaction(int index) = 0;
    // Each column as wide as its heading and its values, at least `least`
    // pixels, the last one filling the rest; the window widened for them.
    void fitcolumns(int least);
    // What the window does after its action: hidden, or the help page.
    void follow(SelectionOutcome outcome);
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    GraphWindow& owner_;
    SelectionGrid& model_;
    Layout layout_;
    SelectionGridView* grid_ = nullptr;
    std::unique_ptr<DrawnButtonRow> row_;
};

class MultipleItemsWindow : public SelectionWindow {
public:
    // The graph window's "Multiple ICCs", made with every mark clear when
    // there is none, then shown.
    static MultipleItemsWindow* open(GraphWindow& owner);
    // A drawn button: 1 OK, 2 Cancel, 3 Help, 4 Clear, 5-7 a whole column
    // marked, 8 the x axis switched.
    void multipleitemsaction(int action);

private:
    void buttonaction(int index) override { multipleitemsaction(index); }
    explicit MultipleItemsWindow(GraphWindow& owner);
};

class DifWindow : public SelectionWindow {
public:
    // The graph window's "Non-Uniform DIF", made when there is none, shown.
    static DifWindow* open(GraphWindow& owner);
    // A drawn button: 1 OK, 2 Cancel, 3 Help, 4 Clear, 5 Select All, 6 the x
    // axis switched.
    void nonuniformdifaction(int action);

private:
    void buttonaction(int index) override { nonuniformdifaction(index); }
    explicit DifWindow(GraphWindow& owner);
};

}  // namespace kelvor::plotmill64
