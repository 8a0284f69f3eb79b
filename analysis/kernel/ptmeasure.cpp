/*
 * Gathers weighted sums over observations and turns them into two correlations with the measure,
 * one for observed scores and one for expected scores. ptmeasureadd runs once per observation,
 * then ptmeasurefinish reads the sums unchanged. notevalue records whether values varied, because
 * rounding in the sums can fake a spread.
 */
#include "analysis/kernel/ptmeasure.h"

#include <cmath>

namespace kelvor {

// State goes from 0 (nothing seen) to 1 (a single value so far) to 2 (values differ), and 2 is
// final.
void notevalue(std::uint8_t& state, float& first, float value) {
    if (state == 0) {
        first = value;
        state = 1;
    } else if (state == 1 && value != first) {
        state = 2;
    }
}

namespace {

// A correlation computed beyond -1..1 by rounding is held to its sign.
float heldcorrelation(double r) {
    if (!std::isfinite(r)) return 0.0f;
    if (r > 1) return 1.0f;
    if (r < -1) return -1.0f;
    return static_cast<float>(r);
}

}  // namespace

void ptmeasureadd(PtMeasureSums& sums, float w, float measure, std::int16_t category, float expectedscore,
                  std::int16_t categoryoffset, float variance, std::int16_t top) {
    const float t = top == 0 ? 1.0f : static_cast<float>(top);
    const float x = static_cast<float>(category) / t;
    const float e = (expectedscore - static_cast<float>(categoryoffset)) / t;
    // Scores are divided by top, so variance takes its square: with top 4, category 2 becomes 0.5
    // and variance 1 becomes 0.0625.
    const float v = variance / (t * t);
    const float m = measure;
    std::array<float, 10>& s = sums.s;
    s[0] += w * m;
    s[1] += w * m * m;
    s[2] += w * x;
    s[3] += w * x * x;
    s[4] += w * m * x;
    s[5] += w;
    s[6] += w * e;
    s[7] += w * e * e;
    s[8] += w * v;
    s[9] += w * m * e;
    notevalue(sums.measurestate, sums.firstmeasure, m);
    notevalue(sums.scorestate, sums.firstscore, x);
}

void ptmeasurefinish(const PtMeasureSums& sums, bool keepbiserial, float& ptcorr, float& ptcorrexp) {
    const bool measurekind = !keepbiserial;
    if (measurekind) ptcorr = 0.0f;
    ptcorrexp = 0.0f;
    const std::array<float, 10>& s = sums.s;
    const double w = s[5];
    // The negated test also stops a weight sum that is not a number.
    if (!(w > 0)) return;
    // Measures that never varied have no spread, whatever the sums say.
    const double sm = sums.measurestate == 2 ? s[1] - static_cast<double>(s[0]) * s[0] / w : 0.0;
    if (measurekind) {
        const double sx = sums.scorestate == 2 ? s[3] - static_cast<double>(s[2]) * s[2] / w : 0.0;
        const double d = sx * sm;
        if (d > 0) ptcorr = heldcorrelation((s[4] - static_cast<double>(s[0]) * s[2] / w) / std::sqrt(d));
    }
    // Model variance joins the spread of the expected scores: w 10 and s[8] 5 add 8 * 5 / 10 = 4,
    // while w up to 2 adds nothing.
    const double spread =
        (s[7] - static_cast<double>(s[6]) * s[6] / w) + (w - 2 > 0 ? w - 2 : 0.0) * static_cast<double>(s[8]) / w;
    const double d = spread * sm;
    if (d > 0) ptcorrexp = heldcorrelation((s[9] - static_cast<double>(s[0]) * s[6] / w) / std::sqrt(d));
}

}  // namespace kelvor
