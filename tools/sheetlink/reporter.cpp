/*
 * Puts failure texts together and ends or refuses the run. A failure shows its message first and
 * then drops the workbook through letgo, while refuse only sets its own flag and keeps the
 * workbook.
 */
#include "tools/sheetlink/reporter.h"

#include <filesystem>
#include <sys/utsname.h>

#include "tools/sheetlink/sheetlinkstate.h"

namespace kelvor::sheetlink {

// to_string brings the minus sign itself, so 7 becomes " 7" and -1 stays "-1".
static std::string signednumber(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

std::string errortext(const std::string& label, int step, int number, const std::string& description) {
    return label + signednumber(step) + " :" + signednumber(number) + " " + description;
}

std::string systemversion() {
    struct utsname u;
    if (::uname(&u) != 0) return "unknown system";
    return std::string(u.sysname) + " " + u.release;
}

// excelversion is read as it stands, so it must be set before a failing step.
std::string failuremessage(const SheetlinkState& state, const std::string& errortext) {
    return "Excel-related error in " + state.programversion + " at " + errortext + "\r" + systemversion() +
           " - Excel " + state.excelversion + " - See " + state.helpaddress + "\r" + "Command:" + state.commandtext;
}

// References to sheets or charts of the old workbook are invalid after this.
static void letgo(SheetlinkState& state) {
    state.book = workbook::Workbook{};
    state.chart = -1;
    state.failflag = -1;
}

void excelfailed(SheetlinkState& state, SheetlinkHost& host, const std::string& errortext) {
    // No retry offer (there is no spreadsheet process to end) and no opening
    // of the input file after a failure.
    host.message(state.programversion, failuremessage(state, errortext));
    letgo(state);
}

void cannotwrite(SheetlinkState& state, SheetlinkHost& host, const std::string& path) {
    host.screenbox(state.programversion, "Output file cannot be written: " + path);
    letgo(state);
}

void refuse(SheetlinkState& state, SheetlinkHost& host, const std::string& text) {
    host.message(state.programversion, text);
    state.refused = true;
}

bool sameasinput(SheetlinkState& state, SheetlinkHost& host, const std::string& output, const std::string& input) {
    std::error_code ec;
    // Compares the files themselves, so another spelling or a link is caught too. An output that
    // does not exist yet gives false.
    if (!std::filesystem::equivalent(output, input, ec) || ec) return false;
    host.message(state.programversion, "Incompatible file usage: " + output);
    letgo(state);
    return true;
}

}  // namespace kelvor::sheetlink
