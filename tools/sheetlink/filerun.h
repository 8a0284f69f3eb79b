#pragma once
// The run of one input file: import into a workbook whose first worksheet is
// "Worksheet", the chart-code dispatch, and the hand-over to the user.
#include <string>

namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

void runinputfile(SheetlinkState& state, SheetlinkHost& host, const std::string& file, int variant, int code);

// Reports "Input file not accessible. Filename is: " and the quoted name when
// the file cannot be opened for reading; false then.
bool inputcheck(SheetlinkState& state, SheetlinkHost& host, const std::string& file);

}  // namespace kelvor::sheetlink
