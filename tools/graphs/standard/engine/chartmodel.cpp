/*
 * Stores the chart grid as one flat vector, row by row, behind row and column numbers that start
 * at 1, with one style and one label per column beside it. Access outside the grid does not fail:
 * reads give a null cell or defaults, and writes are dropped or land in a scratch entry. The
 * colour functions turn a column into its curve's colour.
 */
#include "tools/graphs/standard/engine/chartmodel.h"

#include <array>
#include <cstddef>

namespace kelvor::plotmill32 {

void ChartModel::setrows(std::int32_t rows) {
    if (rows < 0) rows = 0;
    // Rows lie one after another, so a new row count only adds or cuts cells at the end and the
    // rest keep their places.
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_), ChartCell{});
    rows_ = rows;
}

void ChartModel::setcolumns(std::int32_t columns) {
    if (columns < 0) columns = 0;
    if (columns != columns_) {
        // A new column count moves the cells: row 2, column 1 is at index 4 with four columns and
        // at 6 with six. The copy must finish before `columns_` changes, because `cell` still
        // finds the old places through it.
        std::vector<ChartCell> cells(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns));
        for (std::int32_t r = 1; r <= rows_; ++r)
            for (std::int32_t c = 1; c <= columns && c <= columns_; ++c)
                cells[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(c - 1)] = cell(r, c);
        cells_ = std::move(cells);
    }
    columns_ = columns;
    styles_.resize(static_cast<std::size_t>(columns));
    labels_.resize(static_cast<std::size_t>(columns));
}

ChartCell ChartModel::cell(std::int32_t row, std::int32_t column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return ChartCell{};
    return cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column - 1)];
}

void ChartModel::put(std::int32_t row, std::int32_t column, float value, bool null) {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
    // A null cell stores 0 whatever value was passed, so the value alone cannot show that a point
    // is absent.
    cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column - 1)] = ChartCell{null ? 0.0f : value, null};
}

CurveStyle& ChartModel::style(std::int32_t column) {
    // The scratch style is reset on each call, so what one caller wrote outside the grid does not
    // reach the next.
    if (column < 1 || column > columns_) return scratchstyle_ = CurveStyle{};
    return styles_[static_cast<std::size_t>(column - 1)];
}

const CurveStyle& ChartModel::style(std::int32_t column) const {
    static const CurveStyle none;
    if (column < 1 || column > columns_) return none;
    return styles_[static_cast<std::size_t>(column - 1)];
}

std::string& ChartModel::label(std::int32_t column) {
    if (column < 1 || column > columns_) return scratchlabel_ = std::string();
    return labels_[static_cast<std::size_t>(column - 1)];
}

const std::string& ChartModel::label(std::int32_t column) const {
    static const std::string none;
    if (column < 1 || column > columns_) return none;
    return labels_[static_cast<std::size_t>(column - 1)];
}

void chartsetdataXY(ChartModel& chart, std::int32_t row, std::int32_t column, float value, std::int32_t nullflag) {
    chart.put(row, column, value, nullflag != 0);
}

std::uint32_t automaticcurvecolor(std::int32_t column) {
    // Eight colours that stand apart on white, then round again.
    static constexpr std::array<std::uint32_t, 8> table{0x0000FF, 0xFF0000, 0x008000, 0xFF00FF,
                                                        0x00A0A0, 0x000000, 0xFF8000, 0x800080};
    // Both columns of a pair give the same curve, counted from 0: columns 3 and 4 give 1. Column
    // 17 gives 8, which wraps to the first colour.
    const std::int32_t curve = column < 1 ? 0 : (column - 1) / 2;
    return table[static_cast<std::size_t>(curve) % table.size()];
}

std::uint32_t curvecolor(const ChartModel& chart, std::int32_t column) {
    const CurveStyle& style = chart.style(column);
    return style.automaticcolor ? automaticcurvecolor(column) : style.color;
}

}  // namespace kelvor::plotmill32
