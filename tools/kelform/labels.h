#pragma once
// The $LABEL element-label table: in the label pass each $LABEL defines or
// completes an element of a facet; in the data pass it selects the current
// element by number or by label.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/kelform/controlvalues.h"
#include "tools/kelform/fields.h"
#include "tools/kelform/loghost.h"

namespace kelvor::kelform {

struct LabelTable {
    // Parallel columns, entry j at index j - 1.
    std::vector<std::int32_t> entryfacet;    // 1..255, -1 once merged into another entry
    std::vector<std::int32_t> entryelement;  // 0 until a number is given
    std::vector<std::int32_t> entryslot;     // slot in the two pools, 0 while none
    std::vector<std::int32_t> writeorder;    // for the "Labels =" writer
    // Slot s of both pools at index s - 1: the label and the further fields
    // (each preceded by ",").
    std::vector<std::string> labelpool;
    std::vector<std::string> extrapool;
    FacetArray facetcount{};  // entries made per facet
    FacetArray facetmax{};    // highest element number given per facet
    std::string warned;       // labels already warned about, each between code-0 characters

    // Where the entries of a facet and label, and of a facet and element
    // number, stand (indexes in increasing order), so that a large input is
    // read in time that grows with its lines, not with their square. They
    // follow every change the label pass makes; merged entries leave them.
    std::unordered_map<std::string, std::set<std::size_t>> bylabel;
    std::map<std::pair<std::int32_t, std::int32_t>, std::set<std::size_t>> byelement;

    std::size_t entries() const { return entryfacet.size(); }
    // A pool text trimmed of blanks; empty for slot 0.
    std::string label(std::int32_t slot) const;
    std::string extra(std::int32_t slot) const;
};

// Where a $LABEL line stands: the texts the error report shows and the limits.
struct LabelScope {
    const std::string& variablelist;
    const std::string& lastkeyword;
    const std::string& lastdata;  // also the record that field expressions read
    int facetlimit;               // the number of facets, or 255 for a specification import
    int linenumber;
    int programline = 0;  // in a pass over the data: the $LABEL's keyword-file line
};

// The label pass. Returns an empty text, or the message after the error report.
std::string labeldefine(LogHost& host, LabelTable& table, FacetArray& current, ControlValues& controlvalues,
                        int fieldcount, const FieldList& fields, const LabelScope& scope);

// The data pass: sets the facet's current element.
std::string labelresolve(LogHost& host, const LabelTable& table, FacetArray& current, ControlValues& controlvalues,
                         const FieldList& fields, const LabelScope& scope);

}  // namespace kelvor::kelform
