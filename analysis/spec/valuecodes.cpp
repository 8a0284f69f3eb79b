/*
 * Turns short value texts into the codes the run works with, and reports a bad text by returning
 * an error number instead of throwing. Scale types yield a kind and a count; arrangements yield
 * one comma-joined list.
 */
#include "analysis/spec/valuecodes.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "common/utf8text.h"

namespace kelvor {

namespace {
bool isdigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double roundhalfeven(double value) {
    // nearbyint follows the current rounding mode, which is to nearest, ties to even.
    return std::nearbyint(value);
}

int scaletypecode(const std::string& text, ScaleKind& type, std::int16_t& count, std::int16_t defaultcount,
                  std::int16_t limit) {
    double n = text.empty() ? 0 : leadingnumber(text.substr(1));
    // Written as a negated range test so that a NaN is refused too. It also guards the narrowing
    // below, since a number within `limit` still fits after rounding.
    if (!(n >= 0 && n <= limit)) return 6;
    count = static_cast<std::int16_t>(roundhalfeven(n));
    switch (text.empty() ? ' ' : asciiupper(text[0])) {
        case 'R':
            type = ScaleKind::ratingscale;
            if (count == 0) count = defaultcount;
            return 0;
        // The test is on the rounded count: 0.5 trials round to 0 and give error 6.
        case 'B': type = ScaleKind::binomialtrials; return count == 0 ? 6 : 0;
        case 'D':
            type = ScaleKind::binomialtrials;
            count = 1;
            return 0;
        case 'M':
            type = ScaleKind::missing;
            count = -1;
            return 0;
        case 'P':
            type = ScaleKind::poissoncounts;
            count = 255;
            return 0;
        default: return 6;
    }
}

int arrangeparse(std::string& result, const std::vector<std::string>& fields, std::int32_t splitlast) {
    result.clear();
    // Runs from the last field to the first and puts each code in front, so the list keeps the
    // order of the fields: "1M" and "2" give "1MN,2N".
    for (std::int32_t f = splitlast; f >= 1; --f) {
        if (static_cast<std::size_t>(f) >= fields.size()) continue;
        std::string code;
        bool number = true;
        for (char c : fields[static_cast<std::size_t>(f)]) {
            if (c == ' ' || c == '(' || c == ')') continue;
            // Digits count only before the first letter; a later one falls through to the letter
            // test and gives error 32.
            if (number && isdigit(c)) {
                code += c;
                continue;
            }
            number = false;
            char u = asciiupper(c);
            if (u != 'A' && u != 'F' && u != 'M' && u != 'N' && u != 'P') return 32;
            if (code.find(u) == std::string::npos) code += c;
        }
        if (code.empty()) continue;
        if (code.find('N') == std::string::npos && code.find('n') == std::string::npos) code += 'N';
        result = result.empty() ? code : code + "," + result;
    }
    if (result.empty()) result = "N";
    return 0;
}

}  // namespace kelvor
