/*
 * Sizes the tables that positions, statements and instances are kept in. facetorder sets up the
 * one-to-one order of positions and facets, modeltables makes cleared statement tables once
 * nmodels is final, and growmodels enlarges the instance tables as ninstances rises. The first two
 * share a check that the position tables reach datafacets, and both stop early when that sizing
 * fails.
 */
#include "analysis/spec/modeltables.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "analysis/core/errorreporter.h"
#include "analysis/core/messagesink.h"
#include "analysis/state/arrays.h"

namespace kelvor {

namespace {

// The bound is the highest index used, so 3 gives four entries, 0 to 3, and a negative bound gives
// none.
std::size_t entries(std::int32_t bound) { return bound < 0 ? 0 : static_cast<std::size_t>(bound) + 1; }

// The position tables must reach data position `datafacets`; a table sized
// for fewer positions earlier is sized again rather than written past.
bool positionssized(const ModelArrays& r) {
    const std::size_t need = entries(r.datafacets);
    return r.positionbound != 0 && r.entered.size() >= need && r.positionfacet.size() >= need &&
           r.activefacet.size() >= need && r.activeposition.size() >= need && r.rangeallowed.size() >= need;
}

// Tables that are already long enough are left untouched, so an order entered earlier survives a
// second call.
bool sizepositions(ModelArrays& r, MessageSink& lines) {
    if (positionssized(r)) return true;
    if (!sizeentered(r)) {
        lines.internalerror(internalerrortext("sizeentered", 0, 6, "Overflow"));
        return false;
    }
    return true;
}

}  // namespace

void facetorder(ModelArrays& r, ModelTables& m, MessageSink& lines) {
    m.enteredinorder = -1;
    // The order matters: datafacets falls back on nfacets, activepositions then falls back on
    // datafacets, and the sizing below needs datafacets.
    if (r.datafacets == 0) r.datafacets = r.nfacets;
    if (r.activepositions == 0) r.activepositions = r.datafacets;
    if (!sizepositions(r, lines)) return;
    for (std::int16_t i = r.datafacets; i >= 1; --i) {
        const auto p = static_cast<std::size_t>(i);
        r.positionfacet[p] = i;
        r.activefacet[p] = i;
        r.entered[p] = i;
        r.activeposition[p] = i;
    }
}

void modeltables(ModelArrays& r, ModelTables& m, MessageSink& lines) {
    if (!sizepositions(r, lines)) return;
    try {
        const std::size_t n = entries(r.nmodels);
        const std::size_t positions = entries(r.datafacets);
        // The field comes first and the statement second, as in modelfields[f][m]; termlow and
        // termhigh are indexed the other way round.
        r.modelfields.assign(entries(r.lastfield), std::vector<std::string>(n));
        r.modelweight.assign(n, 0.0f);
        r.modeltype.assign(n, ScaleKind::ratingscale);
        r.modeldefinition.assign(n, 0);
        r.modelinstance.assign(n, -2);
        r.modelkeep.assign(n, 0);
        m.modelhash.assign(n, 0);
        m.modelsignrow.assign(n, 0);
        m.modelcount.assign(n + 1, 0);
        m.termlow.assign(n, std::vector<std::int32_t>(positions, 0));
        m.termhigh.assign(n, std::vector<std::int32_t>(positions, 0));
    } catch (const std::bad_alloc&) {
        lines.internalerror(internalerrortext("modeltables", 0, 7, "Out of memory"));
    }
}

void growmodels(ModelArrays& r, MessageSink& lines) {
    // ninstances is the highest index in use, so a negative value needs no room.
    if (r.ninstances < 0) return;
    try {
        const auto last = static_cast<std::size_t>(r.ninstances);
        if (r.instancescale.size() < last + 1 || r.instancemodel.size() < last + 1) {
            // resize keeps the instances already stored, where the assign in modelsizes would
            // clear them.
            r.instancemodel.resize(last + 101, 0);
            r.instancescale.resize(last + 101, 0);
        }
        const auto positions = static_cast<std::size_t>(std::max<std::int16_t>(r.activepositions, 0));
        // With ninstances 101 and three positions, 102 * 3 + 1 = 307 cells are needed and 201 * 3
        // + 1 = 604 are made, so later calls seldom have to move the table.
        if (r.instanceterms.size() < (last + 1) * positions + 1)
            r.instanceterms.resize((last + 100) * positions + 1, 0);
    } catch (const std::bad_alloc&) {
        lines.internalerror(internalerrortext("growmodels", 0, 7, "Out of memory"));
    } catch (const std::length_error&) {
        lines.internalerror(internalerrortext("growmodels", 0, 7, "Out of memory"));
    }
}

}  // namespace kelvor
