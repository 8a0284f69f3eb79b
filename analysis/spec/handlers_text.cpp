// Keywords whose values are texts, code lists or one-letter codes.
#include "analysis/core/formutils.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/quotecodes.h"
#include "analysis/spec/valuecodes.h"
#include "analysis/state/settings.h"
#include "common/utf8text.h"

namespace kelvor {

bool titlekeyword(Settings& s, const std::string& rundate, const KeywordCall& k) {
    std::string t = stripquotes(k.value(1));
    // A title with commas arrives as several values and is put together again with ", ": the
    // values Essay and Grade 5 give "Essay, Grade 5" before the date.
    for (std::int32_t n = 2; n <= k.last(); ++n) t += ", " + stripquotes(k.value(n));
    s.title = t + " " + rundate;
    return true;
}

bool arrangekeyword(Settings& s, KeywordCall& k) {
    if (k.value(1).empty()) {
        s.arrange.clear();
        return true;
    }
    // The parser gets all the fields and the last index, and its error number becomes the refusal
    // code of the line.
    if (int error = arrangeparse(s.arrange, k.fields(), k.last()); error != 0)
        return k.refuse(static_cast<std::int16_t>(error));
    return true;
}

bool verticalkeyword(Settings& s, const KeywordCall& k) {
    // `verticalon` and `vertical` change together: N or an empty value switches off and clears the
    // text, so no old layout stays behind.
    if (k.firstletter(1) == 'N' || k.value(1).empty()) {
        s.verticalon = 0;
        s.vertical.clear();
    } else {
        s.verticalon = -1;
        s.vertical = k.joined();
    }
    return true;
}

bool yardstickkeyword(Settings& s, const KeywordCall& k) {
    s.yardstick = k.joined();
    return true;
}

bool usortkeyword(Settings& s, const KeywordCall& k) {
    s.usort = k.joined();
    return true;
}

bool delementskeyword(Settings& s, const KeywordCall& k) {
    s.delements = k.joined();
    return true;
}

bool missingkeyword(Settings& s, const KeywordCall& k) {
    // A list of codes, each followed by ",", with a leading ",".
    std::string& m = s.missing;
    for (std::int32_t n = 1; n <= k.last(); ++n) {
        const std::string& v = k.value(n);
        if (v.empty()) continue;
        // Codes add up over repeated lines. With a comma on both sides a search for ",9," cannot
        // hit 99: first 9 gives ",9,", then 99 gives ",9,99,".
        m += m.empty() ? "," + v + "," : v + ",";
    }
    return true;
}

bool t7lgskeyword(Settings& s, const KeywordCall& k) {
    s.t7lgs = asciiupper(k.value(1));
    return true;
}

bool t8nbckeyword(Settings& s, const KeywordCall& k) {
    // The whole value: "NB+,2," selects scale 2 as the Table 8 dialog does.
    s.t8nbc = asciiupper(k.joined());
    return true;
}

bool replicationkeyword(Settings& s, const KeywordCall& k) {
    const std::string& v = k.value(1);
    // An empty value means "R", so the setting is not left empty by this keyword.
    s.replication = v.empty() ? "R" : asciiupper(v);
    return true;
}

bool utf8subkeyword(Settings& s, const KeywordCall& k) {
    s.utf8sub = k.value(1).substr(0, 1);
    return true;
}

bool qmkeyword(Settings& s, const KeywordCall& k) {
    s.qm = quotechar(k.value(1));
    return true;
}

bool csvkeyword(Settings& s, const KeywordCall& k) {
    s.csvalues = separatorchar(k.value(1));
    return true;
}

}  // namespace kelvor
