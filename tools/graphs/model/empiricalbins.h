#pragma once
// The pooling every empirical curve of both graph programs shares: points
// along the measure axis, taken in increasing measure, gathered into bins of
// one width. A template on the program's stored precision: edges and sums
// are kept in `Stored`, each expression evaluated in double first.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvor::graphmodel {

// One bin's sums: observations, observations × measure, and the curve's own.
template <std::floating_point Stored>
struct BinSums {
    Stored count = 0, countx = 0;
    std::vector<Stored> sums;
    Stored meanx() const { return Stored(double(countx) / double(count)); }
};

// What happens to the points that come after the table is full: they join
// the last row, or they are left out.
enum class BinOverflow { mergeIntoLast, drop };

// Pools points, in the order they come, into bins that are half-open on the
// left: a point belongs to the open bin while its measure is at most the
// bin's edge, so points below the range join the first bin. A point beyond
// the edge closes the open bin and moves the edge straight to the bin that
// holds it, so empty bins give no row and a far measure costs nothing. Once
// `rowlimit` rows exist no bin is closed any more. A width that is not above
// 0 (or not a number) bins nothing; points with a count not above 0 or any
// value that is not finite are skipped.
template <std::floating_point Stored>
class Binning {
public:
    Binning(Stored firstedge, Stored width, std::int64_t rowlimit, std::size_t sums, BinOverflow overflow)
        : edge_(firstedge),
          width_(width),
          rowlimit_(std::size_t(std::max<std::int64_t>(rowlimit, 0))),
          overflow_(overflow),
          usable_(width > 0 && std::isfinite(width) && std::isfinite(firstedge)) {
        open_.sums.assign(sums, Stored(0));
    }

    void add(Stored x, Stored count, std::span<const Stored> sums) {
        if (!usable_ || !(count > 0) || !std::isfinite(count) || !std::isfinite(x)) return;
        if (!std::all_of(sums.begin(), sums.end(), [](Stored v) { return std::isfinite(v); })) return;
        if (x > edge_ && rows_.size() < rowlimit_) {
            close();
            edge_ = Stored(double(edge_) + std::ceil((double(x) - edge_) / width_) * width_);
            if (edge_ < x) edge_ = Stored(double(edge_) + width_);
            if (!(edge_ >= x)) edge_ = x;  // beyond the precision of the edges
        }
        open_.count = Stored(double(open_.count) + count);
        open_.countx = Stored(double(open_.countx) + double(count) * x);
        for (std::size_t k = 0; k < sums.size() && k < open_.sums.size(); ++k)
            open_.sums[k] = Stored(double(open_.sums[k]) + sums[k]);
    }

    // The rows, in increasing measure.
    std::vector<BinSums<Stored>> finish() {
        if (open_.count > 0) {
            if (rows_.size() < rowlimit_) {
                close();
            } else if (overflow_ == BinOverflow::mergeIntoLast && !rows_.empty()) {
                BinSums<Stored>& last = rows_.back();
                last.count = Stored(double(last.count) + open_.count);
                last.countx = Stored(double(last.countx) + open_.countx);
                for (std::size_t k = 0; k < last.sums.size(); ++k)
                    last.sums[k] = Stored(double(last.sums[k]) + open_.sums[k]);
            }
        }
        return std::move(rows_);
    }

private:
    void close() {
        if (!(open_.count > 0)) return;
        rows_.push_back(open_);
        open_.count = open_.countx = 0;
        std::fill(open_.sums.begin(), open_.sums.end(), Stored(0));
    }

    Stored edge_, width_;
    std::size_t rowlimit_;
    BinOverflow overflow_;
    bool usable_;
    BinSums<Stored> open_;
    std::vector<BinSums<Stored>> rows_;
};

// v held within [low, high]: the low bound first, then the high bound, so
// that a range without room gives `high`.
template <std::floating_point Stored>
Stored heldin(Stored v, Stored low, Stored high) {
    if (v < low) v = low;
    if (v > high) v = high;
    return v;
}

// The randomness of one bin from its three sums (squared standardized
// residuals, model variances, squared residuals): the outfit mean-square,
// and the infit variance ratio, 0 where the variances are not above 0.
template <std::floating_point Stored>
Stored outfitmeansquare(const BinSums<Stored>& b) {
    return Stored(double(b.sums[0]) / double(b.count));
}
template <std::floating_point Stored>
Stored infitvarianceratio(const BinSums<Stored>& b) {
    return b.sums[1] > 0 ? Stored(double(b.sums[2]) / double(b.sums[1])) : Stored(0);
}

// The 95% confidence half-width of a bin's mean observed score: the model
// variances summed over its observations (count-weighted) in `variance`.
template <std::floating_point Stored>
Stored confidencehalfwidth(Stored variance, Stored count) {
    return Stored(1.96 * std::sqrt(double(variance) / (double(count) * double(count))));
}

}  // namespace kelvor::graphmodel
