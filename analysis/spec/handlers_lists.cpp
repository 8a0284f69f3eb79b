// Data= and the keywords followed by list lines: Model=, Rating (or partial
// credit) scale=, Dvalues= and Glabel= (Labels= and Esubtotals= have files of
// their own). Each reads its own list and leaves the line that ended it in
// `fields`: a keyword line is interpreted next, any other line is dropped by
// the next read. The lines of Models= are kept for the model set-up after the
// specification, the rating-scale records for the scale set-up; Dvalues= and
// Glabel= take effect as they are read.
#include "analysis/state/analysis.h"
#include "analysis/core/reportlines.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordcodes.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/messagelines.h"
#include "analysis/spec/modelsetup.h"
#include "analysis/spec/scalelist.h"
#include "analysis/spec/specreader.h"
#include "analysis/spec/valuecodes.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

constexpr std::int16_t kDataKeyword = 4;
constexpr std::int16_t kModelsKeyword = 13;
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

// A line of the list of keyword `code`: no keyword, or that keyword itself.
// Any other keyword (Missing= after Models=, for one) ends the list and is
// read as itself.
bool listline(const Analysis& a, std::int16_t code) {
    const std::string& keyword = a.spec.fields[0];
    return keyword.empty() || keywordcode(asciiupper(keyword)).code == code;
}

// Reads and splits the next line. A line beginning with X is a list entry
// with the placeholder X first, not an Xtreme= line. False on an error
// with the error pending.
bool nextlistentry(SpecLines& lines, const Settings& settings) {
    SpecState& s = lines.state();
    lines.readfields();
    if (lines.error() != 0) return false;
    if (!s.listline.empty() && asciiupper(s.listline[0]) == 'X') {
        s.listline[0] = '!';
        splitlistline(s, settings);
        if (s.splitlast >= 1 && !s.fields[1].empty()) s.fields[1][0] = 'X';
    }
    return true;
}

bool refuse(Analysis& a, std::int16_t error) {
    a.run.errornumber = error;
    return false;
}

// A whole number from a value: evaluated, rounded halves to even, and within
// low..high before it is converted.
bool wholevalue(Analysis& a, std::int32_t n, long long low, long long high, long long& result,
                bool& inrange) {
    float v = 0;
    RunMessageLines lines(a);
    if (!specnumber(lines, a.run, specvalue(a.spec, n), v)) return false;
    inrange = wholenumber(v, low, high, result);
    return true;
}

// One Dvalues= line: facet and value, or facet, source position, start and
// length of the characters of the source's element label ("$G": its group).
bool dvaluesline(Analysis& a) {
    ModelArrays& r = a.arrays;
    long long d = 0;
    bool inrange = false;
    if (!wholevalue(a, 1, 1, r.nfacets, d, inrange)) return false;
    // A facet beyond the data positions would have no place in the position
    // tables: refused like a facet beyond Facets=.
    if (a.spec.splitlast > 4 || !inrange || d > r.datafacets || specvalue(a.spec, 2).empty() ||
        static_cast<std::size_t>(d) >= r.dvaluetext.size())
        return refuse(a, 54);
    const auto p = static_cast<std::size_t>(d);
    r.dvaluetext[p] = specvalue(a.spec, 2);
    if (specvalue(a.spec, 3).empty()) {
        a.settings.dvalues += specvalue(a.spec, 1) + "," + specvalue(a.spec, 2) + "\x01";
        return true;
    }
    long long source = 0;
    if (!wholevalue(a, 2, 1, r.datafacets, source, inrange)) return false;
    if (!inrange || source == d) return refuse(a, 59);
    r.dvaluesource[p] = static_cast<std::int16_t>(source);
    const std::string& third = specvalue(a.spec, 3);
    if (third.size() >= 2 && third[0] == '$' && asciiupper(third[1]) == 'G') {
        r.dvaluestart[p] = -1;
        r.dvaluelength[p] = 0;
    } else {
        long long start = 0, length = 0;
        bool startok = false, lengthok = false;
        if (!wholevalue(a, 3, 1, 32767, start, startok)) return false;
        if (!wholevalue(a, 4, 1, 32767, length, lengthok)) return false;
        if (!startok || !lengthok) return refuse(a, 59);
        r.dvaluestart[p] = static_cast<std::int16_t>(start);
        r.dvaluelength[p] = static_cast<std::int16_t>(length);
    }
    r.dvaluesranges = 1;
    a.settings.dvalues += specvalue(a.spec, 1) + "," + specvalue(a.spec, 2) + "," + specvalue(a.spec, 3) + "," +
                          specvalue(a.spec, 4) + "\x01";
    return true;
}

}  // namespace

