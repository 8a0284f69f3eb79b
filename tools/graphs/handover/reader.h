#pragma once
// The graph hand-over file reader of both graph programs: the whole file once
// into a `Handover`. A missing line, a wrong or doubled section marker, a
// count that cannot be true or a number beyond the program's precision stops
// the reading; what was read up to there stays in the `Handover`. The two
// programs have always read the file with a few rules of their own, which
// `ReadRules` keeps, so that each shows what it always showed.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/graphs/handover/handover.h"

namespace kelvor::graphs {

class LineSource;

struct ReadRules {
    // Section markers match in either letter case.
    bool anycase = false;
    // Numbers are read as the suite reads them (blanks inside passed over, D
    // an exponent) and refused beyond single precision; whole numbers are
    // rounded half to even and refused beyond 32 bits. Otherwise numbers are
    // the graph lines' own (graphs::linevalue), refused beyond a double, and
    // whole numbers are cut toward zero.
    bool single = false;
    // Counts: a count below 1 of bins, option pairs or DIF classes means none
    // (otherwise a negative one is a mismatch); a per-item section's count
    // after the difficulties need only fit in the file (otherwise it must be
    // that of the models section, which must be at least 1; the difficulties
    // count the models' items under both rules); a top category above the
    // largest a scale may have is a mismatch where it stands; an item listing
    // more empirical bins than counted raises the count (otherwise each of
    // these is a mismatch); DIF rows name items up to the models' count
    // (otherwise up to the difficulties'). More category, option or
    // randomness rows than counted is a mismatch under both.
    bool lenient = false;
    // The uniform DIF values after their marker are read.
    bool uniformdif = false;
};

// Why the reading stopped.
struct ReadStop {
    enum class Kind {
        mismatch,       // at `marker`, on `line` (as written)
        notenoughdata,  // the file ended where a line was needed
        itemcounts,     // the top-category count `tops` is not the item count `items`
    };
    Kind kind = Kind::mismatch;
    std::string marker, line;
    std::int64_t items = 0, tops = 0;
};

// Reads `lines` into `h` (a fresh one) by `rules`: nothing when the whole
// file was read or it ended early where it may.
std::optional<ReadStop> readhandover(LineSource& lines, const ReadRules& rules, Handover& h);

// The largest exponent the probability arithmetic takes.
inline constexpr double kLargestExponent = 88;

// The x ranges made usable, in the program's stored precision: a range whose
// low end is not below its high end gets a high end one above it; an
// absolute range about 0 whose ends nearly balance, and every relative
// range, are made symmetric about 0.
template <std::floating_point T>
void repairranges(T& relativelow, T& relativehigh, T& absolutelow, T& absolutehigh) {
    if (absolutelow >= absolutehigh) absolutehigh = absolutelow + 1;
    if (relativelow >= relativehigh) relativehigh = relativelow + 1;
    if (absolutehigh > 0 && absolutelow < 0 && std::fabs(absolutehigh + absolutelow) <= 1) {
        if (absolutehigh > -absolutelow)
            absolutelow = -absolutehigh;
        else
            absolutehigh = -absolutelow;
    }
    if (relativehigh > -relativelow)
        relativelow = -relativehigh;
    else
        relativehigh = -relativelow;
}

// The largest mean-square per observation so far, in the program's stored
// precision, raised by a bin with a count: its comma line's first value per
// observation.
template <std::floating_point T>
void raisemaxinfo(T count, T first, T& maxinfo) {
    if (count > 0 && static_cast<double>(maxinfo) * count < first)
        maxinfo = static_cast<T>(static_cast<double>(first) / count);
}

}  // namespace kelvor::graphs
