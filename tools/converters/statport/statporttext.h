#pragma once
// statport's text rules: quotes, fields, widths, variable names, the output
// name and the number pattern of its messages. No file is touched here.
#include <cstddef>
#include <string>
#include <vector>

namespace kelvor::statport {

// Blanks at both ends removed; then one quote (" or ') at each end, with the
// blanks next to it.
std::string trimquote(const std::string& text);
// The TAB-separated fields of a line, each through `trimquote`, into
// table[0..] (at most table.size()); returns how many fields were filled.
std::size_t splitfields(const std::string& line, std::vector<std::string>& table);
// The same, each field's leading number rounded to a whole number (halves to
// even); a field without one is 0.
std::size_t splitwidths(const std::string& line, std::vector<double>& table);
// A valid SPSS variable name made from a column heading.
std::string spssvarname(const std::string& name);
// The output name with ".sav" unless it ends so in any letter case.
std::string savname(const std::string& name);
// A number in the pattern "########.##": at most two decimals, no zeros at
// the end of the fraction, the point always, no 0 before it.
std::string hashpattern(double x);

// The two forms of a failed library step's message: the function, its
// ReadStat error number and what it had in hand; the opening steps' text,
// number and the output name.
std::string spsserrorbox(const std::string& function, int code, const std::string& parameter);
std::string spssopenerror(const std::string& text, int code, const std::string& outputname);

}  // namespace kelvor::statport
