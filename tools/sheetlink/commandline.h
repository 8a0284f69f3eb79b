#pragma once
// Sheetlink's command line: chart code, chart variant and a "*"-separated
// file list, or a leading "0" for the workbook-to-text mode.
#include <string>
#include <vector>

namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

// The arguments joined by single blanks, leading blanks removed.
std::string commandtextof(const std::vector<std::string>& args);

// The number the text begins with, rounded to a whole number (a half to the
// even neighbour); 0 when the text does not begin with a number or the value
// does not fit 32 bits.
int chartnumber(const std::string& text);

struct ChartCommand {
    int code = 0;
    int variant = 0;
    char decimalmark = '.';  // "," only when the code field ends with ","
    std::string filelist;    // empty when fewer than three fields
};
ChartCommand parsechartcommand(const std::string& commandtext);

// The paths of a file list: split at "*", each trimmed of blanks, empty
// entries skipped.
std::vector<std::string> splitfilelist(const std::string& list);

// The whole run over the arguments (program path excluded): the mode-0 text
// conversion or every listed file in turn. Returns the exit status: 0, or 1
// after a refusal or failure.
int runarguments(const std::vector<std::string>& args, SheetlinkState& state, SheetlinkHost& host);

}  // namespace kelvor::sheetlink
