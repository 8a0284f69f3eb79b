#include "common/platform/leftovers.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kelvor::platform {

namespace {

bool sameinode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Closes a descriptor at the end of a scope.
struct Closing {
    int fd;
    ~Closing() {
        if (fd >= 0) ::close(fd);
    }
};

// Whether `path` is, itself and not through a link, a folder (or a plain
// file) of ours; `st` gets what it is.
bool ours(const fs::path& path, bool folder, struct stat& st) {
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return false;
    return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// The exclusive lock on `fd`, taken at once or not at all: nobody holds the
// owner's shared lock.
bool nobodyholds(int fd) { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Whether the work folder `folder` is left by a run that has ended: its lock
// file, opened inside the very folder looked at, can be locked. `lock` holds
// that lock until the folder is gone.
bool abandonedfolder(const fs::path& folder, Closing& lock) {
    struct stat st {};
    if (!ours(folder, true, st)) return false;
    const Closing dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat opened {};
    if (dir.fd < 0 || ::fstat(dir.fd, &opened) != 0 || !sameinode(st, opened)) return false;
    lock.fd = ::openat(dir.fd, kWorkLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return nobodyholds(lock.fd);
}

}  // namespace

int lockworkfolder(const std::string& folder) {
    const std::string path = folder + "/" + kWorkLockName;
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const int lock = lockownfile(path, fd);
    ::close(fd);
    return lock;
}

int lockownfile(const std::string& path, int fd) {
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0) return -1;
    // A sweep may have locked and removed the file between its making and
    // this lock: then the name is no longer the file locked.
    // A file system without locks refuses the lock: no sweep can lock the
    // file either, so it stays ours all the same.
    while (::flock(lock, LOCK_SH) != 0 && errno == EINTR) {}
    struct stat held {
    }, named{};
    int error = 0;
    if (::fstat(lock, &held) != 0)
        error = errno;
    else if (::lstat(path.c_str(), &named) != 0 || !sameinode(held, named))
        error = ENOENT;
    if (error == 0) return lock;
    ::close(lock);
    errno = error;
    return -1;
}

bool relockownfile(const std::string& path, int& lock) {
    struct stat held {
    }, named{};
    if (lock >= 0 && ::fstat(lock, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameinode(held, named))
        return true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const int fresh = lockownfile(path, fd);
    ::close(fd);
    if (fresh < 0) return false;
    if (lock >= 0) ::close(lock);
    lock = fresh;
    return true;
}

void removeabandonedfolders(const std::string& base) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base.empty() ? "." : base, ec)) {
        const auto name = parseleftover(e.path().filename().string());
        if (!name || name->kind != LeftoverName::Kind::workfolder) continue;
        Closing lock{-1};
        if (!abandonedfolder(e.path(), lock)) continue;
        std::error_code removing;
        fs::remove_all(e.path(), removing);
    }
}

void removeabandonedtemporaries(const std::string& target) {
    const fs::path path(target);
    const std::string targetname = path.filename().string();
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const auto name = parseleftover(e.path().filename().string());
        if (!name || name->kind != LeftoverName::Kind::temporary || !name->lockedform || name->target != targetname)
            continue;
        struct stat st {
        }, opened{}, locked{};
        if (!ours(e.path(), false, st)) continue;
        const Closing lock{::open(e.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
        if (lock.fd < 0 || ::fstat(lock.fd, &opened) != 0 || !sameinode(st, opened) || !nobodyholds(lock.fd)) continue;
        // Still the file locked: not one another program put there meanwhile.
        if (::lstat(e.path().c_str(), &locked) == 0 && sameinode(locked, opened)) ::unlink(e.path().c_str());
    }
}

}  // namespace kelvor::platform
