#include "analysis/core/outputfiles.h"

#include <cerrno>

namespace kelvor {

namespace {
const std::string kNoPath;
}

OutputFiles::~OutputFiles() { closeall(); }

int OutputFiles::open(int n, const std::string& path) {
    close(n);
    errno = 0;
    std::FILE* h = std::fopen(path.c_str(), "wb");
    if (h == nullptr) return errno != 0 ? errno : EIO;
    files_[n] = File{h, path};
    return 0;
}

bool OutputFiles::isopen(int n) const { return files_.count(n) != 0; }

const std::string& OutputFiles::pathof(int n) const {
    auto it = files_.find(n);
    return it == files_.end() ? kNoPath : it->second.path;
}

bool OutputFiles::write(int n, const std::string& bytes, bool flush) {
    auto it = files_.find(n);
    if (it == files_.end()) return false;
    std::FILE* h = it->second.handle;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), h) != bytes.size()) return false;
    if (flush && std::fflush(h) != 0) return false;
    return std::ferror(h) == 0;
}

bool OutputFiles::close(int n) {
    auto it = files_.find(n);
    if (it == files_.end()) return true;
    bool ok = std::ferror(it->second.handle) == 0;
    if (std::fclose(it->second.handle) != 0) ok = false;
    files_.erase(it);
    return ok;
}

std::map<int, std::string> OutputFiles::openfiles() const {
    std::map<int, std::string> list;
    for (const auto& [n, f] : files_) list[n] = f.path;
    return list;
}

void OutputFiles::closeall() {
    while (!files_.empty()) close(files_.begin()->first);
}

}  // namespace kelvor
