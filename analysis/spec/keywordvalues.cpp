#include "analysis/spec/keywordvalues.h"

#include "analysis/core/analysis.h"
#include "analysis/core/reportlines.h"
#include "analysis/spec/keywords_table.h"
#include "analysis/spec/valuecodes.h"
#include "analysis/spec/vlcompute.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {
const std::string kNone;
}

const std::string& specvalue(const Analysis& a, std::int32_t n) {
    if (n < 1 || n > a.spec.splitlast || static_cast<std::size_t>(n) >= a.spec.fields.size())
        return kNone;
    return a.spec.fields[static_cast<std::size_t>(n)];
}

char firstletter(const Analysis& a, std::int32_t n) {
    const std::string& v = specvalue(a, n);
    return v.empty() ? ' ' : asciiupper(v[0]);
}

std::string joinedvalues(const Analysis& a) {
    std::string t;
    for (std::int32_t n = 1; n <= a.spec.splitlast; ++n) {
        if (n > 1) t += ',';
        t += specvalue(a, n);
    }
    return t;
}

bool specnumber(Analysis& a, const std::string& text, float& result) {
    ValueResult r = VLCOMPUTE(text);
    if (!r.ok) {
        // The line is refused through the specification error road rather
        // than ending the program.
        warnline(a, r.message);
        a.run.errornumber = 1;
        return false;
    }
    result = r.value;
    return true;
}

bool wholenumber(float v, long long low, long long high, long long& result) {
    const double r = roundhalfeven(static_cast<double>(v));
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

void recordline(Analysis& a, const KeywordCall& k) {
    KeywordRecord r;
    r.code = k.code;
    r.inverse = k.inverse;
    r.line = a.spec.linecount;
    r.specline = a.spec.specline;
    r.values.assign(1, std::string());
    for (std::int32_t n = 1; n <= a.spec.splitlast; ++n) r.values.push_back(specvalue(a, n));
    a.spec.keywordrecords.push_back(std::move(r));
}

}  // namespace kelvor
