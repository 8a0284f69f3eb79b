#pragma once
// Delements=: per facet whether the data name elements by number (N), by
// label (L), or try one and then the other (NL, LN); and the look-up of an
// element by its label through the facet's sorted labels.
#include <cstdint>
#include <functional>
#include <string>

namespace kelvor {

class MessageSink;
struct DataState;
struct ModelArrays;

// Reads the Delements= value `delements` (upper-cased in place) into one
// code per facet ("N.", "L.", "NL", "LN") and builds the label index of the
// facets that take labels. An item with neither N nor L gets "Warning (17)!"
// and is ignored.
void delementsparse(std::string& delements, ModelArrays& m, DataState& d, MessageSink& lines);

// The label key of element slot `slot` of `facet`: its label (the facet's
// null label for slot 0), cut before a ":" comment, with "_" read as "-".
std::string labelkey(const ModelArrays& m, std::int32_t slot, std::int16_t facet);

// Sorts the facet's block of the label index on first use; elements sharing
// a label then all lead to the lowest slot among them.
void labelsort(const ModelArrays& m, DataState& d, std::int16_t facet);

// The element of `facet` labelled `text`: the exact label first, else the
// smallest label that begins with the text. `elem` gets the element number
// and `index` its slot (or its target's); both -1 when nothing matches. An
// empty text gives elem 0 and leaves `index` as it was. The null label
// stands for element `keepzero`. `show` gets the screen line said before the
// facet's labels are sorted on first use.
void labellookup(const ModelArrays& m, DataState& d, std::int32_t keepzero, std::int16_t facet, const std::string& text,
                 std::int32_t& elem, std::int32_t& index, const std::function<void(const std::string&)>& show);

}  // namespace kelvor
