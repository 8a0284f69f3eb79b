#include "analysis/kernel/fitstats.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace kelvor {

namespace {
float signof(float x) { return x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f); }

float heldnine(float x) { return std::fabs(x) > 9.0f ? signof(x) * 9.0f : x; }

// Real cube root; a negative ratio (only from faulty sums) keeps its sign
// rather than turning into a value that is not a number.
double cuberoot(double x) { return x >= 0 ? std::pow(x, 1.0 / 3.0) : -std::pow(-x, 1.0 / 3.0); }
}  // namespace

void fitmeansquare(float d, float v, float n, float& zstd, float& meansquare, float& df, float minexp, bool whexact) {
    if (d <= 0.0f) {
        zstd = 0.0f;
        meansquare = 1.0f;
        return;
    }
    meansquare = heldnine(n / std::max(d, minexp * n));
    if (v <= 0.0f) {
        zstd = 0.0f;
        return;
    }
    const float q = std::sqrt(v) / (3.0f * d);
    // The cube root of the unheld ratio, in double precision.
    float z = static_cast<float>((cuberoot(static_cast<double>(n) / static_cast<double>(d)) - 1.0) / q);
    if (whexact) z = z + q;
    if (std::isnan(z)) z = 0.0f;  // 0/0 when q underflowed and the ratio is exactly 1
    zstd = heldnine(z);
    const float dof = 2.0f * d * d / v;
    df = std::isfinite(dof) ? dof : FLT_MAX;
}

float erf(float x) {
    const double s = x < 0 ? -1.0 : 1.0;
    const double t = std::fabs(static_cast<double>(x)) / std::sqrt(2.0);
    const double u = 1.0 / (1.0 + 0.3275911 * t);
    const double e =
        1.0 - u * (0.254829592 + u * (-0.284496736 + u * (1.421413741 + u * (-1.453152027 + u * 1.061405429)))) *
                  std::exp(-t * t);
    const double phi = (s * e + 1.0) * 0.5;
    return static_cast<float>(1.0 - 2.0 * std::fabs(0.5 - std::fabs(phi)));
}

float chisquareprob(double& x, double& f) {
    if (x <= 0 || f < 1) {
        if (x < 0) x = 0;
        if (f < 1) f = 0;
        return 1.0f;
    }
    double z;
    if (f == 1) {
        z = std::sqrt(x);
    } else if (f - 1 == x) {
        z = -(0.08 / f + 1.0 / 3.0) / std::sqrt(2 * f - 2);
    } else {
        const double g = f - 1;
        // Never below 0 in exact arithmetic; rounding may dip under it.
        const double spread = std::max(0.0, g * std::log(g / x) + x - g);
        z = (x - f + 2.0 / 3.0 - 0.08 / f) * std::sqrt(spread) / std::fabs(x - g);
    }
    const double d = std::fabs(z) > 14.14 ? 10.0 : std::fabs(z) * 0.7071067812;
    const double poly =
        1 + d * (0.0705230784 +
                 d * (0.0422820123 + d * (0.0092705272 + d * (0.0001520143 + d * (0.0002765672 + d * 0.0000430638)))));
    double p = 0.5 * std::pow(poly, -16.0);
    if (z < 0) p = 1 - p;
    if (f == 1) p = 2 * p;
    return static_cast<float>(p);
}

}  // namespace kelvor
