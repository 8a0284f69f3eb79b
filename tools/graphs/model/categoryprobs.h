#pragma once
// Category probabilities, expected score and score variance of one graph item
// at one measure: the model arithmetic that both graph programs draw their
// model curves from. Templates on the precision the program stores its graph
// data in (the enhanced program double, the standard program float); every
// sum is taken in double, and the few places where the standard program
// rounds to its stored precision round to `Stored`, which is no rounding at
// all for double. What else differs between the two programs is a field of
// ArithmeticRules, never a second copy of the code.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <span>

#include "tools/graphs/model/modeltype.h"

namespace kelvor::graphmodel {

// The points where the two programs' arithmetic parts ways.
struct ArithmeticRules {
    // Probabilities are normalised by multiplying with the reciprocal of their
    // sum (true) or by dividing by the sum (false).
    bool reciprocalNormaliser = false;
    // The variance of the models below 11 sums (k·P)·k (true) or P·k² (false).
    bool varianceStepwise = false;
    // Model type 11: the mass left after every active step goes to the top
    // category (true) or to the highest active category (false).
    bool upwardRestOnTop = false;
};

// The last category a Poisson scale's probabilities run to, as in the
// analysis: its curves are drawn up to its top category, but its mass is
// spread over categories up to this one.
inline constexpr int poissonLastCategory = 305;

// plotmill64, the enhanced graph program.
inline constexpr ArithmeticRules enhancedArithmetic{false, false, false};
// plotmill32, the standard graph program (and Minikel's built-in graph window).
inline constexpr ArithmeticRules standardArithmetic{true, true, true};

// One item's response scale as the hand-over file gives it. Reads past the end
// of either span give 0 (threshold 0, inactive category).
template <std::floating_point Stored, std::integral Status>
struct ItemScale {
    int modelType = 0;  // the file's ModelType number
    int top = 0;        // the item's top category
    std::span<const Stored>
        thresholds;  // [k], k = 1..top: Rasch-Andrich threshold in logits; [0]: the count models' dispersion
    std::span<const Status> status;  // [k]: 0 marks an inactive (unobserved) category

