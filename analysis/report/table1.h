#pragma once
// Table 1: the specifications in force once the specification has been read,
// each written as a specification line, with the held messages and comments.
#include <cstdint>
#include <string>

namespace kelvor {

class ReportSink;
struct LabelsState;
struct ModelArrays;
struct ReportState;
struct RunControl;
struct Settings;
struct SpecState;

// What Table 1 reads and leaves, and where it writes.
struct Table1Parts {
    ReportSink& report;
    ReportState& reportstate;  // the held messages and the line being written
    Settings& settings;        // four settings keep their printed form
    ModelArrays& arrays;       // an empty facet label gets its printed form
    SpecState& spec;
    const LabelsState& labels;
    const RunControl& run;
};

// Writes Table 1 to the report. Leaves four settings in their printed form for
// the rest of the run: an empty Delements= becomes "N  ; element identifiers
// are element numbers", an empty facet label "Facet" and its number, Heading
// lines= other than "Y" empty, an empty WHexact= "N". From here on warnings go
// straight to the report. A stop request ends the table after the line it
// stopped at.
void tableone(const Table1Parts& parts);

// "Model = " and the model entry text of the instance of rating scale `scale`
// (the descriptions of scales in the graph hand-over). Empty when the scale
// has no instance.
std::string modeltext(const ModelArrays& m, std::int32_t scale);

}  // namespace kelvor
