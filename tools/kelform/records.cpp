/*
 * Reads the input file record by record, either as lines or as blocks of a fixed number of bytes,
 * and drives passes over it. Each open sets the record and line-group counters back to 0. A pass
 * fetches the first non-blank record, hands it to a callback that may read more records from the
 * same file, and goes on from wherever the callback left off. A separate check looks at the first
 * line end, and one small writer adds CR LF to output lines.
 */
#include "tools/kelform/records.h"

#include <ostream>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/kelform/fields.h"

namespace kelvor::kelform {

bool DataFile::open(const std::string& path, std::int32_t recordlength, ControlValues& controlvalues) {
    file_.close();
    file_.clear();
    file_.open(path, std::ios::in | std::ios::binary);
    recordlength_ = recordlength > 0 ? recordlength : 0;
    controlvalues[kRecords] = 0;
    controlvalues[kLineGroups] = 0;
    return file_.is_open();
}

// Peeking finds the end before a read is tried, so a file that ends in a line end yields no extra
// empty record.
bool DataFile::atend() { return !file_.is_open() || file_.peek() == std::char_traits<char>::eof(); }

void DataFile::readrecord(std::string& line, std::int32_t& counter, bool& end) {
    host_.processevents();
    if (atend()) {
        end = true;
        line.clear();
        return;
    }
    if (recordlength_ == 0) {
        readtextline(file_, line);
        if (counter < INT32_MAX) ++counter;
        end = false;
        return;
    }
    const std::size_t n = static_cast<std::size_t>(recordlength_);
    line.assign(n, ' ');
    auto blank = [&] { return line.find_first_not_of(' ') == std::string::npos; };
    // The line is all blanks whenever a round begins, so a last record cut short keeps blanks for
    // the bytes it lacks. With text in it, it is still returned and counted, as end is cleared
    // below.
    while (blank() && !atend()) {
        for (std::size_t k = 0; k < n; ++k) {
            const int c = file_.get();
            if (c == std::char_traits<char>::eof()) {
                end = true;
                break;
            }
            line[k] = static_cast<char>(c);
        }
    }
    if (blank()) {
        // Only blank records were left: nothing more to read.
        end = true;
        return;
    }
    if (counter < INT32_MAX) ++counter;
    end = false;
}

void DataFile::readdataline(std::string& line, std::int32_t& counter, bool& end) {
    // Fixed records skip blanks inside readrecord without counting them, whereas the blank lines
    // skipped here have been counted.
    do {
        readrecord(line, counter, end);
    } while (rtrimblanks(line).empty() && recordlength_ == 0 && !end);
}

bool examineinput(LogHost& host, const std::string& path) {
    std::ifstream file(path, std::ios::in | std::ios::binary | std::ios::ate);
    if (!file) return false;
    const long long length = static_cast<long long>(file.tellg());
    file.seekg(0);
    constexpr int kCR = 13, kLF = 10, kEOF = 26;
    int c1 = kEOF, c2 = ' ';
    // Stands for a file without a line end; the decrement further down then gives the entire file
    // length.
    long long i = length + 1;
    for (long long k = 1; k < length; ++k) {
        const int c = file.get();
        if (c == std::char_traits<char>::eof()) break;
        if (c == kCR || c == kLF || c == kEOF) {
            c1 = c;
            c2 = file.get();
            i = k;
            break;
        }
    }
    if (c1 == kCR && c2 == kLF) {
        logline(host, "Standard DOS end-of-line codes detected: CR+LF");
        // With "abc" before CR LF, i is 4 and 5 is shown, as both codes count toward the length.
        logline(host, "$Length of first line is" + numbertext(i + 1) + " characters");
        return true;
    }
    // A line feed alone is the line end of Linux, a carriage return alone an
    // older one; lines are read alike at any of the three, so neither is a fault.
    if (c1 == kLF || c1 == kCR) {
        logline(host, std::string("End-of-line codes detected: ") + (c1 == kLF ? "LF" : "CR"));
        logline(host, "$Length of first line is" + numbertext(i) + " characters");
        return true;
    }
    logtext(host, "Non-standard DOS end-of-line codes detected in " + path + ": ");
    // No line end before the last byte (the whole file is one line), or an
    // end-of-file mark first.
    logtext(host, "EOF");
    --i;
    if (c2 == kCR || c2 == kLF) {
        logline(host, c2 == kCR ? "+CR" : "+LF");
        ++i;
    } else if (c2 == kEOF) {
        logline(host, "+EOF");
    } else {
        logline(host, " ");
    }
    logline(host, "Codes CR+LF (ASCII 13 10) expected");
    logline(host, "$Length of first line is" + numbertext(i) + " characters");
    return true;
}

std::int32_t countingpass(DataFile& file, const std::string& path, std::int32_t recordlength,
                          ControlValues& controlvalues) {
    if (!file.open(path, recordlength, controlvalues)) return 0;
    std::string record;
    bool end = false;
    do {
        file.readdataline(record, controlvalues[kRecords], end);
    } while (!end);
    file.close();
    return controlvalues[kRecords];
}

// The file stays open after the pass, for the caller to close. False means either a failed open or
// a callback that stopped the pass.
bool runpass(DataFile& file, const std::string& path, std::int32_t recordlength, ControlValues& controlvalues,
             std::string& record, const std::function<bool(std::string& record)>& linegroup) {
    if (!file.open(path, recordlength, controlvalues)) return false;
    bool end = false;
    file.readdataline(record, controlvalues[kRecords], end);
    while (!end) {
        if (controlvalues[kLineGroups] < INT32_MAX) ++controlvalues[kLineGroups];
        if (!linegroup(record)) return false;
        file.readdataline(record, controlvalues[kRecords], end);
    }
    return true;
}

void writeoutline(std::ostream& out, const std::string& line, bool& models) {
    out << line << "\r\n";
    const std::string lead = ltrimblanks(line);
    if (!lead.empty() && asciiupper(lead[0]) == 'M') models = true;
}

}  // namespace kelvor::kelform
