#pragma once
// Lines of files written in specification form (anchor file, specification
// listing, group-anchor and simulated data files): each goes to its output
// file by number or, in screen mode, to the report line. The sections built
// from the run's state (speclisting.h, labelslisting.h) are written here.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

class FileSink;
class ReportSink;
struct LabelsState;
struct ModelArrays;
struct RunControl;
struct Settings;
struct SpecState;
struct SubsetTable;

// File numbers of the specification-form outputs.
inline constexpr int kAnchorFile = 4;
inline constexpr int kSimulatedFile = 16;

// Where the lines of a specification-form file go: the numbered file, or in
// screen mode the report line.
struct SpecFileOut {
    ReportSink& report;
    FileSink& files;
    bool screenmode;
    int n = kAnchorFile;

    // One line to output file `n`, or in screen mode to the report line.
    void line(const std::string& text) const;
    // The lines one by one, as long as the run goes on.
    void lines(const std::vector<std::string>& texts) const;
};

// The specification listing (`speclistinglines`) to file 4, with the
// specification's comments (always to the report) after its heading and the
// Esubtotals= block after the Entry order= line. Ends at once when the run
// stops after a line.
void specificationlisting(const SpecFileOut& out, const Settings& s, ModelArrays& m, const SpecState& spec,
                          const RunControl& run, const LabelsState& labels);
// The Labels= list of the run (`labelslines`) to file 4.
void labelslisting(const SpecFileOut& out, ModelArrays& m, SubsetTable& subsets, const Settings& s,
                   const LabelsState& labels, const std::string& option);
// The Esubtotals= block of the run (`esubtotalsblock`): destination 1010
// writes to file 4 (unless in screen mode), any other to the report.
void esubtotalslines(const SpecFileOut& out, const ModelArrays& m, const LabelsState& labels, std::int32_t destination);
// The Esubtotals= block to the report.
void esubtotalslines(ReportSink& report, const ModelArrays& m, const LabelsState& labels);

// ";; Comments =" and each entry (from 1) indented by two blanks, between
// empty lines; nothing for an empty list.
void commentlines(ReportSink& report, const std::vector<std::string>& comments);
// The line without trailing blanks and commas.
std::string withouttrailingcommas(const std::string& line);
// A number text without its leading blank.
std::string withoutblank(const std::string& text);

}  // namespace kelvor
