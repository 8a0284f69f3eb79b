#pragma once
// Limits that keep the model arithmetic finite in single precision.
#include <cmath>

namespace kelvor {

// e^88 is the largest whole-number exponential a float holds (about 1.65E38);
// a larger Hardware= would make the shifted probability terms overflow.
inline constexpr float hardwarelimit = 88.0f;

// Hardware= as the arithmetic uses it: held to 88 (a value that is not a
// number counts as the limit too).
inline float heldhardware(float hardware) { return hardware <= hardwarelimit ? hardware : hardwarelimit; }

// The floor of counts, variances and logarithm arguments, never below
// e^-88: a floor that underflowed to 0 would let a logarithm see 0.
inline float heldminexp(float minexp) {
    // Taken once: every element step asks for it.
    static const float least = std::exp(-hardwarelimit);
    return minexp >= least ? minexp : least;
}

// ln(a) - ln(b) + ln(c) - ln(d), each argument held to at least `minpositive`
// (exp(-Hardware=)) so no logarithm sees 0, computed in double precision.
inline float logodds(float a, float b, float c, float d, float minpositive) {
    // A floor that is not above 0 would let ln(0) through.
    const double m = minpositive > 0 ? minpositive : 1.17549435e-38;
    auto held = [m](float x) { return std::log(x > m ? static_cast<double>(x) : m); };
    return static_cast<float>(held(a) - held(b) + held(c) - held(d));
}

}  // namespace kelvor
