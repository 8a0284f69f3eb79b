#pragma once
// Where a routine that only reports sends its messages: status lines,
// warnings and failures. The run's report serves it (RunReport); a test
// hands it lines of its own.
#include <string>

#include "analysis/core/failuresink.h"

namespace kelvor {

class MessageSink : public FailureSink {
public:
    // A black status line.
    virtual void show(const std::string& line) = 0;
    // A red line that also reaches the report (held for Table 1 until its
    // heading is out).
    virtual void warn(const std::string& line) = 0;
};

}  // namespace kelvor
