#pragma once
// SPSS files through statport: the work file that describes the variables
// and carries the cases, the variable tables of the score and residual
// files, and the start of statport on a work file.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/state/choices.h"

namespace kelvor {

struct Analysis;
struct Settings;

struct StatportVariable {
    std::string name, label;
    std::int32_t type = 0;  // 0 or -d numeric with d decimals, w > 0 text of width w
};

// The work file's lines: the .sav path, names, labels and types (each
// followed by TAB), the file label, then one case per row, its fields joined
// by TAB and, when `trailingtab`, a TAB after the last one (score cases).
std::vector<std::string> statportlines(const std::string& savpath, const std::vector<StatportVariable>& variables,
                                       const std::string& filelabel, const std::vector<std::vector<std::string>>& rows,
                                       bool trailingtab);

// The file label: title, " - " and the run's date and time.
std::string statportlabel(const Settings& s, const std::string& rundate);

// Writes the work file; false, with the failure shown and error 50 pending,
// when it could not be written.
bool statportworkfile(Analysis& a, const std::string& workfile, const std::string& savpath,
                      const std::vector<StatportVariable>& variables, const std::vector<std::vector<std::string>>& rows,
                      bool trailingtab);

// What the score variables depend on.
struct ScoreSpssChoice {
    std::string scorefields;  // the 29 Y/N flags of the score fields
    bool totalscore = false;
    std::string fairscore = "M";
    PointCorrelation ptbiserial = PointCorrelation::measure;
    float uscale = 1;
    std::int32_t longestlabel = 0;
    std::int32_t facetlabelwidth = 1;  // longest label of the selected facets
};

// The score variables in the order of the case fields: the element number
// first when field 25 is chosen without field 29.
std::vector<StatportVariable> scorespssvariables(const ScoreSpssChoice& c);

// The residual variables for the selection flags `residualfields` and the
// facets of the active data positions (facet number, label, label width).
struct PositionFacet {
    std::int32_t facet = 0;
    std::string label;
    std::int32_t labelwidth = 0;
};
std::vector<StatportVariable> residualspssvariables(const std::string& residualfields,
                                                    const std::vector<PositionFacet>& positions);

// The score work file of the run's facets whose position in `selection`
// holds "1", for the SPSS file `spssname`; false when it could not be
// written (error pending) or the run stopped.
bool scorespss(Analysis& a, const std::string& selection, const std::string& workfile, const std::string& spssname);
// The residual work file of the response selection, for the SPSS file
// `spssname`; false as for scorespss.
bool residualspss(Analysis& a, const std::string& workfile, std::int32_t selection, const std::string& spssname);

// Runs statport on the work file and waits (polling; at most `limitseconds`,
// ended by a stop). The old SPSS file is deleted first. Success only when
// statport exits with 0 and left the file: "SPSS " + kind + " file created: "
// and the Edit-menu entry; else "F64 SPSS " + kind + " file creation failed".
bool spssexport(Analysis& a, const std::string& workfile, const std::string& savpath, const std::string& kind,
                double limitseconds = 600);

}  // namespace kelvor
