/*
 * Writes an output under a locked hidden name and renames it onto the target at the end. Data goes
 * from open through write to finish, which syncs and closes, and then to place, which renames;
 * reserve skips the writing and leaves a closed file ready for place. A non-empty temp_ means a
 * hidden file exists that place or discard must still deal with, and lock_ is held for the same
 * time. Devices, pipes and in-place outputs have an empty temp_, so place and discard leave their
 * files alone.
 */
#include "common/platform/outputfile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "common/platform/leftovers.h"
#include "common/platform/stopsignals.h"

namespace fs = std::filesystem;

namespace kelvor::platform {

namespace {

// The file a write to `target` changes: a link is followed to its file, so
// that the link itself stays a link.
std::string followlinks(const std::string& target) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) return target;
    // Weakly, so that a link whose file does not exist yet still resolves to the name to create.
    fs::path resolved = fs::weakly_canonical(target, ec);
    return ec ? target : resolved.string();
}

std::string nameof(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Callers read 0 as success, so a failure that left errno at 0 is reported as EIO.
int errorornot(int error) { return error != 0 ? error : EIO; }

}  // namespace

std::string folderof(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t newfilemode() {
    // umask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int outputwritable(const std::string& target) {
    if (target.empty()) return ENOENT;
    const std::string file = followlinks(target);
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (::access(file.c_str(), W_OK) != 0) return errorornot(errno);
        if (!S_ISREG(st.st_mode)) return 0;  // a device or pipe is written as it is
    } else if (errno != ENOENT) {
        return errorornot(errno);
    }
    // Checked for an existing file too: the hidden file is made in this folder and renamed there,
    // which needs write and search rights on it.
    const std::string folder = folderof(file);
    if (::stat(folder.c_str(), &st) != 0) return errorornot(errno);
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return errorornot(errno);
    // The file is written under a hidden name beside it ("." + name +
    // ".kelvor-XXXXXX"), which must fit the folder's names too.
    const long namemax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (namemax > 0 && nameof(file).size() + 15 > static_cast<std::size_t>(namemax)) return ENAMETOOLONG;
    return 0;
}

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        discard();
        // The exchange leaves the other object without handle or lock, so its destructor cannot
        // close what now belongs to this one.
        handle_ = std::exchange(other.handle_, nullptr);
        lock_ = std::exchange(other.lock_, -1);
        target_ = std::move(other.target_);
        final_ = std::move(other.final_);
        temp_ = std::move(other.temp_);
    }
    return *this;
}

OutputFile::~OutputFile() { discard(); }

int OutputFile::open(const std::string& target, bool inplace) {
    discard();
    target_ = target;
    final_ = target;
    temp_.clear();
    errno = 0;
    // A device or pipe (/dev/stdout, a named pipe) is written as it is, never replaced.
    struct stat existing {};
    // A folder is left out here, so that outputwritable answers EISDIR for it.
    if (!inplace && ::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
        inplace = true;
    if (inplace) {
        handle_ = std::fopen(target.c_str(), "wb");
        return handle_ != nullptr ? 0 : errorornot(errno);
    }
    if (int error = outputwritable(target); error != 0) return error;
    final_ = followlinks(target);
    // Beside the target, so that the rename stays on one file system.
    // What a killed run of ours left for this output goes first.
    removeabandonedtemporaries(final_);
    std::string pattern = folderof(final_) + "/." + nameof(final_) + "." + ownedstem() + "XXXXXX";
    // Lives until the function returns, past the setting of temp_, so it also covers the time when
    // the file exists but discard does not know its name yet.
    StopSignalsHeld held;
    int fd = maketemporary(pattern, 0);
    if (fd < 0) return errorornot(errno);
    struct stat st {};
    // mkostemps makes the file 0600, so the replaced file's permission bits are carried over, or a
    // new file's usual ones given.
    const mode_t mode = ::stat(final_.c_str(), &st) == 0 ? (st.st_mode & 07777) : newfilemode();
    ::fchmod(fd, mode);
    handle_ = ::fdopen(fd, "wb");
    // temp_ is still empty here, so discard would not remove the file; it is cleaned up by hand.
    if (handle_ == nullptr) {
        const int error = errorornot(errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        unlock();
        return error;
    }
    temp_ = pattern;
    return 0;
}

bool OutputFile::write(const std::string& bytes, bool flush) {
    if (handle_ == nullptr) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), handle_) != bytes.size()) return false;
    if (flush && std::fflush(handle_) != 0) return false;
    return std::ferror(handle_) == 0;
}

