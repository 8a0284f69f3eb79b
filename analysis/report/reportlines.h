#pragma once
// The report line and the screen lines: every table, message and status line
// of a run goes out through these.
#include <string>

namespace kelvor {

struct Analysis;

// One line to the report file (or nothing while report output is off).
void reportline(Analysis& a, const std::string& text);
// A black status line on the screen, after a key poll.
void showline(Analysis& a, const std::string& text);
// A red warning on the screen that also goes into the report; held in
// `messages` until the report file is open.
void warnline(Analysis& a, const std::string& text);
// A red line on the screen only, then a key poll.
void redline(Analysis& a, const std::string& text);
// A coloured progress line; nothing when Iteration bars is "N".
void colourline(Analysis& a, const std::string& text);
// A progress mark without a new line; clears `progressdue`.
void showmark(Analysis& a, const std::string& mark);

// Opens `path` as the report file, replacing it; writes the held warnings.
// Returns false (error 50 pending) when it cannot be opened.
bool openreport(Analysis& a, const std::string& path);
void closereport(Analysis& a);

// "Analyzed in time of " with hours, minutes and seconds since `starttime`.
std::string analysistimetext(float starttime, float now);
// Seconds since midnight, local time.
float secondsSinceMidnight();

}  // namespace kelvor
