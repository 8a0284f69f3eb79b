#pragma once
// Running (incremental) means and sums of squared deviations, plain and
// weighted, from which the summary lines of the tables are built.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvor {

// A statistics set: a count, the values of the current record and the running
// means and sums of squared deviations of each value 0..k.
struct StatSet {
    double count = 0;
    std::vector<double> values, means, sums;

    StatSet() = default;
    // A set for values 0..bound, cleared.
    explicit StatSet(int bound)
        : values(static_cast<std::size_t>(bound) + 1),
          means(static_cast<std::size_t>(bound) + 1),
          sums(static_cast<std::size_t>(bound) + 1) {}
};

// Welford's update of values 0..k into count, means and sums. A k beyond the
// shortest of the three vectors is held to it.
void runningupdate(int k, double& count, std::span<const double> values, std::span<double> means,
                   std::span<double> sums);
// runningupdate on a set for its values 0..k.
void runningstats(StatSet& set, int k);
// The five-value set (values 0..4).
void runningfivestats(StatSet& set);
// The thirteen-value set (values 0..12); `squaremean` is the running mean of
// the square of value 1, kept in single precision beside the set.
void runningmeasurestats(StatSet& set, float& squaremean);

// The weighted running summary of the five residual values (datum, reported
// category, expected score, residual, standardized residual).
struct WeightedSummary {
    std::array<double, 5> wmeans{};
    std::array<double, 5> wsums{};
    double wtotal = 0;
    std::int16_t weightsnoted = 0;  // -1 once a weight other than 1 was met
};
void weightedresponsestats(WeightedSummary& summary, const std::array<double, 5>& values, float weight);

// Weighted running mean of one value; total and mean are updated in place.
void weightedmean(double value, double weight, double& total, double& mean);

}  // namespace kelvor
