#include "tools/graphs/handover/linesource.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/utf8text.h"

namespace kelvor::graphs {

LineSource::LineSource(std::string bytes) : bytes_(std::move(bytes)) { split(); }

bool LineSource::open(const std::string& path) {
    bytes_.clear();
    starts_.clear();
    next_ = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // One read of the whole file where its size is known, so that the
    // bytes are not copied again and again while they grow.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        bytes_.resize(static_cast<std::size_t>(size));
        in.read(bytes_.data(), size);
        bytes_.resize(static_cast<std::size_t>(in.gcount()));
        if (!in.eof()) bytes_.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
    } else {
        in.clear();
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        bytes_.clear();
        return false;
    }
    split();
    return true;
}

void LineSource::split() {
    std::size_t start = 0;
    if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    starts_.reserve(static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '\n')) + 1);
    while (start < bytes_.size()) {
        starts_.push_back(start);
        const std::size_t lf = bytes_.find('\n', start);
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
}

bool LineSource::next(std::string& line) {
    if (atend()) {
        line.clear();
        return false;
    }
    const std::size_t start = starts_[next_];
    std::size_t end = bytes_.find('\n', start);
    if (end == std::string::npos) end = bytes_.size();
    if (end > start && bytes_[end - 1] == '\r') --end;
    ++next_;
    line = utf8orcp1252(std::string_view(bytes_).substr(start, end - start));
    return true;
}

std::string shownlabel(const std::string& line) { return utf8prefix(line, kLongestLabel); }

}  // namespace kelvor::graphs
