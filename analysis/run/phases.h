#pragma once
// The phases of a run, in their order. Each returns how the run goes on.

namespace kelvor {

struct Analysis;

enum class Flow {
    go,      // next phase
    exit,    // stop request: leave through the exit path
    halt,    // error shown: "Execution halted", then the end-of-run steps
    direct,  // leave at once, without the end-of-run steps
};

// Extra specifications, the specification lines, models, rating scales, labels.
Flow specificationphase(Analysis& a);
// Output files opened, checks between specification and data, banner, Table 1.
Flow reportopening(Analysis& a);
// Work files, scale set-up, Table 2 heading, the data files by kind.
Flow workfilesphase(Analysis& a);
// The data lines into the observation store and the data summary.
Flow datalinesphase(Analysis& a);
// Preparing the estimation, rating-scale set-up and category recount.
Flow preparationphase(Analysis& a);
// Table 3 and the estimation iterations.
Flow estimationphase(Analysis& a);
// Subset connection.
Flow subsetphase(Analysis& a);
// Fit statistics, fair scores, inter-rater agreement, summaries, Table 5, anchor file.
Flow fitphase(Analysis& a);
// Output files, Tables 6, 7, 8 and 4, and the bias/interaction analyses.
Flow outputphase(Analysis& a);

}  // namespace kelvor
