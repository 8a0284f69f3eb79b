// From a response to a stored observation: the first model statement whose
// terms the elements match, the rating-scale instance, the recode, the checks
// of the datum, and the observation store.
#include <algorithm>

#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/smallnumbers.h"
#include "analysis/data/datumerror.h"
#include "analysis/data/runstore.h"
#include "analysis/data/unlisted.h"
#include "analysis/run/datastore.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The most distinct invalid data remembered for "Check (2)?"; past it no
// further texts are reported, so that memory stays bounded.
constexpr std::size_t kReportedDataLimit = 1000;

// "Check (2)?" for an invalid datum of the current line; the error pending
// is cleared first.
void invaliddatum(Analysis& a, const std::string& datum) {
    a.run.errornumber = 0;
    RunReport report(a);
    dataerror({a.settings, a.arrays, a.spec.linecount, a.report.messagesout}, a.data, report, datum);
}

// A display of the Query= data matching, when it is on.
void display(Analysis& a, std::int16_t type, const std::string& text) {
    // Each display passes through this test, so with Query= off nothing is shown and the setting
    // stays 0.
    if (a.settings.query == 0) return;
    std::string shown = text;
    // The setting itself takes the display type. The types passed here run from 6 to 14, never 0,
    // so storing one does not by itself switch the display off for later responses.
    a.settings.query = type;
    RunPassControl control(a);
    datumerror(control, a.host, a.settings.query, shown);
}

// A low of -1 or -2 takes whatever element stands there. Otherwise the element must equal low or
// lie above it up to high: 3 to 7 takes 3, 5 and 7, while low 3 with high 0 takes 3 alone, because
// equality is tested apart from the range.
bool termmatches(std::int32_t low, std::int32_t high, std::int32_t element) {
    return low == -1 || low == -2 || element == low || (element > low && element <= high);
}

void mismatchdisplay(Analysis& a, std::int32_t m, std::int16_t p, std::int32_t element) {
    // display() makes the same test, but testing here first spares building the text for each
    // mismatch of the search.
    if (a.settings.query == 0) return;
    display(a, 9,
            "datum facet" + numbertext(p) + ", element" + numbertext(element) + ": \"" + std::to_string(element) +
                "\" did not match \"" + modelfield(a.arrays, p, m) + "\" in model" + numbertext(m + 1));
}

// The first model statement that the current elements match, -1 none.
// `unlistedhit` is set when an element not in Labels= stood at a position
// the model uses.
std::int32_t modelsearch(Analysis& a, bool unlisted, bool& unlistedhit) {
    ModelArrays& r = a.arrays;
    const ModelTables& t = a.models;
    unlistedhit = false;
    // nmodels is the index of the last model statement, not their number, hence the <=. Statements
    // are tried in order and the first match wins, so their order decides which model a response
    // gets.
    for (std::int32_t m = 0; m <= r.nmodels && static_cast<std::size_t>(m) < t.termlow.size(); ++m) {
        const std::vector<std::int32_t>& low = t.termlow[static_cast<std::size_t>(m)];
        const std::vector<std::int32_t>& high = t.termhigh[static_cast<std::size_t>(m)];
        bool mismatch = false;
        bool shown = false;
        for (std::int16_t p = r.activepositions; p >= 1; --p) {
            const std::int32_t lo = cell(low, p), hi = cell(high, p);
            const std::int32_t element = cell(r.positionelement, p);
            // When the line has no unlisted element, one mismatch settles the statement and the
            // remaining positions are not looked at. With one, the loop below goes through all
            // positions, so that each unlisted element at a position in use reaches its display
            // and label check.
            if (!unlisted) {
                if (termmatches(lo, hi, element)) continue;
                mismatchdisplay(a, m, p, element);
                mismatch = true;
                break;
            }
            // This comes before the test for an unlisted element: at a position with -2 such an
            // element does no harm, while at one with -1, which also takes any element, it still
            // counts as a hit.
            if (lo == -2) continue;
            if (cell(r.currentelements, p) < 0) {
                mismatch = true;
                unlistedhit = true;
                display(a, 6, "facet" + numbertext(p) + ", element" + numbertext(element));
                if (!shown) mismatchdisplay(a, m, p, element);
                shown = true;
                if (a.data.checkonce != 0 || a.settings.query != 0) {
                    // Position p need not be data field p, so the field index is looked up. A line
                    // with too few fields gives an empty text.
                    const std::int16_t data = cell(r.activeposition, p);
                    const std::string& text = static_cast<std::size_t>(data) < a.spec.fields.size()
                                                  ? a.spec.fields[static_cast<std::size_t>(data)]
                                                  : std::string();
                    RunPassControl control(a);
                    labelcheck({a.arrays, a.spec, a.settings, a.labels, a.data, a.report.outputline, control}, p,
                               element, text);
                }
                continue;
            }
            if (termmatches(lo, hi, element)) continue;
            if (!shown) mismatchdisplay(a, m, p, element);
            shown = true;
            mismatch = true;
        }
        if (stopping(a)) return -1;
        if (!mismatch) return m;
        // An unlisted element at a position in use ends the whole search. Later statements are not
        // tried, even one that leaves the position out.
        if (unlistedhit) return -1;
    }
    return -1;
}

