#pragma once
// The margin dialog: the plot area's left margin and the legend height picked
// from two fixed lists. OK stores both with their positions, hides the dialog
// and has the chart drawn again; each time the dialog becomes active it
// selects the stored choice again; the close box destroys it and stores
// nothing.
#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace kelvor::plotmill64 {

class GraphEngine;

class MarginDialog : public QWidget {
public:
    MarginDialog(GraphEngine& engine, QWidget* owner);

    // The two lists (their frames) and their exclusive groups; a button's id
    // is its position in the list.
    QWidget* LeftGroup() const { return leftframe_; }
    QWidget* BottomGroup() const { return bottomframe_; }
    QButtonGroup* leftchoice() const { return left_; }
    QButtonGroup* bottomchoice() const { return bottom_; }
    QLabel* leftmarginlabel() const { return leftmarginlabel_; }
    QLabel* legendheightlabel() const { return legendheightlabel_; }
    QPushButton* OKButton() const { return ok_; }

    // The stored positions selected (`Event_Activated`).
    void preselect();
    // OK: stored, hidden, drawn again.
    void accept();

protected:
    void changeEvent(QEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    GraphEngine& engine_;
    QWidget* leftframe_ = nullptr;
    QWidget* bottomframe_ = nullptr;
    QButtonGroup* left_ = nullptr;
    QButtonGroup* bottom_ = nullptr;
    QLabel* leftmarginlabel_ = nullptr;
    QLabel* legendheightlabel_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace kelvor::plotmill64
