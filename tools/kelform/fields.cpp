/*
 * Turns text lines into keywords, fields and numbers. nextkeyline draws lines from readtextline
 * until one has content, and splitkeyline cuts such content at its commas. Both look for
 * separators in a masked copy from maskquotes, which is as long as the line, so a position found
 * in the copy also cuts the line itself. Nothing is kept between calls: the caller carries the
 * field list, its count and the line counter.
 */
#include "tools/kelform/fields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <istream>

#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor::kelform {

// Only the text between the quotes is replaced; the quotes and the length stay: a="b,c",d gives
// a="xxx",d.
std::string maskquotes(const std::string& line, char mask, bool closeopen) {
    std::string copy = line;
    std::size_t open = copy.find('"');
    while (open != std::string::npos) {
        std::size_t close = copy.find('"', open + 1);
        if (close == std::string::npos) {
            if (!closeopen) break;
            close = copy.size();
        }
        for (std::size_t k = open + 1; k < close; ++k) copy[k] = mask;
        if (close >= copy.size()) break;
        open = copy.find('"', close + 1);
    }
    return copy;
}

namespace {

// Tabs outside quotes become blanks in both the line and its masked copy.
void untab(std::string& line, std::string& copy) {
    for (std::size_t k = 0; k < copy.size() && k < line.size(); ++k)
        if (copy[k] == '\t') copy[k] = line[k] = ' ';
}

}  // namespace

std::string splitkeyline(int& count, std::string& line, FieldList& fields, bool specification) {
    // The incoming count must belong to this same field list: only fields 0 to count are cleared,
    // so too small a count would leave old text behind.
    const int previous = std::clamp(count, 0, kMaxField);
    for (int k = 0; k <= previous; ++k) fields[k].clear();

    std::string copy = maskquotes(line, 'x', true);
    untab(line, copy);

    if (specification) {
        for (char& c : copy)
            if (c == '=') c = ',';
        const std::size_t first = copy.find_first_not_of(' ');
        const char lead = first == std::string::npos ? ' ' : asciiupper(copy[first]);
        // A leading letter makes the first piece the keyword: counting starts at -1, so the first
        // increment lands on field 0. With any other start the first piece goes to field 1.
        count = lead >= 'A' && lead <= 'Z' ? -1 : 0;
    } else {
        count = 0;
        const std::size_t e = copy.find('=');
        const std::size_t c = copy.find(',');
        // An equals sign ends a keyword only when it stands before the first comma: A=1,2 has the
        // keyword A, while 1,2=x has none and gives the fields "1" and "2=x".
        if (e != std::string::npos && (c == std::string::npos || e < c)) {
            fields[0] = trimblanks(line.substr(0, e));
            // Line and copy are cut alike, or the comma positions found in the copy would no
            // longer fit the line.
            line.erase(0, e + 1);
            copy.erase(0, e + 1);
        } else if (e == std::string::npos && c == std::string::npos) {
            const std::string t = ltrimblanks(copy);
            if (!t.empty() && !(t[0] >= '0' && t[0] <= '9')) {
                fields[0] = t;
                line.clear();
            }
        }
    }

    std::string message;
    if (!line.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = copy.find(',', start);
            const std::size_t end = comma == std::string::npos ? line.size() : comma;
            std::string piece = trimblanks(line.substr(start, end - start));
            ++count;
            if (count <= kMaxField) {
                fields[count] = std::move(piece);
            } else {
                // Empty fields beyond the list would be dropped anyway.
                count = kMaxField;
                if (!piece.empty()) message = "More than 255 fields";
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    while (count >= 1 && fields[count].empty()) --count;
    if (count < 0) count = 0;  // a specification line of only a keyword
    return message;
}

int findprefix(const std::string& text, const std::vector<std::string>& list) {
    // List order decides, not length: "12" against a list of "1" and "12" gives 1.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!list[k].empty() && text.compare(0, list[k].size(), list[k]) == 0) return static_cast<int>(k) + 1;
    return 0;
}

bool readtextline(std::istream& in, std::string& line) {
    line.clear();
    int c = in.get();
    // Only a stream that ends before the first character gives false; an empty line gives true
    // with empty text.
    if (c == std::char_traits<char>::eof()) return false;
    while (c != std::char_traits<char>::eof()) {
        if (c == '\n') break;
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            break;
        }
        line += static_cast<char>(c);
        c = in.get();
    }
    return true;
}

void nextkeyline(std::istream& in, std::string& raw, std::string& content, std::int32_t& counter) {
    content.clear();
    while (content.empty() && readtextline(in, raw)) {
        if (counter < INT32_MAX) ++counter;
        std::string copy = maskquotes(raw, 'x', false);
        untab(raw, copy);
        // An unmatched quote masks nothing here, so a semicolon after it still starts the comment.
        const std::size_t semicolon = copy.find(';');
        content = trimblanks(semicolon == std::string::npos ? raw : raw.substr(0, semicolon));
    }
}

namespace {

// Halves away from zero. The range is tested on the unrounded number, and only
// numbers that round into the integer type pass: 32767.4 gives 32767, 32767.6
// gives 0.
double roundedwithin(const std::string& text, double low, double high) {
    const double value = valuenumber(text);
    // Both limits are strict, since 32767.5 would round to 32768, which does not fit. The negated
    // form also turns a NaN into 0.
    if (!(value > low - 0.5 && value < high + 0.5)) return 0;
    return value >= 0 ? std::floor(value + 0.5) : std::trunc(value - 0.5);
}

}  // namespace

std::int32_t roundedint32(const std::string& text) {
    return static_cast<std::int32_t>(roundedwithin(text, -2147483648.0, 2147483647.0));
}

std::int16_t roundedint16(const std::string& text) {
    return static_cast<std::int16_t>(roundedwithin(text, -32768.0, 32767.0));
}

bool plainwords(const std::string& text) {
    return !trimblanks(text).empty() && text.find_first_of("\"$()+-*/^=<>&|") == std::string::npos;
}

}  // namespace kelvor::kelform
