/*
 * Offers text helpers whose positions count characters from 1, not bytes. The searching, cutting
 * and reversing functions first split the text with characters, so a multi-byte UTF-8 character is
 * never torn apart, and join the pieces again at the end. Repeating and trimming work on bytes
 * directly, which leaves such characters whole too.
 */
#include "tools/graphs/enhanced/engine/strings.h"

#include <algorithm>
#include <vector>

#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor::plotmill64 {

namespace {

// These are all ASCII values, so no byte of a multi-byte character can match.
bool iswhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string ltrimwhite(const std::string& text) {
    std::size_t b = 0;
    while (b < text.size() && iswhite(text[b])) ++b;
    return text.substr(b);
}

std::string rtrimwhite(const std::string& text) {
    std::size_t e = text.size();
    while (e > 0 && iswhite(text[e - 1])) --e;
    return text.substr(0, e);
}

// The text split into its characters: a well-formed UTF-8 sequence is one,
// any other byte one by itself.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
        // ASCII. The minimum of 1 keeps the loop moving over malformed bytes.
        const std::size_t n =
            static_cast<unsigned char>(text[i]) < 0x80 ? 1 : std::max<std::size_t>(1, utf8sequence(text, i));
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string joined(const std::vector<std::string>& chars, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < chars.size(); ++i) out += chars[i];
    return out;
}

// Position (from 1) of `find` in `text` at or after character `from`; 0 when absent.
std::int64_t instr(std::int64_t from, const std::vector<std::string>& text, const std::vector<std::string>& find) {
    // An empty or overlong search text is never found. Letter case is ignored for ASCII letters
    // only.
    if (find.empty() || find.size() > text.size()) return 0;
    if (from < 1) from = 1;
    for (std::size_t p = static_cast<std::size_t>(from) - 1; p + find.size() <= text.size(); ++p) {
        bool same = true;
        for (std::size_t k = 0; k < find.size() && same; ++k) same = asciilower(text[p + k]) == asciilower(find[k]);
        if (same) return static_cast<std::int64_t>(p) + 1;
    }
    return 0;
}

}  // namespace

std::string trimwhite(const std::string& text) { return rtrimwhite(ltrimwhite(text)); }

std::int64_t InStrReverse(std::int64_t start, const std::string& text, const std::string& find) {
    std::vector<std::string> t = characters(text), f = characters(find);
    const std::int64_t length = static_cast<std::int64_t>(t.size());
    if (start == -1) start = length;
    std::reverse(t.begin(), t.end());
    std::reverse(f.begin(), f.end());
    // Searching both reversed texts forward finds the last match that ends at or before start. A
    // start beyond the end gives a value below 1, which instr raises to 1.
    const std::int64_t c = instr(length - start + 1, t, f);
    if (c <= 0) return 0;
    // Turns the reversed position back: "." in "a.b.c" is found at 2 of 5, and 5 - 2 - 1 + 2 = 4.
    return (length - c) - static_cast<std::int64_t>(f.size()) + 2;
}

std::string trimtrailingzeros(const std::string& text) {
    const std::vector<std::string> untrimmed = characters(text);
    const auto dot = std::find(untrimmed.begin(), untrimmed.end(), ".");
    // Without a point the zeros carry value, so "100" comes back untouched.
    if (dot == untrimmed.end()) return text;
    const std::size_t a = static_cast<std::size_t>(dot - untrimmed.begin()) + 1;
    std::vector<std::string> t = characters(trimwhite(text));
    while (t.size() >= a + 1 && t.back() == "0") t.pop_back();
    // A point left bare goes as well: "10.00" shrinks to "10." and then to "10", while "2.500"
    // stops at "2.5".
    if (!t.empty() && t.back() == ".") t.pop_back();
    return joined(t);
}

std::string RepeatString(std::int64_t count, std::string& text) {
    if (count <= 0) return {};
    if (count <= 3) {
        std::string out;
        for (std::int64_t i = 0; i < count; ++i) out += text;
        return out;
    }
    if (text.empty()) return {};
    const std::size_t one = text.size();
    const std::size_t total = one * static_cast<std::size_t>(count);
    std::size_t n = one;
    // Doubles the caller's own string up to at least half the total, then adds one piece: "ab"
    // five times grows 2, 4, 8 bytes and takes 2 more. From a count of 4 on, text is therefore
    // changed for the caller.
    while (n < (total + 1) / 2) {
        text += text;
        n *= 2;
    }
    if (total != n) text += text.substr(0, total - n);
    return text;
}

std::string Reverse(const std::string& text) {
    std::vector<std::string> chars = characters(text);
    if (chars.size() < 2) return text;
    std::reverse(chars.begin(), chars.end());
    return joined(chars);
}

std::string Space(std::int64_t n) {
    if (n <= 0) return {};
    std::string blanks = " ";
    while (static_cast<std::int64_t>(blanks.size()) < n) blanks += blanks;
    // Doubling may overshoot, as 8 blanks for n = 5, so the surplus is cut off.
    return blanks.substr(0, static_cast<std::size_t>(n));
}

std::string stringbar(std::int64_t count, const std::string& text) {
    // RepeatString may grow the string it is given, so it gets a copy and the caller's text stays
    // as it was.
    std::string copy = text;
    return RepeatString(count, copy);
}

std::string Mid(const std::string& text, std::int64_t start, std::int64_t length) {
    const std::vector<std::string> chars = characters(text);
    // The test for start below 1 comes before the cast, which would turn a negative start into a
    // huge number.
    if (start < 1 || length <= 0 || static_cast<std::size_t>(start) > chars.size()) return {};
    std::string out;
    // Stops at whichever ends first, text or length: Mid("abcde", 4, 9) gives "de".
    for (std::size_t i = static_cast<std::size_t>(start) - 1; i < chars.size() && length > 0; ++i, --length)
        out += chars[i];
    return out;
}

std::string dequote(const std::string& text) {
    // Front and back are stripped separately, so nested, mixed and unpaired quotes all go, along
    // with blanks between them; a text of quotes alone becomes empty.
    std::string t = trimwhite(text);
    while (!t.empty() && (t.front() == '"' || t.front() == '\'')) t = ltrimwhite(t.substr(1));
    while (!t.empty() && (t.back() == '"' || t.back() == '\'')) t = rtrimwhite(t.substr(0, t.size() - 1));
    return t;
}

}  // namespace kelvor::plotmill64
