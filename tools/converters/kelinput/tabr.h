#pragma once
// The R reader's texts: the script that R runs and the paths written into it.
#include <string>

#include "common/rtext.h"

namespace kelvor::kelinput {

// The four lines (CR LF) that load `datafile` and append its first object as
// comma-separated text to `outputfile`.
std::string rscript(const std::string& datafile, const std::string& outputfile);

}  // namespace kelvor::kelinput
