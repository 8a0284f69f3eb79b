/*
 * Finds the per-user settings folder and the files in it, and replaces a file's contents through a
 * temporary file beside it. The paths are only computed here; ensureFolder() must have made the
 * folder before writeFileAtomically() can create its temporary file there.
 */
#include "common/platform/settingsfolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace kelvor::platform {

std::string settingsFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty value is passed over; "/data/cfg" gives "/data/cfg/kelvor".
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/kelvor";
    const char* home = std::getenv("HOME");
    std::string h = (home != nullptr && *home != '\0') ? home : "";
    if (h.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid())) h = pw->pw_dir;
    }
    if (h.empty()) h = "/tmp";
    return h + "/.config/kelvor";
}

std::string settingsFilePath() { return settingsFolder() + "/kelvor.ini"; }
std::string recentFilesPath() { return settingsFolder() + "/recent.ini"; }

bool ensureFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false for a folder that already exists, so the answer comes
    // from this look.
    return std::filesystem::is_directory(folder, ec);
}

bool writeFileAtomically(const std::string& path, const std::string& contents, std::string* error) {
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error != nullptr) *error = std::strerror(errno);
        return false;
    }
    const char* data = contents.data();
    std::size_t left = contents.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // A write may take only part: of 10 bytes with 4 taken, data moves on 4 and 6 are left.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Synced before the rename, so the final name does not come to stand for contents not yet on
    // disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    int saved = errno;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (error != nullptr) *error = std::strerror(saved);
    }
    return ok;
}

}  // namespace kelvor::platform
