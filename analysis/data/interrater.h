#pragma once
// Inter-rater agreement: how often two raters who rated the same thing gave
// the same category, observed and as the model expects. Two observations
// rate the same thing when they agree in the elements of every agreement
// facet; each pair of them from two different raters is one opportunity.
#include <cstdint>
#include <vector>

#include "analysis/core/interraterstate.h"

namespace kelvor {

struct Analysis;
struct PassTables;

// The element rows of the loaded observations at positions 1..width,
// observation numbers from 1.
struct IrRows {
    std::vector<std::int32_t> cells;
    std::int32_t width = 0;
    const std::int32_t* row(std::int32_t observation) const {
        return cells.data() + static_cast<std::size_t>(observation - 1) * static_cast<std::size_t>(width);
    }
};

// Computes the totals and the per-rater percentages for the facet named
// first in Inter-rater=. Sets that entry to 0 when they cannot be computed.
// A fast-forward request ends it early with partial sums.
void interraterstats(Analysis& a);
void interraterstats(Analysis& a, const PassTables& t);

// -1 when the row of observation `first` is greater than that of `second` at
// the agreement positions (flags -1, compared from position 1 on), else 0.
std::int32_t ircompare(std::int32_t first, std::int32_t second, const IrRows& rows,
                       const std::vector<std::int16_t>& flags);
// One sift-down step of the heap order(lower..upper) from `root`.
void irsift(std::vector<std::int32_t>& order, std::int32_t root, std::int32_t lower, std::int32_t upper,
            const IrRows& rows, const std::vector<std::int16_t>& flags);
// Heap sort of order(1..n), ascending by the rows at the agreement
// positions, with progress marks; returns at once on a fast-forward request.
void irsort(Analysis& a, std::int32_t n, std::vector<std::int32_t>& order, const IrRows& rows,
            const std::vector<std::int16_t>& flags);

}  // namespace kelvor
