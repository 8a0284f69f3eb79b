#pragma once
// Where kelform's log goes: the window's log box or the console. The core only
// appends text and lets pending events run; every line, warning and error
// report of the run comes through here.
#include <string>

namespace kelvor::kelform {

class LogHost {
public:
    virtual ~LogHost() = default;
    // Appends the text at the very end of the log, with or without a line end.
    virtual void appendline(const std::string& text) = 0;
    virtual void appendtext(const std::string& text) = 0;
    // Lets the window handle its pending events; a console does nothing.
    virtual void processevents() = 0;
    // Bracket one error report, so that a console can copy it to standard error.
    virtual void errorbegin() {}
    virtual void errorend() {}
    // True once the user has closed the window: a run in progress then stops.
    virtual bool closed() const { return false; }

    // A pass's progress bar waits for the end of its line.
    bool progressopen = false;
    // The log ends in text without its line end.
    bool lineopen = false;
};

// The text and a line end, then pending events.
void logline(LogHost& host, const std::string& text);
// The text without a line end, so the next append continues the line.
void logtext(LogHost& host, const std::string& text);
// The text and a line end on a line of its own: a line left open ends first.
void logownline(LogHost& host, const std::string& text);
inline void processevents(LogHost& host) { host.processevents(); }
// Marks of a progress bar, continued on the same line; an error report
// begins a line of its own.
void logprogress(LogHost& host, const std::string& marks);

// One failure of a keyword line, $-command, expression or $LABEL in the fixed
// layout: variables, message with its line number, the marker and the line in
// error, then the last keyword and data lines when they differ from it.
struct ErrorReport {
    std::string message;
    int column = 0;  // 1-based column in the line in error; below 1: no marker
    std::string lineinerror;
    int linenumber = 0;  // keyword-file or input line; 0: none
    std::string lastkeyword;
    std::string lastdata;
    // In a pass over the data: the keyword-file line of the program entry
    // at fault, `linenumber` then the $Input file's record; 0: none.
    int programline = 0;
};
void errorreport(LogHost& host, const std::string& variablelist, const ErrorReport& report);

}  // namespace kelvor::kelform
