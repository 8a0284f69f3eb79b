#pragma once
// A graph handed to R: the data file, the titles file and the start-up
// script written into a private folder of its own (mode 0700, names created
// exclusively), and R started there in a terminal by an argument vector, with
// R_PROFILE_USER naming the script. The sessions started end with the
// RSessions, that is with the graph window; a session's folder lives as long
// as its R: the command that starts R removes the files written for it, and
// then the folder when nothing else is left in it, once R ends however it
// ends. Folders written without a session go with the RSessions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "tools/graphs/exports/tempnames.h"

namespace kelvor::platform {
class TempFolder;
}

namespace kelvor::graphs {

enum class RHandover {
    norprogram,   // no R: nothing written
    noterminal,   // R, but no terminal to run it in: nothing written
    cannotwrite,  // the folder or a file could not be written: nothing kept
    written,      // unattended: the files written, their folder on standard error
    notstarted,   // the terminal could not be started (error()): nothing kept
    started,      // R runs in a terminal in the folder
};

// What the user is told when R is there but no terminal to run it in.
inline constexpr const char* kNoTerminalText =
    "no terminal program to run R in: install xterm or set x-terminal-emulator";

class RSessions {
public:
    RSessions();
    RSessions(const RSessions&) = delete;
    RSessions& operator=(const RSessions&) = delete;
    // Ends the R sessions still running, then deletes the files written.
    ~RSessions();

    // The script for the two files' paths.
    using Script = std::function<std::string(const std::string& titlesfile, const std::string& datafile)>;
    // R found (searched again while not found), the data file and then the
    // titles file made "ZP" + digits + ".txt", the script ".Rprofile".
    // Unattended nothing is started and `program` names the folder on
    // standard error.
    RHandover handover(const std::string& data, const std::string& titles, const Script& script,
                       const std::string& program);

    // The folders written so far, oldest first (a session's too, though R
    // may have removed it since).
    std::vector<std::string> folders() const;
    // Why the last terminal could not be started.
    const std::string& error() const { return error_; }

    bool attended;          // from the environment; tests set it
    std::string rstatpath;  // R as found; searched again while empty
    TemporaryNames names;
    std::string desktop;  // the message's folder; the user's desktop

private:
    platform::StartedProcesses sessions_;
    std::vector<std::unique_ptr<platform::TempFolder>> folders_;  // written, no session
    std::vector<std::string> written_;                            // every folder, oldest first
    std::string error_;
};

}  // namespace kelvor::graphs
