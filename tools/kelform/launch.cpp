/*
 * Turns the desktop's editor choice, kelform's own path and a help context into commands, paths
 * and addresses, and starts programs from them as child processes. Nothing is started when the run
 * is unattended. The two kinds of child differ in ownership: startcommand hands its child to the
 * platform to collect, while HelpLauncher keeps its viewers and can close them.
 */
#include "tools/kelform/launch.h"

#include <cstdlib>
#include <sstream>

#include "common/numbertext.h"
#include "common/platform/helplauncher.h"
#include "common/platform/process.h"
#include "common/platform/unattended.h"

#ifndef KELVOR_HELP_FOLDER
#define KELVOR_HELP_FOLDER "docs/help"
#endif

namespace kelvor::kelform {

std::string versionline() {
    return "KELFORM" + numbertext(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

std::string abouttext() {
    return "Welcome!\nThis is Kelform, version " + numbertext(kVersionMajor) + "." + std::to_string(kVersionMinor) +
           "." + std::to_string(kVersionRevision) + ", dated " + kReleaseDate + ".";
}

namespace {

// Words are split at white space only and quotes have no meaning: "vi -n" gives the program "vi"
// and one argument "-n". False for a null or blank text; startcommand refuses the empty program
// that findeditor then returns.
bool splitcommand(const char* text, LaunchCommand& command) {
    if (text == nullptr) return false;
    std::istringstream words(text);
    std::string word;
    command = {};
    while (words >> word) {
        if (command.program.empty())
            command.program = word;
        else
            command.args.push_back(word);
    }
    return !command.program.empty();
}

}  // namespace

LaunchCommand findeditor() {
    LaunchCommand command;
    splitcommand(platform::desktopeditor().c_str(), command);
    return command;
}

std::string commandtext(const LaunchCommand& command) {
    std::string text = command.program;
    for (const std::string& arg : command.args) text += " " + arg;
    return text;
}

bool startcommand(const LaunchCommand& command) {
    if (platform::unattended() || command.program.empty()) return false;
    const pid_t child = platform::startProcess(command.program, command.args);
    platform::collectwhenended(child);
    return child > 0;
}

std::string ownpath() {
    const std::string self = platform::ownpath();
    return self.empty() ? std::string("kelform") : self;
}

std::string kelvorpath(const std::string& own) {
    const std::size_t slash = own.rfind('/');
    // Keeps the slash: "/opt/bin/kelform" gives "/opt/bin/minikel", and a path without a slash
    // gives the bare name.
    return (slash == std::string::npos ? std::string() : own.substr(0, slash + 1)) + "minikel";
}

std::string helpfolderof(const std::string& own) {
    const std::size_t slash = own.rfind('/');
    const std::string folder =
        platform::helpfolder(slash == std::string::npos ? std::string(".") : own.substr(0, slash));
    return folder.empty() ? std::string(KELVOR_HELP_FOLDER) : folder;
}

std::string HelpLauncher::page(int context) const {
    return platform::helpcontextpage(folder_, context < 2 ? 2 : context);
}

std::string HelpLauncher::address(int context) const {
    const std::string shown = page(context);
    return shown.empty() ? std::string() : platform::pageaddress(shown);
}

void HelpLauncher::openhelp(int context) {
    const std::string opened = address(context);
    if (platform::unattended() || opened.empty()) return;
    const pid_t child = platform::startProcess("xdg-open", {opened});
    // Only a viewer that did start is kept, since closehelpviewers acts on this list.
    if (child > 0) helpviewers_.add(child);
}

}  // namespace kelvor::kelform
