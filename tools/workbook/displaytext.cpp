/*
 * Turns a cell into the text it shows, mainly by reading its number format code. Text goes
 * straight through, while numbers and numeric formula results go to formatnumber, which has pick
 * choose one section of the code by the value's sign and strip it. The stripped section then
 * decides the writer: datetext for date letters, numbertext for digit places, generalnumber for
 * General, or the section's fixed text alone. Control characters link these steps: \x01 stands for
 * the next quoted text and \x02 marks a negative section, so code that walks a section must handle
 * both.
 */
#include "tools/workbook/displaytext.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

namespace {

bool alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string printed(const char* format, double value, int digits) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, digits, value);
    return buffer;
}

// "1.5e-07" -> "1.5E-07": the spreadsheet's upper-case E, two exponent digits.
std::string upperexponent(std::string text) {
    std::size_t e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    return text;
}

// The first section of a format code that applies to the value, with quoted
// text and [colour] parts removed. `literal` receives the quoted/escaped text
// in order (kept in place as \x01 markers).
struct Section {
    std::string code;
    // The n-th \x01 in code belongs to the n-th entry here, so both must grow together. With the
    // words kept out of code, their letters cannot be read as format symbols.
    std::vector<std::string> literals;
};

Section pick(const std::string& code, double value) {
    std::vector<std::string> sections(1);
    bool quote = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '"') quote = !quote;
        if (c == ';' && !quote) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    // The first section serves the values that have no section of their own: with 0.00;(0.00);-
    // the value -3 takes the second and 0 the third, but with only two sections 0 takes the first.
    std::size_t k = 0;
    if (value < 0 && sections.size() > 1) k = 1;
    if (value == 0 && sections.size() > 2) k = 2;
    Section s;
    const std::string& raw = sections[k];
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '"') {
            std::size_t close = raw.find('"', i + 1);
            if (close == std::string::npos) close = raw.size();
            s.literals.push_back(raw.substr(i + 1, close - i - 1));
            s.code += '\x01';
            i = close;
        } else if (c == '\\' && i + 1 < raw.size()) {
            s.literals.push_back(raw.substr(i + 1, 1));
            s.code += '\x01';
            ++i;
        } else if (c == '[') {
            std::size_t close = raw.find(']', i);
            std::string inside = raw.substr(i + 1, close == std::string::npos ? 0 : close - i - 1);
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'm' || inside[0] == 's'))
                s.code += raw.substr(i, close - i + 1);  // elapsed time: kept
            i = close == std::string::npos ? raw.size() : close;
        } else if (c == '_' || c == '*') {
            ++i;  // padding: nothing shown
        } else {
            s.code += c;
        }
    }
    // Tells numbertext not to add a minus of its own: -3 under 0;(0) must give (3), and under 0;-0
    // one minus, not two.
    if (k == 1 && value < 0) s.code = "\x02" + s.code;  // the sign is the section's
    return s;
}

// Expects the stripped code from pick, since the d of a colour such as [Red] would count here. An
// m beside a 0 is no proof of a date, but mm:ss.0 still passes through its s.
bool isdatecode(const std::string& code) {
    for (char c : code) {
        char l = static_cast<char>(c | 0x20);
        if (l == 'y' || l == 'd' || l == 'h' || l == 's') return true;
        if (l == 'm' && code.find('0') == std::string::npos) return true;
    }
    return false;
}

