#pragma once
// The graph data of one Graphs-menu request: the empirical curves binned
// over the observation measures and the x range of the axis. Its owner (the
// menu handler) keeps it from one preparation to the next; the hand-over file
// and the built-in graph window read it. x values are user units from the
// logit origin: |Uscale| x logits.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelvor {

// The sums of one occupied bin.
struct EmpiricalBin {
    float x = 0;
    float observed = 0, count = 0, sqresidual = 0, zsquared = 0, variance = 0;
};

struct CategoryBin {
    float x = 0;
    float count = 0;
};

struct GraphData {
    // Per graph item 1..N (index 0 empty): its occupied bins in measure order
    // (empx, empobserved, empcount, empsqresidual, empzsquared, empvariance).
    std::vector<std::vector<EmpiricalBin>> items;
    // Test randomness per bin 0..G (testx ...); only bins with a count matter.
    std::vector<EmpiricalBin> test;
    // Per category cell 0..categorycells-1: its occupied bins (catfreqx, catfreqcount).
    std::vector<std::vector<CategoryBin>> catfreq;
    std::int32_t categorycells = 0;

    float empiricallow = 0, empiricalhigh = 0;
    // The window's x-range input: the expected-score range of Table 8.
    float graphrangelow = 0, graphrangehigh = 0;

    double xaxislow = 0;  // single precision unless widened to a multiple of 10
    bool xaxiswidened = false;
    std::int16_t xaxishigh = 0;
    std::int32_t xsliderlow = 0, xsliderhigh = 0;

    // The largest number of occupied bins of any item (B) and of any cell (C).
    std::int32_t maxitembins() const;
    std::int32_t maxcellbins() const;
};

// Empty empirical results for `items` items (no empirical curves wanted);
// the empirical range keeps its values, widened to at least one unit.
void graphsetup(GraphData& g, std::int32_t items);

// The x axis from the graph range, the empirical range and Uscale.
void xaxisrange(GraphData& g, float graphuscale);

// After Uscale changes from `olduscale` to `newuscale`: the x-axis and graph
// ranges and, once data are prepared (axis low below high), the empirical x
// values are multiplied by |new / old|, a Uscale of 0 counting as 1.
void uscalerescale(GraphData& g, float olduscale, float newuscale);

// One pass's binning: bins of 1/density logit over [low, high]; only
// occupied bins get storage. Items are numbered from 1, their categories
// from 0 to their top.
class EmpiricalBins {
public:
    // `tops` holds each item's top category, index 0 unused. A range that is
    // not wider than its low becomes low - 1 .. low + 1 logits. Uscale 0
    // counts as 1; beyond 1,000,000 bins the density drops so that the bins
    // stay within that count.
    EmpiricalBins(double low, double high, float uscale, const std::vector<std::int16_t>& tops);

    std::int32_t bins() const { return bins_; }
    double density() const { return density_; }
    // Marks the bin of an observation at `measure` as occupied (the
    // empirical range covers it) even when it belongs to no item.
    void touch(double measure);
    // Adds one observation of item `item` (only its bin is marked outside
    // 1..N; a category outside 0..top goes to no category cell).
    void add(std::int32_t item, double measure, float reported, std::int32_t category, float sqresidual, float zsquared,
             float variance);
    // Moves the results into `g` (keeping its graph range).
    void finish(GraphData& g);

private:
    struct Sums {
        std::int32_t count = 0;
        double observed = 0, sqresidual = 0, zsquared = 0, variance = 0;
    };
    std::int32_t binofmeasure(double measure) const;
    float measureofbin(std::int32_t bin) const;
    static std::uint64_t key(std::int32_t major, std::int32_t bin) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(major)) << 32) | static_cast<std::uint32_t>(bin);
    }

    double low_ = 0, density_ = 100;
    float scale_ = 1;
    std::int32_t bins_ = 1;
    std::vector<std::int16_t> tops_;
    std::vector<std::int32_t> offset_;  // first cell of each item
    std::int32_t cells_ = 0;
    std::vector<unsigned char> occupied_;  // per bin: an observation fell in it
    // Only the (item, bin) and (cell, bin) pairs that occur take memory, so
    // a facet of many elements over many bins stays within the data's size.
    std::unordered_map<std::uint64_t, Sums> itemsums_;
    std::unordered_map<std::uint64_t, std::int32_t> cellcounts_;
};

}  // namespace kelvor
