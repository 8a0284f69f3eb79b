#pragma once
// The specification line reader: file 3 (the specification file, later a
// data file) through the own text reader, "%" included files to any depth,
// comments, and the split line for the keyword handlers.
#include <cstdint>
#include <string>

#include "analysis/core/messagesink.h"
#include "analysis/core/reportfile.h"

namespace kelvor {

struct Analysis;
struct Settings;
struct SpecState;
class TextFiles;

// What the reader needs from around it besides the lines: the screen, the
// report, and the run's record of its files. A test hands it one of its own.
class SpecLineHost : public MessageSink {
public:
    // A ";;" line read outside a collected list goes to the report.
    virtual void report(const std::string& line) = 0;
    // The open output file `path` is the same file as, or "" when none.
    virtual std::string outputclash(const std::string& path) = 0;
    // An input file of the run, which no output may overwrite.
    virtual void noteinput(const std::string& path) = 0;
};

// The reading of the specification (or a data) file: the text reader with its
// included files, the current line and its fields (kept in `SpecState`), and
// where its lines go. A failure is kept as the run's error number in
// `error()` (0 for none); the step that met it returns at once.
class SpecLines {
public:
    SpecLines(SpecState& state, TextFiles& files, const std::string& folder, const Settings& settings,
              SpecLineHost& host)
        : state_(state), files_(files), folder_(folder), settings_(settings), host_(host) {}

    SpecState& state() { return state_; }
    // Where the reader's lines go; the list readers send theirs there too.
    SpecLineHost& host() { return host_; }
    std::int16_t error() const { return error_; }

    // Opens `path` as input file 3 and empties the include stack; `linecount`
    // and the end flag start again. A failure shows "Failure opening input
    // file: " and leaves error 50.
    bool open(const std::string& path);

    // The next raw line (`readspecline`): from the innermost open included
    // file, returning to the including file at its end, else from file 3.
    // Counts every line in `linecount`, include lines too. A line that begins
    // with "%" opens the file it names and is not returned; an empty name is
    // error 41, a file that cannot be found or nested more than 100 deep error
    // 43, a file already being read (a cycle) or written by the run error 37.
    // At the end of file 3 the line is empty and `specend` is set.
    void nextline(std::string& text);

    // The next list line: `specline` the raw line, `listline` the line
    // without its ";" comment. Lines holding ";;" go whole to Table 1's
    // comments when `collect` is set, else to the report. When collecting,
    // blank lines are skipped; at the end of the input `listline` is empty.
    void nextlist(bool collect);

    // The next list line split into `fields` and `splitlast` (collecting as
    // `collectcomments` says, or always when `collect` is true).
    void readfields();
    void readfields(bool collect);

    // Makes sure `fields` holds a line: reads while field 0 is empty and
    // `splitlast` is 0; at the end of the input the line is a single "*".
    void nextfields();
    // Empties the split line and reads the next one that holds something (at
    // the end of the input a "*" line); false with the error pending.
    bool nextnonempty();

private:
    bool openinclude(const std::string& name);
    void fail(std::int16_t number) { error_ = number; }

    SpecState& state_;
    TextFiles& files_;
    const std::string& folder_;
    const Settings& settings_;
    SpecLineHost& host_;
    std::int16_t error_ = 0;
};

// The run's screen, report and file records.
class RunSpecLineHost final : public SpecLineHost {
public:
    explicit RunSpecLineHost(Analysis& a) : a_(a), lines_(a) {}
    void show(const std::string& line) override;
    void warn(const std::string& line) override;
    void internalerror(const std::string& where) override;
    void failure(int number, const std::string& text, const std::string& contact) override;
    void report(const std::string& line) override;
    std::string outputclash(const std::string& path) override;
    void noteinput(const std::string& path) override;

private:
    Analysis& a_;
    RunReport lines_;
};

// A reader over the run's own file, settings and lines; its failures are the
// caller's to hand on as the run's error number.
struct RunSpecLines {
    explicit RunSpecLines(Analysis& a);
    RunSpecLineHost host;
    SpecLines lines;
    // Leaves the reader's failure, if any, as the run's error number; true
    // when there is none.
    bool handover();

private:
    Analysis& a_;
};

// Closes file 3 and every included file still open; depth 0.
void closeincludes(SpecState& s, TextFiles& files);

// True once no further specification line can come: the input is exhausted,
// or the extra specifications of the command line are being read (a list
// given there ends with its own item).
bool specinputended(const SpecState& s);

// The alternative separator the settings give; byte 255, which no line
// holds, when there is none.
char altseparator(const Settings& settings);

// Splits `listline` (rewritten in place) into `fields` and `splitlast`.
void splitlistline(SpecState& s, const Settings& settings);

}  // namespace kelvor
