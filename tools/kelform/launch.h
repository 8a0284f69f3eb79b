#pragma once
// What kelform starts: the text editor, the analysis program, itself and its
// help. Every start is a program with an argument vector, never a shell.
#include <string>

#include "common/platform/process.h"
#include "tools/kelform/runhost.h"

namespace kelvor::kelform {

// The version and its texts: "KELFORM 3.87.0", and for the About box
// "version  3.87.0" (one blank before the major number).
inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 87;
inline constexpr int kVersionRevision = 0;
inline constexpr const char* kReleaseDate = "December 17, 2025";
std::string versionline();
std::string abouttext();

// The desktop's text editor: $VISUAL, else $EDITOR (a program and fixed
// arguments, split at blanks), else xdg-open, which picks the program the
// desktop uses for text files.
LaunchCommand findeditor();
// The command as the log shows it: program and arguments joined by blanks.
std::string commandtext(const LaunchCommand& command);

// Starts the command without waiting and without keeping it (it is left to
// platform::collectended); false when it could not be started (nothing is
// opened when unattended).
bool startcommand(const LaunchCommand& command);

// kelform's own path and the analysis program's beside it.
std::string ownpath();
std::string kelvorpath(const std::string& own);

// Help pages opened from the Help menu; the viewers started are owned
// children and closed with the window.
class HelpLauncher {
public:
    explicit HelpLauncher(std::string folder) : folder_(std::move(folder)) {}
    // Contexts below 2 show context 2: its page in the help folder, else the
    // folder's contents page. Does nothing when unattended or when the folder
    // holds neither.
    void openhelp(int context);
    void closehelpviewers() { helpviewers_.closeAll(); }
    // Collects the viewers that have ended.
    void reapended() { helpviewers_.reapEnded(); }
    std::size_t started() const { return helpviewers_.size(); }
    // The page and the address opened for a context ("" for none).
    std::string page(int context) const;
    std::string address(int context) const;

private:
    std::string folder_;
    platform::StartedProcesses helpviewers_;
};

// The suite's help folder (found from the program's folder), else the
// project's own docs/help.
std::string helpfolderof(const std::string& own);

}  // namespace kelvor::kelform
