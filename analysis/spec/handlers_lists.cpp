// Data= and the keywords followed by list lines: Model=, Rating (or partial
// credit) scale=, Dvalues= and Glabel= (Labels= and Esubtotals= have files of
// their own). Each reads its own list and leaves the line that ended it in
// `fields`: a keyword line is interpreted next, any other line is dropped by
// the next read. The lines of Models= are kept for the model set-up after the
// specification, the rating-scale records for the scale set-up; Dvalues= and
// Glabel= take effect as they are read.
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordcodes.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/modelsetup.h"
#include "analysis/spec/scalelist.h"
#include "analysis/spec/specsteps.h"
#include "analysis/spec/valuecodes.h"
#include "analysis/state/arrays.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

constexpr std::int16_t kDataKeyword = 4;
constexpr std::int16_t kModelsKeyword = 13;
constexpr std::int16_t kRatingScaleKeyword = 18;
constexpr std::int16_t kGlabelKeyword = 56;

void clearmark(SpecSteps& p, std::int16_t code) {
    if (static_cast<std::size_t>(code) < p.spec.specused.size()) p.spec.specused[static_cast<std::size_t>(code)] = ' ';
}

// Keywords followed by list lines cannot be given on the command line.
bool refusedoncommandline(SpecSteps& p) {
    if (p.spec.extraspecphase == 0) return false;
    p.run.errornumber = 18;
    return true;
}

// A line of the list of keyword `code`: no keyword, or that keyword itself.
// Any other keyword (Missing= after Models=, for one) ends the list and is
// read as itself.
bool listline(const SpecSteps& p, std::int16_t code) {
    const std::string& keyword = p.spec.fields[0];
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

bool refuse(SpecSteps& p, std::int16_t error) {
    p.run.errornumber = error;
    return false;
}

// A whole number from a value: evaluated, rounded halves to even, and within
// low..high before it is converted.
bool wholevalue(SpecSteps& p, std::int32_t n, long long low, long long high, long long& result, bool& inrange) {
    float v = 0;
    if (!specnumber(p.lines, p.run, specvalue(p.spec, n), v)) return false;
    inrange = wholenumber(v, low, high, result);
    return true;
}

// One Dvalues= line: facet and value, or facet, source position, start and
// length of the characters of the source's element label ("$G": its group).
bool dvaluesline(SpecSteps& p) {
    ModelArrays& r = p.arrays;
    long long d = 0;
    bool inrange = false;
    if (!wholevalue(p, 1, 1, r.nfacets, d, inrange)) return false;
    // A facet beyond the data positions would have no place in the position
    // tables: refused like a facet beyond Facets=.
    if (p.spec.splitlast > 4 || !inrange || d > r.datafacets || specvalue(p.spec, 2).empty() ||
        static_cast<std::size_t>(d) >= r.dvaluetext.size())
        return refuse(p, 54);
    const auto at = static_cast<std::size_t>(d);
    r.dvaluetext[at] = specvalue(p.spec, 2);
    if (specvalue(p.spec, 3).empty()) {
        p.settings.dvalues += specvalue(p.spec, 1) + "," + specvalue(p.spec, 2) + "\x01";
        return true;
    }
    long long source = 0;
    if (!wholevalue(p, 2, 1, r.datafacets, source, inrange)) return false;
    if (!inrange || source == d) return refuse(p, 59);
    r.dvaluesource[at] = static_cast<std::int16_t>(source);
    std::vector<SpecPlace>& places = p.spec.dvaluesplaces;
    if (places.size() <= at) places.resize(at + 1);
    places[at] = {p.spec.linecount, p.spec.specline};
    const std::string& third = specvalue(p.spec, 3);
    if (third.size() >= 2 && third[0] == '$' && asciiupper(third[1]) == 'G') {
        r.dvaluestart[at] = -1;
        r.dvaluelength[at] = 0;
    } else {
        long long start = 0, length = 0;
        bool startok = false, lengthok = false;
        if (!wholevalue(p, 3, 1, 32767, start, startok)) return false;
        if (!wholevalue(p, 4, 1, 32767, length, lengthok)) return false;
        if (!startok || !lengthok) return refuse(p, 59);
        r.dvaluestart[at] = static_cast<std::int16_t>(start);
        r.dvaluelength[at] = static_cast<std::int16_t>(length);
    }
    r.dvaluesranges = 1;
    p.settings.dvalues += specvalue(p.spec, 1) + "," + specvalue(p.spec, 2) + "," + specvalue(p.spec, 3) + "," +
                          specvalue(p.spec, 4) + "\x01";
    return true;
}

}  // namespace

