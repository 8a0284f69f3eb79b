#pragma once
// Imports an existing specification file named by $Spinput: its facet count,
// its element labels (as if $LABEL had defined them) and every other line,
// which the written specification file carries over. Its data are not read.
#include <iosfwd>
#include <string>

#include "tools/kelform/loghost.h"
#include "tools/kelform/runstate.h"

namespace kelvor::kelform {

// Reads the open file to its end or to an empty "Data =". Only "FA..." sets
// the facet count, only "DA..." ends the import (or is dropped when it names a
// file), only "EN..." is dropped and "LA..." opens the labels; every other
// line goes to the header lines. Returns an empty text, or the message of the
// failure (already reported); a failing element line leaves its message but
// the import goes on.
std::string readspinput(LogHost& host, std::istream& in, RunState& state, int errorcolumn = 0);

}  // namespace kelvor::kelform
