#pragma once
// The body of one Table 8 sub-table: the category statistics table, then the
// scale-structure bar chart and the probability curves of a rating scale, or
// the discrimination line of a binomial-trials or Poisson scale.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;

// The labels of the codes 0, 1, ... from a definition's category list (its
// first entry is skipped), and whether any entry carries the anchor mark.
struct CategoryLabels {
    std::vector<std::string> labels;
    bool anchored = false;
};
CategoryLabels categorylabels(const std::string& list, std::int32_t highestcode);

// The discrimination line of a binomial-trials (kind 1) or Poisson scale.
std::string discriminationline(std::int16_t kind, float discrimination, bool anchored, double information);

// The threshold text of category k in the short layout (binomial trials and
// Poisson): "" for k = 0.
std::string countthreshold(std::int16_t kind, std::int16_t top, std::int32_t k, float discrimination, float uscale);

void categorytable(Analysis& a, const std::string& selection, std::int32_t scale, std::int32_t definition,
                   std::int32_t listnumber);

}  // namespace kelvor
