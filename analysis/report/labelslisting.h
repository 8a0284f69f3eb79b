#pragma once
// Sections of a specification file built from the analysis's current state:
// the Labels= list with every element's measure in user units, the subset
// numbers of an element, and the Esubtotals= block. speclines.h writes them.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct LabelsState;
struct ModelArrays;
struct Settings;
struct SubsetTable;

// "Labels =" and, per facet with a label, its header line, its null element,
// one line per element index (number, label, Umean + Uscale x measure, group,
// subsets) and "*". `option` "A" writes "A" as every facet's codes (the
// measures become anchor values when the file is read); any other option
// keeps each facet's own codes. Lines lose trailing blanks and commas. The
// subset codes of the elements are resolved in `subsets` on the way.
std::vector<std::string> labelslines(ModelArrays& m, SubsetTable& subsets, const Settings& s, const LabelsState& labels,
                                     const std::string& option);

// The consecutive numbers (`subsetrenumber`) of the subsets whose codes are
// in `codes`, ascending, each as plain number text (with its blank). `codes`
// is left in that same order.
std::string subsetlist(std::u16string& codes, const std::vector<std::int32_t>& renumber);

// The Esubtotals= block: "Esubtotals for target facet by reference facet= ",
// one line per target facet with its reference facets, "*". None when no
// Esubtotals= value is present.
std::vector<std::string> esubtotalsblock(const ModelArrays& m, const LabelsState& labels);

}  // namespace kelvor
