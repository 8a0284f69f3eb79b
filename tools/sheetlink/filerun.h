#pragma once
// The run of one input file: import into a workbook whose first worksheet is
// "Worksheet", the chart-code dispatch, and the hand-over to the user.
#include <string>
#include <string_view>

namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

// A code with a builder, a save (97, 98) or 99 (the table alone).
bool knownchartcode(int code);
// Why `bytes` are no table of text (a file of another kind, binary bytes),
// or "" when they are one.
std::string notatable(std::string_view bytes);

// A table that is no text is refused (`refused`), naming the file and why.
void runinputfile(SheetlinkState& state, SheetlinkHost& host, const std::string& file, int variant, int code);

// Reports "Input file not accessible. Filename is: " and the quoted name when
// the file cannot be opened for reading; false then.
bool inputcheck(SheetlinkState& state, SheetlinkHost& host, const std::string& file);

}  // namespace kelvor::sheetlink
