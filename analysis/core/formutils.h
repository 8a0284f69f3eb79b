#pragma once
// The run's message box, shown through the host (in batch mode its line goes
// to the report instead), and the rules for the buttons and help caption
// that the windows' boxes apply.
#include <string>

#include "common/textutil.h"

namespace kelvor {

struct Analysis;

// Message box flag bits: 1 shows "Continue?", 2 shows "Cancel"; 0 shows both.
inline constexpr int kShowContinue = 1;
inline constexpr int kShowCancel = 2;

// Shows a modal message and records a "Cancel" in `cancelled`, which the
// run's next key poll turns into the stop. In batch mode the line caption +
// ": " + text goes to the report (and standard error) and counts as
// cancelled; it never waits.
void showmessagebox(Analysis& a, std::string& text, int flags, std::string& caption, int helpcontext);

// Which buttons a message box with these flags and help context shows.
struct MessageButtons {
    bool continueButton, cancelButton, helpButton;
};
MessageButtons messagebuttons(int flags, int helpcontext);

// The help rule every window applies on load: context 0 becomes 1 and the
// caption gets ": F1 for Help" unless it already contains "F1".
struct HelpCaption {
    std::string caption;
    int helpcontext;
};
HelpCaption helpcaption(const std::string& caption, int helpcontext);

}  // namespace kelvor
