#pragma once
// One bias/interaction analysis: the selection its caller makes, and the
// terms it finds, estimates and reports. The terms are the elements of a
// pseudo-facet whose "elements" are the element combinations of the bias
// facets that occur in the data.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

// One term's record: what the analysis found, read by its tables and plots.
// The work sums of the estimation and of the fit pass have records of their
// own (BiasTermEstimate, BiasFitSums) that live only while those run.
struct BiasTerm {
    float size = 0;         // bias in logits, internal orientation (raises the expected score)
    float se = 0;           // model S.E. of size (0 without information)
    float tstatistic = 0;   // t = size / S.E., internal orientation, held to +-99.99
    float infit = 0;        // infit mean-square
    float outfit = 0;       // outfit mean-square
    float observed = 0;     // observed score in model categories, extremes adjusted
    float observedraw = 0;  // observed score in data units
    float count = 0;        // sum of the observation weights
    float expectedraw = 0;  // expected score in data units before any bias
};

// What the caller chooses before the analysis.
struct BiasSelection {
    std::vector<std::int16_t> facets;  // bias facets in key-digit order, the first least significant
    std::int32_t tablesub = 0;         // tables are numbered 9.(tablesub+1) and so on
    std::int32_t biastarget = 0;       // element index; positive: only combinations holding it
    bool targetunmatched = false;      // a target was asked for but names no element
    std::int16_t barchart = 1;         // Table 12 when positive
    std::int16_t biastable13 = 1;      // Table 13 when positive
    std::int16_t biastable14 = 1;      // Table 14 when not 0; negative: its start-up value
    std::int16_t excelplot13 = 0;      // spreadsheet plots AM, AO, RM, TV when not 0
    std::int16_t excelplot14 = 0;      // spreadsheet plots PM, PT when not 0
};

// Term status values (`biasstatus`): negative while iterating.
inline constexpr std::int16_t kTermNone = 0;  // not estimable, never listed
inline constexpr std::int16_t kTermEstimated = 1;
inline constexpr std::int16_t kTermZero = 2;     // observed score zero, adjusted
inline constexpr std::int16_t kTermMaximum = 3;  // observed score maximum, adjusted

struct BiasState {
    BiasSelection selection;
    std::string facetlabel;                // "2. Raters, 3. Items"
    std::vector<std::int32_t> slots, low;  // per bias facet: element index count and first index
    std::vector<std::uint64_t> keys;       // distinct keys ascending; term t is keys[t - 1]
    std::int32_t nterms = 0;
    std::vector<std::int16_t> status;  // 1..nterms
    std::vector<BiasTerm> terms;       // 1..nterms
};

}  // namespace kelvor
