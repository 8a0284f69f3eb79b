/*
 * Sorts 1-based arrays in place by insertion over shrinking gaps; entry 0 is never touched. Both
 * sorts take their first gap from shellgap and divide it by 3 until it reaches 0, as in 13, 4, 1.
 * keysort looks for a stop at each comparison, while textsort looks once before it starts and then
 * runs to the end.
 */
#include "analysis/core/shellsorts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/core/failuresink.h"
#include "analysis/state/runcontrol.h"

namespace kelvor {

std::int32_t shellgap(std::int32_t n) {
    if (n < 1) return 1;
    // For n = 10, 20.1 lies between 9 and 27, so the power is 2 and the gap is 9 / 2 rounded down,
    // 4.
    double power = std::floor(std::log(2.0 * n + 0.1) / std::log(3.0));
    auto gap = static_cast<std::int32_t>(std::floor(std::pow(3.0, power) / 2));
    return gap < 1 ? 1 : gap;
}

void keysort(const RunControl& run, std::int32_t n, std::vector<std::int16_t>& keys, std::vector<std::int32_t>& values,
             const SortProgress& progress) {
    if (progress.start) progress.start();
    if (progress.tick) progress.tick();
    if (run.errornumber != 0) return;

    // Entries are 1-based; never walk past what the caller sized.
    auto limit = static_cast<std::int64_t>(std::min(keys.size(), values.size())) - 1;
    // Empty arrays make limit -1, which is raised to 0 so that the loops do nothing.
    if (n > limit) n = static_cast<std::int32_t>(std::max<std::int64_t>(limit, 0));

    for (std::int32_t gap = shellgap(n); gap > 0; gap /= 3) {
        for (std::int32_t i = gap + 1; i <= n; ++i) {
            for (std::int32_t j = i - gap; j >= 1; j -= gap) {
                if (stopping(run)) return;
                std::int32_t k = j + gap;
                // Shell sort is not stable, so ties are settled by value to give one definite
                // order.
                if (keys[j] < keys[k] || (keys[j] == keys[k] && values[j] <= values[k])) break;
                // Both swaps belong together: a stop leaves the order unfinished, but each key
                // still has its own value.
                std::swap(keys[j], keys[k]);
                std::swap(values[j], values[k]);
            }
        }
    }
    if (progress.end) progress.end();
}

void textsort(const RunControl& run, FailureSink& failures, std::vector<std::string>& sortrecords, std::int32_t count) {
    if (count <= 0) return;
    if (static_cast<std::int64_t>(sortrecords.size()) - 1 < count) {
        failures.failure(9, "Array7 Ubound problem in vsort", ".  Contact ");
        return;
    }
    if (stopping(run) || run.errornumber != 0) return;

    // std::string compares its characters as unsigned codes, shorter first
    // when one text starts the other: the order the keys are built for.
    for (std::int32_t gap = shellgap(count); gap > 0; gap /= 3) {
        for (std::int32_t i = gap + 1; i <= count; ++i) {
            for (std::int32_t j = i - gap; j >= 1; j -= gap) {
                if (sortrecords[j] <= sortrecords[j + gap]) break;
                std::swap(sortrecords[j], sortrecords[j + gap]);
            }
        }
    }
}

}  // namespace kelvor
