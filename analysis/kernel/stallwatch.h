#pragma once
// When an unlimited iteration stops making progress. Iterations that no
// longer converge either swing (Newton-Raphson steps overshooting by about a
// logit) or creep at a fixed residual with tiny changes; neither ever meets
// the convergence limits. The watch follows the smallest largest-score-residual
// and the smallest largest-logit-change seen so far: while either still
// reaches a new minimum the iterations are getting somewhere.
#include <cmath>
#include <cstdint>

namespace kelvor {

struct StallWatch {
    // A converging estimation improves one of the two within a few dozen
    // iterations even when it is slow (a shrinking step factor halves the
    // change every few iterations); 200 without any new minimum is far past
    // that, yet ends a stuck run in seconds on ordinary data.
    static constexpr std::int32_t kStallLimit = 200;

    double bestresidual = HUGE_VAL;
    double bestchange = HUGE_VAL;
    std::int32_t sincebest = 0;

    void restart() { *this = StallWatch{}; }
    // Notes one iteration's largest values (any sign); true when neither has
    // reached a new minimum for kStallLimit iterations.
    bool stalled(double maxresidual, double maxchange) {
        const double residual = std::fabs(maxresidual), change = std::fabs(maxchange);
        bool better = false;
        if (residual < bestresidual) {
            bestresidual = residual;
            better = true;
        }
        if (change < bestchange) {
            bestchange = change;
            better = true;
        }
        sincebest = better ? 0 : sincebest + 1;
        return sincebest >= kStallLimit;
    }
};

}  // namespace kelvor
