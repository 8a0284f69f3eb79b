#pragma once
// Where a routine reports a failure that ends the run. The routine reports it
// and returns; it never stops the run itself: the run's sink hands the failure
// on to the one place a run ends. A routine that only reports failures takes
// this, not the whole run.
#include <string>

namespace kelvor {

class FailureSink {
public:
    virtual ~FailureSink() = default;
    // An internal error at `where`: "<program> <version> failed at " + where +
    // " - Please report this to " + the support site.
    virtual void internalerror(const std::string& where) = 0;
    // "Failure (" + number + ")! " + text, then the contact words and the
    // support site when `contact` is not empty.
    virtual void failure(int number, const std::string& text, const std::string& contact) = 0;
};

}  // namespace kelvor
