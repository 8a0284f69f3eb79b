#pragma once
// Where the user's settings live: $XDG_CONFIG_HOME/kelvor, else ~/.config/kelvor.
#include <string>

namespace kelvor::platform {

std::string settingsFolder();
std::string settingsFilePath();  // kelvor.ini
std::string recentFilesPath();   // recent.ini, the recent-files list

// Creates the folder (and its parents) when missing.
bool ensureFolder(const std::string& folder);

// Replaces `path` with `contents` through a temporary file and a rename, so
// a failure never leaves a half-written file. Returns false on failure.
bool writeFileAtomically(const std::string& path, const std::string& contents, std::string* error = nullptr);

}  // namespace kelvor::platform
