/*
 * Computes the two-sided t probability by a finite series whose form depends on whether df is odd
 * or even; welchtest derives df from two counts and two squared errors and feeds it in.
 */
#include "analysis/bias/tprobability.h"

#include <cmath>

namespace kelvor {

float tprobability(float t, float df) {
    // Written as a negated test so that a df that is not a number also gives 0.
    if (!(df >= 1)) return 0;
    const double v = df;
    const double at = std::fabs(static_cast<double>(t));
    const double s = -at / std::sqrt(v);
    const double g = v / (at * at + v);
    // Halves go to the even neighbour, as the series' bounds are defined.
    const double last = std::nearbyint(v - 2);
    const double parity = std::nearbyint(v - 2 * std::floor(v / 2));
    double sum = 1, term = 1;
    if (last >= 2) {
        for (double m = parity + 2; m <= last; m += 2) {
            term = term * g * (m - 1) / m;
            const double next = sum + term;
            if (next == sum) break;
            sum = next;
        }
    }
    double result;
    if (parity == 1) {
        // With df 1 only the arctangent part remains: t = 1 gives about 0.5.
        if (v == 1) sum = 0;
        result = 1 + 2 * 0.3183098862 * (std::atan(s) + g * s * sum);
    } else {
        result = 1 + s * std::sqrt(g) * sum;
    }
    return static_cast<float>(result);
}

float welchtest(float t, float& df, float c1, float c2, float q1, float q2) {
    float d = 0;
    if (c1 > 1 && c2 > 1) {
        const auto denominator =
            static_cast<float>(static_cast<double>(q1) * q1 * (c2 - 1.0) + static_cast<double>(q2) * q2 * (c1 - 1.0));
        if (denominator > 0) {
            const double q = static_cast<double>(q1) + q2;
            // Counts of 10 with q1 = q2 = 1 give 4 * 9 * 9 / 18 = 18.
            d = static_cast<float>(q * q * (c1 - 1.0) * (c2 - 1.0) / denominator);
        }
    }
    df = std::floor(d);
    return tprobability(t, df);
}

}  // namespace kelvor
