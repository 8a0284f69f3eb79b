/*
 * Writes the converted lines to the open output and makes the texts that go into them. Readers
 * build a line, often with `joinfields`, and pass it to `writeoutputline`, which together with
 * `collapseblanks` does nothing once `abort` is set. The other functions keep no state.
 */
#include "tools/converters/kelinput/output.h"

#include <cerrno>
#include <ctime>
#include <sys/stat.h>

#include "common/notwritten.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/converters/kelinput/messages.h"

namespace kelvor::kelinput {

void writeoutputline(KelinputState& s, const std::string& line) {
    if (s.abort != 0) return;
    std::string text = rtrimblanks(line);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    text += "\r\n";
    // Cleared so that an older error is not reported as this one. A missing output or a short
    // write that sets no error is then reported as EIO.
    errno = 0;
    if (s.output == nullptr || std::fwrite(text.data(), 1, text.size(), s.output) != text.size()) {
        // The user is told which file and why, in the system's words.
        fatalmessage(s, notwritten(s.workfile, errno != 0 ? errno : EIO));
    }
}

void collapseblanks(KelinputState& s, std::string& text) {
    if (s.abort != 0) return;
    std::string cleaned;
    cleaned.reserve(text.size());
    bool blank = true;  // so leading blanks vanish
    for (char c : text) {
        // The cast keeps bytes above 127, such as those of UTF-8 letters, out of the blanks; as
        // signed chars they would be negative and pass the test.
        if (static_cast<unsigned char>(c) <= 32) {
            // Only the first blank of a run is kept: "a", TAB, space, "b" gives "a b". One blank
            // can remain at the end, which the last trim removes.
            if (!blank) cleaned += ' ';
            blank = true;
        } else {
            cleaned += c;
            blank = false;
        }
    }
    text = rtrimblanks(cleaned);
}

std::string joinfields(const std::vector<std::string>& items, bool listline) {
    std::string joined;
    for (const std::string& item : items) joined += item + "\t";
    // Each item brought its own TAB, and the last one is dropped below. Without items a TAB is put
    // in first, because `pop_back` on an empty string is undefined.
    if (joined.empty()) joined = "\t";
    joined.pop_back();
    joined = rtrimblanks(joined);
    return listline ? ";" + joined : joined;
}

std::string counttext(std::int64_t count) { return numbertext(static_cast<long long>(count)); }

std::string filedatetext(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    std::tm local{};
    if (::localtime_r(&info.st_mtime, &local) == nullptr) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string sourcenameof(const std::string& path) {
    std::size_t end = path.size();
    std::size_t start = 0;
    // The scan runs backwards, so the last dot ends the name and the first slash met stops it
    // before any dot in a folder. "/d/x.sav" sets end 4, then start 3, and gives "x"; "a.tar.gz"
    // gives "a.tar".
    for (std::size_t i = path.size(); i-- > 0;) {
        if (path[i] == '/') {
            start = i + 1;
            break;
        }
        if (path[i] == '.' && end == path.size()) end = i;
    }
    return path.substr(start, end - start);
}

}  // namespace kelvor::kelinput
