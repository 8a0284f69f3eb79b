#pragma once
// plotmill32's own message dialog: the text, "Continue?" (flag bit 1),
// "Cancel" (flag bit 2; flags 0 show both) and Help (hidden with help context
// 0), captioned with the caption, a blank and the program's version. Nobody
// to answer (unattended, or no application): the text goes to standard error
// and the answer is "Continue?".
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

namespace kelvor::plotmill32 {

inline constexpr std::int32_t kContinueFlag = 1, kCancelFlag = 2;

// The dialog's caption: "Graphing ..." and version 5.3.3 give "Graphing ... 5.3.3".
std::string messagecaption(const std::string& caption);
// A window's caption marked for help: ": F1 for Help" appended unless it
// holds "F1".
std::string withhelpcaption(const std::string& caption);
// Which of the two answer buttons flags show.
bool showscontinue(std::int32_t flags);
bool showscancel(std::int32_t flags);

// The dialog of one message, laid out and ready to show.
class MsgForm : public QDialog {
public:
    using Help = std::function<void(std::int32_t context)>;
    MsgForm(const std::string& text, std::int32_t flags, const std::string& caption, std::int32_t helpcontext,
            Help help = {}, QWidget* parent = nullptr);
    // Whether "Cancel" closed it.
    bool cancelled() const { return cancelled_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int32_t helpcontext_;
    Help help_;
    bool cancelled_ = false;
};

// Shows the dialog modally; false when it was answered with "Cancel", true
// after "Continue?" or its close box. `help` runs for the Help button with
// the help context.
bool msgboxfunction(const std::string& text, std::int32_t flags, const std::string& caption, std::int32_t helpcontext,
                    const std::function<void(std::int32_t)>& help = {}, QWidget* parent = nullptr);

}  // namespace kelvor::plotmill32
