#pragma once
// Failure reporting: the one reporter `excelfailed`, the write-failure
// message `cannotwrite`, and the texts they are made of.
#include <string>

namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

// Label, step, " :", error number, one blank and the description; each number
// with one leading blank when not negative: "nsavefile 3 : 13 Permission denied".
std::string errortext(const std::string& label, int step, int number, const std::string& description);

// The operating system, from uname: "Linux 6.1.0".
std::string systemversion();

// The failure message (two carriage returns, no line feed), titled with
// `programversion`; the workbook is let go and `failflag` set.
std::string failuremessage(const SheetlinkState& state, const std::string& errortext);
void excelfailed(SheetlinkState& state, SheetlinkHost& host, const std::string& errortext);

// "Output file cannot be written: " + path, a box for someone at the screen
// (the caller has told the failure on standard error); `failflag` set.
void cannotwrite(SheetlinkState& state, SheetlinkHost& host, const std::string& path);

// A box with `programversion` as its title that refuses the run: exit status 1.
void refuse(SheetlinkState& state, SheetlinkHost& host, const std::string& text);

// An output that is the same file as an input: "Incompatible file usage: " + path.
bool sameasinput(SheetlinkState& state, SheetlinkHost& host, const std::string& output, const std::string& input);

}  // namespace kelvor::sheetlink
