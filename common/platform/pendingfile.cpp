/*
 * Puts a document in place in one step, so that its final name never shows a half-written file.
 * create() makes a temporary file beside the target, the caller fills it through temppath(), and
 * commit() moves it over. discard(), which the destructor also runs, unlinks whatever temp_ still
 * names.
 */
#include "common/platform/pendingfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/platform/leftovers.h"
#include "common/platform/outputfile.h"
#include "common/platform/stopsignals.h"

namespace kelvor::platform {

bool PendingFile::create(const std::string& finalpath, std::string* error) {
    discard();
    std::string folder = folderof(finalpath);
    // Same folder, so same file system, which rename and link need: "/data" gives
    // "/data/.kelvor-XXXXXX", "/" gives "/.kelvor-XXXXXX".
    std::string pattern = folder + (folder.back() == '/' ? "" : "/") + ".kelvor-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Lives until the return, so it spans both the making of the file and its recording.
    StopSignalsHeld held;
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        if (error != nullptr) *error = std::strerror(errno);
        return false;
    }
    // The finished file gets the permissions of any new file, not mkstemp's 0600.
    ::fchmod(fd, newfilemode());
    lock_ = lockownfile(name.data(), fd);
    ::close(fd);
    temp_ = name.data();
    recordhardstopfile(temp_);
    final_ = finalpath;
    return true;
}

bool PendingFile::commit(bool replace, std::string* error) {
    if (temp_.empty()) return false;
    int rc = 0;
    if (replace) {
        rc = std::rename(temp_.c_str(), final_.c_str());
    } else {
        rc = ::link(temp_.c_str(), final_.c_str());  // fails when the name is taken
        if (rc == 0) ::unlink(temp_.c_str());
    }
    if (rc != 0) {
        lasterror_ = errno;
        if (error != nullptr) *error = std::strerror(errno);
        return false;
    }
    // With temp_ empty a later discard() leaves the committed file alone; lock_ stays open until
    // then.
    temp_.clear();
    return true;
}

bool writedocument(const std::string& path, const std::string& contents, std::string* error) {
    PendingFile pending;
    if (!pending.create(path, error)) return false;
    std::FILE* out = std::fopen(pending.temppath().c_str(), "wb");
    if (out == nullptr) {
        if (error != nullptr) *error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), out) == contents.size();
    // Kept now because fclose may change errno. fclose also flushes the buffer, so a full disk may
    // show only there.
    const int saved = errno;
    if (std::fclose(out) != 0 || !written) {
        if (error != nullptr) *error = std::strerror(written ? errno : saved);
        return false;
    }
    return pending.commit(true, error);
}

// Can be called repeatedly, since both fields are reset; create() relies on this to reuse an
// object.
void PendingFile::discard() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

}  // namespace kelvor::platform
