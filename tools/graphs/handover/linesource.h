#pragma once
// The lines of a graph hand-over file, one at a time. The whole file is held
// in memory once, with the start of every line, so a reader can ask how many
// lines are left before it trusts a count. A line ends at a CR, which may be
// followed by an LF, or at an LF alone, and is handed out without its line
// end; a byte-order mark before the first line is dropped, and a line that
// is not UTF-8 is read as Windows-1252 and handed out as UTF-8. Shared by
// both graph programs.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor::graphs {

class LineSource {
public:
    LineSource() = default;
    // The lines of `bytes`, as a file holding them would give them.
    explicit LineSource(std::string bytes);

    // Reads the whole file; false (and no lines) when it cannot be read.
    bool open(const std::string& path);

    bool atend() const { return next_ >= starts_.size(); }
    std::size_t linesleft() const { return starts_.size() - next_; }
    std::size_t linecount() const { return starts_.size(); }
    // The number (from 1) of the line the last next() handed out.
    std::size_t linenumber() const { return next_; }
    // The next line into `line`; false, with `line` emptied, at the end.
    bool next(std::string& line);
    // The line next() would hand out, left for it; empty at the end.
    std::string peek() const;

private:
    void split();
    std::size_t lineend(std::size_t index) const;
    std::string bytes_;
    std::vector<std::size_t> starts_;  // first byte of each line
    std::size_t next_ = 0;
};

// The longest label, in bytes, that the graphs keep: more than any legend
// entry, title or list row can show on a screen.
inline constexpr std::size_t kLongestLabel = 2000;

// A label line as the graphs keep it: cut to kLongestLabel bytes at the
// start of a UTF-8 character, so that no character is split.
std::string shownlabel(const std::string& line);

}  // namespace kelvor::graphs
