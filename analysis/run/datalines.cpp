// The pass over one source's data lines: each line split, its elements
// identified, an element range expanded into one response per element, and
// each response checked for a missing datum and a zero weight before it is
// matched to its model statement and stored.
#include <algorithm>

#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/dataelements.h"
#include "analysis/data/datumerror.h"
#include "analysis/data/runstore.h"
#include "analysis/data/splitdataline.h"
#include "analysis/run/datafiles.h"
#include "analysis/run/datastore.h"
#include "analysis/spec/specreader.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

constexpr std::int32_t kSourceFile = 3;

// Element identification on the run's parts, with the run's side of a pass.
ElementParts elementparts(Analysis& a, PassControl& control) {
    return {a.arrays,          a.data,   a.spec,
            a.settings,        a.labels, a.report.outputline,
            a.run.errornumber, control,  [&a](const std::string& line) { RunReport(a).text(line); }};
}

const std::string& field(const Analysis& a, std::int64_t i) {
    static const std::string none;
    return i >= 0 && static_cast<std::size_t>(i) < a.spec.fields.size() ? a.spec.fields[static_cast<std::size_t>(i)]
                                                                        : none;
}

// Whether the line just read was the last of the source.
bool atlastline(const Analysis& a) { return a.spec.includedepth == 0 && a.textfiles.atend(kSourceFile); }

// How the first data line was read: each field, and for an element position
// the number and label it stands for.
std::string processedas(Analysis& a, std::int32_t expected) {
    const ModelArrays& r = a.arrays;
    std::string t = field(a, 0);
    if (!t.empty()) t += ", ";
    const std::int32_t last = r.datafacets + expected;
    for (std::int32_t p = 1; p <= last; ++p) {
        const std::string& text = field(a, p);
        t += text;
        const std::int16_t k = p <= r.datafacets ? cell(r.entered, p) : std::int16_t{0};
        if (k > 0) {
            const std::int32_t number = cell(r.positionelement, k), slot = cell(r.currentelements, k);
            const std::string n = std::to_string(number);
            if (number < 0) {
                t += " (?)";
            } else if (n != text) {
                t += " (" + n;
                if (slot < 0) {
                    t += ", ?";
                } else {
                    std::string label;
                    if (slot == 0) {
                        const std::int16_t f = cell(r.activefacet, k);
                        label = cell(r.nulllabel, f);
                        if (!label.empty() && label != "Null" && label != n) label = "Null, " + label;
                    } else {
                        label = cell(r.elemlabel, slot);
                    }
                    if (!label.empty() && label != text && label != n) t += ", " + label;
                }
                t += ")";
            }
        }
        if (p < last) t += p == r.datafacets ? ",   " : ", ";
    }
    return trimblanks(t);
}

// The Dvalues= positions taken from the range position's element label,
// derived again for the range's current element.
void rederive(Analysis& a) {
    ModelArrays& r = a.arrays;
    DataState& d = a.data;
    const std::int16_t range = d.rangeposition;
    const std::int32_t count = d.rangecount;
    bool changed = true;
    for (std::int32_t round = 0; changed && round <= r.datafacets; ++round) {
        changed = false;
        for (std::int16_t p = 1; p <= r.datafacets; ++p) {
            const std::int16_t s = cell(r.dvaluesource, p);
            if (s == 0) continue;
            const std::int16_t kp = cell(r.entered, p), ks = cell(r.entered, s);
            if (kp == 0 || ks == 0 || cell(r.rangeallowed, kp) == 0 || cell(r.rangeallowed, ks) == 0) continue;
            const std::int32_t source = cell(r.currentelements, ks);
            if (source < 0) continue;
            std::int16_t facet = 0;
            std::string text;
            std::int32_t elem = -1, index = -1, n = 0;
            RunPassControl control(a);
            dvalueselement(elementparts(a, control), p, source, facet, text, elem, index, n);
            // A derived identifier is one element, never a second range.
            d.rangeposition = range;
            d.rangecount = count;
            if (index < 0) {
                a.run.errornumber = 0;  // shown as "Check (2)?", not as error 74
                RunReport report(a);
                dataerror({a.settings, a.arrays, a.spec.linecount, a.report.messagesout}, a.data, report, text);
                continue;
            }
            if (cell(r.currentelements, kp) != index) {
                r.positionelement[static_cast<std::size_t>(kp)] = elem;
                r.currentelements[static_cast<std::size_t>(kp)] = index;
                changed = true;
            }
        }
    }
}

