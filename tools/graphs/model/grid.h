#pragma once
// A two-index array of the graph data: indexes 0..rows() and 0..columns(),
// every cell 0 (or empty) until written. Rows take memory only as far as
// their cells are written, so a count in the file sizes the bounds but never
// the memory: the memory follows the lines that were read.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace kelvor::graphmodel {

template <typename T>
class Grid {
public:
    Grid() = default;
    // Upper bounds (a bound of -1 is an empty dimension).
    Grid(std::int64_t rows, std::int64_t columns) { resize(rows, columns); }

    // Empties the grid and gives it the upper bounds `rows` and `columns`.
    void resize(std::int64_t rows, std::int64_t columns) {
        rows_ = rows;
        columns_ = columns;
        cells_.assign(rows >= 0 ? static_cast<std::size_t>(rows) + 1 : 0, {});
    }
    std::int64_t rows() const { return rows_; }
    std::int64_t columns() const { return columns_; }
    bool inside(std::int64_t r, std::int64_t c) const { return r >= 0 && r <= rows_ && c >= 0 && c <= columns_; }

    // The cell's value; a cell outside the bounds reads as 0 too.
    const T& operator()(std::int64_t r, std::int64_t c) const {
        static const T zero{};
        if (!inside(r, c)) return zero;
        const std::vector<T>& row = cells_[static_cast<std::size_t>(r)];
        return static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)] : zero;
    }
    // Writes a cell within the bounds; outside them nothing is written.
    void set(std::int64_t r, std::int64_t c, const T& value) {
        if (!inside(r, c)) return;
        std::vector<T>& row = cells_[static_cast<std::size_t>(r)];
        if (row.size() <= static_cast<std::size_t>(c)) row.resize(static_cast<std::size_t>(c) + 1);
        row[static_cast<std::size_t>(c)] = value;
    }
    // The same bounds with `f(r, c, value)` in every cell this grid holds:
    // a copy in another precision takes no more memory than the original.
    template <typename U, typename F>
    Grid<U> mapped(F f) const {
        Grid<U> out(rows_, columns_);
        for (std::size_t r = 0; r < cells_.size(); ++r)
            for (std::size_t c = 0; c < cells_[r].size(); ++c)
                out.set(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c),
                        f(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c), cells_[r][c]));
        return out;
    }

private:
    std::int64_t rows_ = -1, columns_ = -1;
    std::vector<std::vector<T>> cells_;
};

// A two-index array indexed (bin, item) whose cells are held item by item:
// an item takes memory for the bins it lists, however many bins another has.
template <typename T>
class BinGrid {
public:
    void resize(std::int64_t bins, std::int64_t items) { byitem_.resize(items, bins); }
    std::int64_t rows() const { return byitem_.columns(); }
    std::int64_t columns() const { return byitem_.rows(); }
    const T& operator()(std::int64_t bin, std::int64_t item) const { return byitem_(item, bin); }
    void set(std::int64_t bin, std::int64_t item, const T& value) { byitem_.set(item, bin, value); }

private:
    Grid<T> byitem_;
};

// A one-index array with its upper bound: indexes 0..bound(), all 0 at first.
// Booleans are held one a byte, so that every element can be read by reference.
template <typename T>
class List {
    using Stored = std::conditional_t<std::is_same_v<T, bool>, unsigned char, T>;
    using Read = std::conditional_t<std::is_same_v<T, bool>, bool, const T&>;

public:
    List() = default;
    explicit List(std::int64_t bound) { resize(bound); }
    void resize(std::int64_t bound) { cells_.assign(bound >= 0 ? static_cast<std::size_t>(bound) + 1 : 0, Stored{}); }
    std::int64_t bound() const { return static_cast<std::int64_t>(cells_.size()) - 1; }
    Read operator[](std::int64_t i) const {
        static const Stored zero{};
        const Stored& cell =
            i >= 0 && static_cast<std::size_t>(i) < cells_.size() ? cells_[static_cast<std::size_t>(i)] : zero;
        if constexpr (std::is_same_v<T, bool>)
            return cell != 0;
        else
            return cell;
    }
    void set(std::int64_t i, const T& value) {
        if (i >= 0 && static_cast<std::size_t>(i) < cells_.size())
            cells_[static_cast<std::size_t>(i)] = static_cast<Stored>(value);
    }
    // The same bound with every element converted to `U`.
    template <typename U>
    List<U> converted() const {
        List<U> out(bound());
        for (std::size_t i = 0; i < cells_.size(); ++i)
            out.set(static_cast<std::int64_t>(i), static_cast<U>(cells_[i]));
        return out;
    }

private:
    std::vector<Stored> cells_;
};

}  // namespace kelvor::graphmodel
