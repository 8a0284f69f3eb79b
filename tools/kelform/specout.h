#pragma once
// The specification file kelform writes: its header lines, the default model
// block, and the element labels sorted by facet, number and label, with
// unnumbered elements numbered after the highest number of their facet.
#include <iosfwd>

#include "tools/kelform/labels.h"
#include "tools/kelform/runstate.h"

namespace kelvor::kelform {

// Fills the table's order list: facet, then numbered elements by number
// before unnumbered ones, then label text; a Shell sort with gaps 1, 4, 13, ...
void sortlabels(LabelTable& table);

// Phase 5: header lines, the model block unless a header line began with M,
// and "Labels =" with every facet's elements. Unnumbered elements get their
// numbers here, in the table, so the data pass writes the same ones.
void writespecfile(std::ostream& out, RunState& state);

}  // namespace kelvor::kelform
