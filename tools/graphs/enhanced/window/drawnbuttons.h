#pragma once
// The row of buttons the program draws itself (`CanvasTest`), used by the
// message window and the two curve-selection windows. Each button paints a
// coloured face with rounded corners and a bold caption; the press mark and
// the focus mark belong to the row's window, so whichever button of the
// window paints next draws the ring. A release, or any key on a focused
// button, passes the button's index to the window's action routine.
//
// A window makes one row and places its buttons:
//   row_ = std::make_unique<DrawnButtonRow>(ButtonRow::dif, this, state.xabsolutebutton,
//                                           [this](int index) { nonuniformdifaction(index); });
//   row_->CanvasTest(1)->move(41, 58);
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/graphs/enhanced/engine/messagewindow.h"

namespace kelvor::plotmill64 {

class DrawnButtonRow;

// One button of a row, 76 x 34 or wider for its caption, transparent where
// its face does not cover it.
class DrawnButtonCanvas : public QWidget {
public:
    DrawnButtonCanvas(DrawnButtonRow& row, int index, QWidget* parent);
    int index() const { return index_; }
    // The caption as the next paint draws it.
    QString caption() const;
    // The ring the last paint drew.
    Ring lastring() const { return lastring_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    DrawnButtonRow& row_;
    int index_;
    Ring lastring_ = Ring::none;
};

class DrawnButtonRow {
public:
    using Action = std::function<void(int index)>;
    // Buttons 1..rowbuttons(kind) made on `window`, unable to take the focus.
    // `xabsolutebutton` is read at each paint for the x-axis button's caption.
    DrawnButtonRow(ButtonRow kind, QWidget* window, const std::int64_t& xabsolutebutton, Action action);
    DrawnButtonRow(const DrawnButtonRow&) = delete;
    DrawnButtonRow& operator=(const DrawnButtonRow&) = delete;

    ButtonRow kind() const { return kind_; }
    int count() const { return int(buttons_.size()); }
    // Button `index`; nullptr outside 1..count.
    DrawnButtonCanvas* CanvasTest(int index) const;
    // The window's action routine for button `index` (only indexes that exist).
    void press(int index);
    // The buttons placed left to right from (left, top), `step` apart, or
    // further where a wider button needs the room.
    void place(int left, int step, int top);
    // The right edge of the rightmost button.
    int right() const;
    // Both marks cleared, as the multiple-items window's buttons open.
    void clearmarks() { downclick = onfocus = false; }

    // The window's marks: set by a mouse press (cleared by the next paint of
    // any button of the row) and by a button gaining the focus.
    bool downclick = false;
    bool onfocus = false;

private:
    friend class DrawnButtonCanvas;
    ButtonRow kind_;
    const std::int64_t& xabsolutebutton_;
    Action action_;
    std::vector<DrawnButtonCanvas*> buttons_;
};

}  // namespace kelvor::plotmill64
