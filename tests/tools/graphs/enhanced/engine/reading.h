#pragma once
// Reads hand-over lines as plotmill64 reads its file, for the engine tests.
#include <optional>
#include <string>

#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tools/graphs/enhanced/engine/fromhandover.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/handover/linesource.h"

namespace kelvor::graphtest {

inline const std::string kHandoverPath = "/tmp/kelvor/Graph1.txt";

struct Reading {
    std::optional<plotmill64::ReadFailure> failure;
    plotmill64::GraphData g;
    // The message, "" when the file was read.
    std::string message() const { return failure ? failure->message : std::string(); }
};

inline Reading readfile(const Lines& lines, const std::string& lineend = "\r\n") {
    Reading r;
    r.g.bignamef = kHandoverPath;
    graphs::LineSource source(filetext(lines, lineend));
    r.failure = plotmill64::readhandover(source, r.g, "5.4.1-24");
    return r;
}

}  // namespace kelvor::graphtest
