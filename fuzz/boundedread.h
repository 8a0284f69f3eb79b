#pragma once
// One input read through a fuzz entry in a child process of its own, under
// the bounds a reader must meet (scripts/fuzz.sh sets the same for
// libFuzzer): the corpus replay's way of reading.
#include <cstddef>
#include <string>

#include "fuzz/entries.h"

namespace kelvor::fuzz {

// The bounds of one input: a slow 2-core machine with the sanitizers reads an
// ordinary input far within them.
inline constexpr int kBoundSeconds = 10;
inline constexpr long kBoundMegabytes = 1024;

// The memory a reader may hold at its peak, above what the process held
// before: a base, and so much for each byte of its input. A reader's memory
// grows with what the input holds, so a few megabytes of input never take
// hundreds.
inline constexpr long kPeakBaseMegabytes = 64;
inline constexpr long kPeakPerInputByte = 32;

struct BoundedRead {
    std::string fault;       // "" when the input was read within the bounds, else what broke
    long peakkilobytes = 0;  // the most the read held above the process's own memory
};

// Reads `bytes` through `entry` in a child process: at most kBoundMegabytes
// more than this process holds, with temporary files in `scratch`.
BoundedRead boundedread(Entry entry, const std::string& bytes, const std::string& scratch);

// "" when a read of `inputbytes` that held `peakkilobytes` at its peak kept
// within the peak bound, else the two figures and the bound.
std::string peakovergrowth(std::size_t inputbytes, long peakkilobytes);

}  // namespace kelvor::fuzz
