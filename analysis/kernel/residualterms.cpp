/*
 * Turns one observation's category probabilities into its variance, kurtosis and residual values,
 * then spreads its weight over the category tables and the pass totals. categoryexpect runs the
 * chain: categoryterms changes only the observation and the probability vector, categorysums adds
 * to the shared sums, and reportedcategory renumbers at the end. That order matters, because
 * reportedcategory shifts expectedscore while the sums need the unshifted one, and the summary
 * reads the obsvector it fills. residualterms is the shorter path for probabilities that are
 * already in place.
 */
#include "analysis/kernel/residualterms.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "analysis/kernel/catprobs.h"
#include "analysis/kernel/exponentlimit.h"

namespace kelvor {

namespace {

// Adds to table(scale, k); a place outside the table is left alone.
template <typename T, typename V>
void addto(std::vector<std::vector<T>>& table, std::int32_t scale, int k, V value) {
    if (scale < 0 || k < 0) return;
    const auto s = static_cast<std::size_t>(scale);
    const auto i = static_cast<std::size_t>(k);
    // Each scale's row is checked at its own length, since rows need not be equally long.
    if (s < table.size() && i < table[s].size()) table[s][i] += value;
}

// The pointer leads into catstats itself and holds until sizecatstats assigns the table again.
// Null means a place outside the table, so callers test it before adding.
std::array<double, 6>* catstatsat(FitPassSums& sums, std::int32_t scale, int k) {
    if (scale < 0 || k < 0) return nullptr;
    const auto s = static_cast<std::size_t>(scale);
    const auto i = static_cast<std::size_t>(k);
    if (s >= sums.catstats.size() || i >= sums.catstats[s].size()) return nullptr;
    return &sums.catstats[s][i];
}

// Zero and a value that is not a number both give 0, as both comparisons fail.
float signof(float y) { return y > 0 ? 1.0f : (y < 0 ? -1.0f : 0.0f); }

}  // namespace

// With nscales 2 and maxcatcode 4 this makes 3 rows of 5 categories. A negative argument leaves
// that dimension empty, and catstatsat then returns null everywhere.
void sizecatstats(FitPassSums& sums, std::int32_t nscales, std::int16_t maxcatcode) {
    const std::size_t scales = nscales < 0 ? 0 : static_cast<std::size_t>(nscales) + 1;
    const std::size_t categories = maxcatcode < 0 ? 0 : static_cast<std::size_t>(maxcatcode) + 1;
    sums.catstats.assign(scales, std::vector<std::array<double, 6>>(categories, std::array<double, 6>{}));
    sums.fitsums = {};
}

namespace {

// The moments of residualterms; a usable dichotomy being accumulated leaves
// 1 - E and E in the first two places of p.
void residualmoments(Observation& obs, std::span<float> p, bool accumulate) {
    const int top = obs.topcategory;
    const float e = obs.expectedscore;
    float s2 = 0, s3 = 0, s4 = 0;

    if (top > 1 && p.size() >= 2) {
        // The moments run over every category catprobs filled: for Poisson
        // counts that reaches past the top category, as the estimation's
        // variance does, so that the variance is not cut short.
        const int last = catprobslast(obs.scaletype, obs.topcategory, p.size() - 1);
        for (int k = last; k >= 1; --k) {
            const float pk = p[static_cast<std::size_t>(k)];
            const float kf = static_cast<float>(k);
            const float k2 = kf * kf;
            s2 += k2 * pk;
            s3 += k2 * kf * pk;
            s4 += k2 * k2 * pk;
        }
    } else {
        // A category of 0 or 1 equals its own powers, so every raw moment is just e.
        s2 = s3 = s4 = e;
        if (accumulate && obs.obsstatus == 1 && p.size() >= 2) {
            p[1] = e;
            p[0] = 1.0f - e;
        }
    }

    // The fourth moment about e, expanded as s4 - 4 e s3 + 6 e^2 s2 - 3 e^4. For a dichotomy with
    // e = 0.5 it gives 0.0625 against a variance of 0.25, so kurtosisterm is 0 and kurtosisratio
    // 1. The clamps stop rounding from leaving a small negative value.
    const float c4 = std::max(s4 - (4.0f * s3 - (2.0f * s2 - e * e) * 3.0f * e) * e, 0.0f);
    const float var = std::max(s2 - e * e, 0.0f);
    obs.modelvariance = var;
    obs.kurtosisterm = std::max(c4 - var * var, 0.0f);
    const float y = static_cast<float>(obs.obscategory) - e;
    obs.residual = y;
    obs.residualsq = y * y;
    // The floor keeps the division finite at zero variance; modelvariance itself stays unfloored
    // here.
    obs.stdresidualsq = obs.residualsq / std::max(var, 1e-9f);
    obs.kurtosisratio = c4 / std::max(var * var, 1e-9f);
}

// The expected counts and cumulative variances of one usable observation.
void residualsums(const Observation& obs, std::span<const float> p, std::size_t bound, CategoryTables& t) {
    const int top = obs.topcategory;
    const std::int32_t s = obs.curscale;
    const float w = obs.obsweight;
    if (top > 1 && bound >= 2) {
        const int last = catprobslast(obs.scaletype, obs.topcategory, bound - 1);
        addto(t.catexpcount, s, 0, w * p[0]);
        // Going down from the top, c is the probability of category k or higher, and c (1 - c) the
        // variance of reaching it. Probabilities 0.2, 0.5, 0.3 give 0.21 at k = 2 and 0.16 at k =
        // 1.
        float c = 0;
        for (int k = std::min(last, top); k >= 1; --k) {
            const float pk = p[static_cast<std::size_t>(k)];
            addto(t.catexpcount, s, k, w * pk);
            if (obs.scaletype == ScaleKind::ratingscale) {
                c = c + pk;
                addto(t.catcumvar, s, k, c * (1.0f - c));
            }
        }
    } else if (bound >= 2) {
        // residualmoments left 1 - E and E in the first two places.
        addto(t.catexpcount, s, 0, p[0] * w);
        addto(t.catexpcount, s, 1, w * p[1]);
    }
}

}  // namespace

void residualterms(Observation& obs, CategoryTables& t, bool accumulate) {
    residualmoments(obs, t.catprob, accumulate);
    if (accumulate && obs.obsstatus == 1) residualsums(obs, t.catprob, t.catprob.size(), t);
}

std::size_t categoryterms(Observation& obs, const ScaleRow& scale, std::span<float> catprob, float hardware,
                          float minexp, bool accumulate) {
    currentprobs(obs, scale, hardware, catprob);
    residualmoments(obs, catprob, accumulate);
    if (obs.obsstatus == 1) {
        const float z2 = obs.stdresidualsq;
        // The standardized residual is held to -9..9: a residual of -2 with variance 0.04 has z2 =
        // 100 and becomes -9.
        obs.stdresidual = z2 <= 81.0f ? signof(obs.residual) * std::sqrt(z2) : signof(obs.residual) * 9.0f;
        if (accumulate && obs.topcategory != 1 && obs.topcategory >= 0 && !catprob.empty()) {
            // Raised only after z2 was taken, so the floor affects the division in categorysums
            // and not the standardized residual.
            const float floor = heldminexp(minexp);
            if (obs.modelvariance < floor) obs.modelvariance = floor;
        }
    }
    if (catprob.size() < 2) return catprob.size();
    const int last = catprobslast(obs.scaletype, obs.topcategory, catprob.size() - 1);
    // Covers the moments' last category, the top category that categorysums starts from, and
    // places 0 and 1 of a dichotomy.
    return std::min<std::size_t>(static_cast<std::size_t>(std::max<int>({last, obs.topcategory, 1})) + 1,
                                 catprob.size());
}

// For a dichotomy, categoryterms must have run with accumulate set, because residualmoments writes
// p[0] and p[1] only then.
void categorysums(const Observation& obs, float e, std::span<const float> p, std::size_t bound, CategoryTables& t,
                  FitPassSums& sums) {
    if (obs.obsstatus != 1) return;
    residualsums(obs, p, bound, t);
    const std::int32_t s = obs.curscale;
    const int top = obs.topcategory;
    const float z2 = obs.stdresidualsq;
    const float b = obs.obsmeasure;
    const float w = obs.obsweight;
    if (top != 1) {
        for (int k = top; k >= 0; --k) {
            if (static_cast<std::size_t>(k) >= bound) continue;
            const float d = w * p[static_cast<std::size_t>(k)];
            if (auto* cs = catstatsat(sums, s, k)) {
                // Category k's share of the expected weight x z^2. Probabilities 0.25, 0.5, 0.25
                // with e = 1 and variance 0.5 give 0.5, 0, 0.5, which add up to the weight of 1.
                const float dk = static_cast<float>(k) - e;
                (*cs)[2] += d * dk * dk / obs.modelvariance;
                weightedmean(b, d, (*cs)[4], (*cs)[3]);
            }
        }
    } else {
        // The dichotomous closed forms of the same sums.
        float d = (1.0f - e) * w;
        if (auto* cs = catstatsat(sums, s, 1)) (*cs)[2] += d;
        if (auto* cs = catstatsat(sums, s, 0)) weightedmean(b, d, (*cs)[4], (*cs)[3]);
        d = e * w;
        if (auto* cs = catstatsat(sums, s, 0)) (*cs)[2] += d;
        if (auto* cs = catstatsat(sums, s, 1)) weightedmean(b, d, (*cs)[4], (*cs)[3]);
    }
    if (auto* cs = catstatsat(sums, s, obs.obscategory)) {
        (*cs)[1] += z2 * w;
        weightedmean(b, w, (*cs)[5], (*cs)[0]);
    }
    // Outside the table check, so the pass totals count an observation whose category has no place
    // in catstats.
    sums.fitsums[1] += z2 * w;
    sums.fitsums[0] += w;
}

void reportedcategory(Observation& obs, const std::vector<std::int16_t>& scaleoffset) {
    const std::int32_t s = obs.curscale;
    // A datum that differs from its category was renumbered, so the scale's offset is put back:
    // category 2 with expected score 1.6 and offset 1 reports 3 and 2.6. The residual needs no
    // shift, being a difference. A second call would add the offset to expectedscore again.
    if (obs.obsdatum == obs.obscategory) {
        obs.categoryoffset = 0;
        obs.reportcategory = obs.obscategory;
    } else {
        const std::int16_t offset = s >= 0 && static_cast<std::size_t>(s) < scaleoffset.size()
                                        ? scaleoffset[static_cast<std::size_t>(s)]
                                        : std::int16_t{0};
        obs.categoryoffset = offset;
        obs.expectedscore += offset;
        obs.reportcategory = static_cast<std::int16_t>(obs.obscategory + offset);
    }
    if (obs.obsstatus != 1) return;
    obs.obsvector = {static_cast<double>(obs.obsdatum), static_cast<double>(obs.reportcategory),
                     static_cast<double>(obs.expectedscore), static_cast<double>(obs.residual),
                     static_cast<double>(obs.stdresidual)};
}

void categoryexpect(Observation& obs, const ScaleRow& scale, CategoryTables& t, float hardware, float minexp,
                    FitPassSums& sums, WeightedSummary& summary, bool accumulate) {
    categoryterms(obs, scale, t.catprob, hardware, minexp, accumulate);
    if (accumulate) categorysums(obs, obs.expectedscore, t.catprob, t.catprob.size(), t, sums);
    reportedcategory(obs, t.scaleoffset);
    // Not tied to accumulate: a usable observation enters the summary either way.
    if (obs.obsstatus == 1) weightedresponsestats(summary, obs.obsvector, obs.obsweight);
}

}  // namespace kelvor
