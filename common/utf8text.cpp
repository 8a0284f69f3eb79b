/*
 * Two sets of routines share this code and keep no state between calls. The measuring set (width,
 * substitution, padding) first asks isutf8 whether bytes from 128 up form characters, and falls
 * back to one column per byte or to the unchanged text when they do not. It judges by lead codes
 * alone and tolerates malformed input. The converting set rests on utf8sequence, which applies the
 * strict rules, and on appendutf8, which writes what the code page table yields.
 */
#include "common/utf8text.h"

#include <cmath>

namespace kelvor {

namespace {

// The cast keeps bytes from 128 up positive where char is signed; the range tests depend on it.
unsigned code(const std::string& text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

bool continuation(unsigned c) { return c >= 128 && c <= 191; }

// Continuation codes a lead code of well-formed UTF-8 needs; -1 for a code that
// cannot start a character.
int followers(unsigned c) {
    if (c < 128) return 0;
    if (c >= 194 && c <= 223) return 1;
    if (c >= 224 && c <= 239) return 2;
    if (c >= 240 && c <= 244) return 3;
    return -1;
}

// Halves to even, as every count taken from a real width.
int roundeven(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

// "N" is settled before the scan and "Y" only after it, so ASCII text gives false even under "Y".
// Under "Y" nothing past the first high byte is checked, so callers must cope with malformed
// sequences.
bool isutf8(const std::string& text, const std::string& utf8encoded) {
    if (utf8encoded == "N") return false;
    std::size_t first = 0;
    while (first < text.size() && code(text, first) < 128) ++first;
    if (first == text.size()) return false;
    if (utf8encoded == "Y") return true;

    // Four continuation codes appended, so that a character cut off by the end
    // of the text still counts as complete.
    std::string padded = text + std::string(4, static_cast<char>(160));
    // Starting at the first high byte loses nothing, since the ASCII before it cannot fail. A lead
    // code needs at most three followers, so i + k stays inside the four added codes. The bytes E2
    // 82 alone thus pass as a character.
    std::size_t i = first;
    while (i < text.size()) {
        int n = followers(code(padded, i));
        if (n < 0) return false;
        for (int k = 1; k <= n; ++k)
            if (!continuation(code(padded, i + k))) return false;
        i += 1 + n;
    }
    return true;
}

// Five characters with lead 228 measure 5 * 1.8 = 9 columns, and two measure 3.6, rounded to 4.
// The sum stays fractional until the end, because rounding each character would count 2 apiece.
int utf8width(const std::string& text, const std::string& utf8encoded) {
    if (!isutf8(text, utf8encoded)) return static_cast<int>(text.size());
    double width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned c = code(text, i);
        if (c < 128) {
            width += 1;
            i += 1;
        } else if (c >= 194 && c <= 223) {
            width += 1;
            // The step trusts the lead code and may carry i past the end of a cut-off text, which
            // simply ends the loop.
            i += 2;
        } else if (c >= 228 && c <= 233) {
            width += 1.8;
            i += 3;  // CJK ideographs take almost two columns
        } else if (c >= 224 && c <= 239) {
            width += 1;
            i += 3;
        } else if (c >= 240 && c <= 244) {
            width += 1;
            i += 4;
        } else {
            // A stray continuation or impossible lead code, which can get here under "Y", takes
            // one column and one byte.
            width += 1;
            i += 1;
        }
    }
    return roundeven(width);
}

std::string utf8substitute(const std::string& text, const std::string& utf8encoded, const std::string& utf8sub) {
    if (!isutf8(text, utf8encoded)) return text;
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned c = code(text, i);
        if (c < 128) {
            result += text[i];
            ++i;
            continue;
        }
        int n = followers(c);
        // Here c is at least 128, so n below 1 means a code that cannot start a character. What
        // was built so far is returned and the rest of the text is dropped.
        if (n < 1) return result;
        for (int k = 1; k <= n; ++k)
            if (i + k >= text.size() || !continuation(code(text, i + k))) return result;
        result += utf8sub;
        i += 1 + n;
    }
    return result;
}

// The blanks are added before cutting, so one loop both pads and truncates: `width` blanks are
// enough to fill the columns even for an empty text.
std::string utf8pad(const std::string& text, int width, const std::string& utf8encoded) {
    if (width <= 0) return {};
    std::string padded = text + std::string(width, ' ');
    if (!isutf8(text, utf8encoded)) return padded.substr(0, width);

    // The lead ranges here are wider than in utf8width; they differ only for
    // codes that are not valid UTF-8.
    std::string result;
    double used = 0;
    std::size_t i = 0;
    while (i < padded.size() && roundeven(used) < width) {
        unsigned c = code(padded, i);
        std::size_t n = 1;
        if (c < 128) {
            n = 1;
        } else if (c >= 192 && c <= 223) {
            n = 2;
        } else if (c >= 228 && c <= 233) {
            used += 1.8;
            // The half column matches the rounding of the loop test. At width 3 a second wide
            // character brings `used` to 3.6, and 3.1 > 3 makes it a blank; at width 5 a third
            // brings 5.4, and 4.9 fits. `used` keeps the full 1.8 either way, so the loop ends
            // after the blank.
            if (used - 0.5 > width) {
                // A wide character that would overrun the column becomes a blank.
                result += ' ';
                i += 3;
                continue;
            }
            result += padded.substr(i, 3);
            i += 3;
            continue;
        } else if (c >= 224 && c <= 239) {
            n = 3;
        } else if (c >= 240 && c <= 247) {
            n = 4;
        }
        used += 1;
        result += padded.substr(i, n);
        i += n;
    }
    return result;
}

namespace {

// Code page 1252 at 0x80-0x9F; the five unassigned places keep their code.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80-0x9F the code page agrees with Unicode, so the byte is already the character's
// code.
unsigned cp1252code(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c; }

}  // namespace

// Needs i < s.size(). An ASCII byte also gives 0, so callers must deal with bytes below 0x80 first
// or they would take them for errors.
std::size_t utf8sequence(std::string_view s, std::size_t i) {
    auto cont = [&](std::size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if (!cont(i + k)) return 0;
    // The loop has established that byte i + 1 exists, since n is at least 2 here. The second byte
    // alone decides the remaining cases.
    const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogates
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // beyond U+10FFFF
    return n;
}

// text[end] is the first byte left out; if it is a continuation byte, the cut falls inside a
// character. For 61 C3 A9 cut to 2 bytes, A9 moves the end back to 1, where C3 stops it, and only
// "a" remains.
std::string utf8prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    // Back over continuation bytes to the first byte of the character cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

bool isvalidutf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = utf8sequence(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// There is no four-byte form, hence the limit on `code`; the code page table stays well below it.
// 0x20AC, for example, is split into 2, 0x02 and 0x2C and written as E2 82 AC.
void appendutf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string cp1252toutf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) appendutf8(out, cp1252code(static_cast<unsigned char>(ch)));
    return out;
}

// One bad byte changes the reading of the whole text: C3 A9 E9 fails on the last byte, so C3 and
// A9 also become two separate characters.
std::string utf8orcp1252(std::string_view bytes) {
    return isvalidutf8(bytes) ? std::string(bytes) : cp1252toutf8(bytes);
}

// Decides place by place, so C3 A9 E9 keeps its first two bytes as one character and converts only
// E9. Code page bytes that happen to form a valid sequence are therefore kept as UTF-8.
std::string mixedtoutf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t n = utf8sequence(bytes, i); n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            appendutf8(out, cp1252code(c));
            ++i;
        }
    }
    return out;
}

}  // namespace kelvor
