/*
 * Gives the scale and category tables their sizes and starting values. Instances link scales to
 * statements; the statements give the scale types, and types and top categories give two widths,
 * one for category codes and one for modelled categories. The order matters: scalemodel must have
 * its size before scalerange writes to it, and scalerange must run before any table that uses the
 * widths. Earlier contents are discarded.
 */
#include "analysis/spec/scaletables.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis/core/errorreporter.h"
#include "analysis/core/messagesink.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"

namespace kelvor {

namespace {

constexpr std::size_t kProbabilityEntries = 306;  // categories 0..305

// Turns a highest index into a size: 4 gives 5 entries for 0..4, and a negative bound gives none.
std::size_t entries(std::int32_t bound) { return bound < 0 ? 0 : static_cast<std::size_t>(bound) + 1; }

// The scale of instance k, when it is one of the tables' scales.
bool scaleofinstance(const ModelArrays& r, std::int32_t k, std::size_t& scale) {
    if (k < 0 || static_cast<std::size_t>(k) >= r.instancescale.size()) return false;
    const std::int32_t s = r.instancescale[static_cast<std::size_t>(k)];
    if (s < 0 || s > r.nscales) return false;
    scale = static_cast<std::size_t>(s);
    return true;
}

// The model type of the statement that defines scale s; -1 when there is none.
ScaleKind scaletype(const ModelArrays& r, std::size_t s) {
    if (s >= r.scalemodel.size()) return ScaleKind::missing;
    const std::int32_t m = r.scalemodel[s];
    if (m < 0 || static_cast<std::size_t>(m) >= r.modeltype.size()) return ScaleKind::missing;
    return r.modeltype[static_cast<std::size_t>(m)];
}

bool observed(const ModelArrays& r, std::size_t s) {
    if (s >= r.catdatacount.size()) return false;
    const std::vector<double>& counts = r.catdatacount[s];
    // Stops at the shorter of the highest data code and the counts held; an empty row gives -1, so
    // the loop does not run.
    const std::int32_t top = std::min<std::int32_t>(r.maxdatacode, static_cast<std::int32_t>(counts.size()) - 1);
    for (std::int32_t c = top; c >= 0; --c)
        if (counts[static_cast<std::size_t>(c)] > 0) return true;
    return false;
}

template <typename T>
void table(std::vector<std::vector<T>>& t, std::size_t scales, std::size_t categories) {
    t.assign(scales, std::vector<T>(categories, T{}));
}

}  // namespace

std::vector<float> logfactorials() {
    std::vector<float> table(kProbabilityEntries, 0.0f);
    // Entries 0 and 1 stay 0, since 0! and 1! are both 1. Entry 3 is ln 2 + ln 3, about 1.792.
    // Each logarithm is rounded to float before it is added, so summing in double would change the
    // last digits.
    for (std::size_t i = 2; i < kProbabilityEntries; ++i)
        table[i] = table[i - 1] + static_cast<float>(std::log(static_cast<double>(i)));
    return table;
}

void scalerange(ModelArrays& r) {
    // Counting down lets the lowest instance write last: if instances 2 and 5 share a scale, the
    // statement of 2 stays.
    for (std::int32_t k = r.ninstances; k >= 0; --k) {
        std::size_t s = 0;
        if (scaleofinstance(r, k, s) && static_cast<std::size_t>(k) < r.instancemodel.size())
            r.scalemodel[s] = r.instancemodel[static_cast<std::size_t>(k)];
    }
    r.maxcatcode = 1;
    r.maxcategory = 1;
    for (std::size_t s = 0; s < entries(r.nscales); ++s) {
        const std::int16_t top = s < r.scaletop.size() ? r.scaletop[s] : 0;
        r.maxcatcode = std::max(r.maxcatcode, top);
        const ScaleKind type = scaletype(r, s);
        if (observed(r, s) && type == ScaleKind::ratingscale) r.maxcategory = std::max(r.maxcategory, top);
        // Takes the highest top among the scales met so far, whatever their type and whether
        // observed or not. With tops 3, 5 and 2 and a binomial scale second, both bounds end at 5.
        if (type == ScaleKind::binomialtrials || type == ScaleKind::poissoncounts) r.maxcategory = r.maxcatcode;
    }
}

void scaletables(ModelArrays& r, ModelTables& t, MessageSink& lines) {
    try {
        const std::size_t scales = entries(r.nscales);
        r.scalemodel.assign(scales, -1);
        r.scaleoffset.assign(scales, 0);
        // One entry more than there are scales, because the list is filled from 1.
        r.scaleorderlist.assign(scales + 1, 0);
        r.scaleinstance.assign(scales + 1, -1);
        // Counting up makes the highest instance of a scale the one kept here, while scalemodel
        // takes its statement from the lowest.
        for (std::int32_t k = 0; k <= r.ninstances; ++k) {
            std::size_t s = 0;
            if (scaleofinstance(r, k, s)) r.scaleinstance[s] = k;
        }
        scalerange(r);

        const std::size_t codes = entries(r.maxcatcode);
        const std::size_t categories = entries(r.maxcategory);
        // The counts and the map are indexed by category code and get the wider size; the tables
        // from catcumvar on use maxcategory, which is never above maxcatcode.
        table(r.catobscount, scales, codes);
        table(r.catexpcount, scales, codes);
        table(r.catmap, scales, codes);
        t.catstats.assign(scales, std::vector<std::array<double, 6>>(codes, std::array<double, 6>{}));
        table(r.catcumvar, scales, categories);
        table(r.scaleparam, scales, categories);
        table(r.catlabels, scales, categories);
        table(r.prevthreshold, scales, categories);
        table(r.catstatus, scales, categories);
        t.scalebottom.assign(scales, 0);

        r.catprob.assign(kProbabilityEntries, 0.0f);
        if (t.poissonscales != 0) {
            t.logfactorial = logfactorials();
        } else {
            // Without a Poisson scale a single zero entry is kept instead of the full table.
            t.logfactorial.assign(1, 0.0f);
        }
    } catch (const std::bad_alloc&) {
        // Tables sized before memory ran out keep their new sizes; the later ones are as they
        // were.
        lines.internalerror(internalerrortext("scaletables", 0, 7, "Out of memory"));
    }
}

}  // namespace kelvor
