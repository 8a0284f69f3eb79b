#include "common/platform/leftovers.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kelvor::platform {

namespace {

constexpr std::string_view kStem = "kelvor-";
constexpr std::string_view kLettersDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The owner's id of a name that is `head` followed by "kelvor-<id>-XXXXXX"
// and, when `extended`, maybe an extension; 0 when it is not such a name.
pid_t ownerof(std::string_view name, std::string_view head, bool extended) {
    if (name.substr(0, head.size()) != head) return 0;
    name.remove_prefix(head.size());
    if (name.substr(0, kStem.size()) != kStem) return 0;
    name.remove_prefix(kStem.size());
    const std::size_t digits = name.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos || digits > 9 || name[digits] != '-') return 0;
    pid_t owner = 0;
    for (char c : name.substr(0, digits)) owner = owner * 10 + (c - '0');
    name.remove_prefix(digits + 1);
    // mkstemp's six letters or digits.
    if (name.size() < 6 || name.substr(0, 6).find_first_not_of(kLettersDigits) != std::string_view::npos) return 0;
    name.remove_prefix(6);
    if (name.empty()) return owner;
    // An extension: a dot and a few letters or digits.
    const bool extension = extended && name.size() >= 2 && name.size() <= 8 && name[0] == '.' &&
                           name.find_first_not_of(kLettersDigits, 1) == std::string_view::npos;
    return extension ? owner : 0;
}

// Whether no process has the id `owner` any more (one we may not signal
// still runs).
bool gone(pid_t owner) { return owner > 1 && ::kill(owner, 0) != 0 && errno == ESRCH; }

// Whether `path` is, itself and not through a link, a folder (or a plain
// file) of ours.
bool ours(const fs::path& path, bool folder) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return false;
    return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

}  // namespace

std::string ownedstem() { return std::string(kStem) + std::to_string(::getpid()) + "-"; }

void removeabandonedfolders(const std::string& base) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base.empty() ? "." : base, ec)) {
        const std::string name = e.path().filename().string();
        if (!gone(ownerof(name, "", false)) || !ours(e.path(), true)) continue;
        std::error_code removing;
        fs::remove_all(e.path(), removing);
    }
}

void removeabandonedtemporaries(const std::string& target) {
    const fs::path path(target);
    const std::string head = "." + path.filename().string() + ".";
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (!gone(ownerof(name, head, true)) || !ours(e.path(), false)) continue;
        ::unlink(e.path().c_str());
    }
}

}  // namespace kelvor::platform