bool hasanyhash(const ModelArrays& r, std::int32_t m, std::int16_t p) {
    return modelfield(r, p, m).find('#') != std::string::npos;
}

// Only positions whose term holds a '#' tell the instances of a model apart; a model without one
// fits at once.
bool instancefits(const ModelArrays& r, std::int32_t m, std::int32_t instance) {
    for (std::int16_t p = r.activepositions; p >= 1; --p) {
        if (!hasanyhash(r, m, p)) continue;
        // The terms lie in one flat table, a run of activepositions entries per instance, with p
        // counted from 1. With 3 positions, instance 0 has entries 1 to 3 and instance 2 starts at
        // 7.
        const std::int64_t i = static_cast<std::int64_t>(instance) * r.activepositions + p;
        if (cell(r.instanceterms, i) != cell(r.currentelements, p)) return false;
    }
    return true;
}

// The rating-scale instance of a response matched to model m.
std::int32_t settleinstance(Analysis& a, std::int32_t m) {
    ModelArrays& r = a.arrays;
    const std::int32_t own = cell(r.modelinstance, m);
    const bool hash = cell(a.models.modelhash, m) != 0;
    auto create = [&]() {
        RunReport lines(a);
        scaleinstancesetup(r, a.models, a.data, lines, m, cell(r.modeltype, m), hash);
        // The set-up is relied on to leave the new instance as the last one, whose index is
        // ninstances.
        return r.ninstances;
    };
    // -2 asks for a new instance whether or not the model has a '#', so it is tested before the
    // hash.
    if (own == -2) return create();
    if (!hash) return own;
    // A model pointing to one instance needs only that one compared; if it does not fit, a new one
    // is made without a search. Other negative values go on to the search below.
    if (own >= 0) return instancefits(r, m, own) ? own : create();
    for (std::int16_t p = r.activepositions; p >= 1; --p) {
        if (!hasanyhash(r, m, p)) continue;
        const std::int32_t e = cell(r.currentelements, p);
        const std::int32_t i = cell(a.data.eleminstance, e);
        // The element's own entry is a shortcut: -2 means that no instance needs looking for, and
        // an index is used only if it belongs to this model and fits at all '#' positions.
        // Anything else falls through to the full search.
        if (i == -2) return create();
        if (i >= 0 && cell(r.instancemodel, i) == m && instancefits(r, m, i)) return i;
    }
    // Newest first; ninstances is itself a valid index, so the loop starts there.
    for (std::int32_t k = r.ninstances; k >= 0; --k)
        if (cell(r.instancemodel, k) == m && instancefits(r, m, k)) return k;
    return create();
}

