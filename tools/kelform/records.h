#pragma once
// The input data file: the examination of its line ends, reading it as lines or
// fixed-length records, the counting pass and the protocol of a pass. Also the
// one writer of output lines.
#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>

#include "tools/kelform/controlvalues.h"
#include "tools/kelform/loghost.h"

namespace kelvor::kelform {

// The input data file, read as lines (record length 0) or as records of a fixed
// number of bytes, line-end codes included. A line ends at CR LF, CR or LF.
class DataFile {
public:
    explicit DataFile(LogHost& host) : host_(host) {}
    // Opens the file read-only and sets the record and line-group counters to 0.
    bool open(const std::string& path, std::int32_t recordlength, ControlValues& controlvalues);
    void close() { file_.close(); }
    bool isopen() const { return file_.is_open(); }

    // One record; `end` is set when none is left. Records of blanks only are
    // skipped in fixed mode; every record returned is counted.
    void readrecord(std::string& line, std::int32_t& counter, bool& end);
    // The next record that is not blank (blank lines are still counted).
    void readdataline(std::string& line, std::int32_t& counter, bool& end);

private:
    bool atend();
    LogHost& host_;
    std::ifstream file_;
    std::int32_t recordlength_ = 0;
};

// Shows what the first line end of the file is and how long the first line is
// (the value a fixed record length needs). False when the file cannot be read.
bool examineinput(LogHost& host, const std::string& path);

// Reads the whole file once; the number of records found.
std::int32_t countingpass(DataFile& file, const std::string& path, std::int32_t recordlength,
                          ControlValues& controlvalues);

// One pass over the file: for each non-blank record one more line group and one
// call of `linegroup` with the current record (which may read further records).
// A false from `linegroup` ends the pass early and is returned.
bool runpass(DataFile& file, const std::string& path, std::int32_t recordlength, ControlValues& controlvalues,
             std::string& record, const std::function<bool(std::string& record)>& linegroup);

// Writes the line and CR LF, the line end of the files the analysis program
// reads; a line beginning with "M" (after blanks, in either case) sets the
// models flag, which is never cleared here.
void writeoutline(std::ostream& out, const std::string& line, bool& models);

}  // namespace kelvor::kelform
