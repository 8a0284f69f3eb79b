#pragma once
// Running sums of one column for SUM over ranges while a workbook is
// evaluated: a tree of partial sums over the column's stored cells, which a
// formula cell joins when it gets its value, so that a sum over any rows
// costs the logarithm of their number instead of a visit of each (a sheet
// whose every row sums the rows below it would take the square of its rows).
#include <cstddef>
#include <vector>

namespace kelvor::workbook {

struct Sheet;
struct Cell;

class ColumnSums {
public:
    ColumnSums(const Sheet& sheet, int col);
    // Adds the numbers of rows top to bottom - 1 (from 0) to high + low and
    // raises largest to at least their largest size; false when an error is
    // among them.
    bool add(int top, int bottom, double& high, double& low, double& largest) const;
    // The formula cell at `row` has its value now (it counted as 0 before).
    void settle(int row, const Cell& cell);

private:
    struct Node {
        double high = 0, low = 0;  // the sum, in two parts
        double largest = 0;        // of the rows up to here: a bound, not the range's own
        int errors = 0;
    };
    void join(Node& into, const Node& part) const;
    void put(std::size_t place, const Cell& cell);
    Node prefix(std::size_t count) const;

    std::vector<int> rows_;   // the rows of the column's stored cells, ascending
    std::vector<Node> tree_;  // tree_[i] sums the places (i - lowest bit of i, i], from 1
};

}  // namespace kelvor::workbook
