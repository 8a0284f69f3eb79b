#include "tools/workbook/textimport.h"

#include <charconv>
#include <cmath>

#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

namespace {

// Code page 1252 at 0x80-0x9F; the five unassigned places keep their code.
constexpr char16_t cp1252high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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

// Length of the valid UTF-8 sequence at `i` (2-4), or 0.
std::size_t utf8sequence(std::string_view s, std::size_t i) {
    auto cont = [&](std::size_t k) {
        return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
    };
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if (!cont(i + k)) return 0;
    unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogates
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // beyond U+10FFFF
    return n;
}

bool isblank(char c) { return c == ' '; }

}  // namespace

std::string tounicode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (std::size_t n = utf8sequence(bytes, i); n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        appendutf8(out, c < 0xA0 ? cp1252high[c - 0x80] : c);
        ++i;
    }
    return out;
}

bool plainnumber(std::string_view field, char decimalmark, double* value) {
    std::size_t b = 0, e = field.size();
    while (b < e && isblank(field[b])) ++b;
    while (e > b && isblank(field[e - 1])) --e;
    std::string_view t = field.substr(b, e - b);
    std::string plain;   // the number with a point, for strtod
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    int digits = 0;
    bool mark = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
        } else if (c == decimalmark && !mark) {
            plain += '.';
            mark = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        plain += 'E';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
        int expdigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++expdigits) plain += t[i];
        if (expdigits == 0) return false;
    }
    if (i != t.size()) return false;
    // from_chars ignores the user's locale; it takes no "+".
    std::size_t from = !plain.empty() && plain[0] == '+' ? 1 : 0;
    double v = 0;
    auto [end, ec] = std::from_chars(plain.data() + from, plain.data() + plain.size(), v);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool importtext(std::string_view bytes, char decimalmark, Sheet& sheet, std::string* error) {
    auto fail = [&](int line, const std::string& what) {
        if (error != nullptr) *error = "Line " + std::to_string(line) + ": " + what;
        return false;
    };
    int row = 0, column = 0;
    std::size_t i = 0;
    bool lineopen = !bytes.empty();
    while (lineopen) {
        std::string field;
        bool quoted = false;
        if (i < bytes.size() && bytes[i] == '"') {
            quoted = true;
            ++i;
            while (i < bytes.size()) {
                if (bytes[i] == '"') {
                    if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += bytes[i++];
            }
        }
        while (i < bytes.size() && bytes[i] != '\t' && bytes[i] != '\r' && bytes[i] != '\n')
            field += bytes[i++];
        if (row >= maxrows) return fail(row + 1, "more rows than a worksheet holds");
        if (column >= maxcolumns) return fail(row + 1, "more columns than a worksheet holds");
        if (!field.empty() || quoted) {
            double v = 0;
            if (!quoted && plainnumber(field, decimalmark, &v)) {
                sheet.at(row, column) = Cell::ofnumber(v);
            } else {
                std::string text = tounicode(field);
                if (charactercount(text) > maxcelltext)
                    return fail(row + 1, "a field holds more than 32767 characters");
                if (!text.empty()) sheet.at(row, column) = Cell::oftext(std::move(text));
            }
        }
        if (i >= bytes.size()) break;
        char end = bytes[i++];
        if (end == '\t') {
            ++column;
            continue;
        }
        if (end == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
        ++row;
        column = 0;
        lineopen = i < bytes.size();
    }
    return true;
}

}  // namespace kelvor::workbook
