/*
 * Prepares the program state before a window exists. programtexts comes first, since startup puts
 * the version texts it stores into its messages. startup then parses the arguments, checks and
 * opens the file, sets the curve flags and reads the data, and each failure ends in one message
 * and false. graphcaption and HelpProcessor serve the window afterwards.
 */
#include "tools/graphs/enhanced/engine/startup.h"

#include <filesystem>

#include "common/platform/helplauncher.h"
#include "common/platform/process.h"
#include "common/platform/unattended.h"
#include "common/textutil.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/fromhandover.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/strings.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/handover/numbers.h"
#include "tools/graphs/model/guards.h"

namespace kelvor::plotmill64 {

using graphmodel::Counted;

namespace fs = std::filesystem;

void programtexts(const std::string& programpath, DisplayState& s) {
    const fs::path program(programpath);
    std::string name = program.filename().string();
    // The size test keeps a file named just ".exe" from ending up with an empty name.
    if (name.size() > 4 && asciilower(name.substr(name.size() - 4)) == ".exe") name.erase(name.size() - 4);
    const std::string version =
        std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." + std::to_string(kVersionPatch);
    s.ExeNameVersion = name + " " + version;
    s.appversion = version + "-24";
    s.appPath = program.parent_path().string();
    // Built from appPath, so it has to follow the line that sets it.
    s.helppagepath = platform::helptopicpage(platform::helpfolder(s.appPath), kHelpTopic);
}

CommandLine parsecommandline(const std::vector<std::string>& args) {
    CommandLine c;
    if (args.empty()) return c;
    c.empty = false;
    c.code = graphs::wholepart(graphs::linevalue(args[0]));
    std::string path;
    // A path with blanks that arrived in pieces is put together again: "12", "my", "file.txt"
    // gives "my file.txt".
    for (std::size_t i = 1; i < args.size(); ++i) path += (i > 1 ? " " : "") + args[i];
    c.path = dequote(path);
    return c;
}

void initialflags(std::int64_t code, DisplayState& s) {
    s.zones = false;
    s.bands = false;
    s.empiricalcurve = false;
    s.expectedcurve = true;
    s.optioncurve = false;
    s.xabsolutebutton = 0;
    // Code 12 starts with the flags of type 2, so bands and the empirical curve are on as well; 13
    // adds just the empirical curve, and other codes show the expected curve alone.
    s.actiontype = code == 12 ? 2 : code;
    if (s.actiontype == 13) s.empiricalcurve = true;
    if (s.actiontype == 2) {
        s.bands = true;
        s.empiricalcurve = true;
    }
}

bool startup(const std::vector<std::string>& args, StartupHost& host, DisplayState& s, GraphData& g) {
    // Counted in for the whole start-up, and out again on every exit.
    Counted active(s.subactive);
    // While this flag is up pointerprocess applies nothing. It is still up when this function
    // returns, on success as on failure.
    s.busypointerprocess = true;
    const CommandLine command = parsecommandline(args);
    if (command.empty) {
        host.message("Please start this from the Graphs menu in Quillmar, Lomaren, Kelvor or Minikel",
                     s.ExeNameVersion);
        return false;
    }
    g.bignamef = command.path;
    graphs::LineSource lines;
    std::error_code ec;
    // The error_code form does not throw. An empty path, a folder and a file that fails to open
    // all end in the same message.
    if (!fs::is_regular_file(command.path, ec) || !lines.open(command.path)) {
        host.message("Graphs " + s.appversion + ": File not found: " + command.path, s.ExeNameVersion);
        return false;
    }
    initialflags(command.code, s);
    if (const auto failure = readhandover(lines, g, s.appversion)) {
        host.message(failure->message, s.ExeNameVersion);
        return false;
    }
    return true;
}

std::string graphcaption(const std::string& path) {
    const int dot = extdot(path);
    // extdot counts from 1, so dot - 1 characters stop just before the point: "a.b.txt" becomes
    // "Graphs a.b".
    return "Graphs " + (dot > 0 ? path.substr(0, static_cast<std::size_t>(dot) - 1) : path);
}

pid_t HelpProcessor(const DisplayState& s, platform::StartedProcesses& processes) {
    if (s.helppagepath.empty() || platform::unattended()) return -1;
    const pid_t child = platform::startProcess("xdg-open", {platform::pageaddress(s.helppagepath)});
    // Only a real child is recorded; a failed start is still returned to the caller.
    if (child > 0) processes.add(child);
    return child;
}

}  // namespace kelvor::plotmill64
