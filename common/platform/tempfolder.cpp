#include "common/platform/tempfolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "common/platform/leftovers.h"
#include "common/platform/stopsignals.h"

namespace kelvor::platform {

TempFolder::~TempFolder() { removeAll(); }

// A new folder below `base` named `stem` + six unique characters.
static std::string makeUnder(const std::string& base, const std::string& stem) {
    if (base.empty()) return {};
    std::string pattern = base;
    if (pattern.back() != '/') pattern += '/';
    pattern += stem + "XXXXXX";
    std::string buffer = pattern;
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    ::chmod(buffer.c_str(), 0700);
    return buffer;
}

// A new folder below `base` as makeUnder, with its lock file locked (`lock`).
// A sweep of another run may take it before the lock holds: then another.
static std::string makeLocked(const std::string& base, const std::string& stem, int& lock) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string made = makeUnder(base, stem);
        if (made.empty()) return {};
        lock = lockworkfolder(made);
        if (lock >= 0) return made;
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    }
    return {};
}

bool TempFolder::create(const std::string& base) {
    if (ready()) return true;
    StopSignalsHeld held;
    const std::string stem = ownedstem();
    std::string made = makeLocked(base, stem, lock_);
    if (made.empty()) {
        const char* tmpdir = std::getenv("TMPDIR");
        if (tmpdir != nullptr && *tmpdir != '\0') made = makeLocked(tmpdir, stem, lock_);
    }
    if (made.empty()) made = makeLocked("/tmp", stem, lock_);
    path_ = made;
    recordhardstopfolder(path_);
    if (ready()) recordhardstopfile(path_ + "/" + kWorkLockName);
    return ready();
}

bool TempFolder::createintmpdir() {
    if (ready()) return true;
    StopSignalsHeld held;
    const char* tmpdir = std::getenv("TMPDIR");
    path_ = makeUnder(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp", "kelvor-");
    recordhardstopfolder(path_);
    return ready();
}

std::string TempFolder::newFile(const std::string& prefix, const std::string& extension) {
    if (!ready()) return {};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name =
            path_ + "/" + prefix + std::to_string(::getpid()) + "_" + std::to_string(++counter_) + extension;
        StopSignalsHeld held;
        int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            files_.push_back(name);
            recordhardstopfile(name);
            return name;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

void TempFolder::record(const std::string& file) {
    if (file.empty()) return;
    files_.push_back(file);
    recordhardstopfile(file);
}

std::string TempFolder::newFolder(const std::string& name) {
    if (!ready() || name.empty() || name.find('/') != std::string::npos) return {};
    const std::string folder = path_ + "/" + name;
    StopSignalsHeld held;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        struct stat st {};
        if (errno != EEXIST || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    }
    if (std::find(trees_.begin(), trees_.end(), folder) == trees_.end()) trees_.push_back(folder);
    recordhardstoptree(folder);
    return folder;
}

void TempFolder::release() {
    // The new owner removes it: a stop of ours must not, while it runs on.
    StopSignalsHeld held;
    for (const std::string& file : files_) forgethardstop(file);
    for (const std::string& tree : trees_) forgethardstop(tree);
    if (!path_.empty()) forgethardstop(path_);
    if (lock_ >= 0) forgethardstop(path_ + "/" + kWorkLockName);
    unlock(true);
    files_.clear();
    trees_.clear();
    path_.clear();
}

void TempFolder::unlock(bool remove) {
    if (lock_ < 0) return;
    if (remove) ::unlink((path_ + "/" + kWorkLockName).c_str());
    ::close(lock_);
    lock_ = -1;
}

void TempFolder::removeAll() {
    for (const std::string& file : files_) ::unlink(file.c_str());
    files_.clear();
    // Made by another program under names of its own: all of it goes.
    for (const std::string& tree : trees_) {
        std::error_code ec;
        std::filesystem::remove_all(tree, ec);
    }
    trees_.clear();
    if (!path_.empty()) {
        // Anything left but the lock file keeps the folder, and the lock file
        // with it, for a later run to remove once we have ended.
        std::error_code ec;
        bool onlylock = true;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec))
            onlylock = onlylock && e.path().filename() == kWorkLockName;
        unlock(onlylock && !ec);
        ::rmdir(path_.c_str());  // only succeeds when nothing else is left in it
        path_.clear();
    }
}

}  // namespace kelvor::platform
