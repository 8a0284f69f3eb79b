#pragma once
// The texts both graph programs write when they copy a graph out: the general
// number text, the point grid as data text for the clipboard, and the data
// and titles files handed to R. A grid has columns 1..C, a pair per curve (x
// values, then y values), and rows 1..R, one point of every curve per row.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor::graphs {

class PointGrid {
public:
    virtual ~PointGrid() = default;
    virtual std::int64_t columns() const = 0;
    virtual std::int64_t rows() const = 0;
    // The cell's value; false for a cell without one.
    virtual bool cell(std::int64_t column, std::int64_t row, double& value) const = 0;
};

// A number as the copies write it, "." as the point, no grouping: 0 as "0";
// from 0.00001 below 1 seven decimals, from 1 to 1,000,000 seven digits in
// all, trailing zeros and a bare point dropped; otherwise one digit, six
// decimals, "e", the exponent's sign and digits (1.234567e+6).
std::string generalnumber(double value);

// The grid under a heading "Measure", name per curve (curve k's name is
// names[k - 1]; its number when the name is only white space; curves without
// a name or without a full column pair get no heading), one line per row of
// every cell's number text, cells without a value empty; TAB-separated, every
// line ending CR LF.
std::string datatext(const PointGrid& grid, const std::vector<std::string>& names);

// R's data file: heading x1 .. x(C+1), then per row its number and each cell
// with five decimals ("." always) or NA; TAB-separated, CR LF.
std::string rdatafile(const PointGrid& grid);

// R's titles file: "Titles", the plot title, the x and y titles, " ". A line
// break or TAB in a title becomes a blank and an empty title " ", so every
// title is one line of its own.
std::string rtitlesfile(const std::string& title, const std::string& xtitle, const std::string& ytitle);

}  // namespace kelvor::graphs
