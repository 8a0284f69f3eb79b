#pragma once
// The curve data file (Graphfile=) and the statport work file of its SPSS
// form.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;
struct ModelArrays;
struct ModelTables;
struct Settings;

// The heading line and data lines with `decimals` decimals and field
// separator `separator` (a blank or "" for 10-character fields); `quote`
// encloses the heading items. No separator follows the last field.
std::vector<std::string> curvelines(const ModelArrays& m, const ModelTables& models, const Settings& s,
                                    std::int16_t decimals, const std::string& separator, bool heading,
                                    const std::string& quote);

// The curve data file at `path` with the CSV=, QM= and Heading lines=
// settings (the settings themselves are not changed); `separator`, when not
// empty, is used instead of CSV=. In screen mode the lines go to the report
// instead. The file is written under a temporary name in its folder and
// renamed when complete; a failure leaves error 50 (37 for a path that is an
// input of the run) pending and nothing at `path`.
void curvedata(Analysis& a, const std::string& path, std::int16_t decimals, const std::string& separator);

// The statport work file for an SPSS file of the curve data at `target`:
// the target path, the variable names, labels and types, the title, then the
// data lines with tabs and 4 decimals.
void graphdatafile(Analysis& a, const std::string& workfile, const std::string& target);

// Writes `lines` (each ended by CR LF) to a temporary name beside `path`,
// then renames it to `path`; false, with the failure shown and error 50
// pending, when any step fails.
bool replacefile(Analysis& a, const std::string& path, const std::vector<std::string>& lines);

}  // namespace kelvor
