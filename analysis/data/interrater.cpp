#include "analysis/data/interrater.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/core/modelkernel.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/kernel/catprobs.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Progress marks: the nearest whole number, halves to the even one.
std::int64_t marksdue(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

// What the statistics read and write of the run.
struct InterRaterRun {
    Settings& settings;
    ObservationStore& store;
    ModelArrays& arrays;
    const PassTables& t;
    InterRaterStats& ir;
    PassControl& control;
};

// The statistics cannot be computed: no inter-rater lines.
void notcomputed(InterRaterRun& a, const std::string& warning) {
    if (!warning.empty()) a.control.warn(warning);
    a.settings.interrater[0] = 0;
}

// The progress bar of one stage on the store's pass fields: ">" opens it,
// "=" marks follow the steps done and closing fills it up to "<".
struct InterRaterProgress {
    InterRaterRun& a;
    // The stage's screen line and ">"; false when the run stops.
    bool open(const std::string& title) {
        a.control.show(title);
        a.control.mark(">");
        return !a.control.stopping();
    }

    // No marks drawn yet; `steps` steps fill the bar.
    void start(double steps) {
        StoreState& st = a.store.state();
        st.passmarks = 0;
        st.progressscale = static_cast<double>(a.settings.progresswidth) / steps;
    }

    // Draws the marks due after `done` steps; false when the run stops.
    bool advance(double done) {
        StoreState& st = a.store.state();
        st.progressdone = marksdue(done * st.progressscale);
        if (st.progressdone > st.passmarks) {
            a.control.mark(repchar(static_cast<long>(st.progressdone - st.passmarks), "="));
            st.passmarks = st.progressdone;
        }
        return true;
    }

    // The missing marks and "<".
    void close() { closepassbar(a.store.state(), a.settings.progresswidth, a.control); }
};

bool greater(std::int32_t first, std::int32_t second, const AgreementRows& rows,
             const std::vector<std::int16_t>& flags) {
    return agreementcompare(first, second, rows, flags) == -1;
}

// The rater facet named first in Inter-rater=, its position and the
// agreement positions, with at least two raters that rated; grows the
// percentage tables to the facet. False when there is nothing to compute.
bool findraterfacet(InterRaterRun& a, RaterFacet& raters) {
    const PassTables& t = a.t;
    std::vector<std::int16_t>& interrater = a.settings.interrater;
    if (interrater.empty()) return false;
    const std::int16_t f = interrater[0];
    if (f < 1) return false;
    raters.facet = f;
    const ModelArrays& m = a.arrays;
    const std::int32_t np = t.npositions;
    if (np < 0 || !insidetable(t.activefacet, np)) {
        reportindexoutofrange(a.control, 2);
        return false;
    }

    // The rater position.
    std::int32_t& p = raters.position;
    for (std::int32_t i = 1; i <= np && p == 0; ++i)
        if (t.activefacet[static_cast<std::size_t>(i)] == f) p = i;
    if (p == 0) {
        notcomputed(a, "Inter-rater agreement facet" + numbertext(f) +
                           " is not active in the data: interrater agreement not computed");
        return false;
    }

    // Agreement positions: every other facet, or the facets listed after the rater facet.
    std::vector<std::int16_t>& flags = raters.flags;
    flags.assign(static_cast<std::size_t>(np) + 1, 0);
    bool agreement = false;
    for (std::int32_t i = 1; i <= np; ++i) {
        const std::int16_t facet = t.activefacet[static_cast<std::size_t>(i)];
        if (facet < 1 || facet == f) continue;
        const bool listed =
            interrater.size() == 1 || std::find(interrater.begin() + 1, interrater.end(), facet) != interrater.end();
        if (listed) {
            flags[static_cast<std::size_t>(i)] = -1;
            agreement = true;
        }
    }
    if (!agreement) {
        notcomputed(a, "No active agreement facets: interrater agreement not computed");
        return false;
    }
    flags[static_cast<std::size_t>(p)] = 1;

    // Observation numbers must fit the 32-bit order table.
    if (a.store.state().obscount > 2147483646) {
        notcomputed(a, "Interrater=0 ; too many observations to match");
        return false;
    }

    // At least two raters with observations.
    if (!insidetable(m.facetlow, f) || !insidetable(m.facethigh, f)) {
        notcomputed(a, "");
        return false;
    }
    raters.first = m.facetlow[static_cast<std::size_t>(f)];
    raters.last = m.facethigh[static_cast<std::size_t>(f)];
    int rated = 0;
    for (std::int32_t k = std::max(raters.first, 1); k <= raters.last && rated < 2; ++k)
        if (insidetable(m.elemstats, k) && m.elemstats[static_cast<std::size_t>(k)].tcount != 0) ++rated;
    if (rated < 2) {
        notcomputed(a, "");
        return false;
    }

    // The percentages are sized by the caller; a table smaller than the
    // facet is grown so that every rater has its place.
    InterRaterStats& ir = a.ir;
    if (ir.observedpercent.size() < raters.raters()) ir.observedpercent.resize(raters.raters(), 0.0f);
    if (ir.expectedpercent.size() < raters.raters()) ir.expectedpercent.resize(raters.raters(), 0.0f);
    return true;
}

// Loads the observations that take part: used (status 1, 2 or -3), with a
// positive weight and a rater of the facet. False when it ends early.
bool loadratings(InterRaterRun& a, const RaterFacet& raters, LoadedRatings& loaded) {
    StoreState& st = a.store.state();
    PassControl& control = a.control;
    const std::int32_t np = a.t.npositions;
    control.show("Computing inter-rater agreement for facet" + numbertext(raters.facet) + ": press Ctrl+F to exit");
    const std::string nomemory = "Interrater=0 ; not enough allocatable memory available for ";
    loaded.rows.width = np;
    try {
        loaded.order.reserve(static_cast<std::size_t>(st.obscount) + 1);
        loaded.observations.reserve(static_cast<std::size_t>(st.obscount) + 1);
        loaded.rows.cells.reserve(static_cast<std::size_t>(st.obscount) * static_cast<std::size_t>(np));
    } catch (const std::bad_alloc&) {
        notcomputed(a, nomemory);
        return false;
    } catch (const std::length_error&) {
        notcomputed(a, nomemory);
        return false;
    }
    loaded.order.push_back(0);
    loaded.observations.push_back(AgreementObservation{});

    control.show("Loading up to" + numbertext(st.obscount) + " observations ...");
    startpass(st, a.settings.progresswidth, control);
    if (control.stopping()) return false;
    std::int32_t n = 0;
    const Observation& o = st.current;
    while (st.obscurrent < st.obscount) {
        nextobservation(a.store, a.arrays, a.t, control);
        if (control.fastforward() || control.stopping()) return false;
        if (o.obsstatus != 1 && o.obsstatus != 2 && o.obsstatus != -3) continue;
        if (!(o.obsweight > 0)) continue;
        if (st.storedelements.size() <= static_cast<std::size_t>(np)) {
            reportindexoutofrange(control, 7);
            return false;
        }
        const std::int32_t r = st.storedelements[static_cast<std::size_t>(raters.position)];
        if (r < raters.first || r > raters.last) continue;
        try {
            n += 1;
            loaded.order.push_back(n);
            loaded.observations.push_back(
                AgreementObservation{o.curinstance, o.obsweight, o.obscategory, o.obsmeasure, o.obsstatus});
            loaded.rows.cells.insert(loaded.rows.cells.end(), st.storedelements.begin() + 1,
                                     st.storedelements.begin() + 1 + np);
        } catch (const std::bad_alloc&) {
            notcomputed(a, nomemory);
            return false;
        }
    }

    InterRaterProgress{a}.close();
    if (n == 0) {
        notcomputed(a, "Interrater=0 ; no relevant observations");
        return false;
    }
    return true;
}

// Sorts the loaded observations so that each rated thing's are together.
// False when it ends early.
bool sortratings(InterRaterRun& a, const RaterFacet& raters, LoadedRatings& loaded) {
    PassControl& control = a.control;
    InterRaterProgress bar{a};
    if (!bar.open("Sorting" + numbertext(loaded.count()) + " observations ...")) return false;
    bar.start(agreementsortsteps(loaded.count()));
    agreementsort(loaded.count(), loaded.order, loaded.rows, raters.flags, [&](std::int64_t steps) {
        if (control.fastforward()) return false;
        if (!bar.advance(static_cast<double>(steps))) return false;
        control.poll();
        return !control.stopping();
    });
    if (control.fastforward()) return false;
    bar.close();
    return !control.stopping();
}

// Pairs every two observations of different raters within each group of
// the sorted observations, adding to the totals and per-rater sums of
// the statistics and to `opportunities` (per rater). False when it ends early.
bool matchraterpairs(InterRaterRun& a, const RaterFacet& raters, const LoadedRatings& loaded,
                     std::vector<float>& opportunities) {
    PassControl& control = a.control;
    Observation& current = a.store.state().current;
    const std::int32_t n = loaded.count();
    InterRaterProgress bar{a};
    bar.start(static_cast<double>(n));
    if (!bar.open("Matching ...")) return false;
    InterRaterStats& ir = a.ir;
    ir.opportunityweight = 0;
    ir.exactagreement = 0;
    ir.expectedagreement = 0;
    const std::vector<std::int32_t>& order = loaded.order;
    const auto rater = [&](std::int32_t number) { return loaded.rows.row(number)[raters.position - 1] - raters.first; };
    const auto side = [&](std::int32_t number, RaterSide& s) {
        return takeraterside(current, a.arrays, a.settings.hardware, control, a.t,
                             loaded.observations[static_cast<std::size_t>(number)], s);
    };
    RaterSide x, y;
    std::int32_t i = 1;
    while (i < n) {
        const std::int32_t groupend = ratedgroupend(order, i, loaded.rows, raters.flags);
        for (std::int32_t ix = i; ix <= groupend; ++ix) {
            const std::int32_t ox = order[static_cast<std::size_t>(ix)];
            if (!side(ox, x)) return false;
            // The current observation keeps the first rater's weight and category.
            current.obsweight = x.obs.weight;
            current.obscategory = x.obs.category;
            x.rater = rater(ox);
            for (std::int32_t iy = ix + 1; iy <= groupend; ++iy) {
                const std::int32_t oy = order[static_cast<std::size_t>(iy)];
                y.rater = rater(oy);
                if (y.rater == x.rater) continue;  // the same rater twice is no opportunity
                if (!side(oy, y)) return false;
                addraterpair(ir, opportunities, x, y);
            }
            control.poll();
            if (control.stopping() || control.failed() || control.fastforward()) return false;
            if (!bar.advance(static_cast<double>(ix))) return false;
        }
        i = groupend + 1;
    }
    return true;
}

}  // namespace

