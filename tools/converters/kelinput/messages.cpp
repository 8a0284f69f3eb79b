/*
 * Builds the texts of a run's messages and passes them to the window or to standard error. What
 * lasts between calls is kept in the KelinputState: the abort flag, the help context and the help
 * viewers started. The abort flag is set before the window opens, because the window may change it
 * and its answer must be the last word.
 */
#include "tools/converters/kelinput/messages.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/platform/helplauncher.h"
#include "common/platform/unattended.h"

namespace kelvor::kelinput {

std::string convertermessagecaption(const KelinputState& s) {
    return s.programname + " " + std::to_string(KELVOR_VERSION_MAJOR) + "." + std::to_string(KELVOR_VERSION_MINOR) +
           "." + std::to_string(KELVOR_VERSION_PATCH) + " : " + s.package + " : " + s.datafile + " : " +
           (helpavailable(s) ? s.helpfile : std::string()) + " : " + s.worksheet;
}

std::string convertermessagetext(const KelinputState& s, const std::string& text) {
    if (s.spreadsheetversion.empty()) return text;
    return text + " (XL-" + s.spreadsheetversion + ")";
}

bool helpavailable(const KelinputState& s) {
    // With the error code a path that cannot be examined counts as no help file instead of
    // throwing.
    std::error_code ec;
    return !s.helpfile.empty() && std::filesystem::is_regular_file(s.helpfile, ec);
}

void showconvertermessage(KelinputState& s, const std::string& text, int flags, int helpcontext) {
    s.helpcontext = helpcontext;
    // Offering Cancel stops the run unless Continue? is pressed.
    if ((flags & 2) != 0) s.abort = -1;
    const std::string shown = convertermessagetext(s, text);
    if (s.window && !platform::unattended())
        s.window(s, shown, flags);
    else
        platform::boxtostderr(shown);
}

std::string reasonline(const std::string& text) {
    std::string line;
    for (char c : text) {
        const bool end = c == '\r' || c == '\n';
        // A break adds a blank only after other text, so CR LF gives one blank, not two, and
        // breaks at the start give none.
        if (!end)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

void fatalmessage(KelinputState& s, const std::string& text) {
    // The reason goes to standard error as one line, window or not: the
    // program that started us takes it from there, whatever else the
    // toolkit writes beside it.
    const std::string shown = convertermessagetext(s, "kelinput - " + text);
    platform::boxtostderr(reasonline(shown));
    s.abort = -1;
    if (s.window && !platform::unattended()) s.window(s, shown, 2);
}

std::string errorlabel(const std::string& label, int line, int error, const std::string& description) {
    char number[16];
    // The cast prints a negative number as its 32-bit pattern: -1 gives FFFFFFFF, while 13 gives
    // D. Eight digits at most fit the buffer easily.
    std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(error));
    return label + " " + std::to_string(line) + " Error: " + number + " " + description;
}

std::string errorlabel(const std::string& label, int line, int error) {
    return errorlabel(label, line, error, std::strerror(error));
}

void helplaunch(KelinputState& s, int helpcontext) {
    const pid_t child = platform::launchhelp(s.helpfile, helpcontext, s.helpviewer);
    // Only a positive value is a real process id; a failed launch must not be recorded as a child.
    if (child > 0) s.helpprocesses.add(child);
}

}  // namespace kelvor::kelinput