// The recode table of the model's scale definition applied to the datum.
bool recode(const Analysis& a, std::int32_t m, std::string& datum) {
    // False means the datum is unchanged, whether the definition is absent, has no recodes or has
    // none that applies.
    const std::int32_t d = cell(a.arrays.modeldefinition, m);
    if (d < 0 || static_cast<std::size_t>(d) >= a.arrays.ratingscales.size()) return false;
    const std::string& table = a.arrays.ratingscales[static_cast<std::size_t>(d)][kScaleRecodes];
    if (table.empty()) return false;
    struct Entry {
        std::string code, value;
    };
    std::vector<Entry> entries;
    // Each entry is \x07, the code, \x08, the value, and the value runs to the next \x07 or the
    // end of the table.
    for (std::size_t at7 = table.find('\x07'); at7 != std::string::npos;) {
        const std::size_t at8 = table.find('\x08', at7);
        const std::size_t next = table.find('\x07', at7 + 1);
        // An entry whose \x08 is absent or belongs to the following entry has no value and is
        // passed over.
        if (at8 == std::string::npos || (next != std::string::npos && at8 > next)) {
            at7 = next;
            continue;
        }
        const std::size_t end = next == std::string::npos ? table.size() : next;
        entries.push_back({table.substr(at7 + 1, at8 - at7 - 1), table.substr(at8 + 1, end - at8 - 1)});
        at7 = next;
    }
    // Exact codes are tried over the whole table before any range, so a code "2" wins over "1-3"
    // even when the range stands first.
    for (const Entry& e : entries)
        if (e.code == datum) {
            datum = e.value;
            return true;
        }
    bool numeric = false;
    const double v = leadingnumber(datum, &numeric);
    if (!numeric) return false;
    for (const Entry& e : entries) {
        // The search starts at the second character so that a leading minus stays a sign: "-3-5"
        // splits into -3 and 5, and a plain "-3" is no range.
        const std::size_t dash = e.code.find('-', 1);
        if (dash == std::string::npos || dash + 1 >= e.code.size()) continue;
        bool lowfound = false, highfound = false;
        const double first = leadingnumber(e.code.substr(0, dash), &lowfound);
        const double second = leadingnumber(e.code.substr(dash + 1), &highfound);
        // A range is kept higher number first: it covers the lower to the higher
        // whichever way it was written.
        if (lowfound && highfound && std::min(first, second) <= v && v <= std::max(first, second)) {
            datum = e.value;
            return true;
        }
    }
    return false;
}

}  // namespace

// Rebuilds the response much as a data line would give it. With replication character R, weight 2,
// elements 1 and 3 and datum 9 the result is "R2,1,3,9"; a weight of 1 is left out.
std::string datumlocation(const Settings& s, const ModelArrays& r, const DataState& data, const std::string& datum) {
    std::string t;
    if (data.curweight != 1.0f) {
        std::string w = numbertext(data.curweight);
        if (!w.empty() && w[0] == ' ') w.erase(0, 1);
        t = s.replication + w + ",";
    }
    for (std::int16_t p = 1; p <= r.activepositions; ++p) t += std::to_string(cell(r.positionelement, p)) + ",";
    return t + datum;
}

void dataerror(const DataErrorPlace& place, DataState& d, ReportSink& report, const std::string& datum) {
    // Each distinct text is reported once, wherever it recurs. It is remembered even if neither
    // branch below writes it.
    if (d.reporteddata.count(datum) != 0 || d.reporteddata.size() >= kReportedDataLimit) return;
    d.reporteddata.insert(datum);
    const std::string text =
        "Check (2)? Invalid datum location: " + datumlocation(place.settings, place.arrays, d, datum) +
        " at or near line" + numbertext(place.line) + ". Datum \"" + datum +
        "\" is too big or not a positive integer, treated as missing.";
    if (d.reportedshown < 3) {
        ++d.reportedshown;
        report.warn(text);
    } else if (place.messagesout) {
        report.line(text);
    }
}

