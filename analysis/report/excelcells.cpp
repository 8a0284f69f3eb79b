/*
 * Decides whether a spreadsheet would take a label for something other than text, and marks such a
 * label with a trailing no-break space. The tests run on the trimmed label, from its first
 * character through number and date to a loose formula test, and one hit is enough. A caller gets
 * the kind from excelname and passes it to excelcell with the text of a cell.
 */
#include "analysis/report/excelcells.h"

#include <array>
#include <cctype>

#include "common/textutil.h"

namespace kelvor {

namespace {

const std::string kNoBreakSpace = "\xC2\xA0";

bool digit(char c) { return c >= '0' && c <= '9'; }

// Digits from `i` on; returns how many.
std::size_t digits(const std::string& t, std::size_t& i) {
    const std::size_t start = i;
    while (i < t.size() && digit(t[i])) ++i;
    return i - start;
}

// A number as a spreadsheet reads one: sign, digits with thousands commas,
// decimals, exponent, currency sign or percent, in brackets for a negative.
bool readsasnumber(std::string t) {
    // One pair of brackets is taken off, so "(5)" is tested as "5".
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i < t.size() && t[i] == '$') ++i;
    std::size_t whole = 0;
    for (;;) {
        whole += digits(t, i);
        // A thousands comma: three digits follow it.
        if (whole > 0 && i + 3 < t.size() && t[i] == ',' && digit(t[i + 1]) && digit(t[i + 2]) && digit(t[i + 3])) {
            // "1,234" goes round again for its last three digits; in "1,23" the comma stays unread
            // and the closing test fails.
            ++i;
            continue;
        }
        break;
    }
    std::size_t fraction = 0;
    if (i < t.size() && t[i] == '.') {
        ++i;
        fraction = digits(t, i);
    }
    // At least one digit is needed on either side of the point: ".5" and "5." pass, "." and "-" do
    // not.
    if (whole + fraction == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // The exponent is read ahead with its own index, so in "12e" the "e" stays unread and the
        // text is no number.
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (digits(t, j) > 0) i = j;
    }
    if (i < t.size() && t[i] == '%') ++i;
    // Anything left over, as in "12 kg", makes it text.
    return i == t.size();
}

bool monthname(const std::string& word) {
    static const std::array<const char*, 12> months = {"january",   "february", "march",    "april",
                                                       "may",       "june",     "july",     "august",
                                                       "september", "october",  "november", "december"};
    // Shortened names match as prefixes of three letters or more: "sept" fits september, "ma" is
    // too short.
    if (word.size() < 3) return false;
    const std::string w = asciilower(word);
    for (const char* m : months)
        if (std::string(m).compare(0, w.size(), w) == 0) return true;
    return false;
}

// A date or time: numbers joined by "/", "-", "." or ":" (1/2, 2024-01-31,
// 12:30), or a month name with a number before or after it (5-Jan, Jan 2024).
bool readsasdate(const std::string& t) {
    std::size_t i = 0, parts = 0;
    bool joined = true;
    while (i < t.size()) {
        std::size_t start = i;
        if (digits(t, i) > 0) {
            ++parts;
        } else {
            while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
            if (i == start || !monthname(t.substr(start, i - start))) return false;
            ++parts;
        }
        if (i == t.size()) break;
        const char c = t[i];
        if (c != '/' && c != '-' && c != '.' && c != ':' && c != ' ' && c != ',') return false;
        ++i;
        while (i < t.size() && (t[i] == ' ' || t[i] == ',')) ++i;
        // A separator with nothing after it, as in "1/2/", rules the date out.
        joined = joined && i < t.size();
    }
    if (!joined || parts < 2 || parts > 3) return false;
    bool anynumber = false, anymonth = false;
    for (char c : t) {
        anynumber = anynumber || digit(c);
        anymonth = anymonth || std::isalpha(static_cast<unsigned char>(c));
    }
    if (!anynumber) return false;
    // Plain numbers need a date or time separator; blanks join only month names.
    return anymonth || t.find_first_of("/-:.") != std::string::npos;
}

// Looser than the date test: "1/2/3/4" has too many parts for a date but is caught here. A digit
// is required, so "/" alone stays unmarked.
bool formulalike(const std::string& t) {
    bool anydigit = false;
    for (char c : t) {
        if (digit(c))
            anydigit = true;
        else if (std::string("+-=*/^ ").find(c) == std::string::npos)
            return false;
    }
    return anydigit;
}

}  // namespace

std::string excelescape(const std::string& text) {
    if (text.empty()) return text;
    const std::string t = trimblanks(text);
    const bool mark =
        t.empty() || t[0] == '+' || t[0] == '-' || t[0] == '=' || readsasnumber(t) || readsasdate(t) || formulalike(t);
    // The mark goes on the text as given, so its outer blanks survive.
    return mark ? text + kNoBreakSpace : text;
}

std::string excelcell(const std::string& kind, const std::string& text) {
    return kind == "Excel" ? excelescape(text) : text;
}

std::string excelname(const std::string& name) {
    const std::string n = asciilower(name);
    const std::size_t dot = n.find('.');
    // Looks at the first point, yet "run.v2.xlsx" still passes, as the ending is tested
    // separately.
    if (dot == std::string::npos || dot + 2 >= n.size()) return "N";
    return endswith(n, ".xlsx") || endswith(n, ".xls") ? "Excel" : "N";
}

}  // namespace kelvor
