#pragma once
// The run's report and output files, opened once the specification is read.
#include <cstdint>
#include <string>

#include "analysis/state/choices.h"

namespace kelvor {

class FileSink;
class ReportSink;
struct ModelArrays;
struct Settings;
struct SpecState;

// Confirms an output file's name and opens it as file `n` (0: not opened),
// asked for where `ask` is "Y" or the name is missing (never in batch mode):
// the run's file-name request. 0 when the file was had, else its error
// number; a cancelled dialog is an error unless `cancelanswer` is "N".
class OutputNaming {
public:
    virtual ~OutputNaming() = default;
    virtual std::int16_t confirm(std::string& name, std::string& kind, int n, const std::string& cancelanswer,
                                 const std::string& ask, int helpcontext, const std::string& defaulttype) = 0;
};

// What opening the output files reads, and where it leaves the names.
struct OutputFileParts {
    SpecState& spec;  // the file names, made final
    const Settings& settings;
    const ModelArrays& arrays;  // the score files' facets
    const std::string& folder;  // the run's folder
    std::string& outputline;    // the place of a failure
};

// The report and the output files named so far, once the specification has
// been read. `datainspec`: the data lines follow in the specification.
// Returns 0, or the error of the first file that could not be had, with its
// place in `outputline`.
std::int16_t openoutputfiles(const OutputFileParts& p, OutputNaming& naming, ReportSink& report, FileSink& files,
                             bool datainspec);
// The report file's name when none is given: spec.txt and spec give
// spec.out.txt ("htm" in place of "txt" for web pages).
std::string defaultreportname(const std::string& specfile, TextForm ascii);

}  // namespace kelvor