// Counts years from 1 March, so that a leap day ends its year and the month lengths follow one
// formula. Day 0 becomes 719468, which is era 4, year 369 in it and day 306 of that year: month
// index 10, so 1 January 1970.
void civil(long days, int& y, int& m, int& d) {
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    days += 719468;
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long doe = days - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

std::string datetext(double serial, const Section& section, bool date1904) {
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    static const char* weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The limit lies just before the end of 31 December 9999 in the 1900 system: .99999 of a day
    // rounds to 86399 seconds, so the carry below cannot reach the year 10000 there. Values
    // outside the range show as plain numbers.
    if (serial < 0 || serial > 2958465.99999) return generalnumber(serial);
    long whole = static_cast<long>(std::floor(serial));
    long seconds = std::lround((serial - static_cast<double>(whole)) * 86400.0);
    // A fraction such as 0.999999 rounds to 86400 seconds, which would print as hour 24; it
    // becomes midnight of the next day.
    if (seconds >= 86400) {
        ++whole;
        seconds -= 86400;
    }
    int y = 1900, m = 1, d = 0;
    if (date1904) {
        civil(whole - 24107, y, m, d);
    } else if (whole == 60) {
        y = 1900, m = 2, d = 29;  // the day the 1900 system counts but never was
    } else if (whole == 0) {
        y = 1900, m = 1, d = 0;
    } else {
        // Serial 1 is 1 January 1900, 25567 days before 1970. From serial 61, 1 March 1900, the
        // offset is one larger because serial 60 was spent on 29 February.
        civil(whole - (whole < 60 ? 25568 : 25569), y, m, d);
    }
    int hour = static_cast<int>(seconds / 3600), minute = static_cast<int>(seconds / 60 % 60),
        second = static_cast<int>(seconds % 60);
    const std::string& code = section.code;
    bool ampm = code.find("AM/PM") != std::string::npos || code.find("am/pm") != std::string::npos;
    std::string out;
    std::size_t literal = 0;
    bool lasthour = false;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    for (std::size_t i = 0; i < code.size();) {
        char c = code[i];
        char l = static_cast<char>(c | 0x20);
        std::size_t run = 1;
        while (i + run < code.size() && (code[i + run] | 0x20) == l && alpha(c)) ++run;
        if (c == '\x01') {
            if (literal < section.literals.size()) out += section.literals[literal++];
        } else if (c == '\x02') {
            out += '-';
        } else if (code.compare(i, 5, "AM/PM") == 0 || code.compare(i, 5, "am/pm") == 0) {
            out += hour < 12 ? "AM" : "PM";
            run = 5;
        } else if (l == 'y') {
            out += run <= 2 ? two(y % 100) : std::to_string(y);
        } else if (l == 'd') {
            long wd = ((whole % 7) + 6) % 7;  // serial 1 was a Sunday
            out += run == 1   ? std::to_string(d)
                   : run == 2 ? two(d)
                   : run == 3 ? std::string(weekdays[wd]).substr(0, 3)
                              : std::string(weekdays[wd]);
        } else if (l == 'h') {
            int h = ampm ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += run == 1 ? std::to_string(h) : two(h);
            lasthour = true;
        } else if (l == 'm') {
            // One or two m are minutes after an hour or when the next letter is s, otherwise the
            // month: in d/m/yy h:mm the first m is followed by y and gives the month, the second
            // comes after h.
            std::size_t next = i + run;
            while (next < code.size() && !alpha(code[next])) ++next;
            bool minutes = run <= 2 && (lasthour || (next < code.size() && (code[next] | 0x20) == 's'));
            if (minutes) {
                out += run == 1 ? std::to_string(minute) : two(minute);
            } else {
                out += run == 1   ? std::to_string(m)
                       : run == 2 ? two(m)
                       : run == 3 ? std::string(months[m - 1]).substr(0, 3)
                       : run == 5 ? std::string(months[m - 1]).substr(0, 1)
                                  : std::string(months[m - 1]);
            }
            lasthour = false;
        } else if (l == 's') {
            out += run == 1 ? std::to_string(second) : two(second);
        } else {
            out += c;
        }
        i += run;
    }
    return out;
}

// Takes digits only, without sign or point, because places are counted from the end: 1234567 gets
// its commas where 6 and 3 digits remain, 1,234,567.
std::string grouped(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string numbertext(double value, const Section& section) {
    const std::string& code = section.code;
    bool percent = code.find('%') != std::string::npos;
    double v = percent ? value * 100 : value;
    std::size_t expo = code.find_first_of("Ee");
    std::size_t point = code.find('.');
    int decimals = 0;
    if (point != std::string::npos)
        for (std::size_t i = point + 1; i < code.size() && (code[i] == '0' || code[i] == '#' || code[i] == '?'); ++i)
            ++decimals;
    std::string body;
    // An E means scientific form only with a sign right after it. 12345 under 0.00E+00 gives
    // 1.23E+04, and under 0.00E-00 a positive exponent goes without its sign, 1.23E04.
    if (expo != std::string::npos && (code[expo + 1] == '+' || code[expo + 1] == '-')) {
        body = upperexponent(printed("%.*e", std::fabs(v), decimals));
        std::size_t e = body.find('E');
        int ex = std::atoi(body.c_str() + e + 1);
        body = body.substr(0, e) +
               (ex < 0                  ? "E-"
                : code[expo + 1] == '+' ? "E+"
                                        : "E") +
               (std::abs(ex) < 10 ? "0" : "") + std::to_string(std::abs(ex));
    } else {
        body = printed("%.*f", std::fabs(v), decimals);
        std::size_t dot = body.find('.');
        std::string whole = body.substr(0, dot);
        std::string frac = dot == std::string::npos ? "" : body.substr(dot);
        bool thousands = false;
        std::size_t firstdigit = code.find_first_of("0#?");
        // A comma groups only between the first digit place and the point, or the last digit place
        // when there is no point: #,##0.00 has its comma at 1, before the point at 5.
        std::size_t digitsend = point != std::string::npos ? point : code.find_last_of("0#?");
        if (firstdigit != std::string::npos && digitsend != std::string::npos)
            thousands = code.find(',', firstdigit) < digitsend;
        // A whole part that the code leaves to "#" alone is not written as 0.
        std::size_t intzero = code.find('0');
        if (whole == "0" && (intzero == std::string::npos || (point != std::string::npos && intzero > point)))
            whole.clear();
        body = (thousands ? grouped(whole) : whole) + frac;
    }
    // A value that rounds to zero loses its minus: -0.004 under 0.00 gives 0.00.
    bool negative = value < 0 && body.find_first_not_of("0.,E+-") != std::string::npos;
    // Text of the code around the number: literals, "%", signs of a negative section.
    std::string out;
    bool placed = false;
    std::size_t literal = 0;
    bool ownsign = !code.empty() && code[0] == '\x02';
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '\x02') continue;
        if (c == '\x01') {
            if (literal < section.literals.size()) out += section.literals[literal++];
        } else if (c == '0' || c == '#' || c == '?' || c == '.' || c == ',' ||
                   ((c == 'E' || c == 'e') && expo != std::string::npos && i >= expo) ||
                   ((c == '+' || c == '-') && expo != std::string::npos && i > expo)) {
            // The whole number goes in at the first digit place; later places add nothing because
            // their digits are already in body.
            if (!placed) {
                out += (negative && !ownsign ? "-" : "") + body;
                placed = true;
            }
        } else if (c != '@') {
            out += c;
        }
    }
    if (!placed) out += (negative && !ownsign ? "-" : "") + body;
    return out;
}

}  // namespace

