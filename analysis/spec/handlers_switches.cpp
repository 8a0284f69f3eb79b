// Keywords that choose between a few settings by the first letter of their value.
#include "analysis/core/analysis.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"

namespace kelvor {

namespace {
bool yes(const Analysis& a) { return firstletter(a, 1) == 'Y'; }
std::string yesno(const Analysis& a) { return yes(a) ? "Y" : "N"; }
std::int16_t flag(bool on) { return on ? -1 : 0; }
}  // namespace

bool batchkeyword(Analysis& a, KeywordCall&) {
    // The main window's visibility follows `batch` once there is a window.
    a.run.batch = yesno(a);
    return true;
}

bool beepkeyword(Analysis& a, KeywordCall&) {
    a.settings.beep = yes(a) ? std::string(1, '\a') : std::string();
    return true;
}

bool boxshowkeyword(Analysis& a, KeywordCall&) {
    a.settings.boxshow = yesno(a);
    return true;
}

bool fairscorekeyword(Analysis& a, KeywordCall&) {
    a.settings.fairscore = firstletter(a, 1) == 'Z' ? "Z" : "M";
    return true;
}

bool headinglineskeyword(Analysis& a, KeywordCall&) {
    a.settings.hlines = yes(a) ? "Y" : "";
    return true;
}

bool lefthandkeyword(Analysis& a, KeywordCall&) {
    a.settings.lefthand = flag(yes(a));
    return true;
}

bool omitunobservedkeyword(Analysis& a, KeywordCall&) {
    a.settings.omitunobserved = yesno(a);
    return true;
}

bool showunobservedkeyword(Analysis& a, KeywordCall&) {
    a.settings.omitunobserved = yes(a) ? "N" : "Y";
    return true;
}

bool reversedkeyword(Analysis& a, KeywordCall&) {
    a.settings.reversedsum = flag(yes(a));
    return true;
}

bool totalscorekeyword(Analysis& a, KeywordCall&) {
    a.settings.totalscore = flag(yes(a));
    return true;
}

bool whexactkeyword(Analysis& a, KeywordCall&) {
    a.settings.whexact = yesno(a);
    return true;
}

bool writeiterationkeyword(Analysis& a, KeywordCall&) {
    a.settings.writeiteration = flag(yes(a));
    return true;
}

bool querykeyword(Analysis& a, KeywordCall&) {
    // The Query menu items of the main window follow `query` once there is a window.
    a.settings.query = flag(yes(a));
    return true;
}

bool standarderrorkeyword(Analysis& a, KeywordCall&) {
    const char c = firstletter(a, 1);
    a.settings.standarderror = flag(c == 'E' || c == 'R' || specvalue(a, 1).empty());
    return true;
}

bool barchartkeyword(Analysis& a, KeywordCall&) {
    const char c = firstletter(a, 1);
    a.settings.barchart = c == 'Y' ? 1 : c == 'A' ? 2 : 0;
    return true;
}

bool ptbiserialkeyword(Analysis& a, KeywordCall&) {
    const char c = firstletter(a, 1);
    if (c == 'Y' || c == 'B' || c == 'P' || c == 'O') {
        a.settings.ptbiserial = "Y";
    } else if (c == 'I' || c == 'A') {
        a.settings.ptbiserial = "I";
    } else if (c == 'M') {
        a.settings.ptbiserial = "M";
    } else {
        a.settings.ptbiserial = "N";
    }
    return true;
}

bool biaskeyword(Analysis& a, KeywordCall&) {
    a.settings.biasdirection = biasvalue(specvalue(a, 1));
    return true;
}

bool subsetskeyword(Analysis& a, KeywordCall&) {
    Settings& s = a.settings;
    switch (firstletter(a, 1)) {
        case 'Y': s.subsetmode = 1, s.subsets = 0; break;
        case 'R': s.subsetmode = 2, s.subsets = 1; break;
        case 'L': s.subsetmode = 2, s.subsets = 2; break;
        default:
            s.subsetmode = 0, s.subsets = 0;
            a.subsetnote = "Warning (2)! Subset checking bypassed";
    }
    return true;
}

bool asciikeyword(Analysis& a, KeywordCall&) {
    const char c = firstletter(a, 1);
    a.settings.ascii = c == 'Y' || c == 'N' || c == 'W' ? std::string(1, c) : "Y";
    return true;
}

bool t3onscreenkeyword(Analysis& a, KeywordCall&) {
    a.settings.t3onscreen = firstletter(a, 1) == 'N' ? "N" : "Y";
    return true;
}

bool tableskeyword(Analysis& a, KeywordCall&) {
    const char c = firstletter(a, 1);
    if (c == '0' || c == '1') {
        // One switch per table.
        a.settings.tables = (specvalue(a, 1) + std::string(14, '0')).substr(0, 14);
    } else {
        a.settings.tables = c == 'N' ? "N" : "Y";
    }
    return true;
}

bool nothingkeyword(Analysis&, KeywordCall&) { return true; }

bool dataerrormodekeyword(Analysis& a, KeywordCall&) {
    const char c = firstletter(a, 1);
    a.settings.dataerrormode = c == 'S' || c == '1' ? 1 : c == 'R' || c == '2' ? 2 : 0;
    return true;
}

bool utf8encodedkeyword(Analysis& a, KeywordCall&) {
    const std::string& v = specvalue(a, 1);
    a.settings.utf8encoded = (v.empty() ? std::string() : std::string(1, firstletter(a, 1))) + "?";
    return true;
}

}  // namespace kelvor
