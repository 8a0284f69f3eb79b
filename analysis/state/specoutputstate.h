#pragma once
// State of the specification-form output files of a run.
#include <string>

namespace kelvor {

struct SpecOutput {
    // Stem of the scale names the anchor file gives the rating scales ("RS"
    // unless a Rating scale= name starts with it); made when first needed.
    std::string scalenameprefix;
};

}  // namespace kelvor
