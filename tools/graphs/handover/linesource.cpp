#include "tools/graphs/handover/linesource.h"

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

// Where the line that starts at `start` ends: its first CR or LF, or the end
// of the bytes.
std::size_t LineSource::lineend(std::size_t start) const {
    const std::size_t end = bytes_.find_first_of("\r\n", start);
    return end == std::string::npos ? bytes_.size() : end;
}

void LineSource::split() {
    std::size_t start = 0;
    if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < bytes_.size()) {
        starts_.push_back(start);
        std::size_t end = lineend(start);
        if (end == bytes_.size()) break;
        // A CR may be followed by the LF of the same line end.
        if (bytes_[end] == '\r' && end + 1 < bytes_.size() && bytes_[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

bool LineSource::next(std::string& line) {
    line = peek();
    if (atend()) return false;
    ++next_;
    return true;
}

std::string LineSource::peek() const {
    if (atend()) return {};
    const std::size_t start = starts_[next_];
    return utf8orcp1252(std::string_view(bytes_).substr(start, lineend(start) - start));
}

std::string shownlabel(const std::string& line) { return utf8prefix(line, kLongestLabel); }

}  // namespace kelvor::graphs
