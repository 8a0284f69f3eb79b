#pragma once
// Measures in user units: Umean + Uscale x logits. Every table, output file
// and hand-over converts with the factor `userscale` gives, so that a user
// scale of 0 (or one that is not a number) means the same everywhere: it
// cannot convert and counts as 1.
#include <cmath>

#include "analysis/state/settings.h"

namespace kelvor {

// The logits-to-user-units factor that Uscale= stands for.
inline float userscale(float uscale) { return uscale != 0 && std::isfinite(uscale) ? uscale : 1.0f; }

// The logits of a measure in user units.
inline double userlogits(const Settings& s, double user) {
    return (user - static_cast<double>(s.umean)) / static_cast<double>(userscale(s.uscale));
}

}  // namespace kelvor
