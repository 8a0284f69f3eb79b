#pragma once
// The anchor output file: the analysis's specification written again with
// every element measure and rating-scale threshold as a value (an anchor
// value when flagged), so that analysing it again fixes the measures.
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;
struct ModelArrays;
struct ModelTables;
struct Settings;
struct SpecFileOut;
struct SpecOutput;

// Writes the file to file 4 (opened by the caller) or, in screen mode, to the
// report line. `flag` "A" flags measures and thresholds as anchor values;
// `withdata` "A" copies data lines of the specification (else a lone
// "Data="); `settings` "C" lists the current settings in place of the copied
// specification lines, empty copies them, anything else writes neither.
// Closes file 4 at the end unless in screen mode.
void anchorsout(Analysis& a, const std::string& flag, const std::string& withdata, const std::string& settings);

// The Models= block: one line per rating-scale instance naming its own scale
// in the file (`scaleprefix` and the scale's place), then the statements of
// "#" and missing-data models as given.
std::vector<std::string> anchormodellines(const ModelArrays& m, const ModelTables& models,
                                          const std::string& scaleprefix);

// The rating-scale blocks: one Rating (or partial credit) scale= per scale in
// use, named by `scaleprefix` and its place, with its category values (`flag`
// after each value), then the definitions no scale stands for.
std::vector<std::string> anchorscalelines(const ModelArrays& m, const ModelTables& models, const Settings& s,
                                          const std::string& scaleprefix, const std::string& flag);

// Write the blocks to `out`, after choosing the stem of the scale names when
// the run has none yet.
void modelsout(const ModelArrays& m, const ModelTables& models, SpecOutput& specout, const SpecFileOut& out);
void scalesout(const ModelArrays& m, const ModelTables& models, const Settings& s, SpecOutput& specout,
               const std::string& flag, const SpecFileOut& out);

// "RS", its last letter stepped (past "Z" a letter is appended) until no
// name in `names` (upper case) starts with it.
std::string newscalename(const std::vector<std::string>& names);
// Sets `scalenameprefix` from the Rating scale= definitions.
void newscalename(const ModelArrays& m, SpecOutput& specout);

// What the specification copy does with one line of the specification.
enum class CopyAction { skip, copy, comment };
// The action for `line`; `modelsblock` is on while the lines of a Models=
// list may follow and is updated. Lines are judged by their keyword code as
// the specification reader would find it.
CopyAction copyaction(const std::string& line, bool& modelsblock, char altseparator);

}  // namespace kelvor
