#pragma once
// Measures in user units: Umean + Uscale x logits. Every table, output file
// and hand-over converts with the routines below, so that a user scale of 0
// (or one that is not a number) means the same everywhere: it cannot convert
// and counts as 1.
//
// A negative Uscale reverses the scale ("higher user measure = lower
// ability"). Measures and differences of measures turn with it; a dispersion
// (a standard error, an S.D., an RMSE) is a size and never turns; a statistic
// that goes with a difference (its t) takes the sign the printed difference
// takes. Arithmetic that orders measures (which category is most probable,
// which end of a range is the low one) runs in logits; the result is
// converted when it is printed.
#include <cmath>

#include "analysis/state/settings.h"

namespace kelvor {

// The logits-to-user-units factor that Uscale= stands for.
inline float userscale(float uscale) { return uscale != 0 && std::isfinite(uscale) ? uscale : 1.0f; }

// 1, or -1 when the user scale runs against the logits.
inline float userdirection(float uscale) { return userscale(uscale) < 0 ? -1.0f : 1.0f; }
inline float userdirection(const Settings& s) { return userdirection(s.uscale); }

// A measure in user units.
inline float usermeasure(float umean, float uscale, float logits) { return userscale(uscale) * logits + umean; }
inline float usermeasure(const Settings& s, float logits) { return usermeasure(s.umean, s.uscale, logits); }
inline double usermeasure(const Settings& s, double logits) {
    return static_cast<double>(userscale(s.uscale)) * logits + static_cast<double>(s.umean);
}

// A difference of measures in user units (a bias size, a displacement, a
// contrast, a threshold relative to its scale): it turns with the scale.
inline float userdifference(float uscale, float logits) { return userscale(uscale) * logits; }
inline float userdifference(const Settings& s, float logits) { return userdifference(s.uscale, logits); }
inline double userdifference(const Settings& s, double logits) {
    return static_cast<double>(userscale(s.uscale)) * logits;
}

// A dispersion in user units (a standard error, an S.D., an RMSE): never
// negative, whatever the direction of the scale.
inline float userdispersion(float uscale, float logits) { return std::fabs(userscale(uscale)) * logits; }
inline float userdispersion(const Settings& s, float logits) { return userdispersion(s.uscale, logits); }
inline double userdispersion(const Settings& s, double logits) {
    return std::fabs(static_cast<double>(userscale(s.uscale))) * logits;
}

// The logits of a measure in user units.
inline double userlogits(const Settings& s, double user) {
    return (user - static_cast<double>(s.umean)) / static_cast<double>(userscale(s.uscale));
}

}  // namespace kelvor
