#pragma once
// kelinput's spine: the command line and the work file, the dispatch to one
// reader by the package keyword, and the end of the run.
#include <string>
#include <vector>

#include "tools/converters/kelinput/kelinputstate.h"

namespace kelvor::kelinput {

// Runs one conversion; the exit status: 0 after a complete conversion, else 1.
int Main(KelinputState& s, const std::vector<std::string>& args);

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