void reportindexoutofrange(FailureSink& failures, int step) {
    failures.internalerror("interraterstats" + numbertext(step) + " : 9 Subscript out of range");
}

std::int32_t agreementcompare(std::int32_t first, std::int32_t second, const AgreementRows& rows,
                              const std::vector<std::int16_t>& flags) {
    const std::int32_t* a = rows.row(first);
    const std::int32_t* b = rows.row(second);
    for (std::int32_t p = 1; p <= rows.width; ++p) {
        if (!insidetable(flags, p) || flags[static_cast<std::size_t>(p)] != -1) continue;
        const std::int32_t x = a[p - 1];
        const std::int32_t y = b[p - 1];
        if (x != y) return x > y ? -1 : 0;
    }
    return 0;
}

void agreementsift(std::vector<std::int32_t>& order, std::int32_t root, std::int32_t lower, std::int32_t upper,
                   const AgreementRows& rows, const std::vector<std::int16_t>& flags) {
    std::int64_t r = root;
    for (;;) {
        std::int64_t c = 2 * r - lower + 1;
        if (c > upper) return;
        const auto at = [&order](std::int64_t i) { return order[static_cast<std::size_t>(i)]; };
        if (c < upper && greater(at(c + 1), at(c), rows, flags)) c += 1;
        if (greater(at(r), at(c), rows, flags)) return;
        std::swap(order[static_cast<std::size_t>(r)], order[static_cast<std::size_t>(c)]);
        r = c;
    }
}

