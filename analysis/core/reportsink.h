#pragma once
// Where a routine that only writes sends what it writes: lines to the report
// and the screen, and numbered output files. A routine that takes these and
// not the run writes nothing else and ends nothing: a failure goes to the
// sink's FailureSink side and the run ends in its own place. A test hands it
// sinks of its own.
#include <string>

#include "analysis/core/messagesink.h"

namespace kelvor {

class ReportSink : public MessageSink {
public:
    // One line to the report (nothing while the report is off).
    virtual void line(const std::string& line) = 0;
    // A red bold line on the screen.
    virtual void red(const std::string& line) = 0;
    // Starts a table: `head` as a status line, then the title block.
    virtual void heading(const std::string& head) = 0;
    // The run is being stopped: a writer ends its loop.
    virtual bool stopping() const = 0;
};

// The numbered output files (1 the report, 4 anchor, 5 residual, 13 graph,
// 16 simulated data ...).
class FileSink {
public:
    virtual ~FileSink() = default;
    // Opens `path` as output file `n`; false when it is refused or cannot be
    // opened (the error is left pending for the run to show).
    virtual bool open(const std::string& path, int n) = 0;
    // One line and CR LF to file `n`.
    virtual void print(int n, const std::string& line) = 0;
    // Closes file `n` as complete.
    virtual void close(int n) = 0;
    // Closes file `n` as incomplete: the earlier file stays as it was.
    virtual void discard(int n) = 0;
    // A fresh name in the run's temporary folder, deleted at exit.
    virtual std::string tempname(const std::string& prefix, const std::string& extension) = 0;
};

}  // namespace kelvor
