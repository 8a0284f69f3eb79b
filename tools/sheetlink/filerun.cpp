/*
 * Carries one input file from disk to a saved workbook. runinputfile checks and reads the file,
 * turns away what is not text, imports the table into a fresh workbook held in SheetlinkState, and
 * passes it to dispatch, which builds the chart for the code and then saves. The builders and
 * saves work on that shared state, so the workbook, current chart and title line must be set
 * before dispatch runs. Once the state's failflag is set, later calls return without touching
 * their file.
 */
#include "tools/sheetlink/filerun.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/filekind.h"
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/reporter.h"
#include "tools/sheetlink/save.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/textimport.h"
#include "tools/workbook/xlsxwrite.h"

namespace kelvor::sheetlink {

bool inputcheck(SheetlinkState& state, SheetlinkHost& host, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (in) return true;
    excelfailed(state, host, "Input file not accessible. Filename is: \"" + file + "\"");
    return false;
}

// runarguments asks this before any file is read. A builder added to dispatch under a new code
// must be admitted here too, or the code is refused.
bool knownchartcode(int code) {
    // The builders below, the two saves, and 0, 4 and 99, which hand over the
    // table alone.
    return (code >= 0 && code <= 13) || code == 97 || code == 98 || code == 99;
}

// Gives the reason a file is refused, worded to follow "cannot be read: ", or an empty text when
// nothing speaks against it.
std::string notatable(std::string_view bytes) {
    const FileKind kind = filekindof(bytes.substr(0, kFileKindHead));
    if (kind != FileKind::none) return "it is " + kindphrase(kind) + ", not tab-separated text";
    for (char c : bytes) {
        // Where char is signed, bytes from 128 up are negative and would pass as control
        // characters below 32; the conversion keeps accented and UTF-8 text acceptable.
        const auto u = static_cast<unsigned char>(c);
        // Text holds no control characters but TAB, line ends, form feed and
        // the old end-of-file mark.
        if (u < 32 && c != '\t' && c != '\r' && c != '\n' && c != '\f' && u != 26)
            return "it holds binary bytes, not tab-separated text";
    }
    return {};
}

// Codes without a case, such as 4 and 99, skip the builders and go straight to saving the imported
// table.
static void dispatch(SheetlinkState& state, SheetlinkHost& host, const std::string& file, int variant, int code) {
    switch (code) {
        case 1: buildbubblechart(state, host, variant); break;
        case 2: buildcorrelationchart(state, host, variant); break;
        case 3: buildcomparisonchart(state, host, variant); break;
        case 5:
        case 6: buildkeyformchart(state, host, code, variant); break;
        case 7: builddifchart(state, host, variant); break;
        case 8: builddpfchart(state, host, variant); break;
        case 9: buildmultiserieschart(state, host, variant); break;
        case 10: buildclusterchart(state, host, variant); break;
        case 11: buildlinechart(state, host, variant); break;
        case 12: builddifcomparisonchart(state, host, variant); break;
        case 13: buildconstructalleychart(state, host, variant); break;
        default: break;
    }
    // A failed builder has reported itself; nothing is handed over.
    if (state.failflag != 0) return;
    // Both codes save to the target; 97 asks for closing afterwards, while 98 opens the saved
    // file, but only when the save has not failed.
    if (code == 97 || code == 98) {
        std::string saved = savetotarget(state, host, file);
        state.closeaftersave = code == 97;
        if (state.failflag == 0 && code == 98) host.open(saved);
        return;
    }
    savetodatafolder(state, host, file);
}

void runinputfile(SheetlinkState& state, SheetlinkHost& host, const std::string& file, int variant, int code) {
    // A failed file ends the run's work: later files are not even read.
    if (state.failflag != 0) return;
    // The check comes first, so that an unreadable file is reported once.
    if (!inputcheck(state, host, file)) return;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        excelfailed(state, host, errortext("sheetrun2", 1, EIO, std::strerror(EIO)));
        return;
    }
    if (bytes.empty()) {
        excelfailed(state, host, errortext("sheetrun2", 1, EINVAL, "The input file is empty"));
        return;
    }
    if (const std::string why = notatable(bytes); !why.empty()) {
        refuse(state, host, "The table " + file + " cannot be read: " + why);
        return;
    }
    // The title line is the raw first line, cut at the first CR or LF; without a line end it is
    // the whole text.
    state.titleline = workbook::tounicode(bytes.substr(0, bytes.find_first_of("\r\n")));
    state.excelversion = workbook::writerversion();
    if (state.decimalmark != ',') state.decimalmark = '.';

    // A new workbook and no current chart, so nothing from the previous file in the list reaches
    // this one.
    state.book = workbook::Workbook{};
    state.chart = -1;
    workbook::Sheet& sheet = state.book.addworksheet("Worksheet");
    std::string error;
    if (!workbook::importtext(bytes, state.decimalmark, sheet, &error)) {
        excelfailed(state, host, errortext("sheetrun2", 7, EINVAL, error));
        return;
    }
    state.sheetname = sheet.name;
    dispatch(state, host, file, variant, code);
    // Drops the finished workbook at once instead of holding it until the next file. The reference
    // `sheet` is dead from here on.
    state.book = workbook::Workbook{};
}

}  // namespace kelvor::sheetlink