double agreementsortsteps(std::int32_t n) { return static_cast<double>(n) + (n + 1) / 2 - 1; }

void agreementsort(std::int32_t n, std::vector<std::int32_t>& order, const AgreementRows& rows,
                   const std::vector<std::int16_t>& flags, const std::function<bool(std::int64_t steps)>& step) {
    if (n < 1 || order.size() <= static_cast<std::size_t>(n)) return;
    std::int64_t steps = 0;
    for (std::int32_t r = (n + 1) / 2; r >= 1; --r) {
        agreementsift(order, r, 1, n, rows, flags);
        if (!step(++steps)) return;
    }
    for (std::int32_t m = n; m >= 2; --m) {
        std::swap(order[static_cast<std::size_t>(m)], order[1]);
        agreementsift(order, 1, 1, m - 1, rows, flags);
        if (!step(++steps)) return;
    }
}

void interraterstats(Settings& settings, ObservationStore& store, ModelArrays& m, const PassTables& t,
                     InterRaterStats& ir, PassControl& control) {
    InterRaterRun a{settings, store, m, t, ir, control};
    RaterFacet raters;
    if (!findraterfacet(a, raters)) return;
    LoadedRatings loaded;
    if (!loadratings(a, raters, loaded)) return;
    if (!sortratings(a, raters, loaded)) return;
    std::vector<float> opportunities(raters.raters(), 0.0f);
    if (!matchraterpairs(a, raters, loaded, opportunities)) return;
    raterpercentages(ir, opportunities);
    InterRaterProgress{a}.close();
}

}  // namespace kelvor
