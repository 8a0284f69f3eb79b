#pragma once
// kelinput's spine: the command line and the work file, the dispatch to one
// reader by the package keyword, and the end of the run.
#include <functional>
#include <string>
#include <vector>

#include "tools/converters/kelinput/kelinputstate.h"

namespace kelvor::kelinput {

// Runs one conversion; the exit status: 0 after a complete conversion, else 1.
int Main(KelinputState& s, const std::vector<std::string>& args);
// Main through `run`, so that no exception leaves the program: one that
// would (memory exhausted, a library's failure) ends the run as a refused
// conversion, its reason in one line, no output left behind. Exit status 1.
int guardedmain(KelinputState& s, const std::function<int()>& run);

// The four work-file lines (missing ones empty), each without its line end.
struct WorkFile {
    std::string package, datafile, helpfile, worksheet;
};
// False when the file cannot be read (errno is kept).
bool readworkfile(const std::string& path, WorkFile& work);

// Closes the output and gives it the work file's place: the conversion when
// it is complete, else an empty file; closes the help viewers. Returns the
// exit status.
int endrun(KelinputState& s);
void closehelpwindows(KelinputState& s);

}  // namespace kelvor::kelinput
