// The specification phase: the extra specifications of the command line,
// then every line of the specification file (with its "%" included files),
// each interpreted as it is read. A refused line shows its error with the
// line and its number, and the run halts.
#include <utility>
#include <vector>

#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/delements.h"
#include "analysis/data/unlisted.h"
#include "analysis/run/phases.h"
#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/modelstep.h"
#include "analysis/spec/specprocess.h"
#include "analysis/spec/specreader.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// The error report path of the specification: the offending line and the
// error's message, then the halt path.
Flow refuseline(Analysis& a, std::string place = "Specification") {
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, a.spec.linecount, a.spec.specline);
    return Flow::halt;
}

// Every data position that may take an element range follows its chain of
// Dvalues= sources: a chain that comes back to a position refers to itself
// (error 68), one that reaches a position not in use refers to nothing (66).
// A source position whose model takes no range takes one now (-1). `at`
// gets the position whose reference is refused.
std::int16_t dvaluesreferences(ModelArrays& r, std::int32_t& at) {
    const std::size_t positions = static_cast<std::size_t>(r.datafacets) + 1;
    auto entry = [&r](std::int32_t i) -> std::int16_t {
        return i >= 0 && static_cast<std::size_t>(i) < r.entered.size() ? r.entered[static_cast<std::size_t>(i)] : 0;
    };
    auto source = [&r](std::int32_t i) -> std::int16_t {
        return static_cast<std::size_t>(i) < r.dvaluesource.size() ? r.dvaluesource[static_cast<std::size_t>(i)] : 0;
    };
    auto range = [&r](std::int32_t p) -> std::int32_t& { return r.rangeallowed[static_cast<std::size_t>(p)]; };
    auto hasrange = [&r](std::int32_t p) { return p >= 0 && static_cast<std::size_t>(p) < r.rangeallowed.size(); };
    std::vector<bool> marked(positions, false);
    for (std::int32_t i = 1; i <= r.datafacets; ++i) {
        const std::int16_t p = entry(i);
        if (p == 0 || !hasrange(p) || range(p) == 0) continue;
        marked.assign(positions, false);
        marked[static_cast<std::size_t>(i)] = true;
        at = i;
        for (std::int32_t q = source(i); q > 0; at = q, q = source(q)) {
            if (static_cast<std::size_t>(q) >= positions) return 66;
            if (marked[static_cast<std::size_t>(q)]) return 68;
            marked[static_cast<std::size_t>(q)] = true;
            const std::int16_t e = entry(q);
            if (e == 0 || !hasrange(e)) return 66;
            if (range(e) == 0) range(e) = -1;
        }
    }
    return 0;
}

// The set-up of what the lines declared: models, rating scales, labels,
// element identifiers and the Dvalues= references.
Flow setupafterreading(Analysis& a) {
    RunControl& run = a.run;
    if (!modelstep(RunSpecSteps(a).steps())) return stopping(a) ? Flow::exit : refuseline(a);

    // With the data in the specification file, file 3 stays open at the first data line.
    if (a.spec.datainspec == 0) closeincludes(a.spec, a.textfiles);

    // Labels belong to facets: without Facets= there is nothing to label, and
    // the facet check reports that (error 34).
    if (a.arrays.nfacets > 0 && !labelssetup(RunSpecSteps(a).steps())) {
        return refuseline(a, a.report.outputline);
    }

    // Delements=: how the data name the elements of each facet.
    if (a.arrays.elemslots != 0 || !labelsnobuild(a.labels)) {
        RunReport lines(a);
        delementsparse(a.settings.delements, a.arrays, a.data, lines);
    }

    if (!a.settings.dvalues.empty()) {
        std::int32_t at = 0;
        run.errornumber = dvaluesreferences(a.arrays, at);
        if (run.errornumber != 0) {
            // The Dvalues= line of the reference is at fault, not the last line read.
            const std::vector<SpecPlace>& places = a.spec.dvaluesplaces;
            if (at > 0 && static_cast<std::size_t>(at) < places.size() &&
                !places[static_cast<std::size_t>(at)].text.empty()) {
                a.spec.linecount = places[static_cast<std::size_t>(at)].line;
                a.spec.specline = places[static_cast<std::size_t>(at)].text;
            }
            return refuseline(a);
        }
    }
    return Flow::go;
}

// Extra specifications win over the file: each marks its keyword as used.
Flow extraspecifications(Analysis& a) {
    RunReport report(a);
    SpecState& s = a.spec;
    s.extraspecphase = 1;
    // Each item is one command-line argument, blanks and all.
    std::string shown;
    for (const std::string& item : s.extraspecs) shown += item + " ";
    if (!s.extraspecs.empty()) report.show("Extra specifications: " + shown);
    const std::vector<std::string> items = s.extraspecs;
    for (const std::string& item : items) {
        s.linecount = 0;
        s.specline = item;
        if (item.find('=') == std::string::npos) {
            a.run.errornumber = 1;
            return refuseline(a);
        }
        s.listline = item;
        splitlistline(a.spec, a.settings);
        if (s.fields[0].empty()) {
            // An item without a keyword ("3=4") is refused like such a line of
            // the file, rather than passed over unseen.
            a.run.errornumber = 1;
            return refuseline(a);
        }
        specprocess(RunSpecSteps(a).steps());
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
    progressstart(a);
    if (a.run.errornumber != 0) return Flow::halt;
    RunSpecLines reader(a);
    reader.lines.readfields();
    if (!reader.handover()) return refuseline(a);
    while ((!s.fields[0].empty() || s.splitlast > 0) && s.datainspec == 0) {
        progresstick(a, s.linecount);
        keypoll(a);
        if (a.run.errornumber != 0) return refuseline(a);
        specprocess(RunSpecSteps(a).steps());
        if (a.run.errornumber != 0) return refuseline(a);
        // A list keyword may have left the next line, already split.
        const bool left = std::exchange(s.listleftline, false);
        if (s.datainspec == 0 && s.fields[0].empty() && !left) {
            reader.lines.readfields();
            if (!reader.handover()) return refuseline(a);
        }
    }
    progressend(a);
    return Flow::go;
}

}  // namespace

Flow specificationphase(Analysis& a) {
    if (RunSpecLines reader(a); !reader.lines.open(a.spec.specfile)) {
        reader.handover();
        return Flow::halt;
    }
    Flow f = extraspecifications(a);
    if (f != Flow::go) return f;
    f = specificationlines(a);
    if (f != Flow::go) return f;
    return setupafterreading(a);

    // The set-up of what the lines declared: the models, the rating scales
    // read back, the model sizes.
    if (!modelstep(RunSpecSteps(a).steps())) return stopping(a) ? Flow::exit : refuseline(a);

    // With the data in the specification file, file 3 stays open at the first data line.
    if (a.spec.datainspec == 0) closeincludes(a.spec, a.textfiles);

    // Then the labels, the group-anchor warning, the Labels=N check, Delements=
    // and the Dvalues= references. Labels belong to facets: without Facets=
    // there is nothing to label, and the facet check reports that (error 34).
    if (a.arrays.nfacets > 0 && !labelssetup(RunSpecSteps(a).steps())) {
        std::string place = a.report.outputline;
        specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, a.spec.linecount, a.spec.specline);
        return Flow::halt;
    }
    // Delements=: how the data name the elements of each facet.
    if (a.arrays.elemslots != 0 || !labelsnobuild(a.labels)) {
        RunReport lines(a);
        delementsparse(a.settings.delements, a.arrays, a.data, lines);
    }
    return Flow::go;
}

}  // namespace kelvor
