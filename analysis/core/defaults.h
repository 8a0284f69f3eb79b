#pragma once
#include <string>

#include "analysis/state/choices.h"

namespace kelvor {

struct Analysis;
struct Settings;

// Gives every setting and settings-file value its starting value.
void setdefaults(Settings& s);
// The settings' starting values and the run's start-of-run counts, notes and
// control flags. Runs first in every analysis.
void setdefaults(Analysis& a);

// Iteration bars default by the user's language: "N" for languages whose
// screen text the bars of "=" marks would disturb.
YesNo iterationbarsfor(const std::string& language);

}  // namespace kelvor