int OutputFile::commit() {
    if (int error = finish(); error != 0) return error;
    return place();
}

int OutputFile::finish() {
    if (handle_ == nullptr) return 0;
    errno = 0;
    bool ok = std::fflush(handle_) == 0 && std::ferror(handle_) == 0;
    int error = ok ? 0 : errorornot(errno);
    // On disk before it replaces the earlier file, so a crash leaves one or the other.
    if (ok && !temp_.empty() && ::fsync(::fileno(handle_)) != 0 && errno != EINVAL) {
        ok = false;
        error = errorornot(errno);
    }
    if (std::fclose(handle_) != 0 && ok) {
        ok = false;
        error = errorornot(errno);
    }
    // fclose ends the stream even when it fails, so the handle is cleared before discard could
    // close it again.
    handle_ = nullptr;
    if (error != 0) discard();
    return error;
}

int OutputFile::place() {
    // After reserve there is no handle, so place can rename at once; an in-place output has
    // nothing to rename.
    if (handle_ != nullptr || temp_.empty()) return 0;
    int error = ::rename(temp_.c_str(), final_.c_str()) != 0 ? errorornot(errno) : 0;
    if (error != 0) ::unlink(temp_.c_str());
    // Cleared whether or not the rename worked, so that a later discard does not unlink a name
    // that is no longer ours.
    temp_.clear();
    unlock();
    return error;
}

int OutputFile::maketemporary(std::string& pattern, int suffix) {
    const std::string unmade = pattern;
    // Another run's sweep may take the new file before its lock holds: a few
    // more names then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // mkostemps overwrites the six X's, and a second try needs them back.
        pattern = unmade;
        const int fd = ::mkostemps(pattern.data(), suffix, O_CLOEXEC);
        if (fd < 0) return -1;
        recordhardstopfile(pattern);
        lock_ = lockownfile(pattern, fd);
        if (lock_ >= 0) return fd;
        // Saved because close and unlink may change errno, which the caller reads after the last
        // try.
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        errno = error;
    }
    return -1;
}

void OutputFile::unlock() {
    // The lock sits on a duplicate descriptor, so closing the handle in finish does not drop it;
    // it lasts until this close.
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

bool OutputFile::relock() { return !temp_.empty() && relockownfile(temp_, lock_); }

int OutputFile::reserve(const std::string& target, const std::string& extension) {
    discard();
    target_ = target;
    final_ = target;
    if (int error = outputwritable(target); error != 0) return error;
    final_ = followlinks(target);
    removeabandonedtemporaries(final_);
    // For "out/a.pdf" and ".pdf" this gives "out/.a.pdf.kelvor-<id>-XXXXXX.pdf", with the last 4
    // characters passed as the suffix to keep.
    std::string pattern = folderof(final_) + "/." + nameof(final_) + "." + ownedstem() + "XXXXXX" + extension;
    StopSignalsHeld held;
    int fd = maketemporary(pattern, static_cast<int>(extension.size()));
    if (fd < 0) return errorornot(errno);
    struct stat st {};
    ::fchmod(fd, ::stat(final_.c_str(), &st) == 0 ? (st.st_mode & 07777) : newfilemode());
    ::close(fd);
    temp_ = pattern;
    return 0;
}

void OutputFile::discard() {
    if (handle_ != nullptr) std::fclose(handle_);
    handle_ = nullptr;
    // Unlinked before the lock goes, so the name is never left behind unlocked. Every field is
    // reset, so a second call does nothing.
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    unlock();
}

}  // namespace kelvor::platform
