#pragma once
// The user's desktop folder as the desktop names it.
#include <string>

namespace kelvor::platform {

// XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config/user-dirs.dirs), "$HOME" in it expanded; else $HOME/Desktop.
std::string desktopfolder();

}  // namespace kelvor::platform
