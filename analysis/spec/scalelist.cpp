/*
 * Packs one scale definition, spread over a keyword line and its category lines, into a single
 * string. The keyword line gives the header; the lines after it fill one slot per category and add
 * to a recode list shared by the whole scale. The slots are joined in category order at the end,
 * whatever order the lines came in. The record is set only when 0 is returned.
 */
#include "analysis/spec/scalelist.h"

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/specreader.h"
#include "analysis/spec/splitspec.h"
#include "analysis/spec/valuecodes.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

std::string ctl(int code) { return std::string(1, static_cast<char>(code)); }

// A category number: the leading number of the text, its sign dropped, not
// above `limit` and whole. 0 when there is none (error 22), error 2 above the
// limit, error 28 when not whole.
int categorynumber(const std::string& text, std::int16_t limit, std::int32_t& result) {
    result = 0;
    bool found = false;
    double v = std::fabs(leadingnumber(text, &found));
    // A zero counts as a number only if the text holds the digit 0, which tells "0" from a text
    // such as "abc".
    if (v == 0 && text.find('0') == std::string::npos) return 22;
    // Written as a negated test so that a value that is not a number would be refused too.
    if (!(v <= limit)) return 2;
    // For 2.5 the result is 2, which differs from 2.5, so the return is 28.
    result = static_cast<std::int32_t>(roundhalfeven(v));
    return result != v ? 28 : 0;
}

// A text that is a number as a whole (blanks around it allowed).
bool isnumeric(const std::string& text) {
    std::string t = trimblanks(text);
    if (t.empty()) return false;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    bool digits = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, digits = true;
    }
    // An exponent is taken only when it has a digit: "1E2" passes, while "1E" leaves the E unread
    // and fails the final test.
    if (digits && i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        bool expdigits = false;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j, expdigits = true;
        if (expdigits) i = j;
    }
    return digits && i == t.size();
}

std::string firstupper(const std::string& v, const char* whenempty) {
    return v.empty() ? std::string(whenempty) : std::string(1, asciiupper(v[0]));
}

}  // namespace

std::int16_t scalelist(SpecLines& lines, std::int16_t count, std::string& record) {
    SpecState& spec = lines.state();
    const std::string type = asciiupper(specvalue(spec, 2));
    // The header must be built before the next line is read, because reading replaces the fields.
    // Fields "rs", "r5", blank and "k" give RS, R5 and "G,K" as the first three parts.
    std::string header = asciiupper(specvalue(spec, 1)) + ctl(1) + type + ctl(2) + firstupper(specvalue(spec, 3), "G") +
                         "," + firstupper(specvalue(spec, 4), "O") + ctl(3) + specvalue(spec, 6) + ctl(4);
    if (!type.empty() && type[0] == 'M') count = 255;

    // Category records of categories -1..count in slots 0..count + 1.
    std::vector<std::optional<std::string>> slots(static_cast<std::size_t>(count) + 2);
    std::string recodes;

    lines.readfields(true);
    if (lines.error() != 0) return lines.error();
    // A filled field 0 is the next keyword, and "*" closes the list; a line with no fields also
    // ends it.
    while (spec.fields[0].empty() && spec.splitlast >= 1 && spec.fields[1] != "*") {
        const std::string& v1 = specvalue(spec, 1);
        std::int32_t category = -1;
        // A label with "-" or "_", or one without a number, stands for category -1, which is kept
        // in slot 0.
        if (v1.find('-') == std::string::npos && v1.find('_') == std::string::npos) {
            int error = categorynumber(v1, count, category);
            if (error == 22) {
                category = -1;
            } else if (error != 0) {
                return 15;
            }
        }
        bool anything = false;
        // A line that gives nothing beyond its category is skipped, so it neither fills a slot nor
        // counts as a duplicate.
        for (std::int32_t n = 2; n <= 7; ++n) anything = anything || !specvalue(spec, n).empty();
        if (anything) {
            auto& slot = slots[static_cast<std::size_t>(category + 1)];
            if (slot) {
                return 3;
            }
            std::string number = numbertext(category);
            // The leading blank is dropped so that the number follows directly on its recode
            // entry.
            if (number[0] == ' ') number.erase(0, 1);

            std::string ownrecodes;
            const std::string v5 = specvalue(spec, 5);
            std::size_t start = 0;
            while (start <= v5.size()) {
                std::size_t plus = v5.find('+', start);
                std::string recode =
                    trimblanks(v5.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
                start = plus == std::string::npos ? v5.size() + 1 : plus + 1;
                if (recode.empty()) continue;
                std::string stored = recode;
                // The search starts at the second character, so a leading minus stays a sign:
                // "-3-5" splits into -3 and 5.
                std::size_t dash = recode.find('-', 1);
                if (dash != std::string::npos) {
                    std::string low = recode.substr(0, dash), high = recode.substr(dash + 1);
                    if (!isnumeric(low) || !isnumeric(high)) {
                        return 69;
                    }
                    // Ranges are stored high end first, so "1-3" and "3-1" both become "3-1" and
                    // are seen as the same recode.
                    if (leadingnumber(low) < leadingnumber(high)) stored = high + "-" + low;
                }
                const std::string entry = ctl(7) + stored + ctl(8);
                // The first category to claim a recode keeps it; a later claim is dropped without
                // an error. The codes 7 and 8 around the text keep "1" from matching inside "11".
                if (recodes.find(entry) == std::string::npos) {
                    recodes += entry + number;
                    ownrecodes += "+" + recode;
                }
            }
            if (!ownrecodes.empty()) ownrecodes.erase(0, 1);
            slot = specvalue(spec, 2) + "," + specvalue(spec, 3) + "," + firstupper(specvalue(spec, 4), "") + "," +
                   ownrecodes + ",";
        }
        lines.readfields(true);
        if (lines.error() != 0) return lines.error();
    }

    std::string categories;
    std::size_t highest = 0;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) highest = i + 1;
    // Gaps below the highest category get four commas, the same count that ends the parts of a
    // filled slot, so position still tells the category. With only 0 and 2 given, slots 1 and 3
    // are filled, and slots 0 and 2 become ",,,,".
    for (std::size_t i = 0; i < highest; ++i) categories += slots[i] ? *slots[i] : ",,,,";
    // The last code 7 closes the final recode's category number, as the next entry's code 7 does
    // for the others.
    record = header + recodes + ctl(7) + ctl(5) + categories + ctl(6);
    return 0;
}

}  // namespace kelvor
