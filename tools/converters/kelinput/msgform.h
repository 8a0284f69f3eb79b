#pragma once
// kelinput's message window: the text, Continue? and Cancel as the flags
// ask, and Help when the help file exists. Topmost and modal.
#include <QDialog>
#include <string>

#include "tools/converters/kelinput/kelinputstate.h"

class QLabel;
class QPushButton;

namespace kelvor::kelinput {

class MsgForm : public QDialog {
public:
    explicit MsgForm(KelinputState& s, QWidget* parent = nullptr);

    // Caption, text and buttons for one message; `showmessagewindow` then shows it.
    void prepare(const std::string& text, int flags);

    QLabel* Label1 = nullptr;
    QPushButton* YesButton = nullptr;   // "Continue?": clears the abort flag
    QPushButton* NoButton = nullptr;    // "Cancel": sets it
    QPushButton* Help = nullptr;        // opens help at the help context

private:
    KelinputState& s_;
};

// The state's message window: prepares a MsgForm and shows it modally.
void showmessagewindow(KelinputState& s, const std::string& text, int flags);

}  // namespace kelvor::kelinput
