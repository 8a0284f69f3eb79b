#pragma once
// Table 14: for each position of the interaction taken as the context, the
// pairs of terms that differ only there. Each pair compares the measure of
// the shared elements (the target) in the two contexts with a Rasch-Welch
// t test. The lines are ordered in memory by fixed-length keys compared
// byte by byte, so no label character can change the order or split a line.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/bias/biasstate.h"

namespace kelvor {

struct ModelArrays;
class PassControl;
class ReportSink;
struct Settings;

// What Table 14 is made from and where it goes.
struct PairwiseParts {
    const Settings& settings;
    const ModelArrays& arrays;
    const BiasState& bias;
    ReportSink& report;
    // The progress line and key poll, the pending error and the Finish
    // request (Ctrl+F) that ends the table early.
    PassControl& control;
};

// One reported pair of Table 14 as numbers, in logits: the target's measure
// in each context (the sum of the other elements' measures plus the term's
// bias, in the sign of the first of them), their contrast, its joint S.E.,
// t, Welch d.f. and two-sided probability.
struct PairRow {
    std::int32_t first = 0, second = 0;  // the two terms
    int sign = 0;
    float measure1 = 0, measure2 = 0;
    float contrast = 0, jointse = 0, t = 0;
    float df = 0, probability = 0;
};

// The row of terms `first` and `second`, which differ at `position` only.
PairRow pairrow(const ModelArrays& m, const Settings& s, const BiasState& b, std::size_t position, std::int32_t first,
                std::int32_t second);

// The terms of an interaction grouped for the pair scans of one position:
// for each term, the terms after it that share every element but the one at
// the position. It also keeps the rows of the reported pairs once a scan
// has made them all, and their lines, for the position's other
// arrangements: every scan meets the same pairs in the same order.
class PairIndex {
public:
    PairIndex(const BiasState& b, std::size_t position);
    // Terms u > t that differ from t at the position only, ascending.
    const std::int32_t* begin(std::int32_t t) const;
    const std::int32_t* end(std::int32_t t) const;

    std::vector<PairRow> rows;       // the reported pairs, in scan order
    std::vector<std::string> lines;  // their lines
    bool complete = false;           // set when `rows` holds every reported pair

private:
    std::vector<std::int32_t> order_;      // terms by (target, term)
    std::vector<std::int32_t> at_, stop_;  // per term: its place in order_ and its group's end
};

// Writes Table 14 for the terms of `b` (positions are 0-based indexes into
// the selection's facets). `tag` ends the label of each announcement. Leaves
// kOperationCancelled pending (`cancel`) when the user ends it early (Ctrl+F).
void pairwisereport(const PairwiseParts& p, const std::string& codes, std::int32_t tag = 0);

// The arrangement pieces of Table 14: the comma-separated parts of `codes`
// that are not empty and do not begin with a non-zero number.
std::vector<std::string> pairarrangements(const std::string& codes);

// The announcement of one position: "Table 14.k.s.tag There are ... pairwise
// terms for f. Label (with g. Other)".
std::string pairannouncement(const ModelArrays& m, const BiasState& b, std::size_t position, std::int32_t subtable,
                             std::int32_t tag, std::int64_t count);

// One sub-table of `position` in the order of `arrangement`; returns the
// number of lines written (0: "Table 14. Nothing to report"). Raises
// `subtable` when it writes any.
std::int32_t pairwisetable(const PairwiseParts& p, PairIndex& pairs, std::size_t position,
                           const std::string& arrangement, std::int32_t& subtable);

}  // namespace kelvor
