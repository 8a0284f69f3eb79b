#pragma once
// What the steps of the specification work on: the parts of the run the
// keywords and the set-up after them read and set, and the sinks for what
// they show, report and write. The keyword table hands it to every handler;
// a test can fill it with parts and sinks of its own.
#include <string>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"
#include "analysis/spec/runprogress.h"
#include "analysis/spec/specreader.h"

namespace kelvor {

struct Analysis;
struct LabelsState;
struct ModelArrays;
struct ModelTables;
struct RunControl;

// The numbered files of the specification steps: their scratch files out,
// and read back through the text reader.
class SpecFiles : public FileSink {
public:
    // Opens `path` as input file `n` of the text reader and notes it as an
    // input of the run; false with the error pending when it is refused (37:
    // an output of the run) or cannot be read (50).
    virtual bool openinput(const std::string& path, int n) = 0;
};

// The parts by reference, and the sinks; `RunSpecSteps` makes the run's.
struct SpecSteps {
    Settings& settings;
    SpecState& spec;
    ModelArrays& arrays;
    ModelTables& models;  // Models= statements and scale definitions
    LabelsState& labels;
    RunControl& run;  // the error number of a refusal, the stop
    TextFiles& textfiles;
    const std::string& folder;     // the run's folder, for relative names
    const std::string& rundate;    // the end of the title
    std::string& subsetnote;       // Subsets=N's warning for the end of the run
    std::string& outputline;       // the place of a refusal of the labels; the default Models= line
    const std::string& tablehead;  // begins the names of the Labels= scratch files
    SpecLineHost& lines;           // status lines, warnings, report lines, the run's file records
    SpecFiles& files;
    ProgressControl& progress;
    FailureSink& failures;

    // A reader of the specification file over these parts.
    SpecLines reader() { return SpecLines(spec, textfiles, folder, settings, lines); }
};

// The run's numbered files and text reader.
class RunSpecFiles final : public SpecFiles {
public:
    explicit RunSpecFiles(Analysis& a) : a_(a) {}
    bool open(const std::string& path, int n) override;
    void print(int n, const std::string& line) override;
    void close(int n) override;
    void discard(int n) override;
    std::string tempname(const std::string& prefix, const std::string& extension) override;
    bool openinput(const std::string& path, int n) override;

private:
    Analysis& a_;
};

// The run's parts and sinks for a specification step: made at the call,
// `RunSpecSteps(a).steps()`.
class RunSpecSteps {
public:
    explicit RunSpecSteps(Analysis& a);
    RunSpecSteps(const RunSpecSteps&) = delete;
    RunSpecSteps& operator=(const RunSpecSteps&) = delete;
    SpecSteps& steps() { return steps_; }

private:
    RunSpecLineHost lines_;
    RunSpecFiles files_;
    RunProgress progress_;
    RunFailures failures_;
    SpecSteps steps_;
};

}  // namespace kelvor
