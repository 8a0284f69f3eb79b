/*
 * Gives keyword handlers one way to read the split line and turn its texts into numbers,
 * directions and stored records. KeywordCall's methods read through the line pointer set before
 * the handler runs, and an absent value comes back as an empty string. Number conversion reports
 * failure by its return value and leaves the result untouched, so a handler can refuse the line
 * without having changed a setting.
 */
#include "analysis/spec/keywordvalues.h"

#include "analysis/core/messagesink.h"
#include "analysis/spec/keywords_table.h"
#include "analysis/spec/valuecodes.h"
#include "analysis/spec/vlcompute.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/specstate.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {
// Has static lifetime, so `specvalue` can return a reference to it for an absent value.
const std::string kNone;
}

const std::string& specvalue(const SpecState& s, std::int32_t n) {
    // Field 0 is the keyword and does not count as a value. The test n < 1 comes first so that a
    // negative n is never cast to an unsigned index.
    if (n < 1 || n > s.splitlast || static_cast<std::size_t>(n) >= s.fields.size()) return kNone;
    return s.fields[static_cast<std::size_t>(n)];
}

const std::string& KeywordCall::value(std::int32_t n) const { return specvalue(*line, n); }

char KeywordCall::firstletter(std::int32_t n) const {
    const std::string& v = value(n);
    return v.empty() ? ' ' : asciiupper(v[0]);
}

std::string KeywordCall::joined() const {
    std::string t;
    // Values "2", "" and "5" give "2,,5", so positions survive the joining; a line without values
    // gives "".
    for (std::int32_t n = 1; n <= line->splitlast; ++n) {
        if (n > 1) t += ',';
        t += value(n);
    }
    return t;
}

std::int32_t KeywordCall::last() const { return line->splitlast; }
const std::vector<std::string>& KeywordCall::fields() const { return line->fields; }

bool specnumber(MessageSink& lines, const std::string& text, float& result) {
    ValueResult r = computevaluetext(text);
    if (!r.ok) {
        // The line is refused through the specification error road rather
        // than ending the program.
        lines.warn(r.message);
        return false;
    }
    result = r.value;
    return true;
}

bool specnumber(MessageSink& lines, RunControl& run, const std::string& text, float& result) {
    if (specnumber(lines, text, result)) return true;
    run.errornumber = 1;
    return false;
}

bool wholenumber(float v, long long low, long long high, long long& result) {
    const double r = roundhalfeven(static_cast<double>(v));
    // The negated form also rejects NaN, which fails both comparisons. The range is tested before
    // the cast because converting a value that does not fit is undefined. With limits 0..10, 2.5
    // gives 2, 3.5 gives 4 and 10.6 is refused.
    if (!(r >= static_cast<double>(low) && r <= static_cast<double>(high))) return false;
    result = static_cast<long long>(r);
    return true;
}

std::int16_t biasvalue(const std::string& value) {
    const char c = value.empty() ? ' ' : asciiupper(value[0]);
    if (std::string("-NDMS").find(c) != std::string::npos) return -1;
    if (std::string("+PALE").find(c) != std::string::npos) return 1;
    return 0;
}

void recordline(SpecState& s, const KeywordCall& k) {
    KeywordRecord r;
    r.code = k.code;
    r.inverse = k.inverse;
    r.line = s.linecount;
    r.specline = s.specline;
    // An empty entry 0 keeps value n at index n, as in the split line: three values make four
    // entries.
    r.values.assign(1, std::string());
    for (std::int32_t n = 1; n <= s.splitlast; ++n) r.values.push_back(specvalue(s, n));
    s.keywordrecords.push_back(std::move(r));
}

}  // namespace kelvor
