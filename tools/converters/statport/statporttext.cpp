/*
 * Turns lines of text into trimmed fields, whole-number widths, variable names and message text. A
 * line goes through splitfields, which hands each piece to trimquote; splitwidths builds on that
 * and reads a number from each field. The tables belong to the caller, and their size sets how
 * many fields are taken. The functions keep no state between calls, so their order is free.
 */
#include "tools/converters/statport/statporttext.h"

#include <cmath>

#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor::statport {

namespace {

bool isquote(char c) { return c == '"' || c == '\''; }
bool asciiletter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool asciidigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool continuationbyte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string trimquote(const std::string& text) {
    std::string t = trimblanks(text);
    if (!t.empty() && isquote(t.front())) t = ltrimblanks(t.substr(1));
    // Emptiness is tested again because a lone quote is used up by the front step. The two quotes
    // need not match, and only one goes at each end.
    if (!t.empty() && isquote(t.back())) {
        t.pop_back();
        t = rtrimblanks(t);
    }
    return t;
}

std::size_t splitfields(const std::string& line, std::vector<std::string>& table) {
    std::string rest = line;
    // The added TAB closes the last field, so the loop needs no case for it. "a", TAB, "b" gives
    // two fields, "a", TAB gives one, and an empty line gives one empty field.
    if (rest.empty() || rest.back() != '\t') rest += '\t';
    std::size_t filled = 0;
    std::size_t from = 0;
    // A full table ends the loop and the rest of the line is ignored. Entries past the returned
    // count keep what they held before.
    for (std::size_t tab; filled < table.size() && (tab = rest.find('\t', from)) != std::string::npos; from = tab + 1)
        table[filled++] = trimquote(rest.substr(from, tab - from));
    return filled;
}

std::size_t splitwidths(const std::string& line, std::vector<double>& table) {
    std::vector<std::string> fields(table.size());
    const std::size_t filled = splitfields(line, fields);
    for (std::size_t i = 0; i < filled; ++i) table[i] = std::nearbyint(leadingnumber(fields[i]));
    return filled;
}

std::string spssvarname(const std::string& heading) {
    std::string name = trimblanks(trimquote(trimblanks(heading)));
    static const char* const reserved[] = {"ALL", "AND", "BY",  "EQ", "GE", "GT",  "LE",
                                           "LT",  "NE",  "NOT", "OR", "TO", "WITH"};
    const std::string upper = asciiupper(name);
    // The comparison uses the name as it was before any "#", so at most one is added: "by" becomes
    // "by#".
    for (const char* word : reserved)
        if (upper == word) name += "#";
    // Anything else becomes "."; a character of several bytes is one ".".
    std::string valid;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (asciiletter(c) || asciidigit(c) || std::string("._@#$").find(static_cast<char>(c)) != std::string::npos) {
            valid += static_cast<char>(c);
        } else {
            valid += '.';
            // A byte from 0xC0 up leads a UTF-8 character; its continuation bytes are skipped so
            // that they add no further dots.
            if (c >= 0xC0)
                while (i + 1 < name.size() && continuationbyte(static_cast<unsigned char>(name[i + 1]))) ++i;
        }
    }
    // "1998" becomes "Z1998" and an empty heading "Z", so the next line has a last character to
    // look at.
    if (valid.empty() || !asciiletter(static_cast<unsigned char>(valid[0]))) valid = "Z" + valid;
    if (valid.back() == '.' || valid.back() == '_') valid.back() = '#';
    return valid;
}

std::string savname(const std::string& name) {
    if (name.size() > 4 && asciilower(name.substr(name.size() - 4)) == ".sav") return name;
    return name + ".sav";
}

std::string hashpattern(double x) {
    if (!std::isfinite(x)) return ".";
    // Two decimals, halves away from zero, as the pattern rounds.
    const double hundredths = std::round(std::fabs(x) * 100);
    // Keeps the casts below within the range of long long.
    if (hundredths > 1e17) return numbertext(x);
    const long long whole = static_cast<long long>(hundredths) / 100;
    const long long fraction = static_cast<long long>(hundredths) % 100;
    // The sign depends on the rounded value: -0.001 gives "." and not "-.". For 1234.5, hundredths
    // is 123450, whole 1234 and fraction 50, which ends as "1234.5"; 0.05 gives ".05".
    std::string text = (x < 0 && hundredths > 0 ? "-" : "") + (whole > 0 ? std::to_string(whole) : "") + ".";
    if (fraction > 0) {
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::string spsserrorbox(const std::string& function, int code, const std::string& parameter) {
    return rtrimblanks(function) + " failed. SPSS Error code: " + std::to_string(code) +
           ". Local parameter value: " + rtrimblanks(parameter);
}

std::string spssopenerror(const std::string& text, int code, const std::string& outputname) {
    return text + ":" + numbertext(code) + "\r\n" + outputname;
}

}  // namespace kelvor::statport
