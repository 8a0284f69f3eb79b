#pragma once
// The R reader's texts: the script that R runs and the paths written into it.
#include <string>

namespace kelvor::kelinput {

// The text as an R string literal in double quotes: backslash and quote
// escaped, control characters and every byte above 127 as \xHH, so that R
// receives exactly the path's bytes.
std::string rstringliteral(const std::string& text);
// The four lines (CR LF) that load `datafile` and append its first object as
// comma-separated text to `outputfile`.
std::string rscript(const std::string& datafile, const std::string& outputfile);

}  // namespace kelvor::kelinput
