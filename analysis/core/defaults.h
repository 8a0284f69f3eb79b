#pragma once
#include <string>

namespace kelvor {

struct Analysis;

// Gives every setting, settings-file value and start-of-run count its
// starting value. Runs first in every analysis.
void setdefaults(Analysis& a);

// Iteration bars default by the user's language: "N" for languages whose
// screen text the bars of "=" marks would disturb.
std::string iterationbarsfor(const std::string& language);

}  // namespace kelvor
