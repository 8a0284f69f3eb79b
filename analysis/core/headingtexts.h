#pragma once
// Small lookups the table headings use: element numbers, group labels, the
// element column heading and the fields of a stored category list.
#include <cstdint>
#include <string>

namespace kelvor {

struct ModelArrays;
struct Settings;

// The element number, as written in Labels=, of an element index; 0 for an
// index outside the element table.
std::int32_t elementnumber(const ModelArrays& arrays, std::int32_t index);

// " [label]" for the Glabel= label of a facet's group, else "". `glabels` holds
// entries of code 1, facet, code 2, group, code 3, label, code 4.
std::string grouplabel(const std::string& glabels, std::int32_t facet, std::int32_t group);

// The three forms of the element column heading ("Num" in the number width, a
// blank, then the facet name): `cell` cut or padded to the label width and a
// blank; `cellpadded` with the name padded to the larger of the label width and
// its length, plus one column; `cellwide` with the whole name and label width
// plus one blanks. All empty when the label width is 0.
void numheading(const Settings& settings, std::int32_t labelwidth, std::int32_t numberwidth,
                const std::string& facetname, std::string& cell, std::string& cellpadded, std::string& cellwide);

// Reads the four comma-terminated fields of one category entry of a stored
// category list from the 1-based `position` and moves it just past the fourth
// comma. The third field is cut to its first character, upper-cased. A field
// without its comma runs to the end of the list.
void categoryfields(std::int32_t& position, const std::string& list, std::string& first, std::string& second,
                    std::string& third, std::string& fourth);

}  // namespace kelvor
