#pragma once
// The Quillmar control and data file: the many-facet data folded into a
// two-way table, chosen facets as rows (persons) and columns (items), every
// other facet collapsed, with Quillmar's control lines, optional anchor
// sections, item labels and data rows.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelvor {

struct Analysis;

// One chosen facet of a side, with its elements by offset (0..span-1).
struct QuillmarFacet {
    std::int16_t facet = 0;
    std::int32_t first = 0;  // first element index
    std::int32_t span = 0;   // number of element indexes
    std::int16_t numberwidth = 0, labelwidth = 0;
    std::int32_t position = 0;  // data position read for it, 0 none
    std::string label;          // the facet's label
    bool positive = false;
    std::vector<std::int64_t> numbers;
    std::vector<std::string> labels;
    std::vector<float> measures;  // logits
};

// One observation: element indexes by data position (index 0 unused) and
// its datum.
struct QuillmarObservation {
    std::vector<std::int32_t> elements;
    std::int32_t datum = 0;
};

// Calls the visitor for every observation; false when the run stopped.
using QuillmarSource = std::function<bool(const std::function<void(const QuillmarObservation&)>&)>;

struct QuillmarInput {
    std::string title;
    std::vector<QuillmarFacet> rows, columns;
    float umean = 0, uscale = 1;
    std::int16_t udecimals = 2;
    std::int32_t orderedscalecount = 0;
    bool categorysection = false;                           // one scale with a rating-scale definition
    std::vector<std::string> categorylines;                 // its lines between "clfile" and "*"
    std::vector<std::pair<std::int32_t, float>> structure;  // raw value, anchor before Uscale
};

// The structure anchors of a scale: per raw value 0..maxcategory that is a
// category, 0 for the bottom, else its threshold; a run of unobserved
// categories gets 40 at its first and 0 at the others, and the next observed
// one its threshold minus 40.
std::vector<std::pair<std::int32_t, float>> structureanchors(const std::vector<std::int16_t>& catmap,
                                                             const std::vector<float>& thresholds,
                                                             const std::vector<std::int16_t>& status,
                                                             std::int16_t maxcategory);

// The file's lines (trailing blanks removed) for option letters `options`
// ("Y", then "R", "C", "S" and one of "F", "L", "T", "N"). Empty when no
// row or no column occurs. Cells and sums are 64-bit; the cells are kept in
// a map when the table would be large. `outofmemory` is set when even that
// could not be had.
std::vector<std::string> quillmarlines(const QuillmarInput& in, const std::string& options,
                                       const QuillmarSource& source, bool* outofmemory = nullptr);

// The file for the finished analysis, row facets and column facets as the
// dialog's two lists give them (ascending facet numbers), written to `path`
// (in screen mode to the screen).
void quillmarfile(Analysis& a, const std::string& options, const std::vector<std::int16_t>& rowfacets,
                  const std::vector<std::int16_t>& columnfacets, const std::string& path);

}  // namespace kelvor
