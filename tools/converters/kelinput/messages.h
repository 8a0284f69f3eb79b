#pragma once
// The message window's spine: its caption and text, the fatal message that
// ends a run, and help. Without a window, or unattended, a message goes to
// standard error and takes Cancel when Cancel is offered.
#include <string>

#include "tools/converters/kelinput/kelinputstate.h"

namespace kelvor::kelinput {

// Flags: 1 offers Continue?, 2 Cancel (which sets the abort flag at once).
void showconvertermessage(KelinputState& s, const std::string& text, int flags, int helpcontext);
// "kelinput - " + text with Cancel only; the abort flag then stops the run.
// The text also goes to standard error as one line (`reasonline`), so that
// Minikel can give the reason, also when the window shows it.
void fatalmessage(KelinputState& s, const std::string& text);
// A message as one line: its line breaks become single blanks.
std::string reasonline(const std::string& text);
// A run-time failure as one text: label, line, " Error: ", the error number
// in upper-case hexadecimal and its description.
std::string errorlabel(const std::string& label, int line, int error, const std::string& description);
// The same for a system error number (errno).
std::string errorlabel(const std::string& label, int line, int error);

// "kelinput 3.87.0 : SPSS : data : help : worksheet"; the help file only
// when it is there.
std::string convertermessagecaption(const KelinputState& s);
// The text with " (XL-" + version + ")" while a spreadsheet is involved.
std::string convertermessagetext(const KelinputState& s, const std::string& text);
// The help file exists, so the Help button shows.
bool helpavailable(const KelinputState& s);
// Opens help at the context (1 for a context below 1) and records the viewer.
void helplaunch(KelinputState& s, int helpcontext);

}  // namespace kelvor::kelinput
