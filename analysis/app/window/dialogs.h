#pragma once
// The small windows of the main window: the message box, the closing
// question, the extra-specification prompt and the Newton-Raphson dialog.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;

namespace kelvor {

// Colours of the buttons by role.
enum class ButtonRole { confirm, cancel, help, other, makedefault };
void colourbutton(QPushButton* button, ButtonRole role);
// The help rule: ": F1 for Help" appended unless the caption holds "F1".
QString helpcaptioned(const std::string& caption);

using HelpOpener = std::function<void(int)>;

// The message box: "Continue?", "Cancel" and "Help" by flag bits 1 and 2
// (0 both) and help context (0 hides Help). The close box acts as "Continue?".
class MessageDialog : public QDialog {
public:
    MessageDialog(const std::string& text, int flags, const std::string& caption, int helpcontext, HelpOpener help,
                  QWidget* parent = nullptr);
    bool cancelled() const { return cancelled_; }
    QLabel* label() const { return label_; }
    QPushButton* continueButton() const { return yes_; }
    QPushButton* cancelButton() const { return no_; }
    QPushButton* helpButton() const { return help_; }

private:
    QLabel* label_;
    QPushButton *yes_, *no_, *help_;
    bool cancelled_ = false;
};

// The closing question about started programs. `answer()` is 'Y', 'N', or
// 'A' when the window was closed without an answer.
class CloseDialog : public QDialog {
public:
    CloseDialog(const std::string& programfilename, HelpOpener help, QWidget* parent = nullptr);
    char answer() const { return answer_; }
    bool always() const;
    QPushButton* yesButton() const { return yes_; }
    QPushButton* noButton() const { return no_; }
    QCheckBox* alwaysBox() const { return always_; }

private:
    QPushButton *yes_, *no_;
    QCheckBox* always_;
    char answer_ = 'A';
};

// The extra-specification prompt. OK checks the items (red when invalid);
// Enter takes the text as typed; "Cancel Analysis" cancels the run.
class ExtraSpecDialog : public QDialog {
public:
    ExtraSpecDialog(const std::string& extraspecs, std::function<void()> editspec, HelpOpener help,
                    QWidget* parent = nullptr);
    // The items when accepted.
    const std::string& items() const { return items_; }
    bool cancelledAnalysis() const { return cancelAnalysis_; }
    QLineEdit* text() const { return text_; }
    QLabel* label() const { return label_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    bool markedInvalid() const { return invalid_; }

private:
    void okClicked();
    QLabel* label_;
    QLineEdit* text_;
    QPushButton *ok_, *cancel_;
    std::string items_;
    bool cancelAnalysis_ = false;
    bool invalid_ = false;
};

// The Newton-Raphson dialog: its value box and Yes / Cancel. `onDone` gets
// the new value after Yes, or nothing (nullopt-like: accepted false) after
// Cancel and the close box.
class NewtonDialog : public QDialog {
public:
    NewtonDialog(float newton, std::function<void(bool accepted, float value)> onDone, HelpOpener help,
                 QWidget* parent = nullptr);
    QLineEdit* valueBox() const { return value_; }
    QPushButton* yesButton() const { return yes_; }
    QPushButton* cancelButton() const { return no_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(bool accepted);
    QLineEdit* value_;
    QPushButton *yes_, *no_;
    std::function<void(bool, float)> onDone_;
    bool done_ = false;
};

}  // namespace kelvor
