/*
 * Turns the program's arguments into one run. The arguments are joined into a single text whose
 * first character picks the mode; in chart mode the text is then split into code, variant and file
 * list. runarguments drives this and keeps the results in the shared SheetlinkState, whose failure
 * and refusal marks also decide the exit status. Listed files go to runinputfile one after another
 * in list order, and a refusal ends the loop.
 */
#include "tools/sheetlink/commandline.h"

#include <cmath>
#include <filesystem>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/sheetlink/filerun.h"
#include "tools/sheetlink/reporter.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/sheetlink/workbooktotext.h"

namespace kelvor::sheetlink {

std::string commandtextof(const std::vector<std::string>& args) {
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) joined += (i > 0 ? " " : "") + args[i];
    return ltrimblanks(joined);
}

int chartnumber(const std::string& text) {
    double v = std::nearbyint(leadingnumber(text));  // the default rounding: halves to even
    // The range test is negated so that NaN, which fails both comparisons, also gives 0. The cast
    // below would be undefined for NaN and for values an int cannot hold.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
    return static_cast<int>(v);
}

// "7, 2 a.txt*b.txt" gives code 7, decimal mark ",", variant 2 and the list "a.txt*b.txt". With
// only two fields the second is not parsed: the variant stays 0 and the list empty, which
// runarguments refuses.
ChartCommand parsechartcommand(const std::string& commandtext) {
    ChartCommand command;
    const std::string line = trimblanks(commandtext);
    std::size_t blank = line.find(' ');
    if (blank == std::string::npos) return command;
    command.code = chartnumber(line.substr(0, blank + 1));
    if (blank > 0 && line[blank - 1] == ',') command.decimalmark = ',';
    const std::string rest = ltrimblanks(line.substr(blank));
    std::size_t second = rest.find(' ');
    if (second == std::string::npos) return command;
    command.variant = chartnumber(rest.substr(0, second + 1));
    // Everything after the second field belongs to the list, so paths may contain blanks.
    command.filelist = trimblanks(rest.substr(second));
    return command;
}

std::vector<std::string> splitfilelist(const std::string& list) {
    std::vector<std::string> files;
    std::size_t from = 0;
    for (;;) {
        std::size_t star = list.find('*', from);
        std::string entry = trimblanks(list.substr(from, star == std::string::npos ? std::string::npos : star - from));
        if (!entry.empty()) files.push_back(entry);
        if (star == std::string::npos) break;
        from = star + 1;
    }
    return files;
}

int runarguments(const std::vector<std::string>& args, SheetlinkState& state, SheetlinkHost& host) {
    state.excelversion = "not found";
    state.commandtext = commandtextof(args);
    // Only the first character counts, so a text such as "05 1 a.txt" also goes to the text
    // conversion.
    if (!state.commandtext.empty() && state.commandtext[0] == '0') {
        runworkbooktotext(state, host, state.commandtext);
    } else if (state.commandtext.empty()) {
        refuse(state, host, "Please start this from Quillmar or Kelvor");
    } else {
        ChartCommand command = parsechartcommand(state.commandtext);
        state.decimalmark = command.decimalmark;
        state.currentfile = command.filelist;
        if (state.currentfile.empty()) {
            refuse(state, host, "No file name specified");
        } else if (!knownchartcode(command.code)) {
            refuse(state, host,
                   "Chart code " + std::to_string(command.code) + " is unknown: " + command.filelist + " not charted");
        } else {
            for (const std::string& file : splitfilelist(command.filelist)) {
                state.currentfile = file;
                // With an error code the check does not throw; a path that cannot be examined
                // counts as missing.
                std::error_code ec;
                if (!std::filesystem::is_regular_file(file, ec)) {
                    refuse(state, host, "Temporary file not found. Missing file is: " + file);
                    break;
                }
                runinputfile(state, host, file, command.variant, command.code);
                if (state.refused) break;
            }
        }
    }
    return state.failflag != 0 || state.refused ? 1 : 0;
}

}  // namespace kelvor::sheetlink