    ModelType model() const { return graphmodel::modeltype(modelType); }
    double threshold(int k) const {
        return k >= 0 && static_cast<std::size_t>(k) < thresholds.size() ? double(thresholds[std::size_t(k)]) : 0.0;
    }
    Status state(int k) const {
        return k >= 0 && static_cast<std::size_t>(k) < status.size() ? status[std::size_t(k)] : Status{0};
    }
};

struct ModelScore {
    double expected = 0;  // counted from category 0: callers add the item's bottom category
    double variance = 0;  // the item information
};

namespace detail {

// Where the scale models put their largest exponent. Files hold it at 88; a
// hostile value is held where neither the largest term nor a sum of 32,767
// of them can overflow, nor the largest underflow.
inline double heldPeakExponent(double limit) {
    if (limit > 600.0) return 600.0;
    return limit >= -600.0 ? limit : -600.0;
}

// Beyond this exponent a sequential step is certain in double precision, so
// holding it there changes no result and keeps e·q finite (an unlimited
// e^1000 times 0 would be NaN).
inline constexpr double stepExponentLimit = 700.0;

// The last category index that the probability vector holds.
inline int lastIndex(std::span<double> probabilities) { return int(probabilities.size()) - 1; }

// Turns the terms of categories 0..last into probabilities and returns their
// expected score (0 and left alone when `keepExpected`).
inline double normalise(std::span<double> p, int last, double total, bool keepExpected, const ArithmeticRules& rules) {
    const double reciprocal = 1.0 / total;
    double expected = 0;
    for (int k = last; k >= 0; --k) {
        double& v = p[std::size_t(k)];
        v = rules.reciprocalNormaliser ? reciprocal * v : v / total;
        if (!keepExpected) expected += k * v;
    }
    return expected;
}

// Exponentiates the log terms p[1..last] around their peak so that the
// largest exponent is the file's exponent limit; category 0's log term is 0.
// Inactive categories (when `active` says so) get 0. Returns the sum.
template <typename Active>
double exponentiate(std::span<double> p, int last, double peak, double limit, Active active) {
    const double shift = heldPeakExponent(limit) - peak;
    double total = std::exp(shift);
    p[0] = total;
    for (int k = last; k >= 1; --k) {
        double& v = p[std::size_t(k)];
        if (!active(k)) {
            v = 0;
            continue;
        }
        v = std::exp(v + shift);
        total += v;
    }
    return total;
}

}  // namespace detail

// `EXPSCOREj`: the models below 11 at `measure` (logits relative to the
// item's thresholds), with `exponentLimit` the file's largest exponent.
// Writes the probability of each category into probabilities[0..top]
// (0..its last index for Poisson counts) and returns the expected score.
// `probabilities` holds categories 0..M, M the file's largest top category;
// a top above M is held to M.
template <std::floating_point Stored, std::integral Status>
double expectedScore(const ItemScale<Stored, Status>& item, Stored measure, Stored exponentLimit,
                     std::span<double> probabilities, const ArithmeticRules& rules) {
    if (probabilities.empty()) return 0;
    const int last = detail::lastIndex(probabilities);
    const int top = std::min(item.top, last);
    const double b = measure;
    auto& p = probabilities;

    if (item.top <= 1) {
        // Dichotomous, whatever the model: the exponent is only capped.
        const Stored z = std::min(Stored(item.threshold(1) - b), exponentLimit);
        const double p1 = 1.0 / (std::exp(double(z)) + 1.0);
        p[0] = 1.0 - p1;
        if (last >= 1) p[1] = p1;
        return p1;
    }

    if (item.model() == ModelType::ratingscale) {
        // Rasch-Andrich thresholds. An inactive category still carries the
        // measure into the sums above it, but gets no term of its own.
        double s = 0, peak = 0;
        for (int k = 1; k <= top; ++k) {
            s = s + b;
            if (item.state(k) == 0) continue;
            s = s - item.threshold(k);
            p[std::size_t(k)] = s;
            peak = std::max(peak, s);
        }
        const double total =
            detail::exponentiate(p, top, peak, exponentLimit, [&](int k) { return item.state(k) != 0; });
        return detail::normalise(p, top, total, false, rules);
    }

    if (countmodel(item.model())) {
        // Binomial trials and Poisson counts; thresholds and status are not
        // consulted. A dispersion of exactly 1 has a closed-form expected
        // score, which stands in place of the probabilities' mean.
        const double dispersion = item.threshold(0);
        const bool closedForm = dispersion == 1.0;
        double expected = 0;
        if (closedForm) {
            if (item.model() == ModelType::binomialtrials) {
                expected = top / (std::exp(double(std::min(Stored(-measure), exponentLimit))) + 1.0);
            } else {
                const Stored e = Stored(std::exp(double(std::min(measure, exponentLimit))));
                expected = std::min(e, Stored(255));
            }
        }
        const int n = item.model() == ModelType::binomialtrials ? top : last;
        double s = 0, peak = 0;
        for (int k = 1; k <= n; ++k) {
            const double ratio =
                item.model() == ModelType::binomialtrials ? double(k) / double(top - k + 1) : double(k);
            s = s + b - dispersion * std::log(ratio);
            p[std::size_t(k)] = s;
            peak = std::max(peak, s);
        }
        const double total = detail::exponentiate(p, n, peak, exponentLimit, [](int) { return true; });
        const double mean = detail::normalise(p, n, total, closedForm, rules);
        return closedForm ? expected : mean;
    }

    // Model types this program does not draw.
    std::fill(p.begin(), p.begin() + top + 1, 0.0);
    return 0;
}

// The score variance of the probabilities that expectedScore left for the same
// item, with `expected` its result.
template <std::floating_point Stored, std::integral Status>
double scoreVariance(const ItemScale<Stored, Status>& item, double expected, std::span<const double> probabilities,
                     const ArithmeticRules& rules) {
    if (item.top <= 1) return expected - expected * expected;
    const int last = int(probabilities.size()) - 1;
    const int n = std::min(item.model() == ModelType::poissoncounts ? last : item.top, last);
    double sum = 0;
    for (int k = n; k >= 1; --k) {
        const double pk = probabilities[std::size_t(k)];
        sum += rules.varianceStepwise ? (k * pk) * k : pk * double(k * k);
    }
    return sum - expected * expected;
}

// `EXPSF`: the sequential-steps models (types 11 and up). Each active
// category k is a dichotomous step with odds e^(measure − threshold k);
// type 11 steps up from category 0, the others down from the top. Writes
// probabilities[0..top] and returns the expected score and variance; inputs
// as for expectedScore.
template <std::floating_point Stored, std::integral Status>
ModelScore sequentialScore(const ItemScale<Stored, Status>& item, Stored measure, std::span<double> probabilities,
                           const ArithmeticRules& rules) {
    ModelScore score;
    if (probabilities.empty()) return score;
    const int top = std::max(0, std::min(item.top, detail::lastIndex(probabilities)));
    const double b = measure;
    auto& p = probabilities;
    auto odds = [&](int k) { return std::exp(std::min(b - item.threshold(k), detail::stepExponentLimit)); };

    double rest = 1, sum = 0;
    if (item.model() == ModelType::upwardsteps) {
        int lastActive = 0;
        for (int k = 1; k <= top; ++k) {
            if (item.state(k) <= 0) {
                p[std::size_t(k)] = 0;
                continue;
            }
            const double e = odds(k);
            rest = rest / (1.0 + e);
            p[std::size_t(lastActive)] = rest;
            sum += rest;
            rest = rest * e;
            lastActive = k;
        }
        if (rules.upwardRestOnTop && lastActive != top) {
            // The highest active category got no value of its own this call.
            p[std::size_t(lastActive)] = 0;
            p[std::size_t(top)] = rest;
        } else {
            p[std::size_t(lastActive)] = rest;
        }
    } else {
        for (int k = top; k >= 1; --k) {
            if (item.state(k) <= 0) {
                p[std::size_t(k)] = 0;
                continue;
            }
            const double e = odds(k);
            rest = rest / (1.0 + e);
            p[std::size_t(k)] = e * rest;
            sum += p[std::size_t(k)];
        }
        p[0] = rest;
    }

    const double g = 1.0 / (rest + sum);
    p[0] = p[0] * g;
    for (int k = top; k >= 1; --k) {
        const double pk = p[std::size_t(k)] * g;
        score.expected += k * pk;
        score.variance += double(k * k) * pk;
        p[std::size_t(k)] = pk;
    }
    score.variance -= score.expected * score.expected;
    return score;
}

// One item at one measure, each model by its own routine: what the model
// curve grid and the test curves call once per grid point.
template <std::floating_point Stored, std::integral Status>
ModelScore modelScore(const ItemScale<Stored, Status>& item, Stored measure, Stored exponentLimit,
                      std::span<double> probabilities, const ArithmeticRules& rules) {
    if (sequentialsteps(item.model())) return sequentialScore(item, measure, probabilities, rules);
    ModelScore score;
    score.expected = expectedScore(item, measure, exponentLimit, probabilities, rules);
    score.variance = scoreVariance(item, score.expected, std::span<const double>(probabilities), rules);
    return score;
}

}  // namespace kelvor::graphmodel