// Takes one response from matching to storing. Each refusal returns early after noting the line
// under its own heading, so nothing reaches the store or the category counts until all checks are
// passed. The caller's datum is changed when a recode applies.
void evaluateresponse(Analysis& a, std::string& datum, bool unlisted) {
    ModelArrays& r = a.arrays;
    ModelTables& t = a.models;
    DataState& d = a.data;
    const std::int64_t line = a.spec.linecount;
    bool unlistedhit = false;
    const std::int32_t m = modelsearch(a, unlisted, unlistedhit);
    // Tested before m, since the search returns -1 here too and the response would otherwise count
    // as unmatched.
    if (unlistedhit) {
        d.unlisted.note(line);
        return;
    }
    // The slot after the last model, index nmodels + 1, counts the responses that matched none.
    const auto none = static_cast<std::size_t>(r.nmodels + 1);
    if (m < 0) {
        display(a, 7, "");
        d.unmatched.note(line);
        if (none < t.modelcount.size()) ++t.modelcount[none];
        return;
    }
    display(a, 8, " model" + numbertext(m + 1));
    if (static_cast<std::size_t>(m) < t.modelcount.size()) ++t.modelcount[static_cast<std::size_t>(m)];
    const ScaleKind type = cell(r.modeltype, m);
    if (type == ScaleKind::missing) {
        display(a, 10, "");
        return;
    }
    if (type < ScaleKind::ratingscale || type > ScaleKind::poissoncounts) {
        d.invalidmodels.note(line);
        return;
    }
    // A weight no observation can carry makes every response of its line invalid.
    if (d.weightinvalid) {
        d.invalids.note(line);
        return;
    }
    const std::int32_t instance = settleinstance(a, m);
    if (a.run.errornumber != 0) return;
    const std::int32_t scale = cell(r.instancescale, instance);
    // The recode precedes the checks, so they judge the new value: a code recoded to "-1" ends in
    // the next test as a negative.
    if (recode(a, m, datum)) display(a, 12, datum);
    if (datum.find('-') != std::string::npos || datum.find('_') != std::string::npos) {
        display(a, 13, "");
        d.negatives.note(line);
        return;
    }
    std::int16_t error = 0;
    std::int16_t value = textinteger(datum, 255, error);
    if (error != 0) {
        display(a, 14, "");
        d.invalids.note(line);
        invaliddatum(a, datum);
        return;
    }
    const std::int16_t top = cell(r.scaletop, scale);
    bool above = false;
    if (type == ScaleKind::binomialtrials) {
        // A positive cut turns the count into 0 or 1: with cut 3, 2 becomes 0 and 3 becomes 1, so
        // no top applies. Without a cut, a top of 0 sets no limit.
        const std::int16_t cut = cell(r.scalecodenumber, scale);
        if (cut > 0)
            value = value >= cut ? 1 : 0;
        else
            above = top > 0 && value > top;
    } else {
        above = value > top;
    }
    if (above) {
        d.invalids.note(line);
        invaliddatum(a, datum);
        return;
    }

    // Positions the model leaves out are stored as the null element; the
    // line's own elements stay for its further responses.
    std::vector<std::int32_t>& current = r.currentelements;
    static constexpr std::int16_t kNoPosition = 0;
    d.zeroed.clear();
    for (std::int16_t p = 1; p <= r.activepositions; ++p) {
        const std::string& term = modelfield(r, p, m);
        const bool leftout = term.empty() || term.find('X') != std::string::npos ||
                             term.find('@') != std::string::npos || term == "B" || term == "b";
        // Only elements actually replaced are kept for restoring; one already 0 needs nothing.
        if (leftout && static_cast<std::size_t>(p) < current.size() && current[static_cast<std::size_t>(p)] != 0) {
            d.zeroed.emplace_back(p, current[static_cast<std::size_t>(p)]);
            current[static_cast<std::size_t>(p)] = kNoPosition;
        }
    }
    a.store.obscount += 1;
    RunStore store(a);
    store.appendvalue(ObsValue{instance, d.curweight, value});
    store.appendelements(current);
    // Must follow appendelements, which has to see the zeros, and precede the line's next
    // response, which is matched on the full elements.
    for (const auto& z : d.zeroed) current[static_cast<std::size_t>(z.first)] = z.second;
    if (scale >= 0) {
        // Every row keeps the same length, as the scale set-up expects.
        auto& counts = r.catdatacount;
        // Since all rows are equally long, the first gives the present width. Value 4 with rows of
        // 4 cells asks for 5.
        const std::size_t width =
            std::max<std::size_t>(counts.empty() ? 0 : counts[0].size(), static_cast<std::size_t>(value) + 1);
        // Ten rows are added beyond the one needed, so that not every new scale resizes the table.
        // New rows are empty, which makes the next test true and brings all rows to one width.
        if (static_cast<std::size_t>(scale) >= counts.size()) counts.resize(static_cast<std::size_t>(scale) + 11);
        if (counts[static_cast<std::size_t>(scale)].size() < width)
            for (auto& row : counts) row.resize(width, 0.0);
        // Counts are sums of weights: a response of weight 2 adds 2 to its category.
        counts[static_cast<std::size_t>(scale)][static_cast<std::size_t>(value)] += d.curweight;
    }
}

}  // namespace kelvor
