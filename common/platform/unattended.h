#pragma once
// Whether a program runs without anyone to answer it: KELVOR_UNATTENDED is set,
// or there is no display. Then a message box becomes its text on standard
// error, takes its default answer, and nothing is opened for the user.
#include <string>

namespace kelvor::platform {

bool unattended();

// A box's text on standard error, one line per line of the box (a lone
// carriage return, the boxes' own line break, becomes a line feed).
void boxtostderr(const std::string& text);

// Opens the file with the desktop's program for it (xdg-open, started with an
// argument vector), left to collectended. Does nothing and returns false
// when unattended.
bool opendocument(const std::string& path, std::string* error = nullptr);

}  // namespace kelvor::platform
