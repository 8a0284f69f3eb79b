/*
 * Turns each stored observation into its measure, weight, category and status during a pass over
 * the data, and draws the progress bar of that pass. startpass resets the counters in StoreState,
 * nextobservation then reads, evaluates and counts one record per call, and closepassbar completes
 * the bar. The evaluation exists twice: evaluateobservation works from PassTables and handles "-"
 * terms and fair means, while PackedTables holds the same rules in compact form for runs without
 * them. Both share takestatus and settled, but the model, scale and sign steps are written out in
 * each, so a change of rule has to be made in both. Record contents index the tables only after a
 * range check, and a failed check is returned as a mismatch.
 */
#include "analysis/data/obspass.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "analysis/data/obsstore.h"
#include "analysis/state/modeltablesstate.h"
#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor {

namespace {
// Progress marks due: the nearest whole number, halves to the even one.
std::int64_t roundhalfeven(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

// The index is taken as 64 bits and tested for its sign first, as a negative one cast to unsigned
// would otherwise become a huge number.
template <typename T>
bool within(std::span<const T> table, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < table.size();
}

// The marks due must be set before passtick, which draws up to `progressdone`.
void progressstep(StoreState& st, PassControl& control) {
    st.progressdone = roundhalfeven(static_cast<double>(st.obscurrent) * st.progressscale);
    passtick(st, control);
}

// What an element's status makes of its observation; false when the
// observation is not used (an element of status 0 or 4).
template <typename O>
bool takestatus(O& o, std::int16_t elementstatus, std::int32_t& measurable) {
    // The sign of an element's status plays no part here: -1 counts as measurable just as 1 does.
    const int status = std::abs(static_cast<int>(elementstatus));
    if (status == 1) {
        measurable += 1;
    } else if (status == 0 || status == 4) {
        o.obsstatus = -2;
        o.obsmeasure = 0;
        return false;
    } else if (o.obsstatus == 2) {
        // Each element of another status moves the observation one step down: the first turns 1
        // into 2, a second turns 2 into -3, and further ones change nothing. A status that is
        // already negative, such as -1 for a scale without categories, stays.
        o.obsstatus = -3;
    } else if (o.obsstatus == 1) {
        o.obsstatus = 2;
    }
    return true;
}

// The observation's status once every element is seen.
template <typename O>
Evaluation settled(O& o, std::int32_t measurable) {
    Evaluation result = Evaluation::ok;
    // Written as a negation so that a weight that is not a number is ignored too, along with zero
    // and negative ones.
    if (!(o.obsweight > 0)) {
        o.obsstatus = -1;
        result = Evaluation::weightignored;
    }
    // Only a positive status gives way to -4, so the -1 of an ignored weight survives. An
    // observation whose single element has status 2 goes from 1 to 2 in takestatus and ends here
    // as -4.
    if (measurable > 0) {
        if (o.obscategory < 0) o.obsstatus = -1;
    } else if (o.obsstatus > 0) {
        o.obsstatus = -4;
    }
    return result;
}

}  // namespace

// Row 0 of the sign table stands for a statement without signs. With a stride of 4, row 2 and
// position 3 read entry 2 * 4 + 3 = 11.
bool reversedat(const PassTables& t, const Observation& o, std::int32_t p) {
    if (o.signrow == 0 || t.signstride == 0) return false;
    const std::size_t i = static_cast<std::size_t>(o.signrow) * t.signstride + static_cast<std::size_t>(p);
    return i < t.signrows.size() && t.signrows[i] != 0;
}

// The tables are spans over the arrays of `m` and `models`, not copies. Resizing one of those
// arrays afterwards leaves the span pointing at freed memory, so the tables must then be built
// again.
PassTables passtables(const ModelArrays& m, const ModelTables& models, bool fairmeans, std::string_view supportsite) {
    return PassTables{
        .instancemodel = m.instancemodel,
        .instancescale = m.instancescale,
        .modelweight = m.modelweight,
        .modeltype = m.modeltype,
        .statementsignrow = models.modelsignrow,
        .signrows = models.modelsigns,
        .signstride = models.signstride,
        .scaletop = m.scaletop,
        .catmap = m.catmap,
        .npositions = m.activepositions,
        .activefacet = m.activefacet,
        .elemstatus = m.elemstatus,
        .elemmeasure = m.elemmeasure,
        .elemstats = m.elemstats,
        .positive = m.positive,
        .facetmean = m.facetmeanmeasure,
        .fairmeans = fairmeans,
        .supportsite = supportsite,
    };
}

void startpass(StoreState& st, std::int32_t progresswidth, PassControl& control) {
    control.errorcheck();
    control.mark(">");
    // A stop leaves the counters of the previous pass in place, so callers must test for it before
    // they read on.
    if (control.stopping()) return;
    st.obscurrent = 0;
    st.passmarks = 0;
    control.restartsteps();
    // Marks per observation: a width of 50 for 200 observations gives 0.25, so observation 100 has
    // 25 marks due. An empty store divides by 1 instead of 0.
    st.progressscale = static_cast<double>(progresswidth) / static_cast<double>(st.obscount > 0 ? st.obscount : 1);
}

// With a width of 50 and 47 marks drawn, this adds "===" and the closing "<". The marks drawn are
// not updated, so the bar is closed once per pass.
void closepassbar(const StoreState& st, std::int32_t progresswidth, PassControl& control) {
    const std::int64_t missing = static_cast<std::int64_t>(progresswidth) - st.passmarks;
    control.endline(repchar(static_cast<long>(missing), "=") + "<");
}

// Draws up to the `progressdone` the caller has set; it does not work it out itself.
void passtick(StoreState& st, PassControl& control) {
    control.step();
    drawmarks(st, control);
}

// Brings the bar up to the current observation without calling control.step(), unlike
// progressstep.
void passmarks(StoreState& st, PassControl& control) {
    st.progressdone = roundhalfeven(static_cast<double>(st.obscurrent) * st.progressscale);
    drawmarks(st, control);
}

void drawmarks(StoreState& st, PassControl& control) {
    // Errors are checked only when a mark is due, which keeps the call cheap for the records in
    // between. With 12 marks drawn and 15 due, three are added.
    if (st.passmarks < st.progressdone) {
        control.errorcheck();
        if (control.stopping()) return;
        control.mark(repchar(static_cast<long>(st.progressdone - st.passmarks), control.fastforward() ? "#" : "="));
        st.passmarks = st.progressdone;
    }
}

void nextobservation(ObservationStore& store, ModelArrays& arrays, const PassTables& t, PassControl& control) {
    StoreState& st = store.state();
    Observation& o = st.current;
    st.obscurrent += 1;
    o.obsmeasure = 0;
    // Going past the last record is the normal end of a pass: status -5 tells the caller to leave
    // its loop.
    if (st.obscurrent > st.obscount) {
        o.obsstatus = -5;
        progressstep(st, control);
        return;
    }

    o.obsstatus = 1;
    // These early returns leave the status at 1 and the measure at 0, so a caller has to look at
    // `control` as well as the status before it uses the observation.
    if (!store.readvalue(st.obscurrent, st.obsvalue) || control.stopping()) return;
    if (!store.readelements(st.obscurrent) || control.stopping()) return;
    const std::int32_t np = t.npositions;
    std::vector<std::int32_t>& cur = arrays.currentelements;
    std::vector<float>& pm = arrays.positionmeasure;
    // The evaluation gets bare pointers and cannot check lengths itself, so this must come first.
    // Positions count from 1 and entry 0 is unused, hence np + 1 entries; the two output tables
    // may be longer.
    if (np < 0 || st.storedelements.size() != static_cast<std::size_t>(np) + 1 ||
        cur.size() <= static_cast<std::size_t>(np) || pm.size() <= static_cast<std::size_t>(np)) {
        passmismatch(control, t);
        return;
    }
    const Evaluation e = evaluateobservation(t, st.obsvalue, st.storedelements.data(), cur.data(), pm.data(), o);
    if (e == Evaluation::mismatch) {
        passmismatch(control, t);
        return;
    }
    if (e == Evaluation::weightignored) weightwarning(st, control, st.obscurrent, o.obsweight);
    progressstep(st, control);
}

// The flag lives in the store's state and startpass does not clear it, so later passes over the
// same store stay silent too.
void weightwarning(StoreState& store, PassControl& control, std::int64_t record, float weight) {
    if (store.weightwarned) return;
    store.weightwarned = true;
    control.warn("Warning (21)! observation" + numbertext(record) + " is weighted" + numbertext(weight) +
                 " and is ignored");
}

// The store and the run's tables disagree: nothing sound can be computed.
void passmismatch(PassControl& control, const PassTables& t) {
    control.stop("Stopped in s4710 - please tell " + std::string(t.supportsite));
}

namespace {

// The observation's model statement `s`, scale, weight and category from its
// stored value; false when the work file names a model or scale the tables
// lack. Model and scale numbers come from the work file: checked before use.
inline bool readmodel(const PassTables& t, const ObsValue& v, Observation& o, std::int32_t& s) {
    o.obsmeasure = 0;
    o.obsstatus = 1;
    o.curinstance = v.model;
    o.obsdatum = v.datum;
    o.curweight = v.weight;
    if (!within(t.instancemodel, o.curinstance) || !within(t.instancescale, o.curinstance)) return false;
    s = t.instancemodel[static_cast<std::size_t>(o.curinstance)];
    o.curscale = t.instancescale[static_cast<std::size_t>(o.curinstance)];
    if (!within(t.modelweight, s) || !within(t.modeltype, s) || !within(t.scaletop, o.curscale)) return false;
    // This is the weight of the record times that of its model statement; takeelements multiplies
    // in the weights of the elements afterwards.
    o.obsweight = o.curweight * t.modelweight[static_cast<std::size_t>(s)];
    o.scaletype = t.modeltype[static_cast<std::size_t>(s)];
    o.topcategory = t.scaletop[static_cast<std::size_t>(o.curscale)];
    o.obscategory = o.obsdatum;
    if (o.topcategory < 1) {
        o.obsstatus = -1;
    } else if (o.scaletype == ScaleKind::ratingscale) {
        if (!within(t.catmap, o.curscale)) return false;
        // A datum outside the scale's codes is no category of it.
        const std::vector<std::int16_t>& map = t.catmap[static_cast<std::size_t>(o.curscale)];
        // With a map of -1, 0, 1, 2, datum 3 becomes category 2 and datum 7 becomes -1. A category
        // below 0 later makes settled set status -1 if any element is measurable.
        o.obscategory = o.obsdatum >= 0 && static_cast<std::size_t>(o.obsdatum) < map.size()
                            ? map[static_cast<std::size_t>(o.obsdatum)]
                            : static_cast<std::int16_t>(-1);
    }
    return true;
}

// The "-" signs of statement `s` by position (null without any); false when
// the tables lack its row.
inline bool readsigns(const PassTables& t, std::int32_t s, std::int32_t np, Observation& o,
                      const std::int16_t*& signs) {
    o.signrow = 0;
    if (!t.statementsignrow.empty()) {
        if (!within(t.statementsignrow, s)) return false;
        o.signrow = t.statementsignrow[static_cast<std::size_t>(s)];
    }
    signs = nullptr;
    if (o.signrow != 0) {
        const std::int64_t row = static_cast<std::int64_t>(o.signrow) * static_cast<std::int64_t>(t.signstride);
        // Position np is the highest one read, so testing row + np covers the whole row, and a
        // stride above np keeps it from running into the next one.
        if (o.signrow < 0 || t.signstride <= static_cast<std::size_t>(np) || !within(t.signrows, row + np))
            return false;
        signs = t.signrows.data() + row;
    }
    return true;
}

// One element both at a "-" position and at an ordinary position of the
// same observation: neither counts.
inline void cancelopposites(const std::int16_t* signs, std::int32_t np, std::int32_t* cur) {
    // Gives an element at a "-" position as a negative number, so that opposites are found by
    // comparing with -ai. Element 5 at ordinary position 4 and at "-" position 2 gives 5 and -5,
    // and both positions are cleared.
    auto signedelement = [&](std::int32_t p) -> std::int64_t {
        const std::int64_t e = cur[p];
        return signs[p] == -1 ? -e : e;
    };
    for (std::int32_t i = np; i >= 1; --i) {
        const std::int64_t ai = signedelement(i);
        // Cleared and empty positions are passed over, so an element once cancelled cannot cancel
        // another.
        if (ai == 0) continue;
        for (std::int32_t j = i - 1; j >= 1; --j) {
            if (signedelement(j) == -ai) {
                cur[j] = 0;
                cur[i] = 0;
                // One partner only: an element at two ordinary positions and one "-" position
                // still counts once.
                break;
            }
        }
    }
}

// How the elements of an observation were taken.
enum class ElementsTaken { all, unused, mismatch };

// The statuses, signed measures and weights of the observation's elements
// into `o` and `pm`, counting the measurable ones.
inline ElementsTaken takeelements(const PassTables& t, std::int32_t np, const std::int16_t* signs,
                                  const std::int32_t* cur, float* pm, Observation& o, std::int32_t& measurable) {
    o.fairbase = 0;
    for (std::int32_t i = np; i >= 1; --i) {
        const std::int32_t e = cur[i];
        // An empty position keeps the `pm` entry of an earlier record, so readers of `pm` must
        // look at `cur` first.
        if (e == 0) continue;
        if (e < 0 || !within(t.elemstatus, e) || !within(t.elemmeasure, e) || !within(t.elemstats, e))
            return ElementsTaken::mismatch;
        // The measure is 0 and the status -2 by now, but the weight may already hold the factors
        // of higher positions, and lower positions have not been written.
        if (!takestatus(o, t.elemstatus[static_cast<std::size_t>(e)], measurable)) return ElementsTaken::unused;

        const std::int16_t f = t.activefacet[static_cast<std::size_t>(i)];
        if (!within(t.positive, f) || (t.fairmeans && !within(t.facetmean, f))) return ElementsTaken::mismatch;
        const std::int16_t orientation = t.positive[static_cast<std::size_t>(f)];
        const bool reversed = signs != nullptr && signs[i] != 0;
        // Without a sign, orientation -1 adds the measure and anything else subtracts it. A sign
        // swaps this for orientations 0 and -1; any other orientation subtracts either way.
        const bool added = reversed ? orientation == 0 : orientation == -1;
        const float measure = t.elemmeasure[static_cast<std::size_t>(e)];
        float& here = pm[i];
        if (added) {
            here = measure;
            o.obsmeasure += measure;
        } else {
            here = -measure;
            o.obsmeasure -= measure;
        }
        const float weight = t.elemstats[static_cast<std::size_t>(e)].weight;
        if (weight != 1.0f) o.obsweight *= weight;
        // Splits each signed measure into its facet's mean, summed in `fairbase`, and the rest,
        // kept in `pm`. A measure of 1.5 with a mean of 0.5 leaves 1.0 and adds 0.5 when added, or
        // leaves -1.0 and takes off 0.5 when subtracted. `obsmeasure` keeps the full value.
        if (t.fairmeans) {
            const float mean = t.facetmean[static_cast<std::size_t>(f)];
            if (added) {
                o.fairbase += mean;
                here -= mean;
            } else {
                o.fairbase -= mean;
                here += mean;
            }
        }
    }
    return ElementsTaken::all;
}

}  // namespace

Evaluation evaluateobservation(const PassTables& t, const ObsValue& v, const std::int32_t* stored, std::int32_t* cur,
                               float* pm, Observation& o) {
    std::int32_t s = 0;
    if (!readmodel(t, v, o, s)) return Evaluation::mismatch;
    const std::int32_t np = t.npositions;
    if (np < 0 || !within(t.activefacet, np)) return Evaluation::mismatch;
    // The work is done on a copy because cancelopposites clears entries, and the stored elements
    // must stay as they were read.
    for (std::int32_t i = 1; i <= np; ++i) cur[i] = stored[i];
    const std::int16_t* signs = nullptr;
    if (!readsigns(t, s, np, o, signs)) return Evaluation::mismatch;
    if (o.signrow > 0) cancelopposites(signs, np, cur);
    std::int32_t measurable = 0;
    const ElementsTaken taken = takeelements(t, np, signs, cur, pm, o, measurable);
    if (taken == ElementsTaken::mismatch) return Evaluation::mismatch;
    // Skips settled, so status -2 stands and no weight warning arises for an observation that is
    // not used anyway.
    if (taken == ElementsTaken::unused) return Evaluation::ok;
    return settled(o, measurable);
}

// False means that this form cannot stand in for the tables and the caller has to use
// evaluateobservation; whatever was filled in by then must not be evaluated with.
bool PackedTables::pack(const PassTables& t) {
    instances_.clear();
    elements_.clear();
    added_.clear();
    npositions_ = t.npositions;
    if (t.fairmeans || t.npositions < 0 || !within(t.activefacet, t.npositions)) return false;
    for (std::int32_t i = 0; i <= t.npositions; ++i) {
        const std::int16_t f = t.activefacet[static_cast<std::size_t>(i)];
        if (i > 0 && !within(t.positive, f)) return false;
        // Without "-" terms the direction depends on the facet alone, so it can be settled once
        // per position. Entry 0 is a filler that keeps the index equal to the position.
        added_.push_back(i > 0 && t.positive[static_cast<std::size_t>(f)] == -1 ? 1 : 0);
    }
    const std::size_t models = std::min(t.instancemodel.size(), t.instancescale.size());
    for (std::size_t n = 0; n < models; ++n) {
        Instance x;
        const std::int32_t s = t.instancemodel[n];
        x.scale = t.instancescale[n];
        // A faulty instance is only marked, as it matters only once a record names it;
        // evaluaterecord then reports the mismatch, as evaluateobservation would.
        if (!within(t.modelweight, s) || !within(t.modeltype, s) || !within(t.scaletop, x.scale)) {
            x.mismatch = true;
        } else {
            x.weight = t.modelweight[static_cast<std::size_t>(s)];
            x.type = t.modeltype[static_cast<std::size_t>(s)];
            x.top = t.scaletop[static_cast<std::size_t>(x.scale)];
            // The instance keeps a pointer to the map inside `t.catmap`, so the arrays behind `t`
            // must outlive the packed tables and not be resized meanwhile.
            if (x.top >= 1 && x.type == ScaleKind::ratingscale) {
                if (within(t.catmap, x.scale))
                    x.catmap = &t.catmap[static_cast<std::size_t>(x.scale)];
                else
                    x.mismatch = true;
            }
            if (!t.statementsignrow.empty() &&
                (!within(t.statementsignrow, s) || t.statementsignrow[static_cast<std::size_t>(s)] != 0)) {
                instances_.clear();
                return false;  // "-" terms: the general evaluation
            }
        }
        instances_.push_back(x);
    }
    // An element number below the shortest of the three tables is valid in all of them, so a
    // single comparison per element is enough later.
    const std::size_t slots = std::min({t.elemstatus.size(), t.elemmeasure.size(), t.elemstats.size()});
    elements_.reserve(slots);
    for (std::size_t e = 0; e < slots; ++e)
        elements_.push_back(Element{t.elemmeasure[e], t.elemstats[e].weight, t.elemstatus[e]});
    return true;
}

// Follows evaluateobservation step by step for records without signs or fair means. With Copies
// false, `copies` and `pm` are never touched and may be null.
template <bool Copies, typename O>
Evaluation PackedTables::evaluaterecord(const ObsValue& v, const std::int32_t* stored,
                                        [[maybe_unused]] std::int32_t* copies, [[maybe_unused]] float* pm, O& o) const {
    o.obsmeasure = 0;
    o.obsstatus = 1;
    o.curinstance = v.model;
    o.obsdatum = v.datum;
    o.curweight = v.weight;
    if (o.curinstance < 0 || static_cast<std::size_t>(o.curinstance) >= instances_.size()) return Evaluation::mismatch;
    const Instance& x = instances_[static_cast<std::size_t>(o.curinstance)];
    o.curscale = x.scale;
    if (x.mismatch) return Evaluation::mismatch;
    o.obsweight = o.curweight * x.weight;
    o.scaletype = x.type;
    o.topcategory = x.top;
    o.obscategory = o.obsdatum;
    if (o.topcategory < 1) {
        o.obsstatus = -1;
    } else if (o.scaletype == ScaleKind::ratingscale) {
        // The pointer is set whenever this line is reached: pack marks a rating scale without a
        // map as a mismatch, which has returned above.
        const std::vector<std::int16_t>& map = *x.catmap;
        o.obscategory = o.obsdatum >= 0 && static_cast<std::size_t>(o.obsdatum) < map.size()
                            ? map[static_cast<std::size_t>(o.obsdatum)]
                            : static_cast<std::int16_t>(-1);
    }
    const std::int32_t np = npositions_;
    if constexpr (Copies)
        for (std::int32_t i = 1; i <= np; ++i) copies[i] = stored[i];
    const std::int32_t* cur = stored;
    o.signrow = 0;
    o.fairbase = 0;
    std::int32_t measurable = 0;
    // The tables' extents taken once a record, not once a position.
    const Element* const elements = elements_.data();
    // The cap at INT32_MAX makes the single test below work: a negative number cast to unsigned is
    // at least 2147483648, so -1 becomes 4294967295 and fails like any number too large.
    const auto elementcount = static_cast<std::uint32_t>(std::min<std::size_t>(elements_.size(), INT32_MAX));
    const char* const added = added_.data();
    for (std::int32_t i = np; i >= 1; --i) {
        const std::int32_t e = cur[i];
        if (e == 0) continue;
        if (static_cast<std::uint32_t>(e) >= elementcount) return Evaluation::mismatch;  // negative ones too
        const Element& el = elements[e];
        if (!takestatus(o, el.status, measurable)) return Evaluation::ok;
        if (added[i]) {
            if constexpr (Copies) pm[i] = el.measure;
            o.obsmeasure += el.measure;
        } else {
            if constexpr (Copies) pm[i] = -el.measure;
            o.obsmeasure -= el.measure;
        }
        if (el.weight != 1.0f) o.obsweight *= el.weight;
    }

    return settled(o, measurable);
}

// Compares everything except the element measures. When it holds, a record gets the same scale,
// weight and status from both tables and only its measure can differ. Category maps are compared
// by address, so equal maps in different places count as different.
bool PackedTables::samerules(const PackedTables& other) const {
    if (npositions_ != other.npositions_ || added_ != other.added_ || instances_.size() != other.instances_.size() ||
        elements_.size() != other.elements_.size())
        return false;
    for (std::size_t n = 0; n < instances_.size(); ++n) {
        const Instance& x = instances_[n];
        const Instance& y = other.instances_[n];
        if (x.scale != y.scale || x.weight != y.weight || x.type != y.type || x.top != y.top ||
            x.mismatch != y.mismatch || x.catmap != y.catmap)
            return false;
    }
    for (std::size_t e = 0; e < elements_.size(); ++e)
        if (elements_[e].status != other.elements_[e].status || elements_[e].weight != other.elements_[e].weight)
            return false;
    return true;
}

Evaluation PackedTables::evaluate(const ObsValue& v, const std::int32_t* stored, std::int32_t* cur, float* pm,
                                  Observation& o) const {
    return evaluaterecord<true>(v, stored, cur, pm, o);
}

namespace {
// What the columns take of an evaluated record: the fields evaluaterecord sets.
struct Evaluated {
    // evaluaterecord and the status helpers write through these names, so they must match those of
    // Observation.
    std::int32_t curinstance = 0;
    float curweight = 0;
    std::int32_t signrow = 0;
    std::int32_t curscale = 0;
    ScaleKind scaletype = ScaleKind::ratingscale;
    std::int16_t topcategory = 0;
    float obsmeasure = 0;
    float fairbase = 0;
    float obsweight = 0;
    std::int16_t obscategory = 0;
    std::int16_t obsdatum = 0;
    std::int16_t obsstatus = 0;
};
}  // namespace

void PackedTables::evaluate(const ObsValue* values, const std::int32_t* stored, std::size_t stride, std::int64_t count,
                            RecordColumns& out) const {
    // A negative count is taken as no records, which leaves the columns empty.
    const auto n = static_cast<std::size_t>(std::max<std::int64_t>(count, 0));
    out.measure.resize(n);
    out.weight.resize(n);
    out.scale.resize(n);
    out.type.resize(n);
    out.top.resize(n);
    out.status.resize(n);
    out.mismatch = -1;
    out.weightignored = -1;
    // The element copies evaluate() makes are the stored indexes themselves
    // here (no "-" pairs), and the signed measures are not asked for.
    for (std::size_t i = 0; i < n; ++i) {
        Evaluated o;
        // Records lie `stride` entries apart, each with an unused entry 0, so the stride must
        // exceed the number of positions. With a stride of 5, record 2 starts at entry 10 and its
        // position 3 is entry 13.
        const Evaluation e = evaluaterecord<false>(values[i], stored + i * stride, nullptr, nullptr, o);
        if (e == Evaluation::mismatch) {
            // The first mismatch ends the batch: the columns hold results only for the records
            // before this index.
            out.mismatch = static_cast<std::int64_t>(i);
            return;
        }
        // Keeps the first such record only, counted from 0, whereas nextobservation numbers
        // observations from 1.
        if (e == Evaluation::weightignored && out.weightignored < 0) out.weightignored = static_cast<std::int64_t>(i);
        out.measure[i] = o.obsmeasure;
        out.weight[i] = o.obsweight;
        out.scale[i] = o.curscale;
        out.type[i] = o.scaletype;
        out.top[i] = o.topcategory;
        out.status[i] = o.obsstatus;
    }
}

}  // namespace kelvor
