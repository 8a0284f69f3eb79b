#pragma once
// The workbook save of chart codes 97 and 98 (the target named by line 1 of
// the input file), and the save of every other code into Sheetlink's own
// folder.
#include <string>

namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

// Joins a relative target with a folder: unchanged when it begins with "/",
// else the trimmed folder, one "/" and the trimmed target.
void joinfolder(std::string& file, std::string& folder);

struct FinalName {
    std::string target;    // line 1's target, the folder applied
    std::string name;      // the name saved (always .xlsx)
    bool changed = false;  // a target the save would have made .xls or .xlsm
};
// Splits line 1 at its first TAB into target and folder and settles the name.
FinalName finalname(const std::string& titleline);

// Removes the path line and saves the table under the final name; returns
// that name, or "" after a reported failure.
std::string savetotarget(SheetlinkState& state, SheetlinkHost& host, const std::string& inputfile);

// $XDG_DATA_HOME/kelvor/sheetlink (default ~/.local/share/kelvor/sheetlink).
std::string sheetlinkdatafolder();
// Saves the workbook as <folder>/<input stem>.xlsx, or -2, -3 ... when taken
// (never over a file), prints the path and opens it.
void savetodatafolder(SheetlinkState& state, SheetlinkHost& host, const std::string& inputfile);

}  // namespace kelvor::sheetlink
