#pragma once
// An SPSS data file written through ReadStat, in the steps statport takes:
// open, label, variables, header, cases, close. Each step returns 0 or a
// ReadStat error number. ReadStat checks no names, so the checks an SPSS
// dictionary needs are made here before a variable is added.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

struct readstat_writer_s;
struct readstat_variable_s;

namespace kelvor::statport {

class SavWriter {
public:
    SavWriter() = default;
    SavWriter(const SavWriter&) = delete;
    SavWriter& operator=(const SavWriter&) = delete;
    ~SavWriter();

    int open(const std::string& path);
    int setcompression();
    void setfilelabel(const std::string& label);
    // A variable: width 0 numeric, else text of that many bytes.
    int addvariable(const std::string& name, double width);
    // An F format; SPSS keeps at most 16 decimals and a width of 40.
    void setformat(int index, double width, double decimals);
    void setlabel(int index, const std::string& label);
    int commitheader(long cases);
    int settext(int index, const std::string& value);
    int setnumber(int index, double value);
    int setmissing(int index);
    int commitcase();
    // Ends the file and closes it; 0 only when every byte was written.
    int close();
    // The system's error number of the first open or write that failed, or 0.
    int systemerror() const { return systemerror_; }

private:
    int begincase();
    readstat_writer_s* writer_ = nullptr;
    std::FILE* file_ = nullptr;
    std::vector<readstat_variable_s*> variables_;
    std::vector<int> widths_;
    std::set<std::string> taken_;  // names in capitals: SPSS ignores letter case
    bool incase_ = false;
    bool writefailed_ = false;
    int systemerror_ = 0;

    friend long savwrite(const void* data, std::size_t length, void* context);
};

}  // namespace kelvor::statport
