/*
 * Turns tab-separated bytes into cells in one pass. importtext cuts one field at a time, tests it
 * against the worksheet limits and stores it as a number when plainnumber accepts it, otherwise as
 * UTF-8 text. Cells written before a failure stay in the sheet.
 */
#include "tools/workbook/textimport.h"

#include <charconv>
#include <cmath>

#include "common/utf8text.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

namespace {

bool isblank(char c) { return c == ' '; }

}  // namespace

std::string tounicode(std::string_view bytes) { return mixedtoutf8(bytes); }

bool plainnumber(std::string_view field, char decimalmark, double* value) {
    std::size_t b = 0, e = field.size();
    while (b < e && isblank(field[b])) ++b;
    while (e > b && isblank(field[e - 1])) --e;
    std::string_view t = field.substr(b, e - b);
    std::string plain;  // the number with a point, for strtod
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
    // Digits on either side of the mark count, so "5." and ".5" pass but a lone mark or sign does
    // not.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        plain += 'E';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
        int expdigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++expdigits) plain += t[i];
        // An exponent letter needs a digit after it: "1E" and "1E+" stay text.
        if (expdigits == 0) return false;
    }
    // Anything left over refuses the field, such as a second mark, a unit, or the point in "1.5"
    // when the mark is a comma.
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
    // Empty input has no line at all, so the sheet stays untouched.
    bool lineopen = !bytes.empty();
    while (lineopen) {
        std::string field;
        bool quoted = false;
        // A quote opens a quoted field only as its first character; further in, it is plain text.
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
                    // Tabs and line ends met before this closing quote became part of the field.
                    // What follows up to the next separator is appended, so "a"b reads as ab.
                    // Without a closing quote the field runs to the end of the bytes.
                    ++i;
                    break;
                }
                field += bytes[i++];
            }
        }
        while (i < bytes.size() && bytes[i] != '\t' && bytes[i] != '\r' && bytes[i] != '\n') field += bytes[i++];
        // The limits are tested before Sheet::at, which would otherwise grow the sheet to any
        // position.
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
        // CR LF counts as one line end; taken as two, it would put an empty row after each line.
        if (end == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
        ++row;
        column = 0;
        // A line end at the very end of the bytes opens no further row.
        lineopen = i < bytes.size();
    }
    return true;
}

}  // namespace kelvor::workbook
