// Keywords that choose between a few settings by the first letter of their value.
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"

namespace kelvor {

namespace {
// Only the first letter counts, and whatever is not Y means no.
bool yes(const KeywordCall& k) { return k.firstletter(1) == 'Y'; }
YesNo yesno(const KeywordCall& k) { return yes(k) ? YesNo::yes : YesNo::no; }
// On is -1, not 1, so these settings should be tested against 0.
std::int16_t flag(bool on) { return on ? -1 : 0; }
}  // namespace

bool batchkeyword(RunControl& run, const KeywordCall& k) {
    // The main window's visibility follows `batch` once there is a window.
    run.batch = yes(k);
    return true;
}

bool beepkeyword(Settings& s, const KeywordCall& k) {
    // The setting is the text to send, the bell character or nothing, not a flag.
    s.beep = yes(k) ? std::string(1, '\a') : std::string();
    return true;
}

bool boxshowkeyword(Settings& s, const KeywordCall& k) {
    s.boxshow = yesno(k);
    return true;
}

bool fairscorekeyword(Settings& s, const KeywordCall& k) {
    // Z is the only other choice; whatever else is given falls back to "M".
    s.fairscore = k.firstletter(1) == 'Z' ? "Z" : "M";
    return true;
}

bool headinglineskeyword(Settings& s, const KeywordCall& k) {
    // Anything but yes returns the setting to `unset`, not to `no` as `yesno` would.
    s.hlines = yes(k) ? YesNo::yes : YesNo::unset;
    return true;
}

bool lefthandkeyword(Settings& s, const KeywordCall& k) {
    s.lefthand = flag(yes(k));
    return true;
}

bool omitunobservedkeyword(Settings& s, const KeywordCall& k) {
    s.omitunobserved = yesno(k);
    return true;
}

bool showunobservedkeyword(Settings& s, const KeywordCall& k) {
    // Writes the same setting as `omitunobservedkeyword` with the sense turned round, so the later
    // of the two lines wins.
    s.omitunobserved = yes(k) ? YesNo::no : YesNo::yes;
    return true;
}

bool reversedkeyword(Settings& s, const KeywordCall& k) {
    s.reversedsum = flag(yes(k));
    return true;
}

bool totalscorekeyword(Settings& s, const KeywordCall& k) {
    s.totalscore = flag(yes(k));
    return true;
}

bool whexactkeyword(Settings& s, const KeywordCall& k) {
    s.whexact = yesno(k);
    return true;
}

bool writeiterationkeyword(Settings& s, const KeywordCall& k) {
    s.writeiteration = flag(yes(k));
    return true;
}

bool querykeyword(Settings& s, const KeywordCall& k) {
    // The Query menu items of the main window follow `query` once there is a window.
    s.query = flag(yes(k));
    return true;
}

bool standarderrorkeyword(Settings& s, const KeywordCall& k) {
    const char c = k.firstletter(1);
    // An empty value switches this on, unlike the plain yes/no keywords.
    s.standarderror = flag(c == 'E' || c == 'R' || k.value(1).empty());
    return true;
}

bool barchartkeyword(Settings& s, const KeywordCall& k) {
    const char c = k.firstletter(1);
    s.barchart = c == 'Y' ? 1 : c == 'A' ? 2 : 0;
    return true;
}

bool ptbiserialkeyword(Settings& s, const KeywordCall& k) {
    const char c = k.firstletter(1);
    if (c == 'Y' || c == 'B' || c == 'P' || c == 'O') {
        s.ptbiserial = PointCorrelation::exclude;
    } else if (c == 'I' || c == 'A') {
        s.ptbiserial = PointCorrelation::include;
    } else if (c == 'M') {
        s.ptbiserial = PointCorrelation::measure;
    } else {
        s.ptbiserial = PointCorrelation::none;
    }
    return true;
}

bool biaskeyword(Settings& s, const KeywordCall& k) {
    s.biasdirection = biasvalue(k.value(1));
    return true;
}

// Mode and level are set together in each case, so no level is left over from an earlier line. R
// and L share mode 2 and differ only in `subsets`, 1 or 2. The warning is written only when no
// known letter is given.
bool subsetskeyword(Settings& s, std::string& subsetnote, const KeywordCall& k) {
    switch (k.firstletter(1)) {
        case 'Y': s.subsetmode = 1, s.subsets = 0; break;
        case 'R': s.subsetmode = 2, s.subsets = 1; break;
        case 'L': s.subsetmode = 2, s.subsets = 2; break;
        default: s.subsetmode = 0, s.subsets = 0; subsetnote = "Warning (2)! Subset checking bypassed";
    }
    return true;
}

bool asciikeyword(Settings& s, const KeywordCall& k) {
    const char c = k.firstletter(1);
    // The cast relies on the `TextForm` values for Y, N and W being those letters themselves;
    // other letters must not reach it and become `ascii`.
    s.ascii = c == 'Y' || c == 'N' || c == 'W' ? static_cast<TextForm>(c) : TextForm::ascii;
    return true;
}

bool t3onscreenkeyword(Settings& s, const KeywordCall& k) {
    // On unless the value begins with N, so an unknown letter switches it on here.
    s.t3onscreen = k.firstletter(1) == 'N' ? YesNo::no : YesNo::yes;
    return true;
}

// A value beginning with 0 or 1 is padded with zeros and cut to 14 characters: "101" becomes
// "10100000000000". Any other value becomes the single letter N or Y, so `tables` has two forms
// that its readers must tell apart.
bool tableskeyword(Settings& s, const KeywordCall& k) {
    const char c = k.firstletter(1);
    if (c == '0' || c == '1') {
        // One switch per table.
        s.tables = (k.value(1) + std::string(14, '0')).substr(0, 14);
    } else {
        s.tables = c == 'N' ? "N" : "Y";
    }
    return true;
}

// Accepts the line and changes nothing, whatever its value.
bool nothingkeyword(const KeywordCall&) { return true; }

bool dataerrormodekeyword(Settings& s, const KeywordCall& k) {
    const char c = k.firstletter(1);
    // Letter and digit are two spellings of one choice: S or 1, R or 2, and 0 for the rest.
    s.dataerrormode = c == 'S' || c == '1' ? 1 : c == 'R' || c == '2' ? 2 : 0;
    return true;
}

bool utf8encodedkeyword(Settings& s, const KeywordCall& k) {
    const std::string& v = k.value(1);
    // The first letter is followed by "?"; an empty value gives "?" alone, without asking for a
    // letter that is not there.
    s.utf8encoded = (v.empty() ? std::string() : std::string(1, k.firstletter(1))) + "?";
    return true;
}

}  // namespace kelvor
