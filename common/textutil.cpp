/*
 * Trims, unquotes, tests and recases strings byte by byte, returning new strings and leaving the
 * arguments alone. Only ASCII letters change case, whatever the locale, so the bytes of other
 * UTF-8 characters pass through. A blank is the space alone; one trim takes tabs as well.
 */
#include "common/textutil.h"

namespace kelvor {

namespace {
std::string trimset(const std::string& text, const char* set) {
    std::size_t b = text.find_first_not_of(set);
    if (b == std::string::npos) return {};
    std::size_t e = text.find_last_not_of(set);
    return text.substr(b, e - b + 1);
}
}  // namespace

std::string trimblanks(const std::string& text) { return trimset(text, " "); }
std::string ltrimblanks(const std::string& text) {
    const std::size_t b = text.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(b);
}

std::string trimspace(const std::string& text) { return trimset(text, " \t"); }

std::string rtrimblanks(const std::string& text) {
    const std::size_t e = text.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : text.substr(0, e + 1);
}

bool endswith(const std::string& text, const std::string& tail) {
    // The size test must come first: with a longer tail the unsigned subtraction would wrap round.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Repeats only the first byte of `text`: 3 and "ab" give "aaa".
std::string repchar(long n, const std::string& text) {
    if (n <= 0 || text.empty()) return {};
    return std::string(static_cast<std::size_t>(n), text[0]);
}

std::string stripquotes(const std::string& text) {
    auto isquote = [](char c) { return c == '"' || c == '\''; };
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    std::size_t e = text.find_last_not_of(' ');
    std::string t = text.substr(b, e - b + 1);
    // Each end is stripped on its own, without matching the quotes, and blanks uncovered on the
    // way go too: " 'a b" with a double quote at both ends gives a b.
    while (!t.empty() && isquote(t.front())) {
        t.erase(0, 1);
        std::size_t s = t.find_first_not_of(' ');
        t = s == std::string::npos ? std::string() : t.substr(s);
    }
    while (!t.empty() && isquote(t.back())) {
        t.pop_back();
        std::size_t s = t.find_last_not_of(' ');
        t = s == std::string::npos ? std::string() : t.substr(0, s + 1);
    }
    return t;
}

// The last dot's position counted from 1, so that 0 can mean no extension: "a/b.txt" gives 4,
// "a.d/b" gives 0 because its dot belongs to a folder.
int extdot(const std::string& path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return 0;
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > dot) return 0;
    return static_cast<int>(dot) + 1;
}

char asciiupper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string asciiupper(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = asciiupper(c);
    return result;
}

std::string asciilower(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return result;
}

}  // namespace kelvor
