/*
 * Reads text files by number, handing out one line per call from a per-file byte buffer that is
 * topped up in chunks. A record in files_ is free while its fileno is 0; opening fills it, reading
 * moves start through the buffer and nextpos through the file, and closing frees it. Callers open,
 * then read until atend reports true, then close; whatever is still open is closed on destruction.
 */
#include "analysis/state/textreader.h"

#include <cerrno>
#include <cstring>

namespace kelvor {

namespace {
constexpr std::size_t kChunk = 1 << 16;
// pathof returns a reference, so it needs an empty string that outlives the call.
const std::string kEmpty;
}  // namespace

TextFiles::TextFiles() : files_(30) {}

TextFiles::~TextFiles() { closeall(); }

// Grows the table to fit: number 40 on 30 records makes it 41 long. Growth may move the records,
// so a reference from an earlier call must not be used after another one.
TextFile& TextFiles::record(std::int32_t n) {
    if (n < 0) n = 0;
    if (static_cast<std::size_t>(n) >= files_.size()) files_.resize(static_cast<std::size_t>(n) + 1);
    return files_[static_cast<std::size_t>(n)];
}

TextFiles::OpenResult TextFiles::utf8open(std::int32_t n, const std::string& path, std::string* error) {
    TextFile& f = record(n);
    if (f.fileno != 0) {
        if (error != nullptr)
            *error = "utf8open unexpected file number: " + std::to_string(f.fileno) + " " + path + " " + f.path;
        return OpenResult::inuse;
    }
    std::FILE* h = std::fopen(path.c_str(), "rb");
    if (h == nullptr) {
        if (error != nullptr) *error = std::strerror(errno);
        return OpenResult::failed;
    }
    std::fseek(h, 0, SEEK_END);
    long length = std::ftell(h);
    std::fseek(h, 0, SEEK_SET);
    // Closing leaves the old length, nextpos, endflag and path behind, so the whole record is
    // reset before reuse.
    f = TextFile{};
    f.fileno = n;
    f.path = path;
    f.handle = h;
    // If ftell fails with -1, the file counts as empty, and atend is true before any read.
    f.length = length < 0 ? 0 : length;
    f.endflag = f.length == 0 ? -1 : 0;
    return OpenResult::ok;
}

void TextFiles::refill(TextFile& f) {
    // Handed-out bytes are dropped only once they make up about half the buffer, so short lines
    // don't each cost a move of the remainder.
    if (f.start > 0 && f.start >= f.buffer.size() / 2) {
        f.buffer.erase(0, f.start);
        f.start = 0;
    }
    // Must be taken before nextpos advances, as the byte-order mark counts only at the very start
    // of the file.
    const bool first = f.nextpos == 1;
    std::size_t old = f.buffer.size();
    f.buffer.resize(old + kChunk);
    std::size_t got = std::fread(f.buffer.data() + old, 1, kChunk, f.handle);
    f.buffer.resize(old + got);
    f.nextpos += static_cast<std::int64_t>(got);
    if (got == 0) f.nextpos = f.length + 1;  // the file ended early (it shrank)
    // nextpos has already counted the three mark bytes, so its comparison with length stays right
    // after the erase.
    if (first && got >= 3 && f.buffer.compare(old, 3, "\xEF\xBB\xBF") == 0) f.buffer.erase(old, 3);
}

// At the end of an open file this keeps returning true with an empty line, so loops must stop on
// atend, not on the result.
bool TextFiles::utf8read(std::int32_t n, std::string& line) {
    line.clear();
    if (n < 0 || static_cast<std::size_t>(n) >= files_.size()) return false;
    TextFile& f = files_[static_cast<std::size_t>(n)];
    if (f.fileno == 0 || f.handle == nullptr) return false;
    for (;;) {
        const bool exhausted = f.nextpos > f.length;
        const char* base = f.buffer.data() + f.start;
        const std::size_t size = f.buffer.size() - f.start;
        const char* cr = static_cast<const char*>(std::memchr(base, '\r', size));
        const char* lf = static_cast<const char*>(std::memchr(base, '\n', size));
        // Split only when the pair partner of the first line end is surely in
        // the buffer, so that CR LF and LF CR are always one line end.
        const char* lastchar = size > 0 ? base + size - 1 : nullptr;
        const bool hasEnd = cr != nullptr || lf != nullptr;
        if (exhausted || (hasEnd && cr != lastchar && lf != lastchar)) {
            std::size_t cut, skip;
            if (cr == nullptr && lf == nullptr) {
                cut = size;
                skip = 0;
            } else if (cr == nullptr || (lf != nullptr && lf + 1 < cr)) {
                cut = static_cast<std::size_t>(lf - base);
                skip = 1;
            } else if (lf == nullptr || cr + 1 < lf) {
                cut = static_cast<std::size_t>(cr - base);
                skip = 1;
            } else {
                // CR LF or LF CR: both characters end the one line.
                cut = static_cast<std::size_t>(std::min(cr, lf) - base);
                // For "a\r\nb", cr is at 1 and lf at 2, so neither lone-end test holds: cut is 1
                // and 2 characters are skipped. In "a\n\nb" each LF ends its own line.
                skip = 2;
            }
            line.assign(base, cut);
            f.start += cut + skip;
            if (f.start >= f.buffer.size()) {
                f.buffer.clear();
                f.start = 0;
            }
            // A line end that closes the file sets the flag together with its line, so "a\n" gives
            // one line and no empty second one.
            if (f.buffer.size() == f.start && exhausted) f.endflag = -1;
            return true;
        }
        refill(f);
    }
}

bool TextFiles::atend(std::int32_t n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= files_.size()) return true;
    const TextFile& f = files_[static_cast<std::size_t>(n)];
    return f.fileno == 0 || f.endflag != 0;
}

bool TextFiles::isopen(std::int32_t n) const {
    return n >= 0 && static_cast<std::size_t>(n) < files_.size() && files_[static_cast<std::size_t>(n)].fileno != 0;
}

const std::string& TextFiles::pathof(std::int32_t n) const {
    if (!isopen(n)) return kEmpty;
    return files_[static_cast<std::size_t>(n)].path;
}

void TextFiles::utf8close(std::int32_t n) {
    TextFile& f = record(n);
    if (f.handle != nullptr) std::fclose(f.handle);
    f.handle = nullptr;
    f.fileno = 0;
    f.buffer.clear();
    f.start = 0;
}

void TextFiles::closeall() {
    for (std::size_t n = 0; n < files_.size(); ++n)
        if (files_[n].fileno != 0) utf8close(static_cast<std::int32_t>(n));
}

// The first call returns 30, the next 31, and numbers are not reused. The returned number can lie
// just past the table; record makes room when it is opened.
std::int32_t TextFiles::utf8grow() {
    if (nextfileno_ == 0) nextfileno_ = 29;
    if (static_cast<std::size_t>(nextfileno_) >= files_.size())
        files_.resize(static_cast<std::size_t>(nextfileno_) + 1);
    return ++nextfileno_;
}

}  // namespace kelvor
