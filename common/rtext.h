#pragma once
// What every program of the suite needs to hand work to R: text as an R
// string literal, and R itself found on PATH.
#include <string>

namespace kelvor {

// `text` as an R string literal in double quotes: "\" and the double quote
// escaped, control characters and every byte from 127 up as \xHH, so that R
// receives exactly the text's bytes whatever its own encoding.
std::string rstring(const std::string& text);

// R's console program: "R" on PATH, else $R_HOME/bin/R when R_HOME is set,
// else "Rscript" on PATH; "" when none.
std::string findrprogram();

}  // namespace kelvor
