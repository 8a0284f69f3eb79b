#include "analysis/core/errorreporter.h"

#include <cerrno>
#include <cstring>

#include "analysis/core/banner.h"
#include "analysis/core/formutils.h"
#include "analysis/core/runstop.h"
#include "analysis/core/screenlines.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace kelvor {

std::string internalerrortext(const std::string& source, long long line, long long number,
                              const std::string& description) {
    return source + numbertext(line) + " :" + numbertext(number) + " " + description;
}

void internalerror(Analysis& a, const std::string& where) {
    problemstop(a, std::string(kProgramFileName) + versiontext() + " failed at " + where + " - Please report this to " +
                       a.report.supportsite);
}

void failurestop(Analysis& a, int number, const std::string& text, const std::string& contact) {
    std::string message = "Failure (" + std::to_string(number) + ")! " + text;
    if (!contact.empty()) message += contact + a.report.supportsite;
    problemstop(a, message);
}

void problemstop(Analysis& a, const std::string& message) {
    std::string text = message;
    std::string caption = kProgramTitle;
    showmessagebox(a, text, 2, caption, 156);
    a.host.pumpMessages();
    // The failure is recorded for the run and thrown to the place that
    // catches it (the driver, a window handler), which ends the run.
    a.run.cancelled = true;
    a.run.runstate = RunState::stopping;
    if (catchable(a)) throw RunFailure{};
}

void RunFailures::internalerror(const std::string& where) { kelvor::internalerror(a_, where); }

void RunFailures::failure(int number, const std::string& text, const std::string& contact) {
    failurestop(a_, number, text, contact);
}

void failedwrite(Analysis& a, const std::string& path, int error) {
    std::string why = error != 0 ? std::strerror(error) : "write error";
    std::string message = "Failure writing output file: " + path + " - " + why;
    // Files are also closed while the program closes; lost data is still told.
    if (stopping(a))
        a.host.screenText(ScreenLine::red, "Kelvor: " + message, kRed, true);
    else
        problemstop(a, message);
}

void writefailure(Analysis& a, int n) {
    int error = errno;
    OutputFiles& files = a.report.outputfiles;
    std::string path = files.pathof(n);
    // Closed first, so that the message itself does not try this file again.
    if (n == 1) a.report.reportfilename.clear();
    // Any output but the report still leaves the report to be written.
    if (n != 1) a.run.outputfailed = true;
    files.discard(n);
    failedwrite(a, path, error);
}

void showmessage(Analysis& a, std::string& text, int flags, std::string& caption, int& helpcontext) {
    try {
        showmessagebox(a, text, flags, caption, helpcontext);
    } catch (const std::exception& e) {
        internalerror(a, std::string("showmessage :") + " 0 " + e.what());
    }
}

void soundbeep(Host& host, const Settings& settings) {
    if (!settings.beep.empty()) host.beep();
}

}  // namespace kelvor
