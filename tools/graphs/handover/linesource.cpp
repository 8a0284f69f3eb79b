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
    // The next CR and the next LF, each looked for again only once passed,
    // so that a file without one of them is still read in one pass.
    std::size_t cr = bytes_.find('\r', start), lf = bytes_.find('\n', start);
    while (start < bytes_.size()) {
        starts_.push_back(start);
        if (cr != std::string::npos && cr < start) cr = bytes_.find('\r', start);
        if (lf != std::string::npos && lf < start) lf = bytes_.find('\n', start);
        const std::size_t end = std::min(cr, lf);
        if (end == std::string::npos) break;
        // A CR and the LF right after it end one line.
        start = end + (end == cr && lf == cr + 1 ? 2 : 1);
    }
}

// Where line `index` ends: before the CR, CR LF or LF in front of the next
// line's start (the last line may end without one).
std::size_t LineSource::lineend(std::size_t index) const {
    const std::size_t start = starts_[index];
    std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
    if (end > start && bytes_[end - 1] == '\n') --end;
    if (end > start && bytes_[end - 1] == '\r') --end;
    return end;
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
    return utf8orcp1252(std::string_view(bytes_).substr(start, lineend(next_) - start));
}

std::string shownlabel(const std::string& line) { return utf8prefix(line, kLongestLabel); }

}  // namespace kelvor::graphs
