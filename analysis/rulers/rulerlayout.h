#pragma once
// The layout of one vertical ruler of Table 6: its columns (from Vertical=),
// its yardstick (from Yardstick=), its scale (range and lines per unit), the
// sorted records that place each element on a line, and the column widths.
// Drawing (rulerdrawing.cpp) works from this layout alone.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

class FailureSink;
struct ModelArrays;
struct ModelTables;
struct Settings;
struct SubsetTable;

// The most lines one ruler holds; a Yardstick= or Uscale= asking for more
// is held to this with a warning.
inline constexpr std::int32_t kMostRulerLines = 100000;
// The most columns one ruler takes.
inline constexpr std::size_t kMostRulerColumns = 255;

struct RulerColumn {
    std::int16_t facet = 0;
    char kind = 'A';  // 'A' labels, 'N' numbers, '*' stars, 'C' count
    std::int32_t width = 0;
    std::int32_t perline = 0;
};

struct Yardstick {
    std::int32_t columns = 0;  // wanted line width, 0 none
    float lines = 0;           // lines per user unit, 0 computed
    float low = 0, high = 0;   // equal: taken from the data
    bool measure = false;      // extreme elements at their measures ("Measure"), else at the ends
};

struct ScaleColumn {
    std::int32_t scale = 0;  // rating-scale instance
    std::int32_t order = 0;  // its number in report order (S.n)
    std::int32_t width = 6;  // with its separator
};

struct RulerLayout {
    std::vector<RulerColumn> columns;
    std::string scalemode = "S";  // "S", "SL" or "#S"
    Yardstick yard;
    double low = 0;                    // measure of the bottom line, user units
    double lines = 1;                  // lines per user unit
    std::int32_t last = 0;             // L: lines 0..L, top to bottom
    std::int32_t labellength = 1;      // label length in the records
    std::vector<std::string> records;  // from 1; entry 0 unused
    std::int32_t count = 0;
    std::vector<ScaleColumn> scales;
    std::vector<std::int32_t> stacks;  // per facet
};

// Takes the first group off `vertical` (upper-cased; "(...)" or the whole
// text) and returns its columns and scale mode. A group beginning with "Y"
// lists the facets itself; facets whose shown elements share one measure are
// named in `omitted`.
void rulercolumns(const ModelArrays& m, std::string& vertical, std::vector<RulerColumn>& columns,
                  std::string& scalemode, std::string& omitted);

// The next Yardstick= group from `*position` (the whole value enclosed in
// parentheses); false when there is none. `position` moves on to the next.
bool yardstickgroup(const std::string& enclosed, std::size_t& position, Yardstick& yard);

// Widens minimum and maximum (whole user units) by the facet's shown elements.
void facetrange(const Settings& s, const ModelArrays& m, std::int16_t facet, double& minimum, double& maximum,
                bool& first, bool measure);

// Range and scale: low, lines and last from the columns and the yardstick.
// A ruler that would pass kMostRulerLines is held to it; returns false then.
bool rulerscale(const Settings& s, const ModelArrays& m, RulerLayout& r);

// The records of the ruler's elements (subset 0: all), sorted. A record of
// the wrong length is reported to `failures` and ends the records there.
void rulerrecords(const Settings& s, ModelArrays& m, SubsetTable& subsets, RulerLayout& r, std::int16_t subset,
                  FailureSink& failures);
// The largest number of each facet's elements on one line.
void rowstacks(RulerLayout& r, std::int16_t nfacets);
// The scale columns, then the widths and entries per line of the ruler columns.
void scalecolumns(const Settings& s, const ModelArrays& m, const ModelTables& models, RulerLayout& r);
void columnwidths(const Settings& s, const ModelArrays& m, RulerLayout& r);

// Fields of a record.
std::int32_t recordline(const std::string& record);
std::int16_t recordfacet(const std::string& record);
char recordkind(const std::string& record);
std::int32_t recordelement(const std::string& record, std::int32_t labellength);

}  // namespace kelvor
