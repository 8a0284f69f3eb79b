#pragma once
// Seams for the writers the request dialogs call that live elsewhere: score
// and residual files, webpages, the SPSS, spreadsheet and R hand-overs, the
// Quillmar file, the graph data and the bias plots. Each is wired to its
// writer in pendingwriters.cpp; until then it writes nothing.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// Score file of one facet to file 7 (or the screen); `kind` "N", "Excel",
// "Temp" or "Rstat".
void scoresout(Analysis& a, std::int32_t facet, const std::string& kind, const std::string& separator);
// All chosen facets into one statport work file for `spssname`.
void scorespss(Analysis& a, const std::string& selection, const std::string& workfile, const std::string& spssname);
void scorewebpage(Analysis& a, std::int32_t facet, const std::string& page);
// Residual file to file 5 (or the screen); closes file 5 itself.
void residualsout(Analysis& a, std::int16_t selection, const std::string& kind, const std::string& separator);
void residualspss(Analysis& a, const std::string& workfile, std::int16_t selection, const std::string& spssname);
void residualwebpage(Analysis& a, std::int16_t selection, const std::string& page);
void graphwebpage(Analysis& a, const std::string& page);
// Hands a work file to statport for an SPSS file.
void spssexport(Analysis& a, const std::string& workfile, const std::string& spssname, const std::string& kind);
// Starts the spreadsheet hand-over with its command line.
void runsheetlink(Analysis& a, const std::string& commandline);
// Makes an R data file from a tab-separated text file.
void rexport(Analysis& a, const std::string& object, const std::string& textfile, const std::string& rfile,
             const std::string& headings);
// The Quillmar control and data file to file 5 (or the screen).
void quillmarfile(Analysis& a, const std::string& letters);
// Rescales the graph data held in user units from one Uscale to another.
void uscalerescale(Analysis& a, float olduscale, float newuscale);
// The spreadsheet plots of Tables 13 and 14 after a bias analysis.
void biasplots(Analysis& a, std::int16_t plot13, std::int16_t plot14);

}  // namespace kelvor
