#pragma once
// The hand-off to R: a script that reads a tab-separated table into a data
// frame and saves it as an R workspace, run by R from PATH.
#include <string>
#include <vector>

#include "common/rtext.h"

namespace kelvor {

struct Analysis;

// The script: read the data into `object`, save it into `temp`, and into
// `target` too when that is another file.
std::vector<std::string> rscriptlines(const std::string& object, const std::string& data, const std::string& temp,
                                      const std::string& target);

// Turns `data` into the workspace `target` holding `object`: writes the
// script beside its temporary workspace, runs R on it (output to a capture
// file) and waits at most `limitseconds`. Success needs exit status 0 and
// the workspace: " R processing completed: " + object + " in " + target;
// else the red
// " R processing failed: " + object. Without R: " R Statistics not found".
// `opengui` "Y" (any case) then opens the temporary workspace with the
// desktop's program for it.
bool rexport(Analysis& a, const std::string& object, const std::string& data, const std::string& target,
             const std::string& opengui, double limitseconds = 600);

}  // namespace kelvor
