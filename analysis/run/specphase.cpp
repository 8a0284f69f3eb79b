// The specification phase: the extra specifications of the command line,
// then every line of the specification file (with its "%" included files),
// each interpreted as it is read. A refused line shows its error with the
// line and its number, and the run halts.
#include "analysis/data/delements.h"
#include "analysis/data/unlisted.h"
#include "analysis/report/reportlines.h"
#include "analysis/run/analysis.h"
#include "analysis/run/phases.h"
#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/modelstep.h"
#include "analysis/spec/specerrors.h"
#include "analysis/spec/specprocess.h"
#include "analysis/spec/specreader.h"

namespace kelvor {

namespace {

bool stopped(const Analysis& a) { return a.run.runstate == 2; }

std::string leftTrimmed(const std::string& t) {
    std::size_t b = t.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : t.substr(b);
}

// The error report path of the specification: the offending line and the
// error's message, then the halt path.
Flow refuseline(Analysis& a) {
    std::string place = "Specification";
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, a.spec.linecount, a.spec.specline);
    return stopped(a) ? Flow::exit : Flow::halt;
}

// Extra specifications win over the file: each marks its keyword as used.
Flow extraspecifications(Analysis& a) {
    SpecState& s = a.spec;
    s.extraspecphase = 1;
    std::string rest = leftTrimmed(s.extraspecs);
    if (!rest.empty()) showline(a, "Extra specifications: " + rest);
    if (stopped(a)) return Flow::exit;
    while (!rest.empty()) {
        std::size_t blank = rest.find(' ');
        std::string item = rest.substr(0, blank);
        rest = blank == std::string::npos ? std::string() : leftTrimmed(rest.substr(blank));
        s.linecount = 0;
        s.specline = item;
        if (item.find('=') == std::string::npos) {
            a.run.errornumber = 1;
            return refuseline(a);
        }
        s.listline = item;
        splitlistline(a);
        if (s.fields[0].empty()) {
            // An item without a keyword ("3=4") is refused like such a line of
            // the file, rather than passed over unseen.
            a.run.errornumber = 1;
            return refuseline(a);
        }
        specprocess(a);
        if (stopped(a)) return Flow::exit;
        if (a.run.errornumber != 0) return refuseline(a);
    }
    s.extraspecphase = 0;
    return Flow::go;
}

// Every line of the specification until its end, or until Data= says that
// the data lines follow.
Flow specificationlines(Analysis& a) {
    SpecState& s = a.spec;
    // Data= among the extra specifications: the file holds only data lines,
    // and its first line must stay for them.
    if (s.datainspec != 0) return Flow::go;
    // The progress line of long specifications starts here.
    readspecfields(a);
    if (stopped(a)) return Flow::exit;
    if (a.run.errornumber != 0) return refuseline(a);
    while ((!s.fields[0].empty() || s.splitlast > 0) && s.datainspec == 0) {
        specprocess(a);
        if (stopped(a)) return Flow::exit;
        if (a.run.errornumber != 0) return refuseline(a);
        // A list keyword may have left the next keyword line, already split.
        if (s.datainspec == 0 && s.fields[0].empty()) {
            readspecfields(a);
            if (stopped(a)) return Flow::exit;
            if (a.run.errornumber != 0) return refuseline(a);
        }
    }
    return Flow::go;
}

}  // namespace

Flow specificationphase(Analysis& a) {
    if (!openspecfile(a, a.spec.specfile)) return stopped(a) ? Flow::exit : Flow::halt;
    Flow f = extraspecifications(a);
    if (f != Flow::go) return f;
    f = specificationlines(a);
    if (f != Flow::go) return f;

    // The set-up of what the lines declared: the models, the rating scales
    // read back, the model sizes.
    if (!modelstep(a)) return stopped(a) ? Flow::exit : refuseline(a);

    // With the data in the specification file, file 3 stays open at the first data line.
    if (a.spec.datainspec == 0) closeincludes(a);

    // Then the labels, the group-anchor warning, the Labels=N check, Delements=
    // and the Dvalues= references. Labels belong to facets: without Facets=
    // there is nothing to label, and the facet check reports that (error 34).
    if (a.arrays.nfacets > 0 && !labelssetup(a)) {
        if (stopped(a)) return Flow::exit;
        std::string place = a.report.outputline;
        specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, a.spec.linecount,
                   a.spec.specline);
        return stopped(a) ? Flow::exit : Flow::halt;
    }
    // Delements=: how the data name the elements of each facet.
    if (a.arrays.elemslots != 0 || labelsoption(a) != "N") delementsparse(a);
    return stopped(a) ? Flow::exit : Flow::go;
}

}  // namespace kelvor