void display(Analysis& a, std::int16_t type, const std::string& text) {
    if (a.settings.query == 0) return;
    std::string shown = text;
    a.settings.query = type;
    RunPassControl control(a);
    datumerror(control, a.host, a.settings.query, shown);
}

// The Query= text of a response: the weight, the elements and the datum.
std::string responsetext(const Analysis& a, const std::string& datum) {
    return datumlocation(a.settings, a.arrays, a.data, datum) + " ; datum number" + numbertext(a.data.obscurrent + 1);
}

bool ismissing(const std::string& missing, const std::string& datum) {
    if (missing.empty()) return false;
    const std::string code = "," + datum + ",";
    return missing.find(code) != std::string::npos;
}

// The range's next element at the range position; true when it is not
// listed.
bool nextinrange(Analysis& a) {
    ModelArrays& r = a.arrays;
    DataState& d = a.data;
    d.rangestep += 1;
    const auto& entry = d.rangelist[static_cast<std::size_t>(d.rangestep - 1)];
    const auto k = static_cast<std::size_t>(d.rangeposition);
    r.positionelement[k] = entry.first;
    r.currentelements[k] = entry.second;
    const bool unlisted = entry.second < 0;
    if (d.rangedvalues != 0 && !unlisted) rederive(a);
    return unlisted;
}

// What reading the next line of the source came to.
enum class LineRead { line, skipped, ended, refused };

// The next line read and split into fields; `refused` leaves the run's
// answer in `flow`.
LineRead readline(Analysis& a, Flow& flow) {
    SpecState& s = a.spec;
    DataState& d = a.data;
    d.rangestep = 1;
    s.splitlast = 0;
    if (specinputended(a.spec)) return LineRead::ended;
    RunSpecLines reader(a);
    reader.lines.nextlist(false);
    reader.handover();
    if (a.run.errornumber != 0) {
        flow = refusedataline(a);
        return LineRead::refused;
    }
    if (s.specend != 0) return LineRead::ended;  // no line was left to read
    d.filelines += 1;
    keypoll(a);
    RunPassControl splitcontrol(a);
    if (const std::int32_t e = splitdataline(a.spec, a.data, a.settings, a.arrays, splitcontrol, a.host))
        a.run.errornumber = e;
    if (a.run.errornumber != 0) {
        flow = refusedataline(a);
        return LineRead::refused;
    }
    if (s.splitlast == 0) {
        if (!atlastline(a)) {
            display(a, 2, "");
            d.blanklines.note(s.linecount);
        }
        return LineRead::skipped;
    }
    if (s.splitlast == 1 && field(a, 1) == "*") return LineRead::ended;
    if (s.splitlast < a.arrays.datafacets + 1) {
        a.run.errornumber = 27;
        flow = refusedataline(a);
        return LineRead::refused;
    }
    return LineRead::line;
}

