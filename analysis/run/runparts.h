#pragma once
// The run's forms of the parts the run's steps take: the passes' parts
// (passparts.h), the start-up's questions and the output files' names, of a
// whole run.
#include "analysis/data/runstore.h"
#include "analysis/run/passparts.h"

namespace kelvor {

struct Analysis;

class RunPassParts {
public:
    explicit RunPassParts(Analysis& a);
    operator const PassParts&() const { return parts_; }

private:
    RunStore store_;
    RunPassControl control_;
    PassParts parts_;
};

// The start-up's settings (initialsettings) of run `a`: the request to
// change the folder is the run's message box and settings editor; no work
// folder at all leaves error 50 pending.
void runinitialsettings(Analysis& a);

// The report and output files of run `a` (openoutputfiles) through the run's
// file-name request, report and files; a failure leaves its error pending.
void runopenoutputfiles(Analysis& a, bool datainspec);

}  // namespace kelvor
