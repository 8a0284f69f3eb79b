/*
 * Keeps the open output files in a map by number, where an entry exists only while its file is
 * open. close commits a file, while discard, closeall and the destructor abandon it, so output
 * counts only after an explicit close.
 */
#include "analysis/core/outputfiles.h"

namespace kelvor {

namespace {
const std::string kNoPath;
}

OutputFiles::~OutputFiles() { closeall(); }

int OutputFiles::open(int n, const std::string& path, bool inplace) {
    // A file already open under this number is abandoned first, even if the new open then fails
    // and leaves the number unused.
    discard(n);
    platform::OutputFile file;
    if (int error = file.open(path, inplace); error != 0) return error;
    files_[n] = std::move(file);
    return 0;
}

bool OutputFiles::isopen(int n) const { return files_.count(n) != 0; }

const std::string& OutputFiles::pathof(int n) const {
    auto it = files_.find(n);
    return it == files_.end() ? kNoPath : it->second.target();
}

const std::string& OutputFiles::writingpathof(int n) const {
    auto it = files_.find(n);
    return it == files_.end() ? kNoPath : it->second.writingpath();
}

bool OutputFiles::write(int n, const std::string& bytes, bool flush) {
    auto it = files_.find(n);
    return it != files_.end() && it->second.write(bytes, flush);
}

int OutputFiles::close(int n) {
    auto it = files_.find(n);
    if (it == files_.end()) return 0;
    int error = it->second.commit();
    // The entry goes even when the commit failed, so the error is returned once; a second close
    // finds nothing and returns 0.
    files_.erase(it);
    return error;
}

void OutputFiles::discard(int n) {
    auto it = files_.find(n);
    if (it == files_.end()) return;
    it->second.discard();
    files_.erase(it);
}

std::map<int, std::string> OutputFiles::openfiles() const {
    std::map<int, std::string> list;
    for (const auto& [n, f] : files_) list[n] = f.target();
    return list;
}

void OutputFiles::closeall() {
    while (!files_.empty()) discard(files_.begin()->first);
}

}  // namespace kelvor
