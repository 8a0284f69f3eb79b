/*
 * Reads the terms of statements and the element numbers and ranges of other lines. normaliseterm
 * reduces a term to a standard text and a low and high element, and modelterm stores that range
 * and the "#" flag for one statement and position. posnumber and rangeparse do the simpler work
 * for plain numbers, and isnumbertext checks the form of a whole text without converting it.
 * Numbers are rounded and checked against their limits as doubles before they become integers,
 * because converting an out-of-range double is undefined.
 */
#include "analysis/spec/modelterm.h"

#include <algorithm>
#include <cmath>

#include "analysis/state/modeltablesstate.h"
#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Whole numbers of terms and element numbers round halves to the even neighbour.
double roundeven(double value) { return std::nearbyint(value); }

// Tests plain ASCII digits, so bytes of UTF-8 text need no care about their sign.
bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

// The leading number of `text` as a whole element number; false when it is
// beyond 0..2147483646.
bool termnumber(const std::string& text, std::int32_t& value) {
    // The range test below is written as a negated "within", so that a NaN is refused too.
    const double v = roundeven(leadingnumber(text));
    if (!(v >= 0.0 && v <= static_cast<double>(kLargestElement))) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

// Neither `high` nor `hash` is reset here, so the caller must pass a fresh ModelTerm or set them
// itself.
std::int16_t normaliseterm(const std::string& term, ModelTerm& result) {
    result.low = -1;
    result.normalised.clear();
    std::string t = term;
    const bool blocked = t.find('B') != std::string::npos;
    // The "B" is taken out before the test for an empty term, so a "B" alone counts as empty.
    std::replace(t.begin(), t.end(), 'B', ' ');
    t = trimblanks(t);
    if (t.empty()) return 0;
    // An "X" anywhere decides the whole term; a sign, number or "B" beside it is dropped.
    if (t.find('X') != std::string::npos) {
        result.normalised = "X";
        result.low = -2;
        return 0;
    }
    std::replace(t.begin(), t.end(), '_', '-');
    std::string n = t.front() == '-' ? "-" : "";
    bool anyelement = false;
    if (t.find('?') != std::string::npos) {
        n += "?";
        anyelement = true;
    } else if (t.find('$') != std::string::npos) {
        n += "$";
        anyelement = true;
    } else if (t.find('@') != std::string::npos) {
        n += "@";
    } else if (t.find('#') != std::string::npos) {
        n += "#";
        result.hash = true;
    }
    // After "?" or "$" digits are ignored, while "@" and "#" keep theirs: "#3" stays "#3" with the
    // range 3 to 3.
    if (!anyelement) {
        const auto digit = std::find_if(t.begin(), t.end(), isdigitchar);
        if (digit != t.end()) {
            const std::size_t at = static_cast<std::size_t>(digit - t.begin());
            std::int32_t low = 0;
            if (!termnumber(t.substr(at), low)) return 23;
            std::int32_t high = low;
            // The search starts at the first digit, so a leading sign is not taken for the dash of
            // a range.
            const std::size_t dash = t.find('-', at);
            if (dash != std::string::npos && dash + 1 < t.size()) {
                const std::string after = trimblanks(t.substr(dash + 1));
                if (!after.empty() && isdigitchar(after.front()) && !termnumber(after, high)) return 23;
            }
            n += std::to_string(low);
            if (high != low) n += "-" + std::to_string(high);
            // The text keeps the order as written but the range is put in order: "-5_3" becomes
            // "-5-3" with low 3 and high 5.
            result.low = std::min(low, high);
            result.high = std::max(low, high);
        }
    }
    // A sign with nothing usable after it counts as an empty term, and low stays -1.
    if (n.empty() || n == "-") {
        n.clear();
    } else if (blocked) {
        n += "B";
    }
    result.normalised = n;
    return 0;
}

std::int16_t modelterm(ModelTables& t, std::int32_t m, std::int16_t f, std::string& normalised,
                       const std::string& term) {
    // Indexes outside the tables are passed over without an error, and `normalised` is left as it
    // was.
    if (m < 0 || static_cast<std::size_t>(m) >= t.termlow.size() || f < 0 ||
        static_cast<std::size_t>(f) >= t.termlow[static_cast<std::size_t>(m)].size())
        return 0;
    const auto mi = static_cast<std::size_t>(m);
    const auto fi = static_cast<std::size_t>(f);
    ModelTerm r;
    // The stored high is loaded first, so a term that names no elements writes the same value
    // back.
    r.high = t.termhigh[mi][fi];
    const std::int16_t error = normaliseterm(term, r);
    // The low bound and the "#" flag are stored even when the term is refused; the high bound is
    // not.
    t.termlow[mi][fi] = r.low;
    if (r.hash) t.modelhash[mi] = -1;
    if (error != 0) return error;
    t.termhigh[mi][fi] = r.high;
    normalised = r.normalised;
    return 0;
}

std::int32_t posnumber(const std::string& text, std::int16_t& errornumber) {
    const double v = roundeven(leadingnumber(text));
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
        errornumber = 23;
        return 0;
    }
    const auto value = static_cast<std::int32_t>(v);
    // The digit test tells a written zero from no number at all: "0" and "0.5", which rounds to 0,
    // are accepted, but "-0.4" is refused.
    const bool accepted = value > 0 || (value == 0 && !text.empty() && isdigitchar(text.front()));
    errornumber = accepted ? 0 : 23;
    return value;
}

bool isnumbertext(const std::string& text) {
    const std::string t = trimblanks(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false;
    while (i < t.size() && isdigitchar(t[i])) ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isdigitchar(t[i])) ++i, digits = true;
    }
    if (digits && i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const std::size_t first = j;
        while (j < t.size() && isdigitchar(t[j])) ++j;
        // The exponent counts only if it has digits. In "1E" the index stays at the "E", so the
        // test for the end of the text fails.
        if (j > first) i = j;
    }
    return digits && i == t.size();
}

void rangeparse(std::string& text, std::int32_t& first, std::int32_t& last, std::int16_t& error) {
    std::replace(text.begin(), text.end(), '_', '-');
    error = 0;
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        first = posnumber(text, error);
        last = first;
        return;
    }
    // The first dash splits the text, so "-5" has an empty first part and is refused.
    first = posnumber(text.substr(0, dash), error);
    // `last` is left unset when the first number is refused. The two numbers are not put in order:
    // "7-3" gives 7 and 3.
    if (error == 0) last = posnumber(text.substr(dash + 1), error);
}

}  // namespace kelvor
