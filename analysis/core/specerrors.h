#pragma once
// The numbered specification, model, file and data errors and their texts.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;
class ReportSink;

// Values some error texts include, taken from the run.
struct ErrorContext {
    std::int16_t facetlimit = 0;
    std::int16_t datafacets = 0;
    std::int16_t categorylimit = 255;
    std::int16_t lastfield = 0;
    std::int16_t activepositions = 0;
    bool dvaluesgiven = false;
    std::string rangecounttext;
    long long labelscount = 0;
    std::string weighttext;
    std::string incomingplace;  // error 37 appends it
    std::string failedfile;     // error 50 appends it: the file and the system's reason
};

// The text of error `number` (without the "Error F.." part).
std::string errortext(int number, const ErrorContext& c);
// "Error F" + number [+ " in line" + N(line)] + ": " + text.
std::string errorline(int number, long long line, const std::string& text);

// Shows the offending line (when `text` is given) and the message line of
// error `number` (`context` its values, `incomingplace` set from `place`) as
// warnings; `place` ends holding the message.
void specerrors(ReportSink& report, std::string& place, int number, long long line, const std::string& text,
                ErrorContext context);
// The same for the run's pending error, the context taken from the run.
void specerrors(Analysis& a, std::string& place, std::int16_t facetlimit, std::int16_t datafacets,
                std::int16_t categorylimit, long long line, const std::string& text,
                const std::string& rangecounttext = {});

// The pending error number, if any, shown as by `specerrors`; in batch mode
// or before the window is shown the run then stops through the problem stop.
// False when the run is stopping.
bool showpendingerror(Analysis& a);

// A work file that cannot be made or written: the observations it should hold
// would be missing, so the failure (naming the file) is shown with error 50
// and the run stops.
void workfileproblem(Analysis& a, const std::string& text);

}  // namespace kelvor
