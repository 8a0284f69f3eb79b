#pragma once
// kelinput's message window: the text, Continue? and Cancel as the flags
// ask, and Help when the help file exists. Topmost and modal.
#include <QDialog>
#include <string>

#include "tools/converters/kelinput/kelinputstate.h"

class QLabel;
class QPushButton;

namespace kelvor::kelinput {

class ConverterMessageDialog : public QDialog {
public:
    explicit ConverterMessageDialog(KelinputState& s, QWidget* parent = nullptr);

    // Caption, text and buttons for one message; `showmessagewindow` then shows it.
    void prepare(const std::string& text, int flags);

    QLabel* messagetext = nullptr;
    QPushButton* continuebutton = nullptr;  // "Continue?": clears the abort flag
    QPushButton* cancelbutton = nullptr;    // "Cancel": sets it
    QPushButton* helpbutton = nullptr;      // opens help at the help context

private:
    KelinputState& s_;
};

// The state's message window: prepares a ConverterMessageDialog and shows it modally.
void showmessagewindow(KelinputState& s, const std::string& text, int flags);

}  // namespace kelvor::kelinput
