#pragma once
// The program's own text reader: files are read as raw bytes and split into
// lines at CR, LF, CR LF or LF CR; a UTF-8 byte-order mark at the start is
// dropped; UTF-8 is never decoded. Files are kept by number.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kelvor {

struct TextFile {
    std::int32_t fileno = 0;  // 0: record free
    std::int64_t length = 0;
    std::int64_t nextpos = 1;  // 1-based position of the next byte to read
    std::int16_t endflag = 0;  // -1 once every byte has been handed out
    std::string path;
    std::string buffer;     // bytes read and not yet handed out
    std::size_t start = 0;  // first byte of `buffer` still to hand out
    std::FILE* handle = nullptr;
};

class TextFiles {
public:
    TextFiles();
    ~TextFiles();
    TextFiles(const TextFiles&) = delete;
    TextFiles& operator=(const TextFiles&) = delete;

    enum class OpenResult { ok, inuse, failed };
    // Opens `path` read-only as file `n`. A missing file is never created.
    OpenResult utf8open(std::int32_t n, const std::string& path, std::string* error = nullptr);
    // The next line without its line end; false when `n` is not open.
    bool utf8read(std::int32_t n, std::string& line);
    bool atend(std::int32_t n) const;
    bool isopen(std::int32_t n) const;
    const std::string& pathof(std::int32_t n) const;
    void utf8close(std::int32_t n);
    void closeall();
    // Hands out the next file number for files opened while reading (30 up).
    std::int32_t utf8grow();

private:
    TextFile& record(std::int32_t n);
    void refill(TextFile& f);
    std::vector<TextFile> files_;
    std::int32_t nextfileno_ = 0;
};

}  // namespace kelvor
