#pragma once
// Lines of files written in specification form (anchor file, specification
// listing, group-anchor and simulated data files): each goes to its output
// file by number or, in screen mode, to the report line.
#include <string>

namespace kelvor {

struct Analysis;

// File numbers of the specification-form outputs.
inline constexpr int kAnchorFile = 4;
inline constexpr int kSimulatedFile = 16;

// One line to output file `n`, or in screen mode to the report line.
void specfileline(Analysis& a, int n, const std::string& line);
// The line without trailing blanks and commas.
std::string withouttrailingcommas(const std::string& line);
// A number text without its leading blank.
std::string withoutblank(const std::string& text);

}  // namespace kelvor
