#pragma once
// The numbers of the Table 5 lines under its Mean and S.D. rows, one struct
// per line, computed before any line is written so that every reader of the
// summary (the report, a window, a spreadsheet) shows the same values.
#include <optional>
#include <vector>

namespace kelvor {

// The estimable observations (their total weight), the free parameters and
// the degrees of freedom of the global chi-square.
struct ChiSquareDf {
    double observations = 0;
    double parameters = 0;
    double df = 1;
};

// The responses of one observation status (`status`; unused in the line over
// all of them): count, mean and population S.D. of the datum.
struct ResponseRow {
    int status = 0;
    double count = 0, mean = 0, sd = 0;
};

// One share of the observed variance and its percent of the whole.
struct VarianceRow {
    float variance = 0;
    double percent = 0;
};

struct Table5Rows {
    ChiSquareDf freedom;
    double chisquare = 0;                // global Pearson chi-square, held to at least 0
    float probability = 0;               // its upper tail with `freedom.df`
    std::vector<ResponseRow> responses;  // statuses with responses, in status order
    std::optional<ResponseRow> all;      // only over two or more statuses
    bool weighted = false;               // weights were met: the count below is their total
    double measurable = 0;               // the count of measurable responses
    float observed = 0;                  // raw-score variance of the observations (100%)
    VarianceRow explained, residual;
};

}  // namespace kelvor
