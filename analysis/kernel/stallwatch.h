#pragma once
// When an unlimited iteration stops making progress. Iterations that no
// longer converge either swing (Newton-Raphson steps overshooting by about a
// logit) or creep with ever smaller logit changes while the largest score
// residual drifts; neither ever meets the convergence limits. Only the
// largest score residual tells progress: the logit changes of a creeping run
// shrink forever without it getting anywhere. Progress is a residual at least
// 1% below the best so far, so that a residual drifting down by ever tinier
// amounts does not count.
#include <cmath>
#include <cstdint>

namespace kelvor {

struct StallWatch {
    // A converging estimation brings its largest score residual 1% lower
    // within a few dozen iterations even when it is slow; 200 without that is
    // far past it, yet ends a stuck run in seconds on ordinary data.
    static constexpr std::int32_t kStallLimit = 200;
    static constexpr double kProgress = 0.99;

    double bestresidual = HUGE_VAL;
    std::int32_t sincebest = 0;

    void restart() { *this = StallWatch{}; }
    // Notes one iteration's largest values (any sign); true when the largest
    // score residual has not come 1% below its best for kStallLimit
    // iterations. The logit change is not a measure of progress.
    bool stalled(double maxresidual, double /*maxchange*/) {
        const double residual = std::fabs(maxresidual);
        const bool progress = residual < bestresidual * kProgress || bestresidual == HUGE_VAL;
        if (progress) bestresidual = residual;
        sincebest = progress ? 0 : sincebest + 1;
        return sincebest >= kStallLimit;
    }
};

}  // namespace kelvor
