#pragma once
// The Graphs menu's requests once the empirical-curves question is answered:
// the graph data is prepared and handed to plotmill32 ("Standard") or
// plotmill64 ("Enhanced") in a hand-over file (graphhandoff.h), the program
// started among the run's programs. The menu keeps the graph data from one
// request to the next.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;
struct GraphData;

// The Graphs menu's programs: the built-in window, then the two graph programs.
enum GraphProgram { originalgraphs = -1, standardgraphs = 0, enhancedgraphs = 1 };

// Carries out one Graphs-menu request after the answer code: "N..." draws
// nothing; "YN" prepares the data without empirical curves, any other
// answer with them (one pass over the observations); then the data goes,
// unless the run has been stopped, to `program` (the built-in window, for
// `originalgraphs`, draws it itself). Returns the hand-over file's
// path, "" when none was written.
std::string graphmenurequest(Analysis& a, GraphData& g, int program, std::int32_t graphfacet,
                             const std::string& answer);

// Writes the hand-over file for `graphfacet` from `g` (already prepared
// for it; its graph range taken from Table 8 and its x range computed here) into a new temporary file and starts
// program 0 (plotmill32) or 1 (plotmill64) with "1" and the file's path,
// recorded among the started programs. Returns the file's path, "" when
// nothing was written.
std::string graphhandoff(Analysis& a, GraphData& g, std::int32_t graphfacet, int program);

// Starts graph program 0 or 1 on a written hand-over file: F63 when missing.
void startgraphprogram(Analysis& a, const std::string& file, int program);

}  // namespace kelvor