std::string generalnumber(double value) {
    if (value == 0) return "0";
    if (!std::isfinite(value)) return "#NUM!";
    double a = std::fabs(value);
    std::string t;
    // Here 14 decimals after the first digit make 15 significant ones, less the trailing zeros:
    // 1.5e20 gives 1.5E+20.
    if (a >= 1e15 || a < 1e-9) {
        t = printed("%.*E", value, 14);
        std::size_t e = t.find('E');
        std::string mant = t.substr(0, e);
        while (mant.find('.') != std::string::npos && (mant.back() == '0' || mant.back() == '.')) mant.pop_back();
        int ex = std::atoi(t.c_str() + e + 1);
        t = mant + (ex < 0 ? "E-" : "E+") + (std::abs(ex) < 10 ? "0" : "") + std::to_string(std::abs(ex));
    } else {
        t = printed("%.*g", value, 15);
        // %g changes to exponent form below 0.0001, so such values are printed again in fixed
        // form: 0.00001 comes as 1e-05 and ends as 0.00001 once its zeros are stripped.
        if (t.find('e') != std::string::npos) t = printed("%.*f", value, 15);
        if (t.find('.') != std::string::npos)
            while (t.back() == '0' || t.back() == '.') {
                bool dot = t.back() == '.';
                t.pop_back();
                if (dot) break;
            }
    }
    return t;
}

std::string formatnumber(double value, const std::string& code, bool date1904) {
    if (code.empty() || code == "General" || code == "@") return generalnumber(value);
    Section section = pick(code, value);
    // Must come before the tests below: yyyy-mm-dd has no digit places and would otherwise be
    // written out as fixed text.
    if (isdatecode(section.code)) return datetext(value, section, date1904);
    // A section without digit places hides the number: 0 under 0;-0;"none" gives none, and the
    // code ;;; gives an empty text.
    if (section.code.find_first_of("0#?") == std::string::npos && section.code.find("General") == std::string::npos) {
        std::string out;
        std::size_t literal = 0;
        for (char c : section.code)
            if (c == '\x01') {
                if (literal < section.literals.size()) out += section.literals[literal++];
            } else if (c != '\x02') {
                out += c;
            }
        return out;
    }
    if (section.code.find("General") != std::string::npos) return generalnumber(value);
    return numbertext(value, section);
}

std::string displaytext(const Cell& cell, bool date1904) {
    switch (cell.kind) {
        case CellKind::blank: return std::string();
        case CellKind::text: return cell.text;
        case CellKind::number: return formatnumber(cell.number, cell.numberformat, date1904);
        case CellKind::formula:
            // cachedtext marks a text or error result, which no number format touches; other
            // results are formatted like a plain number.
            return cell.cachedtext ? cell.text : formatnumber(cell.number, cell.numberformat, date1904);
    }
    return std::string();
}

}  // namespace kelvor::workbook
