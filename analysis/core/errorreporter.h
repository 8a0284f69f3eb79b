#pragma once
// The one road for unexpected errors and internal failures: the message, then
// the failure recorded and thrown to the place that catches it (the driver,
// a window handler); a routine run alone sees it through `stopping`.
#include <string>

#include "analysis/core/failuresink.h"

namespace kelvor {

struct Analysis;
class Host;
struct Settings;

// The text an error trap hands to `internalerror`: where the error arose,
// the line, " :", the error number and its description, both numbers in
// number-to-text form ("tabletitle 12 : 9 index out of range").
std::string internalerrortext(const std::string& source, long long line, long long number,
                              const std::string& description);

// "minikel 3.87.0 failed at " + where + " - Please report this to " + the
// support site, through `problemstop`.
void internalerror(Analysis& a, const std::string& where);
// An internal consistency failure: "Failure (" + number + ")! " + text, then,
// when `contact` is not empty (".  Contact ", "  Contact " ...), the contact
// words and the support site; through `problemstop`.
void failurestop(Analysis& a, int number, const std::string& text, const std::string& contact);
// Shows the message in the message window with the Cancel button only (in
// batch mode: "Kelvor: " + message to the report and standard error), then
// records the failure (`cancelled`, stopping) and throws RunFailure where it
// is caught.
void problemstop(Analysis& a, const std::string& message);
// The run's failure sink: hands each failure to internalerror or failurestop
// of the run it was made for.
class RunFailures : public FailureSink {
public:
    explicit RunFailures(Analysis& a) : a_(a) {}
    void internalerror(const std::string& where) override;
    void failure(int number, const std::string& text, const std::string& contact) override;

private:
    Analysis& a_;
};
// A sink of the run: FailureSink's calls go to the run's failures.
template <typename Sink>
class RunSink : public Sink {
public:
    explicit RunSink(Analysis& a) : a_(a), failures_(a) {}
    void internalerror(const std::string& where) override { failures_.internalerror(where); }
    void failure(int number, const std::string& text, const std::string& contact) override {
        failures_.failure(number, text, contact);
    }

protected:
    Analysis& a_;

private:
    RunFailures failures_;
};

// An output file could not take what was written to it: "Failure writing
// output file: " + path + " - " + the system's reason, through the problem
// stop (only shown once the run stops: files are also closed then).
void failedwrite(Analysis& a, const std::string& path, int error);
// Output file `n` could not be written: it is dropped (the report file
// first, so that the message does not try it again), then failedwrite.
void writefailure(Analysis& a, int n);
// The message box (showmessagebox) with an unexpected error in it reported
// as an internal error.
void showmessage(Analysis& a, std::string& text, int flags, std::string& caption, int& helpcontext);
// The system beep, when Beep= is set.
void soundbeep(Host& host, const Settings& settings);

}  // namespace kelvor
