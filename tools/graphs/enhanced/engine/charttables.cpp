/*
 * Stores the chart's points and layer records and keeps both in bounds. Points pass through the
 * chart's setter, which turns missing or non-finite values into the no-value marker, into a flat
 * array that must be sized by redim first, since writes outside it are dropped. Layer records are
 * sized separately, from a given bound or from the table's columns.
 */
#include "tools/graphs/enhanced/engine/charttables.h"

#include <algorithm>

#include "common/utf8text.h"
#include "tools/graphs/enhanced/engine/displaystate.h"

namespace kelvor::plotmill64 {

std::string layername(std::string_view name) {
    if (name.size() <= kLayerNameBytes) return std::string(name);
    std::size_t end = 0;
    while (end < kLayerNameBytes) {
        // A length of 0 counts as 1, so the loop moves on. With 79 ASCII bytes before a two-byte
        // character, 79 + 2 exceeds 80 and the name ends at 79.
        const std::size_t length = std::max<std::size_t>(utf8sequence(name, end), 1);
        if (end + length > kLayerNameBytes) break;
        end += length;
    }
    return std::string(name.substr(0, end));
}

void style(LayerRecord& layer, std::string_view name, std::int64_t colour, std::int64_t width, std::int64_t linestyle,
           std::int64_t pointsize) {
    layer.mbscurvenames = layername(name);
    layer.mbscolorcode = colour;
    layer.mbslinewidth = width;
    layer.mbslinestyle = linestyle;
    layer.mbspointsize = pointsize;
}

void PointTable::redim(std::int64_t columns, std::int64_t rows) {
    // A bound of -1 makes its factor 0, so the table holds no cells; anything lower would turn
    // negative.
    columns_ = std::max<std::int64_t>(columns, -1);
    rows_ = std::max<std::int64_t>(rows, -1);
    cells_.assign(std::size_t(columns_ + 1) * std::size_t(rows_ + 1), 0.0);
    for (std::int64_t c = 1; c <= columns_; ++c)
        for (std::int64_t r = 1; r <= rows_; ++r) cells_[std::size_t(c * (rows_ + 1) + r)] = kNoValue;
}

double PointTable::operator()(std::int64_t column, std::int64_t row) const {
    if (column < 0 || column > columns_ || row < 0 || row > rows_) return kNoValue;
    return cells_[std::size_t(column * (rows_ + 1) + row)];
}

void PointTable::put(std::int64_t column, std::int64_t row, double value) {
    if (column < 0 || column > columns_ || row < 0 || row > rows_) return;
    cells_[std::size_t(column * (rows_ + 1) + row)] = value;
}

std::span<const double> PointTable::column(std::int64_t c) const {
    if (c < 0 || c > columns_) return {};
    return std::span<const double>(cells_).subspan(std::size_t(c * (rows_ + 1)), std::size_t(rows_ + 1));
}

LayerRecord& ChartTables::layer(std::int64_t k) {
    // An index out of range falls back to entry 0, which is no layer, so a stray write leaves the
    // drawn layers alone.
    if (k < 0 || k >= std::int64_t(mbsline.size())) k = 0;
    if (mbsline.empty()) mbsline.resize(1);
    return mbsline[std::size_t(k)];
}

void ChartTables::sizelayers(std::int64_t bound) { mbsline.resize(std::size_t(std::max<std::int64_t>(bound, 0) + 1)); }

void ChartTables::chartsetdataXY(std::int64_t row, std::int64_t column, double value, std::int64_t missing) {
    // put accepts row 0 and column 0, so points are kept out of them here.
    if (row < 1 || column < 1) return;
    dataXY.put(column, row, missing != 0 || !std::isfinite(value) ? kNoValue : value);
}

void ChartTables::layersfromtable() {
    // Two columns make a layer: 6 give 3, and an empty table's -1 gives 0.
    layerend = std::max<std::int64_t>(dataXY.columns(), 0) / 2;
    sizelayers(layerend);
}

void fillcolortable(DisplayState& s) {
    static constexpr std::uint32_t kColours[14] = {0x000000, 0xFF0000, 0x0000FF, 0x6A0DAD, 0x00FF00,
                                                   0x00FFFF, 0x000000, 0xFFA500, 0x052A2A, 0xFF00FF,
                                                   0x98989C, 0x707070, 0x013220, 0x006400};
    s.colorarray.fill(0x000000);
    std::copy(std::begin(kColours), std::end(kColours), s.colorarray.begin());
}

std::int64_t nextcolor(DisplayState& s) {
    ++s.colorcode;
    if (s.colorcode > 10) s.colorcode = 1;
    return s.colorcode;
}

}  // namespace kelvor::plotmill64
