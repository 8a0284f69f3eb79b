#include "common/platform/tempfolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/stopsignals.h"

namespace kelvor::platform {

TempFolder::~TempFolder() { removeAll(); }

static std::string makeUnder(const std::string& base) {
    if (base.empty()) return {};
    std::string pattern = base;
    if (pattern.back() != '/') pattern += '/';
    pattern += "kelvor-XXXXXX";
    std::string buffer = pattern;
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    ::chmod(buffer.c_str(), 0700);
    return buffer;
}

bool TempFolder::create(const std::string& base) {
    if (ready()) return true;
    StopSignalsHeld held;
    std::string made = makeUnder(base);
    if (made.empty()) {
        const char* tmpdir = std::getenv("TMPDIR");
        if (tmpdir != nullptr && *tmpdir != '\0') made = makeUnder(tmpdir);
    }
    if (made.empty()) made = makeUnder("/tmp");
    path_ = made;
    recordhardstopfolder(path_);
    return ready();
}

bool TempFolder::createintmpdir() {
    if (ready()) return true;
    StopSignalsHeld held;
    const char* tmpdir = std::getenv("TMPDIR");
    path_ = makeUnder(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp");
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

void TempFolder::release() {
    files_.clear();
    path_.clear();
}

void TempFolder::removeAll() {
    for (const std::string& file : files_) ::unlink(file.c_str());
    files_.clear();
    if (!path_.empty()) {
        ::rmdir(path_.c_str());  // only succeeds when nothing else is left in it
        path_.clear();
    }
}

}  // namespace kelvor::platform
