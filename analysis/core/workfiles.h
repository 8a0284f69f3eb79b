#pragma once
// Large work files: files read and written in pages at 64-bit byte positions,
// kept in 21 numbered slots. Positions are 1-based: position 1 is the first
// byte of the file.
#include <cstdint>
#include <string>

#include "analysis/core/failuresink.h"
#include "analysis/state/storestate.h"

namespace kelvor {

// The plain file calls. Each reports the system's error number in `error`.
// Opens for reading and writing; an existing file keeps its contents, a
// missing one is created. Returns the descriptor, or -1.
int openlargefile(const std::string& path, int* error = nullptr);
// Reads up to `count` bytes at `position` into `buffer`; `bytesread` is what
// was actually read (fewer at the end of the file, the rest of the buffer
// left as it was). False on a read error.
bool readlargefile(int handle, std::int64_t position, std::int64_t count, unsigned char* buffer,
                   std::int64_t& bytesread, int* error = nullptr);
// Writes all `count` bytes at `position`; false when they could not all be written.
bool writelargefile(int handle, std::int64_t position, std::int64_t count, const unsigned char* buffer,
                    int* error = nullptr);
void closelargefile(int handle);

// Opens `path` into the slot `w` at position 1; a slot opened again gives up
// its old file rather than leaking it. The system's error number, 0 when the
// file opened.
int openslot(WorkFile& w, const std::string& path);

// Where the slot operations report: a slot number outside the table or a
// read that fails as an internal error; a work file that cannot be made or
// written as a work-file problem (its observations would be missing).
class WorkFileFailures : public FailureSink {
public:
    virtual void workfileproblem(const std::string& text) = 0;
};

// Slot operations on the run's slots (`files`). Failures name the path.
// Opens `path` into `slot` (0..20) and sets the slot's position to 1.
bool openworkfile(WorkFiles& files, const std::string& path, int slot, WorkFileFailures& failures);
// Closes the slot's file; a slot with no open file is left alone.
void closeworkfile(WorkFiles& files, int slot);
// Reads or writes a page through an open slot at `position`; the slot's
// position is left to the caller.
bool workfileread(const WorkFiles& files, int slot, std::int64_t position, std::int64_t count, unsigned char* buffer,
                  std::int64_t& bytesread, WorkFileFailures& failures);
bool workfilewrite(WorkFiles& files, int slot, std::int64_t position, std::int64_t count, const unsigned char* buffer,
                   WorkFileFailures& failures);

// "File <what> failure for "<path>" in <source> at or near line <n> is code <c> (<text>)"
std::string workfilefailure(const std::string& what, const std::string& path, const std::string& source, int line,
                            int code, const std::string& description);

}  // namespace kelvor
