#pragma once
// The count models' category probabilities from their definition, for the
// graph programs' tests: P_k ∝ C(m,k)^a e^{kB} (binomial trials, k = 0..m)
// or e^{kB} / (k!)^a (Poisson counts, k = 0..305, as far as the analysis
// takes them), a the discrimination.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvor::graphtest {

// The scales both programs' tests draw: model type, discrimination, top.
struct CountScale {
    std::int16_t type;
    float discrimination;
    std::int16_t top;
};
inline constexpr CountScale countmodelscales[] = {{1, 1, 4}, {1, .5f, 4}, {2, 1, 6}, {2, 1.5f, 6}};

inline std::vector<double> countprobabilities(int type, int m, double a, double b) {
    const int last = type == 1 ? m : 305;
    std::vector<double> p(static_cast<std::size_t>(last) + 1);
    double peak = -1e300;
    for (int k = 0; k <= last; ++k) {
        const double factor =
            type == 1 ? std::lgamma(m + 1.0) - std::lgamma(k + 1.0) - std::lgamma(m - k + 1.0) : -std::lgamma(k + 1.0);
        p[static_cast<std::size_t>(k)] = k * b + a * factor;
        peak = std::max(peak, p[static_cast<std::size_t>(k)]);
    }
    double sum = 0;
    for (double& v : p) sum += v = std::exp(v - peak);
    for (double& v : p) v /= sum;
    return p;
}

}  // namespace kelvor::graphtest