bool datakeyword(SpecSteps& p, KeywordCall&) {
    SpecState& s = p.spec;
    if (s.datafiles.empty()) {
        s.dataplace = {s.linecount, s.specline};
        s.datafiles = specvalue(p.spec, 1);
        if (s.datafiles.empty()) {
            s.datafiles = s.specfile;
            s.datainspec = -1;
        }
    } else if (specvalue(p.spec, 1).empty()) {
        // The data are named already: the rest of the specification is passed over.
        std::string line;
        SpecLines reader = p.reader();
        while (!specinputended(s)) {
            reader.nextline(line);
            if (reader.error() != 0) return refuse(p, reader.error());
        }
    }
    clearmark(p, kDataKeyword);
    return true;
}

bool modelkeyword(SpecSteps& p, KeywordCall& k) {
    SpecState& s = p.spec;
    if (refusedoncommandline(p)) return false;
    SpecLines reader = p.reader();
    if (s.splitlast <= 1 && specvalue(p.spec, 1).empty()) {
        if (!nextlistentry(reader, p.settings)) return refuse(p, reader.error());
    }
    while (s.splitlast >= 1 && listline(p, kModelsKeyword) && s.fields[1] != "*") {
        recordline(p.spec, k);
        if (!nextlistentry(reader, p.settings)) return refuse(p, reader.error());
    }
    return true;
}

bool ratingscalekeyword(SpecSteps& p, KeywordCall&) {
    SpecState& s = p.spec;
    if (refusedoncommandline(p)) return false;
    clearmark(p, kRatingScaleKeyword);
    ++p.arrays.nratingscales;
    ScaleKind type = ScaleKind::ratingscale;
    std::int16_t count = 0;
    if (int error = scaletypecode(specvalue(p.spec, 2), type, count, 9, 255); error != 0) {
        p.run.errornumber = static_cast<std::int16_t>(error);
        return false;
    }
    std::string record;
    SpecLines reader = p.reader();
    if (std::int16_t error = scalelist(reader, count, record); error != 0) return refuse(p, error);
    s.scalerecords.push_back(record);
    // The "*" lines that close the definition.
    while (s.splitlast >= 1 && s.fields[0].empty() && s.fields[1] == "*") {
        reader.readfields();
        if (reader.error() != 0) return refuse(p, reader.error());
    }
    return true;
}

bool dvalueskeyword(SpecSteps& p, KeywordCall&) {
    SpecState& s = p.spec;
    if (p.arrays.nfacets == 0) return refuse(p, 34);
    defaultfacetorder(p.arrays, p.models, p.lines);
    SpecLines reader = p.reader();
    if (specvalue(p.spec, 1).empty() || specvalue(p.spec, 1) == "*") {
        if (!reader.nextnonempty()) return refuse(p, reader.error());
        if (!s.fields[0].empty()) return true;
    }
    do {
        if (!dvaluesline(p)) return false;
        if (!reader.nextnonempty()) return refuse(p, reader.error());
    } while (s.fields[0].empty() && s.fields[1] != "*");
    return true;
}

bool glabelkeyword(SpecSteps& p, KeywordCall&) {
    SpecState& s = p.spec;
    std::string& glabels = p.settings.glabel;
    SpecLines reader = p.reader();
    if (specvalue(p.spec, 1).empty() && specvalue(p.spec, 2).empty() && specvalue(p.spec, 3).empty()) {
        if (!nextlistentry(reader, p.settings)) return refuse(p, reader.error());
    }
    while (s.splitlast >= 1 && listline(p, kGlabelKeyword) && s.fields[1] != "*") {
        if (specvalue(p.spec, 1).empty() || specvalue(p.spec, 2).empty() || specvalue(p.spec, 3).empty())
            return refuse(p, 65);
        // The first label given for a facet and group stays.
        const std::string key = "\x01" + specvalue(p.spec, 1) + "\x02" + specvalue(p.spec, 2) + "\x03";
        if (glabels.find(key) == std::string::npos) glabels += key + specvalue(p.spec, 3) + "\x04";
        if (!nextlistentry(reader, p.settings)) return refuse(p, reader.error());
    }
    clearmark(p, kGlabelKeyword);
    return true;
}

}  // namespace kelvor