// The data line's elements identified and its responses counted: `range`
// tells whether it holds a range of elements. False when the line is
// refused, with the run's answer in `flow`.
bool identifyline(Analysis& a, RunReport& report, bool& range, Flow& flow) {
    ModelArrays& r = a.arrays;
    SpecState& s = a.spec;
    DataState& d = a.data;
    const std::int16_t df = r.datafacets;
    d.datalines += 1;
    if (!d.firstlineshown) report.show("First active data line is: " + trimblanks(s.specline));
    RunPassControl control(a);
    dataelements(elementparts(a, control));
    if (a.run.errornumber != 0) {
        flow = refusedataline(a);
        return false;
    }
    range = d.rangeposition > 0;
    if (range && cell(r.rangeallowed, d.rangeposition) == 0) {
        a.run.errornumber = 78;
        long long line = 0;
        std::string place = datalineplace(a, line);
        specerrors(a, place, r.nfacets, r.datafacets, 255, line, s.specline);
        a.run.errornumber = 0;
        flow = Flow::direct;
        return false;
    }
    const std::int32_t expected = range ? d.rangecount : 1;
    std::int32_t excess = (s.splitlast - df) - expected;
    if (excess < 0) {
        a.run.errornumber = 30;
        flow = refusedataline(a, numbertext(-excess));
        return false;
    }
    if (excess > 0) {
        while (s.splitlast > df + expected && field(a, s.splitlast).empty()) --s.splitlast;
        excess = (s.splitlast - df) - expected;
        if (excess > 0 && !d.excesswarned) {
            d.excesswarned = true;
            const std::string source = s.datainspec != 0 ? "(" + s.specfile + ")" : a.report.datafilename;
            report.warn("Data line in " + source + " line:" + numbertext(s.linecount));
            report.warn(s.specline);
            report.warn("Warning (18)!" + numbertext(excess) + " excess responses ignored");
        }
    }
    if (!d.firstlineshown) {
        d.firstlineshown = true;
        report.show(" Processed as: " + processedas(a, expected));
        if (a.report.progressactive == 0) progressstart(a);
    }
    return true;
}

// One response: counted as unlisted, missing or of zero weight, or
// evaluated and stored.
void takedatum(Analysis& a, std::string& datum, bool rangeunlisted) {
    const ModelArrays& r = a.arrays;
    const SpecState& s = a.spec;
    DataState& d = a.data;
    if (a.settings.query != 0) display(a, 4, responsetext(a, datum));
    if (rangeunlisted) {
        d.unlisted.note(s.linecount);
    } else if (datum.empty() || ismissing(a.settings.missing, datum)) {
        display(a, 5, responsetext(a, datum));
        if (datum.empty())
            d.missingnulls.note(s.linecount);
        else
            d.missingcodes.note(s.linecount);
    } else {
        if (d.curweight == 0.0f)
            d.zeroweights.note(s.linecount);
        else
            d.obscurrent += 1;
        bool unlisted = false;
        for (std::int16_t p = 1; p <= r.activepositions; ++p)
            if (r.currentelements[static_cast<std::size_t>(p)] < 0) unlisted = true;
        evaluateresponse(a, datum, unlisted);
    }
}

}  // namespace

Flow readdatalines(Analysis& a) {
    RunReport report(a);
    SpecState& s = a.spec;
    DataState& d = a.data;
    d.rangeposition = 0;
    d.rangedvalues = 0;
    if (a.report.progressactive == 0) progressstart(a);
    const std::int16_t df = a.arrays.datafacets;
    bool rangepending = false;
    std::int32_t nextdatum = df + 1;
    std::string datum;

    for (;;) {
        bool rangeunlisted = false;
        if (rangepending) {
            rangeunlisted = nextinrange(a);
        } else {
            nextdatum = df + 1;
            Flow flow = Flow::go;
            const LineRead read = readline(a, flow);
            if (read == LineRead::ended) break;
            if (read == LineRead::refused) return flow;
            if (read == LineRead::skipped) continue;
            if (!identifyline(a, report, rangepending, flow)) return flow;
        }

        datum = field(a, nextdatum);
        nextdatum += 1;
        takedatum(a, datum, rangeunlisted);
        if (a.run.errornumber != 0) return refusedataline(a);
        if (a.store.obscount % 100000 == 1) progresstick(a, s.linecount);
        if (rangepending && d.rangestep >= d.rangecount) {
            rangepending = false;
            d.rangeposition = 0;
            d.rangedvalues = 0;
        }
    }
    closeincludes(a.spec, a.textfiles);
    progressend(a);
    const std::string total = "Total lines in data file =" + numbertext(d.filelines);
    report.show(total);
    report.line(total);
    return Flow::go;
}

}  // namespace kelvor
