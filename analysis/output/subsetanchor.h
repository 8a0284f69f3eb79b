#pragma once
// The subset group-anchor file: Labels= lines that group-anchor the facets
// whose elements fall into disconnected subsets, one group per subset, for
// the user to paste into the specification.
#include <cstdint>

namespace kelvor {

class PassControl;
struct ModelArrays;
struct Settings;
struct SpecFileOut;
struct SubsetTable;

// Writes the file to `out` (file 4, opened by the caller, or in screen mode
// the report), with progress marks as the elements go by, `marks`
// counting them; closes file 4 at the end unless in screen mode. True when
// the file is complete: the caller then ends the progress line.
bool subsetanchorfile(const Settings& s, ModelArrays& m, SubsetTable& subsets, std::int64_t& marks,
                      const SpecFileOut& out, PassControl& progress);

}  // namespace kelvor
