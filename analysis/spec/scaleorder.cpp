/*
 * Picks the scales worth listing and sorts their numbers. The comparison follows a scale to its
 * statement and instance, and from there to terms, elements and definition. The chosen numbers are
 * first gathered in scale order and then sorted in place, with the progress control polled before
 * each exchange.
 */
#include "analysis/spec/scaleorder.h"

#include <cmath>
#include <string>

#include "analysis/core/headingtexts.h"
#include "analysis/core/progresscontrol.h"
#include "analysis/core/shellsorts.h"
#include "analysis/state/arrays.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Gives `none` for an index outside the vector. A -1 from one lookup can thus be passed to the
// next, which then falls back as well.
template <typename T>
T entry(const std::vector<T>& v, std::int64_t i, T none) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : none;
}

std::string term(const ModelArrays& r, std::int32_t statement, std::int32_t column) {
    // The table is held by column first and statement second.
    if (column < 0 || static_cast<std::size_t>(column) >= r.modelfields.size()) return {};
    return entry(r.modelfields[static_cast<std::size_t>(column)], statement, std::string());
}

// The number a term stands for in the listing order.
double termvalue(const ModelArrays& r, std::int32_t scale, std::int32_t column) {
    const std::int32_t statement = entry(r.scalemodel, scale, -1);
    std::string t = term(r, statement, column);
    const std::int32_t instance = entry(r.scaleinstance, scale, -1);
    if (t.find('#') != std::string::npos && instance >= 0) {
        // An instance's terms lie in a row of activepositions entries, with positions counted from
        // 1: with 3 positions, instance 2 and column 1 read entry 7.
        const std::int32_t e =
            entry(r.instanceterms, static_cast<std::int64_t>(instance) * r.activepositions + column, 0);
        t = std::to_string(elementnumber(r, e));
    }
    return std::fabs(leadingnumber(t));
}

bool observedscale(const ModelArrays& r, std::int32_t s) {
    if (entry(r.scaletop, s, std::int16_t{0}) <= 0) return false;
    if (static_cast<std::size_t>(s) >= r.catdatacount.size()) return false;
    for (double count : r.catdatacount[static_cast<std::size_t>(s)])
        if (count > 0) return true;
    return false;
}

}  // namespace

int scalecompare(const ModelArrays& r, std::int32_t scaleA, std::int32_t scaleB) {
    // The bound is inclusive because column 0 is the scale code and the positions are
    // 1..activepositions.
    for (std::int32_t c = 0; c <= r.activepositions; ++c) {
        const double ta = termvalue(r, scaleA, c);
        const double tb = termvalue(r, scaleB, c);
        if (ta != tb) return ta > tb ? 1 : -1;
    }
    const std::int32_t da = entry(r.modeldefinition, entry(r.scalemodel, scaleA, -1), -1);
    const std::int32_t db = entry(r.modeldefinition, entry(r.scalemodel, scaleB, -1), -1);
    if (da != db) return db < da ? 1 : -1;
    const std::string ca = asciiupper(term(r, entry(r.scalemodel, scaleA, -1), 0));
    const std::string cb = asciiupper(term(r, entry(r.scalemodel, scaleB, -1), 0));
    // There is no 0 for a tie: two equal scales give -1 whichever is passed first.
    return cb < ca ? 1 : -1;
}

void scaleorder(ModelArrays& r, std::int32_t& scaleinuse, ProgressControl& control) {
    // The count is kept in the caller's variable, so it is set even when the sort stops early.
    std::int32_t& n = scaleinuse;
    n = 0;
    // The list is used from 1, and scales 0..nscales may all qualify, hence nscales + 2 entries.
    if (r.scaleorderlist.size() < static_cast<std::size_t>(std::max(r.nscales, 0)) + 2)
        r.scaleorderlist.resize(static_cast<std::size_t>(std::max(r.nscales, 0)) + 2, 0);
    for (std::int32_t s = 0; s <= r.nscales; ++s)
        if (observedscale(r, s)) r.scaleorderlist[static_cast<std::size_t>(++n)] = s;

    control.start();
    std::vector<std::int32_t>& list = r.scaleorderlist;
    for (std::int32_t gap = shellgap(n); gap >= 1; gap /= 3)
        for (std::int32_t i = gap + 1; i <= n; ++i) {
            control.tick(0);
            const std::int32_t scaleA = list[static_cast<std::size_t>(i)];
            for (std::int32_t j = i - gap; j >= 1; j -= gap) {
                const std::int32_t scaleB = list[static_cast<std::size_t>(j)];
                // 1 means scaleA already stands after scaleB, so it has reached its place for this
                // gap. A tie does not break, so equal scales change places and their first order
                // is not kept.
                if (scalecompare(r, scaleA, scaleB) == 1) break;
                control.poll();
                // Entries are only ever swapped, so a list left here still holds each chosen scale
                // once, but perhaps not in order. The closing end() is then skipped.
                if (control.ended()) return;
                // scaleA sits at j + gap on each turn, so the swap moves it one gap towards the
                // front.
                std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(j + gap)]);
            }
        }
    control.end();
}

}  // namespace kelvor
