#pragma once
// The Mean and S.D. rows that close the listings of Tables 5, 7, 11 and 13:
// the mean of every numeric column, its population and its sample standard
// deviation, computed as numbers first, then filled into the table's summary
// picture and written through the report line.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvor {

class FailureSink;
struct Settings;

// The statistics sets the rows read, with their S.D.s already computed.
// Columns past the end of a span read as 0.
struct MeanSdSets {
    double estimcount = 0;  // estimable-term set, columns 0..12
    std::span<const double> estimmean, estimsd;
    double scorecount = 0;  // score set, columns 0..4
    std::span<const double> scoremean, scoresd;
    double measurecount = 0;  // all-measures set, columns 0..12
    std::span<const double> measuremean, measuresd;
    double respweight = 0;                     // response set: total weight
    std::span<const double> respmean, respsd;  // Cat, Score, Exp., Resd, StRes
    bool respweighted = false;                 // a weight other than 1 was met in this program run
};

// The table's layout as its heading step left it.
struct MeanSdLayout {
    std::string summarypicture;
    std::int32_t elementwidth = 0;  // width of the element or label part
    bool elementsummary = false;    // element rows (Tables 7, 13); else observation rows (5, 11)
    bool biasmode = false;          // with element rows: Table 13
};

// What a summary row is.
enum class MeanSdKind { mean, population, sample };

// One summary row as the numbers it shows, left to right, in the table's
// units (measures and S.E.s already in user units):
//   observation rows (Tables 5, 11): Cat, Score, Exp., Resd, StRes;
//   element rows (Table 7): score, count, observed and fair averages,
//     measure, S.E., infit mean-square and ZStd, outfit mean-square and
//     ZStd, and the correlation when the table shows one;
//   bias rows (Table 13): observed score, expected score, count, observed
//     minus expected average, bias size, S.E., t, infit, outfit.
struct MeanSdRow {
    MeanSdKind kind = MeanSdKind::mean;
    double count = 0;       // Mean row: the count or total weight its label shows
    bool weighted = false;  // Mean row: that count is a total weight
    bool single = false;    // computed in single precision (sample rows of element tables)
    std::vector<double> values;
};

// The Mean and S.D. (Population) rows, and the S.D. (Sample) row when more
// than one element or response was summarised.
std::vector<MeanSdRow> meansdvalues(const Settings& settings, const MeanSdSets& sets, const MeanSdLayout& layout);

// The lines of the rows of `meansdvalues`. `facet` and `group` are used by
// the Table 7 rows only. A field the picture lacks goes to `failures`; the
// lines end before the row it was missing from.
std::vector<std::string> meansdlines(const Settings& st, FailureSink& failures, const MeanSdSets& sets,
                                     const MeanSdLayout& layout, std::int16_t facet, std::int16_t group);

// The sample factor of a count: the square root of n / (n - 1) for n > 1, else 0.
float samplefactor(double n);

}  // namespace kelvor
