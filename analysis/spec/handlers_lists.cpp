// Data= and the keywords followed by list lines: Model=, Rating (or partial
// credit) scale=, Dvalues= and Glabel= (Labels= and Esubtotals= have files of
// their own). Each reads its own list and leaves the line that ended it in
// `fields`: a keyword line is interpreted next, any other line is dropped by
// the next read. The lines of Models=, Dvalues= and Glabel= are kept for the
// model set-up after the specification, the rating-scale records for the
// scale set-up.
#include "analysis/data/utf8text.h"
#include "analysis/report/reportlines.h"
#include "analysis/run/analysis.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/scalelist.h"
#include "analysis/spec/specreader.h"
#include "analysis/spec/valuecodes.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

constexpr std::int16_t kDataKeyword = 4;
constexpr std::int16_t kRatingScaleKeyword = 18;
constexpr std::int16_t kGlabelKeyword = 56;

void clearmark(Analysis& a, std::int16_t code) {
    if (static_cast<std::size_t>(code) < a.spec.specused.size())
        a.spec.specused[static_cast<std::size_t>(code)] = ' ';
}

// Keywords followed by list lines cannot be given on the command line.
bool refusedoncommandline(Analysis& a) {
    if (a.spec.extraspecphase == 0) return false;
    a.run.errornumber = 18;
    return true;
}

bool keywordstarts(const Analysis& a, const char* prefix) {
    return asciiupper(a.spec.fields[0]).rfind(prefix, 0) == 0;
}

// Reads and splits the next line. A line beginning with X is a list entry
// with the placeholder X first, not an Xtreme= line. False on an error
// (refuse) or a stop (`specstopping` tells which).
bool nextlistentry(Analysis& a) {
    SpecState& s = a.spec;
    readspecfields(a);
    if (specstopping(a) || a.run.errornumber != 0) return false;
    if (!s.listline.empty() && asciiupper(s.listline[0]) == 'X') {
        s.listline[0] = '!';
        splitlistline(a);
        if (s.splitlast >= 1 && !s.fields[1].empty()) s.fields[1][0] = 'X';
    }
    return true;
}

// Empties the split line and reads the next one that holds something; at
// the end of the input that is a "*" line.
bool nextnonempty(Analysis& a) {
    a.spec.splitlast = 0;
    a.spec.fields[0].clear();
    nextspecfields(a);
    return !specstopping(a) && a.run.errornumber == 0;
}

// The refusal of a handler whose reading stopped: no refusal on a stop.
bool endofreading(const Analysis& a) { return specstopping(a); }

// The list form of Dvalues=: entries on the keyword line or,
// when its first value is empty or "*", on the lines after it, up to a "*"
// line or a keyword line.
bool valuelist(Analysis& a, const KeywordCall& k) {
    SpecState& s = a.spec;
    if (specvalue(a, 1).empty() || specvalue(a, 1) == "*") {
        if (!nextnonempty(a)) return endofreading(a);
        if (!s.fields[0].empty()) return true;
    }
    do {
        recordline(a, k);
        if (!nextnonempty(a)) return endofreading(a);
    } while (s.fields[0].empty() && s.fields[1] != "*");
    return true;
}

}  // namespace

bool datakeyword(Analysis& a, KeywordCall&) {
    SpecState& s = a.spec;
    if (s.datafiles.empty()) {
        s.datafiles = specvalue(a, 1);
        if (s.datafiles.empty()) {
            s.datafiles = s.specfile;
            s.datainspec = -1;
        }
    } else if (specvalue(a, 1).empty()) {
        // The data are named already: the rest of the specification is passed over.
        std::string line;
        while (!specinputended(a)) {
            nextspecline(a, line);
            if (a.run.errornumber != 0) return false;
            if (specstopping(a)) return true;
        }
    }
    clearmark(a, kDataKeyword);
    return true;
}

bool modelkeyword(Analysis& a, KeywordCall& k) {
    SpecState& s = a.spec;
    if (refusedoncommandline(a)) return false;
    if (s.splitlast <= 1 && specvalue(a, 1).empty()) {
        if (!nextlistentry(a)) return endofreading(a);
    }
    while (s.splitlast >= 1 && (s.fields[0].empty() || keywordstarts(a, "M")) && s.fields[1] != "*") {
        recordline(a, k);
        if (!nextlistentry(a)) return endofreading(a);
    }
    return true;
}

bool ratingscalekeyword(Analysis& a, KeywordCall&) {
    SpecState& s = a.spec;
    if (refusedoncommandline(a)) return false;
    clearmark(a, kRatingScaleKeyword);
    ++a.arrays.nratingscales;
    std::int16_t type = 0, count = 0;
    if (int error = scaletypecode(specvalue(a, 2), type, count, 9, 255); error != 0) {
        a.run.errornumber = static_cast<std::int16_t>(error);
        return false;
    }
    std::string record;
    if (!scalelist(a, count, record)) return endofreading(a);
    s.scalerecords.push_back(record);
    // The "*" lines that close the definition.
    while (s.splitlast >= 1 && s.fields[0].empty() && s.fields[1] == "*") {
        readspecfields(a);
        if (specstopping(a)) return true;
        if (a.run.errornumber != 0) return false;
    }
    return true;
}

bool dvalueskeyword(Analysis& a, KeywordCall& k) { return valuelist(a, k); }

bool glabelkeyword(Analysis& a, KeywordCall& k) {
    SpecState& s = a.spec;
    if (specvalue(a, 1).empty() && specvalue(a, 2).empty() && specvalue(a, 3).empty()) {
        if (!nextlistentry(a)) return endofreading(a);
    }
    while (s.splitlast >= 1 && (s.fields[0].empty() || keywordstarts(a, "GL")) && s.fields[1] != "*") {
        recordline(a, k);
        if (!nextlistentry(a)) return endofreading(a);
    }
    clearmark(a, kGlabelKeyword);
    return true;
}

}  // namespace kelvor
