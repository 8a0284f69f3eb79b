#pragma once
// One line of a Table 7 listing per element, on the pictures of the column
// layout, feeding the statistics sets of the summary rows as it goes.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// Builds the line of element index `element` of `facet`, writes it unless
// `listing` is set (lines only computed), and accumulates its statistics:
// measured elements into both 13-column sets, extreme and one-datum elements
// into the set with extremes only, every element with observations into the
// score set. The element's record is read, never changed. In bias mode the
// terms' lines come from `biaselementline`; this one writes nothing.
void elementline(Analysis& a, std::int32_t element, std::int32_t facet, bool listing);

// What a Table 13 line shows of one bias/interaction term: its record's
// values and the two-sided probability of its t with count - 1 d.f.
struct BiasTermValues {
    std::int32_t status = 0;       // the term's `biasstatus`
    float observed = 0, expected = 0, count = 0;  // scores and count
    float size = 0, se = 0, t = 0;                // bias size and S.E. in logits, t
    float infit = 0, outfit = 0;                  // mean-squares
    float probability = 0;
};

// The Table 13 line of one bias term (`biasmode` set) on the same pictures:
// terms with a count enter the sets; those the Zscore= limits let through are
// listed; a term without a count shows its status word.
void biaselementline(Analysis& a, const BiasTermValues& term, bool listing);

// The status word of a status value: "Anchored", "Minimum", "Maximum",
// "Unmeasurable", "One datum", else "Unknown".
std::string statusword(std::int32_t status);

// A standardized fit cut toward zero to one decimal, in the value's own
// precision (1.96 gives 1.9, -1.96 gives -1.9).
float cutzstd(float value);
double cutzstd(double value);

}  // namespace kelvor
