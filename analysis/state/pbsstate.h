#pragma once
// Working sums of the point-biserial correlations of a run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvor {

// Per-element working sums of the two passes, sized 0..elemslots by the
// counting pass and released by `finishpointbiserial`. They keep the widths the
// statistics record would give them; holding them here leaves the record's
// estimation fields alone.
struct PointBiserialSums {
    std::vector<float> count;        // C: sum of w over the element's observations
    std::vector<double> scoretotal;  // S: sum of w x score
    std::vector<float> pairweight;   // W: sum of pair weights
    std::vector<float> sx, sxx, sy;  // sums of w x, w x x, w y
    std::vector<double> syy, sxy;    // sums of w y y, w x y
    // The first x and y of an element's pairs and whether later pairs
    // differed (0 no pair yet, 1 all equal so far, 2 varied): a score or an
    // average that never varies gives correlation 0 exactly, not whatever
    // the rounding of the sums leaves.
    std::vector<float> firstx, firsty;
    std::vector<std::uint8_t> xstate, ystate;

    void size(std::size_t slots);
    void release();
};

struct PointBiserial {
    PointBiserialSums sums;
    std::vector<std::int32_t> positionelements;  // per position, after the duplicate rule
};

}  // namespace kelvor
