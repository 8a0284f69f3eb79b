#pragma once
// The graph program's own notice window (`MsgForm`): a text above up to three
// drawn buttons, OK, Cancel and Help. It is modeless: the caller goes on at
// once, and OK or Cancel only hide it with their answer kept in
// DialogResult. The close box destroys it.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tools/graphs/enhanced/window/drawnbuttons.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace kelvor::plotmill64 {

struct DisplayState;

class MessageForm : public QWidget {
public:
    // `help` opens the graph window's help page. Help is disabled when the
    // program found no help page.
    MessageForm(const DisplayState& s, std::function<void()> help, QWidget* owner);
    ~MessageForm() override;

    // Title (the caller's, a blank and the short version text), text and
    // buttons as messagebuttons says, then shown.
    void fill(const std::string& text, std::int64_t buttons, const std::string& title, std::int64_t help);
    // A drawn button pressed: 1 OK, 2 Cancel, 3 Help.
    void messagebuttonpressed(int action);

    QLineEdit* textbox() const { return textbox_; }
    QLabel* LabelBox() const { return label_; }
    QTimer* hidetimer() const { return timer_; }
    DrawnButtonCanvas* CanvasTest(int index) const { return row_->CanvasTest(index); }
    DrawnButtonRow& row() { return *row_; }

    // The last answer: 1 after OK, 0 after Cancel.
    std::int64_t DialogResult = 0;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void placebuttons(int top);
    std::function<void()> help_;
    QLineEdit* textbox_ = nullptr;
    QLabel* label_ = nullptr;
    QTimer* timer_ = nullptr;
    std::unique_ptr<DrawnButtonRow> row_;
};

}  // namespace kelvor::plotmill64