bool datakeyword(Analysis& a, KeywordCall&) {
    SpecState& s = a.spec;
    if (s.datafiles.empty()) {
        s.datafiles = specvalue(a.spec, 1);
        if (s.datafiles.empty()) {
            s.datafiles = s.specfile;
            s.datainspec = -1;
        }
    } else if (specvalue(a.spec, 1).empty()) {
        // The data are named already: the rest of the specification is passed over.
        std::string line;
        RunSpecLines reader(a);
        while (!specinputended(s)) {
            reader.lines.nextline(line);
            if (reader.lines.error() != 0) return refuse(a, reader.lines.error());
        }
    }
    clearmark(a, kDataKeyword);
    return true;
}

bool modelkeyword(Analysis& a, KeywordCall& k) {
    SpecState& s = a.spec;
    if (refusedoncommandline(a)) return false;
    RunSpecLines reader(a);
    if (s.splitlast <= 1 && specvalue(a.spec, 1).empty()) {
        if (!nextlistentry(reader.lines, a.settings)) return refuse(a, reader.lines.error());
    }
    while (s.splitlast >= 1 && listline(a, kModelsKeyword) && s.fields[1] != "*") {
        recordline(a.spec, k);
        if (!nextlistentry(reader.lines, a.settings)) return refuse(a, reader.lines.error());
    }
    return true;
}

bool ratingscalekeyword(Analysis& a, KeywordCall&) {
    SpecState& s = a.spec;
    if (refusedoncommandline(a)) return false;
    clearmark(a, kRatingScaleKeyword);
    ++a.arrays.nratingscales;
    std::int16_t type = 0, count = 0;
    if (int error = scaletypecode(specvalue(a.spec, 2), type, count, 9, 255); error != 0) {
        a.run.errornumber = static_cast<std::int16_t>(error);
        return false;
    }
    std::string record;
    RunSpecLines reader(a);
    if (std::int16_t error = scalelist(reader.lines, count, record); error != 0) return refuse(a, error);
    s.scalerecords.push_back(record);
    // The "*" lines that close the definition.
    while (s.splitlast >= 1 && s.fields[0].empty() && s.fields[1] == "*") {
        reader.lines.readfields();
        if (reader.lines.error() != 0) return refuse(a, reader.lines.error());
    }
    return true;
}

bool dvalueskeyword(Analysis& a, KeywordCall&) {
    SpecState& s = a.spec;
    if (a.arrays.nfacets == 0) return refuse(a, 34);
    defaultfacetorder(a);
    RunSpecLines reader(a);
    if (specvalue(a.spec, 1).empty() || specvalue(a.spec, 1) == "*") {
        if (!reader.lines.nextnonempty()) return refuse(a, reader.lines.error());
        if (!s.fields[0].empty()) return true;
    }
    do {
        if (!dvaluesline(a)) return false;
        if (!reader.lines.nextnonempty()) return refuse(a, reader.lines.error());
    } while (s.fields[0].empty() && s.fields[1] != "*");
    return true;
}

bool glabelkeyword(Analysis& a, KeywordCall&) {
    SpecState& s = a.spec;
    std::string& glabels = a.settings.glabel;
    RunSpecLines reader(a);
    if (specvalue(a.spec, 1).empty() && specvalue(a.spec, 2).empty() && specvalue(a.spec, 3).empty()) {
        if (!nextlistentry(reader.lines, a.settings)) return refuse(a, reader.lines.error());
    }
    while (s.splitlast >= 1 && listline(a, kGlabelKeyword) && s.fields[1] != "*") {
        if (specvalue(a.spec, 1).empty() || specvalue(a.spec, 2).empty() || specvalue(a.spec, 3).empty()) return refuse(a, 65);
        // The first label given for a facet and group stays.
        const std::string key = "\x01" + specvalue(a.spec, 1) + "\x02" + specvalue(a.spec, 2) + "\x03";
        if (glabels.find(key) == std::string::npos) glabels += key + specvalue(a.spec, 3) + "\x04";
        if (!nextlistentry(reader.lines, a.settings)) return refuse(a, reader.lines.error());
    }
    clearmark(a, kGlabelKeyword);
    return true;
}

}  // namespace kelvor
