#pragma once
// State of the Labels= list and of the Esubtotals= feature: the scratch file
// that holds the list until the specification has been read, what the labels
// processing leaves for the run, and the element pairing table.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct LabelsState {
    // Labels= scratch file (file 24): the keyword line and every list line,
    // each as " <line number>", TAB, text. Empty until Labels= is met.
    // (The keyword line's number is `labelsline` of the specification reader.)
    std::string labelsfile;

    // Left by the labels processing for the run
    std::string labelsflag;                   // first letter of the Labels= value, upper-cased (`labelsnobuild`)
    std::int64_t labelsprocessed = 0;         // entries the element list would hold (error 73)
    std::int16_t labelwidthmax = 0;           // length of the longest element label
    std::int32_t groupwarning = 0;            // `ungroupedfacet`: facet for Warning (13); 0 none
    std::int16_t weightsgiven = 0;            // 1 when an element weight other than 1 was given
    std::vector<std::string> elemanchortext;  // per element index: field 3 as written

    // Esubtotals=
    bool esubtotalsflag = false;  // once a reference facet is listed
    // Per element index 0..elemslots and facet 1..nfacets (column facet - 1):
    // 0 not yet observed with that facet, an element index when always with
    // that one, -1 with several. Row-major, `esubtotalcolumns` per row.
    std::vector<std::int32_t> esubtotaltable;
    std::int32_t esubtotalcolumns = 0;
};

// Whether the Labels= value starts with N: the labels list nothing (no
// element list is built from the data).
inline bool labelsnobuild(const LabelsState& labels) { return labels.labelsflag == "N"; }

}  // namespace kelvor
