#pragma once
// The body of one Table 8 sub-table: the category statistics table, then the
// scale-structure bar chart and the probability curves of a rating scale, or
// the discrimination line of a binomial-trials or Poisson scale. The numbers
// come first, one row per response code (`categoryrows`), and are printed
// second, so that every reader of the table reads the same values.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/report/categorylayout.h"
#include "analysis/report/table8measures.h"

namespace kelvor {

class ReportSink;
struct FitState;
struct ModelArrays;
struct ReportState;
struct Settings;

// The labels of the codes 0, 1, ... from a definition's category list (its
// first entry is skipped), and whether any entry carries the anchor mark.
struct CategoryLabels {
    std::vector<std::string> labels;
    bool anchored = false;
};
CategoryLabels categorylabels(const std::string& list, std::int32_t highestcode);

// The discrimination line of a binomial-trials (kind 1) or Poisson scale.
std::string discriminationline(ScaleKind kind, float discrimination, bool anchored, double information);

// The threshold text of category k in the short layout (binomial trials and
// Poisson): "" for k = 0.
std::string countthreshold(ScaleKind kind, std::int16_t top, std::int32_t k, float discrimination, float uscale);

// One line of the category statistics table as numbers, measures in logits.
struct CategoryRow {
    std::int32_t code = 0;               // the response code (the Score column)
    std::int32_t position = -1;          // its category on the scale; -1: a count only
    std::string label;                   // the category's label, "" for none
    double total = 0, used = 0;          // responses with this code; those used in estimation
    double percent = 0, cumulative = 0;  // used responses as percents of all used, running
    // Categories with used responses: the average and expected measure of
    // those responses, whether the average fell below the last category's
    // with responses, and the outfit mean-square (held at 9.9) when defined.
    double average = 0, expected = 0;
    bool disordered = false;
    bool hasoutfit = false;
    float outfit = 0;
    double residual = 0;  // used minus expected count
    // The displacement of the threshold the counts imply (logits), when the
    // category and the one below both have observed and expected counts.
    bool hasdisplacement = false;
    double displacement = 0;
    float threshold = 0;    // structure measure (Rasch-Andrich threshold)
    bool anchored = false;  // the threshold is anchored
    bool hasse = false;     // its S.E. is defined (used responses, more than two categories)
    float se = 0;
};

// The whole of one category table: its layout choices, the count decimals,
// the structure measures the charts also draw, the rows of codes
// `low`..`high`, and what the discrimination line of a count scale shows.
struct CategoryRows {
    CategoryLayoutChoice choice;
    int decimals = 0;             // 1 when some count is not whole
    StructureMeasures structure;  // rating scales only
    std::int32_t low = 0, high = 0;
    std::vector<CategoryRow> rows;
    float discrimination = 1;
    bool discriminationanchored = false;
    double information = 0;  // at the first threshold
};

CategoryRows categoryrows(const ModelArrays& r, const FitState& fit, const Settings& settings, std::int32_t scale,
                          std::int32_t definition);

// What a category table reads, and where it writes.
struct CategoryTableParts {
    ReportSink& report;
    const Settings& settings;
    const ModelArrays& arrays;
    const FitState& fit;
    const ReportState& reportstate;  // the shared range of the charts
};

void categorytable(const CategoryTableParts& p, const std::string& selection, std::int32_t scale,
                   std::int32_t definition, std::int32_t listnumber);

}  // namespace kelvor
