#pragma once
// The gapped insertion (Shell) sorts of the program and their shared gap rule.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvor {

class FailureSink;
struct RunControl;

// First gap of every Shell sort: the largest of 1, 4, 13, 40, 121, ...
// ((3^k - 1) / 2) whose 3^k does not exceed 2n + 0.1; each further pass divides
// the gap by 3 (rounding down), ending with gap 1.
std::int32_t shellgap(std::int32_t n);

// The progress line a long sort shows (opened, one tick, closed). Left empty
// the sort shows nothing.
struct SortProgress {
    std::function<void()> start;
    std::function<void()> tick;
    std::function<void()> end;
};

// Sorts keys(1..n) ascending with values(1..n) alongside; equal keys end in
// ascending order of their values. Returns early, partly sorted, when the run
// is stopping or an error is pending. n is held to the arrays' sizes.
void keysort(const RunControl& run, std::int32_t n, std::vector<std::int16_t>& keys, std::vector<std::int32_t>& values,
             const SortProgress& progress = {});

// Sorts sortrecords(1..count) ascending by character codes, a shorter text
// first when it is the start of the other. Entry 0 is not used. A count beyond
// the array reports its failure to `failures` and leaves it untouched; a
// stop request or a pending error leaves it unsorted.
void textsort(const RunControl& run, FailureSink& failures, std::vector<std::string>& sortrecords, std::int32_t count);

}  // namespace kelvor
