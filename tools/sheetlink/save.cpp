/*
 * Saves the workbook by writing it to a temporary file and giving that its final name only once it
 * is complete. savetotarget takes the name from the title line and may replace an existing file;
 * savetodatafolder derives a free name from the input file, never replaces one, and then prints
 * and opens the result. Failures go through the reporter, which drops the workbook, so the state's
 * book cannot be saved again afterwards.
 */
#include "tools/sheetlink/save.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/notwritten.h"
#include "common/platform/pendingfile.h"
#include "common/platform/settingsfolder.h"
#include "common/textutil.h"
#include "tools/sheetlink/reporter.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/xlsxwrite.h"

namespace kelvor::sheetlink {

// A file starting with "/" is left exactly as it is and the folder ignored. Otherwise both parts
// are trimmed and joined with a single slash: "out.xlsx" with "/tmp/a" or "/tmp/a/" gives
// "/tmp/a/out.xlsx".
void joinfolder(std::string& file, std::string& folder) {
    if (!file.empty() && file[0] == '/') return;
    std::string f = trimblanks(folder);
    file = f + (!f.empty() && f.back() == '/' ? "" : "/") + trimblanks(file);
}

// The title line is a file name, optionally followed by a tab and a folder. target keeps the name
// as asked for, name is the one written, and changed tells savetotarget to announce the
// difference.
FinalName finalname(const std::string& titleline) {
    FinalName result;
    std::size_t tab = titleline.find('\t');
    result.target = titleline.substr(0, tab);
    if (tab != std::string::npos) {
        std::string folder = titleline.substr(tab + 1);
        joinfolder(result.target, folder);
    }
    const std::string& t = result.target;
    const std::string lower = asciilower(t);
    // The length is that of the joined path. Under five characters ".xlsx" is added without
    // setting changed: "book" quietly becomes "book.xlsx", while "books" gets the same ending and
    // is announced.
    if (t.size() < 5 || endswith(lower, ".xlsx")) {
        result.name = t.size() < 5 ? t + ".xlsx" : t;
    } else if (endswith(lower, ".xlsm")) {
        result.name = t.substr(0, t.size() - 5) + ".xlsx";
        result.changed = true;
    } else if (endswith(lower, ".xls")) {
        // The old ending is cut off before the new one is added, so "a.xls" becomes "a.xlsx" and
        // not "a.xls.xlsx".
        result.name = t.substr(0, t.size() - 4) + ".xlsx";
        result.changed = true;
    } else {
        result.name = t + ".xlsx";
        result.changed = true;
    }
    return result;
}

static std::string notwritten(const std::string& file, const std::string& why) {
    return "sheetlink: " + kelvor::notwritten(file, why);
}

// Writes the workbook under the pending file's temporary name and gives it
// its final name; a failure is reported under `label`.
static bool writeandcommit(SheetlinkState& state, SheetlinkHost& host, platform::PendingFile& pending, bool replace,
                           const std::string& label, int step) {
    std::string error;
    state.excelversion = workbook::writerversion();
    // Cleared so that a value found after a failure comes from this write and not from an earlier
    // call. If it is still 0, the writer's own text is the reason and EIO the number.
    errno = 0;
    if (!workbook::writexlsx(state.book, pending.temppath(), &error)) {
        // The writer's own text names the temporary file; the user's file and
        // the system's reason go on standard error in one line, and the box.
        const int why = errno;
        const std::string reason = why != 0 ? std::string(std::strerror(why)) : error;
        host.notice(notwritten(pending.finalpath(), reason));
        excelfailed(state, host,
                    errortext(label, step, why != 0 ? why : EIO, reason + ": " + usersname(pending.finalpath())));
        return false;
    }
    if (!pending.commit(replace, &error)) {
        host.notice(notwritten(pending.finalpath(), error));
        excelfailed(state, host, errortext(label, step, pending.lasterror(), error + ": " + pending.finalpath()));
        return false;
    }
    return true;
}

std::string savetotarget(SheetlinkState& state, SheetlinkHost& host, const std::string& inputfile) {
    // An empty result means that nothing was saved and the failure has been reported; otherwise it
    // is the name of the finished file.
    FinalName name = finalname(state.titleline);
    if (!state.book.sheets.empty()) state.book.sheets[0].deleterow(0);
    // The write test makes the temporary file in the target's folder; the
    // target itself is neither created nor deleted.
    platform::PendingFile pending;
    std::string error;
    if (!pending.create(name.name, &error)) {
        host.notice(notwritten(name.name, error));
        host.screenbox("", "filenameinput: " + state.titleline);
        host.screenbox("", "-1 " + name.target);
        cannotwrite(state, host, usersname(name.target));
        return std::string();
    }
    // Must come before the commit, which may replace an existing file and would otherwise put the
    // workbook in place of the input.
    if (sameasinput(state, host, name.name, inputfile)) return std::string();
    if (!writeandcommit(state, host, pending, true, "nsavefile", 7)) return std::string();
    // Said once the workbook is in place, under the name it has.
    if (name.changed) host.notice("Saved as .xlsx: " + name.name);
    return name.name;
}

std::string sheetlinkdatafolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative XDG_DATA_HOME is ignored in favour of the folder under HOME.
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.local/share";
    }
    return base + "/kelvor/sheetlink";
}

// Tries one name after another until a commit succeeds: for "/data/scores.txt" these are
// scores.xlsx, scores-2.xlsx, scores-3.xlsx and so on. A folder set in the state goes before the
// default one.
void savetodatafolder(SheetlinkState& state, SheetlinkHost& host, const std::string& inputfile) {
    std::string folder = state.datafolder.empty() ? sheetlinkdatafolder() : state.datafolder;
    if (!platform::ensureFolder(folder)) {
        cannotwrite(state, host, folder);
        return;
    }
    std::string stem = std::filesystem::path(inputfile).stem().string();
    if (stem.empty()) stem = "Sheetlink";
    platform::PendingFile pending;
    for (int n = 1; n <= 10000; ++n) {
        std::string path = folder + "/" + stem + (n > 1 ? "-" + std::to_string(n) : "") + ".xlsx";
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a taken name.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
        std::string error;
        if (!pending.create(path, &error)) {
            host.notice(notwritten(path, error));
            cannotwrite(state, host, path);
            return;
        }
        state.excelversion = workbook::writerversion();
        errno = 0;
        if (!workbook::writexlsx(state.book, pending.temppath(), &error)) {
            const int why = errno;
            const std::string reason = why != 0 ? std::string(std::strerror(why)) : error;
            host.notice(notwritten(path, reason));
            excelfailed(state, host, errortext("sheetrun2", 15, why != 0 ? why : EIO, reason + ": " + path));
            return;
        }
        // Without replacement, a file that appeared since the check makes the commit fail with
        // EEXIST. The workbook is then written afresh under the next name; any other error ends
        // the save.
        if (!pending.commit(false, &error)) {
            if (pending.lasterror() == EEXIST) continue;  // taken meanwhile: the next name
            excelfailed(state, host, errortext("sheetrun2", 15, pending.lasterror(), error + ": " + path));
            return;
        }
        // Only reached after the commit, so the path printed and opened belongs to a complete
        // file.
        host.output(path);
        host.open(path);
        return;
    }
    // Reached when none of the 10000 names could be had.
    cannotwrite(state, host, folder + "/" + stem + ".xlsx");
}

}  // namespace kelvor::sheetlink
