/*
 * Finds the desktop folder by scanning the user's directory settings line by line, falling back to
 * a folder under the home folder when no usable line turns up.
 */
#include "common/platform/desktopfolder.h"

#include <cstdlib>
#include <fstream>

namespace kelvor::platform {

std::string desktopfolder() {
    const char* homevar = std::getenv("HOME");
    const std::string home = homevar != nullptr ? homevar : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = config != nullptr && *config != '\0' ? config : home + "/.config";
    std::ifstream dirs(folder + "/user-dirs.dirs");
    // Lines of the form XDG_DESKTOP_DIR="$HOME/Desktop"; the last one holds.
    std::string line, found;
    const std::string key = "XDG_DESKTOP_DIR=\"";
    while (std::getline(dirs, line)) {
        // The key ends in a quote itself: the size test drops a line that is just the 17-character
        // key, whose only quote would pass as the closing one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') found = value;
    }
    return found.empty() ? home + "/Desktop" : found;
}

}  // namespace kelvor::platform
