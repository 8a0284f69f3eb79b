#pragma once
// The settings file kelvor.ini: read at the start of every run (batch runs
// too), single lines appended by dialogs, the whole file rewritten by the
// settings editor. Later lines override earlier ones.
#include <functional>
#include <string>
#include <vector>

namespace kelvor {

namespace platform {
class TempFolder;
}
class ReportSink;
struct Settings;

// Applies one line of the file by the reading rules: the key is the line's
// first letter, the value the trimmed text after the first "=". A line
// without "=" is skipped.
void applysettingsline(Settings& s, const std::string& line);
// Applies every line of a file's text (CR LF or LF line ends).
void readsettingstext(Settings& s, const std::string& text);
// Reads the settings file over the current values; a missing or unreadable
// file changes nothing.
void readini(Settings& s);
// Appends one line to the settings file; failures are not reported.
bool appendini(const std::string& line);
// The seventeen lines the settings editor writes, in their order.
std::vector<std::string> settingslines(const Settings& s);
// Replaces the settings file with those lines through a temporary file and a
// rename: a failure keeps the old file. `error` gets the reason.
bool writeini(const Settings& s, std::string& error);

// The editor command split once into the program and its fixed arguments:
// a command in double quotes is one path; a bare command that names an
// existing file is one path even with blanks; else it splits at blanks.
struct EditorCommand {
    std::string program;
    std::vector<std::string> args;
};
EditorCommand parseeditor(const std::string& command);
// The desktop's text editor when the settings name none: $VISUAL, else
// $EDITOR, else xdg-open (the desktop's program for text files).
std::string defaulteditor();
// Whether an editor command names a program that can be started.
bool editorfound(const std::string& command);

// The system's temporary folder: $TMPDIR when it is a folder, else /tmp.
std::string temppath();

// What the start-up's settings came to.
enum class WorkFolder {
    made,
    ended,    // the run ended while the settings were asked for
    missing,  // no work folder can be made at all (error 50)
};

// Start-up: reads the settings file into `s`, settles the temporary folder
// `temp` (an unusable Folder= falls back to the system's, and a "Folder = "
// line with it is appended; a second failure calls `askchange`, which asks
// the user once to change it and is false when the run ends instead), finds
// the text editor and shows "Editor = ".
WorkFolder initialsettings(Settings& s, platform::TempFolder& temp, ReportSink& report,
                           const std::function<bool()>& askchange);

}  // namespace kelvor
