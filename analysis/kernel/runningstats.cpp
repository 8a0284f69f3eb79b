/*
 * Updates means and sums of squared deviations one value at a time, so no series has to be stored.
 * runningupdate is the unweighted core behind the StatSet routines, while weightedresponsestats
 * and weightedmean carry a total weight in place of the count.
 */
#include "analysis/kernel/runningstats.h"

#include <algorithm>

namespace kelvor {

void runningupdate(int k, double& count, std::span<const double> values, std::span<double> means,
                   std::span<double> sums) {
    const std::size_t n = std::min({values.size(), means.size(), sums.size()});
    if (n == 0) return;
    // k is the last index to update, not a number of values.
    k = std::min(k, static_cast<int>(n) - 1);
    const double m = count + 1;
    for (int i = k; i >= 0; --i) {
        const auto j = static_cast<std::size_t>(i);
        const double d = values[j] - means[j];
        // Uses the old mean and count, so it must precede the mean's update: 2 then 4 give a sum
        // of 2 and a mean of 3.
        sums[j] = sums[j] + d * d * count / m;
        means[j] = means[j] + d / m;
    }
    count = m;
}

void runningstats(StatSet& set, int k) { runningupdate(k, set.count, set.values, set.means, set.sums); }

void runningfivestats(StatSet& set) { runningstats(set, 4); }

void runningmeasurestats(StatSet& set, float& squaremean) {
    const double v1 = set.values.size() > 1 ? set.values[1] : 0.0;
    // Must come before runningstats, which raises count.
    squaremean = static_cast<float>(squaremean + (v1 * v1 - squaremean) / (set.count + 1));
    runningstats(set, 12);
}

void weightedresponsestats(WeightedSummary& s, const std::array<double, 5>& values, float weight) {
    // Noted before the weight is rejected, so a weight of 0 is noted too.
    if (weight != 1.0f) s.weightsnoted = -1;
    if (!(weight > 0.0f)) return;  // also a weight that is not a number
    const double w = weight;
    const double total = s.wtotal + w;
    for (int i = 4; i >= 0; --i) {
        const auto j = static_cast<std::size_t>(i);
        const double d = values[j] - s.wmeans[j];
        s.wsums[j] = s.wsums[j] + d * d * w * s.wtotal / total;
        s.wmeans[j] = s.wmeans[j] + w * d / total;
    }
    s.wtotal = total;
}

void weightedmean(double value, double weight, double& total, double& mean) {
    if (total != 0) {
        total = total + weight;
        // A weight that brings the total back to 0 leaves the mean alone
        // rather than dividing by 0.
        if (total != 0) mean = mean + (value - mean) * weight / total;
    } else {
        total = weight;
        mean = value;
    }
}

}  // namespace kelvor
