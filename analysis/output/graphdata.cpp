/*
 * Does the arithmetic behind the graphs: binning of observations, the x axis and the change of
 * user scale. The EmpiricalBins constructor fixes the bins and category cells, touch and add
 * collect sums under (item, bin) and (cell, bin) keys, and finish sorts those sums into GraphData
 * with x in user units. xaxisrange reads the empirical and graph ranges, so these have to be set
 * before it runs. uscalerescale later adapts the prepared values without another pass.
 */
#include "analysis/output/graphdata.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/core/userunits.h"

namespace kelvor {

namespace {

// Halves to the even neighbour (the rounding of the graph data).
double halfeven(double v) { return std::nearbyint(v); }

// The limits are applied before the cast, because converting a double outside the target's range
// is undefined: 40000 becomes 32767. Values that are not finite give 0, and a fraction is cut off,
// so callers round first where that matters.
std::int16_t whole16(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int16_t>(std::clamp(v, -32767.0, 32767.0));
}

std::int32_t whole32(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

constexpr std::int32_t kMaxBins = 1000000;

}  // namespace

std::int32_t GraphData::maxitembins() const {
    std::size_t most = 0;
    for (const auto& bins : items) most = std::max(most, bins.size());
    return static_cast<std::int32_t>(most);
}

std::int32_t GraphData::maxcellbins() const {
    std::size_t most = 0;
    for (const auto& bins : catfreq) most = std::max(most, bins.size());
    return static_cast<std::int32_t>(most);
}

void graphsetup(GraphData& g, std::int32_t items) {
    // Only a high that is not above the low is moved: 0 to 0 becomes 0 to 1, while a range of 0.2
    // stays as it is.
    if (!(g.empiricalhigh > g.empiricallow)) g.empiricalhigh = g.empiricallow + 1;
    g.items.assign(static_cast<std::size_t>(std::max(items, 0)) + 1, {});
    g.test.assign(1, EmpiricalBin{});
    g.catfreq.clear();
    g.categorycells = 0;
}

void xaxisrange(GraphData& g, float graphuscale) {
    // The swap is made in `g` itself, so the graph range stays in order after the call.
    if (g.graphrangelow > g.graphrangehigh) std::swap(g.graphrangelow, g.graphrangehigh);
    float low = g.graphrangelow < g.empiricallow ? g.graphrangelow : g.empiricallow;
    double xlow = low;
    const float top = std::max(g.graphrangehigh, g.empiricalhigh);
    // The upper end goes up to a whole number, while the lower end keeps its fraction for now.
    std::int16_t xhigh = whole16(std::ceil(static_cast<double>(top)));
    g.xaxiswidened = false;
    const double width = static_cast<double>(xhigh) - xlow;
    // Ranges of about 20 units or less are left alone, and so is an exact multiple of 10. For -3.4
    // to 22.2 the high becomes 23 and the width 26.4; w10 is 3, so the width grows to 40, half on
    // each side, giving -10.2 to 30.
    if (halfeven(width) > 20) {
        const double w10 = halfeven(halfeven(width) / 10);
        if (width != 10 * w10) {
            const double wide = 10 * (w10 + 1);
            xlow -= (wide - width) / 2;
            xhigh = whole16(halfeven(xlow + wide));
            g.xaxiswidened = true;
        }
    }
    // An axis with 0 inside is made symmetric about it, the farther end deciding: -10.2 to 30
    // becomes -30 to 30. When the low end is farther, it keeps its fraction and only the high is
    // rounded, so -3.4 to 3 stays as it is.
    if (xhigh > 0 && xlow < 0) {
        if (std::fabs(xlow) > xhigh)
            xhigh = whole16(halfeven(std::fabs(xlow)));
        else
            xlow = -static_cast<double>(xhigh);
    }
    g.xaxislow = g.xaxiswidened ? xlow : static_cast<double>(static_cast<float>(xlow));
    g.xaxishigh = xhigh;
    // Room for the sliders beyond the axis, about twice |Uscale|: 2 units for a Uscale of 1, 20
    // for 10.
    const double margin = halfeven((std::fabs(static_cast<double>(userscale(graphuscale))) + 0.1) * 2);
    g.xsliderhigh = whole32(xhigh + margin);
    g.xsliderlow = whole32(halfeven(g.xaxislow - margin));
}

void uscalerescale(GraphData& g, float olduscale, float newuscale) {
    // The absolute value keeps low below high when the sign of Uscale changes; only the size of
    // the scale matters here.
    const float factor = std::fabs(userscale(newuscale) / userscale(olduscale));
    g.graphrangelow *= factor;
    g.graphrangehigh *= factor;
    g.xaxislow *= factor;
    g.xaxishigh = whole16(halfeven(g.xaxishigh * static_cast<double>(factor)));
    // An axis still at its initial 0 to 0 has no prepared data, so there are no x values to
    // change.
    if (!(g.xaxislow < g.xaxishigh)) return;
    for (std::vector<EmpiricalBin>& bins : g.items)
        for (EmpiricalBin& b : bins) b.x *= factor;
    for (std::vector<CategoryBin>& bins : g.catfreq)
        for (CategoryBin& b : bins) b.x *= factor;
}

EmpiricalBins::EmpiricalBins(double low, double high, float uscale, const std::vector<std::int16_t>& tops)
    : tops_(tops) {
    // Has to come before the test of `high`, which compares with this low and may build a new
    // range around it.
    if (!std::isfinite(low)) low = 0;
    if (!std::isfinite(high) || !(high > low)) {
        high = low + 1;
        low = low - 1;
    }
    low_ = low;
    // With the sign dropped, x rises with the logits even for a negative Uscale, so the bins stay
    // in ascending order.
    scale_ = std::fabs(userscale(uscale));
    // The extra bin gives both ends a bin centre: -2 to 3 logits at 100 bins per logit makes 501
    // bins, with bin 1 at -2 and bin 501 at 3.
    double bins = halfeven((high - low) * density_) + 1;
    if (bins > kMaxBins) {
        // Chosen so that the last bin still lies at `high`: 20,000 logits would need 2,000,001
        // bins, so the density falls to 999,999 / 20,000, just under 50 per logit.
        density_ = (kMaxBins - 1) / (high - low);
        bins = kMaxBins;
    }
    bins_ = static_cast<std::int32_t>(bins);
    if (tops_.empty()) tops_.push_back(0);
    offset_.assign(tops_.size(), 0);
    // Lays the items' categories end to end. Tops 2 and 3 for items 1 and 2 give offsets 0 and 3
    // and 7 cells in all.
    for (std::size_t i = 1; i < tops_.size(); ++i) {
        offset_[i] = cells_;
        cells_ += std::max<std::int16_t>(tops_[i], 0) + 1;
    }
    occupied_.assign(static_cast<std::size_t>(bins_) + 1, 0);
}

std::int32_t EmpiricalBins::binofmeasure(double measure) const {
    // Rounds to the nearest bin centre: with low -2 and density 100, a measure of -1.496 gives
    // 50.4, rounded to 50, hence bin 51. Measures beyond either end go to the end bins, and the
    // limits are tested before the cast to an integer.
    const double b = halfeven((measure - low_) * density_) + 1;
    if (!(b >= 1)) return 1;  // also a measure that is not a number
    return b > bins_ ? bins_ : static_cast<std::int32_t>(b);
}

// The inverse of binofmeasure, giving the bin's centre: bin 51 of that example is -1.5 logits, or
// -15 at a Uscale of 10.
float EmpiricalBins::measureofbin(std::int32_t bin) const {
    return static_cast<float>(scale_ * (static_cast<double>(bin - 1) / density_ + low_));
}

void EmpiricalBins::touch(double measure) { occupied_[static_cast<std::size_t>(binofmeasure(measure))] = 1; }

void EmpiricalBins::add(std::int32_t item, double measure, float reported, std::int32_t category, float sqresidual,
                        float zsquared, float variance) {
    const std::int32_t bin = binofmeasure(measure);
    occupied_[static_cast<std::size_t>(bin)] = 1;
    // The bin is marked before this return, so an observation without an item still widens the
    // empirical range.
    if (item < 1 || static_cast<std::size_t>(item) >= tops_.size()) return;
    Sums& s = itemsums_[key(item, bin)];
    ++s.count;
    s.observed += reported;
    s.sqresidual += sqresidual;
    s.zsquared += zsquared;
    s.variance += variance;
    // An item's first cell plus the category gives the cell: with tops 2 and 3, category 1 of item
    // 2 is cell 3 + 1 = 4. A category outside the range has still been counted in the item's sums
    // above.
    if (category >= 0 && category <= tops_[static_cast<std::size_t>(item)])
        ++cellcounts_[key(offset_[static_cast<std::size_t>(item)] + category, bin)];
}

namespace {

// The entries of a map in key order: by item (cell), then by bin.
template <typename T>
std::vector<std::pair<std::uint64_t, T>> inorder(std::unordered_map<std::uint64_t, T>& map) {
    std::vector<std::pair<std::uint64_t, T>> entries(map.begin(), map.end());
    // Frees the map before the results are built from the sorted copy. The sums are therefore gone
    // after one finish, and a second call would produce no item or category bins.
    map = {};
    std::sort(entries.begin(), entries.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    return entries;
}

// The upper half of a key is an item in itemsums_ and a cell in cellcounts_; the lower half is the
// bin in both.
std::int32_t majorof(std::uint64_t key) { return static_cast<std::int32_t>(key >> 32); }
std::int32_t binofkey(std::uint64_t key) { return static_cast<std::int32_t>(key & 0xffffffffu); }

}  // namespace

void EmpiricalBins::finish(GraphData& g) {
    bool any = false;
    // Bins are scanned upwards, so the first occupied one sets the low and the last one the high.
    // If none is occupied, the range already in `g` is kept, apart from the widening below.
    for (std::int32_t b = 1; b <= bins_; ++b) {
        if (occupied_[static_cast<std::size_t>(b)] == 0) continue;
        if (!any) g.empiricallow = measureofbin(b);
        g.empiricalhigh = measureofbin(b);
        any = true;
    }
    if (!(g.empiricalhigh > g.empiricallow)) g.empiricalhigh = g.empiricallow + 1;
    g.items.assign(tops_.size(), {});
    // Indexed directly by bin number, with index 0 unused; bins without an item's observation keep
    // a count of 0.
    g.test.assign(static_cast<std::size_t>(bins_) + 1, EmpiricalBin{});
    g.catfreq.assign(static_cast<std::size_t>(cells_), {});
    g.categorycells = cells_;
    // Items in order, each item's bins in order: every test bin adds its
    // items in item order.
    for (const auto& [k, sums] : inorder(itemsums_)) {
        if (sums.count <= 0) continue;
        const std::int32_t b = binofkey(k);
        // The sums were collected in double and are narrowed here. The test totals add these
        // narrowed values, and since float addition depends on its order, the sorted order keeps
        // the totals repeatable.
        const EmpiricalBin bin{measureofbin(b),
                               static_cast<float>(sums.observed),
                               static_cast<float>(sums.count),
                               static_cast<float>(sums.sqresidual),
                               static_cast<float>(sums.zsquared),
                               static_cast<float>(sums.variance)};
        g.items[static_cast<std::size_t>(majorof(k))].push_back(bin);
        EmpiricalBin& test = g.test[static_cast<std::size_t>(b)];
        // Every item that shares this bin sets the same x, so setting it again changes nothing.
        test.x = bin.x;
        test.observed += bin.observed;
        test.count += bin.count;
        test.sqresidual += bin.sqresidual;
        test.zsquared += bin.zsquared;
        test.variance += bin.variance;
    }
    for (const auto& [k, n] : inorder(cellcounts_))
        if (n > 0)
            g.catfreq[static_cast<std::size_t>(majorof(k))].push_back(
                CategoryBin{measureofbin(binofkey(k)), static_cast<float>(n)});
}

}  // namespace kelvor
