#pragma once
// One line of a Table 7 listing per element: its numbers first (a row), then
// the statistics sets of the summary rows fed from the rows, then the line
// on the pictures of the column layout.
#include <cstdint>
#include <string>

#include "analysis/kernel/elementstats.h"

namespace kelvor {

class ReportSink;
struct InterRaterStats;
struct ModelArrays;
struct Settings;
struct SummarySets;
struct Table7Inputs;
struct TableLayout;
struct TableState;
class FailureSink;

// What a line shows of one element: a measured element (observations and an
// estimated or anchored measure), an extreme score or one datum (measure and
// S.E. in parentheses), or any other element (its status word).
enum class ElementKind { measured, extreme, other };

// One element's line as numbers, measures in logits. The element's record
// is copied, never changed.
struct ElementRow {
    std::int32_t element = 0, facet = 0;
    std::int32_t status = 0, group = 0;
    ElementKind kind = ElementKind::other;
    std::string cell;    // the element cell (number and label)
    ElementStats stats;  // the record: fit, correlations, displacement, weight
    float measure = 0;
    float score = 0, count = 0;   // as shown: the totals under Totalscore=Yes
    float average = 0, fair = 0;  // observed and fair averages
    std::string flag;             // "A" anchored, "G" group-anchored extreme, a group-anchor code, else the bar
    bool agreement = false;       // the inter-rater facet: its agreement percents
    float agreeobserved = 0, agreeexpected = 0;
    std::string subsets;  // " in subset:" and the numbers, when not in the main subset
};

// The score and count an element's line shows: under Totalscore=Yes its
// totals with the observations in extreme scores, else those of estimation.
struct ShownScore {
    float score = 0, count = 0;
};
ShownScore shownscore(const Settings& s, const ElementStats& st);

// The row of element index `element` of `facet` with element cell `celltext`.
ElementRow elementrow(const Settings& s, const ModelArrays& m, const InterRaterStats& ir, const Table7Inputs& inputs,
                      std::int32_t element, std::int32_t facet, std::string celltext);

// What a row adds to the statistics sets: measured elements into both
// 13-column sets, extreme and one-datum elements into the set with extremes
// only, every element with observations into the score set.
void addtosets(SummarySets& sums, const ElementRow& row);

// The line of a row, to the report.
void writeelementline(ReportSink& report, const Settings& s, const ModelArrays& m, const TableLayout& t,
                      const ElementRow& row);
// The same line into `line`, not written; false after a failure (a field the
// picture lacks), which goes to `failures`.
bool elementline(const Settings& s, const ModelArrays& m, const TableLayout& t, FailureSink& failures,
                 const ElementRow& row, std::string& line);

// What a Table 13 line shows of one bias/interaction term: its record's
// values and the two-sided probability of its t with count - 1 d.f.
struct BiasTermValues {
    std::int32_t status = 0;                      // the term's `biasstatus`
    float observed = 0, expected = 0, count = 0;  // scores and count
    float size = 0, se = 0, t = 0;                // bias size and S.E. in logits, t
    float infit = 0, outfit = 0;                  // mean-squares
    float probability = 0;
};

// The Table 13 line of one bias term (`biasmode` set) on the same pictures:
// terms with a count enter the sets; those the Zscore= limits let through are
// listed; a term without a count shows its status word.
void biaselementline(ReportSink& report, const Settings& s, TableState& tables, const BiasTermValues& term,
                     bool listing);

// The status word of a status value: "Anchored", "Minimum", "Maximum",
// "Unmeasurable", "One datum", else "Unknown".
std::string statusword(std::int32_t status);

// A standardized fit cut toward zero to one decimal, in the value's own
// precision (1.96 gives 1.9, -1.96 gives -1.9).
float truncatezstd(float value);
double truncatezstd(double value);

}  // namespace kelvor
