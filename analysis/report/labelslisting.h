#pragma once
// Sections of a specification file written from the analysis's current state:
// the Labels= list with every element's measure in user units, the subset
// numbers of an element, and the Esubtotals= block.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;

// "Labels =" and, per facet with a label, its header line, its null element,
// one line per element index (number, label, Umean + Uscale x measure, group,
// subsets) and "*". `option` "A" writes "A" as every facet's codes (the
// measures become anchor values when the file is read); any other option
// keeps each facet's own codes. Lines lose trailing blanks and commas.
void labelslisting(Analysis& a, const std::string& option);

// The consecutive numbers (`subsetrenumber`) of the subsets whose codes are
// in `codes`, ascending, each as plain number text (with its blank). `codes`
// is left in that same order.
std::string subsetlist(std::u16string& codes, const std::vector<std::int32_t>& renumber);

// The Esubtotals= block: "Esubtotals for target facet by reference facet= ",
// one line per target facet with its reference facets, "*". Nothing when no
// Esubtotals= value is present. Destination 1010 writes to file 4 (unless in
// screen mode), any other to the report.
void esubtotalslines(Analysis& a, std::int32_t destination);

}  // namespace kelvor
