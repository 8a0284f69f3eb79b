// Keywords whose values are texts, code lists or one-letter codes.
#include "analysis/core/analysis.h"
#include "analysis/core/formutils.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/quotecodes.h"
#include "analysis/spec/valuecodes.h"
#include "common/utf8text.h"

namespace kelvor {

bool titlekeyword(Analysis& a, KeywordCall&) {
    std::string t = stripquotes(specvalue(a, 1));
    for (std::int32_t n = 2; n <= a.spec.splitlast; ++n) t += ", " + stripquotes(specvalue(a, n));
    a.settings.title = t + " " + a.rundate;
    return true;
}

bool arrangekeyword(Analysis& a, KeywordCall&) {
    if (specvalue(a, 1).empty()) {
        a.settings.arrange.clear();
        return true;
    }
    if (int error = arrangeparse(a.settings.arrange, a.spec.fields, a.spec.splitlast); error != 0) {
        a.run.errornumber = static_cast<std::int16_t>(error);
        return false;
    }
    return true;
}

bool verticalkeyword(Analysis& a, KeywordCall&) {
    Settings& s = a.settings;
    if (firstletter(a, 1) == 'N' || specvalue(a, 1).empty()) {
        s.verticalon = 0;
        s.vertical.clear();
    } else {
        s.verticalon = -1;
        s.vertical = joinedvalues(a);
    }
    return true;
}

bool yardstickkeyword(Analysis& a, KeywordCall&) {
    a.settings.yardstick = joinedvalues(a);
    return true;
}

bool usortkeyword(Analysis& a, KeywordCall&) {
    a.settings.usort = joinedvalues(a);
    return true;
}

bool delementskeyword(Analysis& a, KeywordCall&) {
    a.settings.delements = joinedvalues(a);
    return true;
}

bool missingkeyword(Analysis& a, KeywordCall&) {
    // A list of codes, each followed by ",", with a leading ",".
    std::string& m = a.settings.missing;
    for (std::int32_t n = 1; n <= a.spec.splitlast; ++n) {
        const std::string& v = specvalue(a, n);
        if (v.empty()) continue;
        m += m.empty() ? "," + v + "," : v + ",";
    }
    return true;
}

bool t7lgskeyword(Analysis& a, KeywordCall&) {
    a.settings.t7lgs = asciiupper(specvalue(a, 1));
    return true;
}

bool t8nbckeyword(Analysis& a, KeywordCall&) {
    // The whole value: "NB+,2," selects scale 2 as the Table 8 dialog does.
    a.settings.t8nbc = asciiupper(joinedvalues(a));
    return true;
}

bool replicationkeyword(Analysis& a, KeywordCall&) {
    const std::string& v = specvalue(a, 1);
    a.settings.replication = v.empty() ? "R" : asciiupper(v);
    return true;
}

bool utf8subkeyword(Analysis& a, KeywordCall&) {
    a.settings.utf8sub = specvalue(a, 1).substr(0, 1);
    return true;
}

bool qmkeyword(Analysis& a, KeywordCall&) {
    a.settings.qm = quotechar(specvalue(a, 1));
    return true;
}

bool csvkeyword(Analysis& a, KeywordCall&) {
    a.settings.csvalues = separatorchar(specvalue(a, 1));
    return true;
}

}  // namespace kelvor
