/*
 * Turns one worksheet of a workbook into a tab-separated text file. runworkbooktotext splits the
 * command, reads the workbook into state.book, checks the sheet number and has savecheck make a
 * temporary file beside the output. worksheettext then renders the sheet, writeall fills the
 * temporary file and commit puts it in place. Each failing step reports and returns, so the later
 * steps can rely on a valid sheet and a writable target.
 */
#include "tools/sheetlink/workbooktotext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/notwritten.h"
#include "common/platform/pendingfile.h"
#include "common/platform/unattended.h"
#include "common/textutil.h"
#include "tools/sheetlink/commandline.h"
#include "tools/sheetlink/reporter.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/displaytext.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

namespace {

struct TextCommand {
    int sheet = 0;
    std::string output, book;
};

// Step 1: the fields of the command; false when a blank or the TAB is missing.
bool splittextcommand(const std::string& commandtext, TextCommand& command) {
    // The first word is skipped unread. "0 2 my out.txt", a TAB and "in.xlsx" give sheet 2, output
    // "my out.txt" and book "in.xlsx".
    std::size_t blank = commandtext.find(' ');
    if (blank == std::string::npos) return false;
    std::string rest = ltrimblanks(commandtext.substr(blank));
    blank = rest.find(' ');
    if (blank == std::string::npos) return false;
    command.sheet = chartnumber(rest.substr(0, blank + 1));
    rest = ltrimblanks(rest.substr(blank));
    // The TAB parts the two paths so that either may hold blanks. The first one counts; a later
    // TAB stays in the workbook path.
    std::size_t tab = rest.find('\t');
    if (tab == std::string::npos) return false;
    command.output = rest.substr(0, tab);
    command.book = rest.substr(tab + 1);
    return true;
}

// The text 5" pipe becomes "5"" pipe"; a field with none of the four special characters passes
// unchanged.
std::string quotedfield(const std::string& text) {
    if (text.find_first_of("\t\r\n\"") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

bool writeall(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // data may fail only at closing.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// A missing cell still gets its TAB, which keeps the columns aligned: three columns with only "x"
// in the middle give TAB, x, TAB, CR LF.
std::string worksheettext(const workbook::Sheet& sheet, bool date1904) {
    std::string out;
    const int rows = sheet.usedrows(), columns = sheet.usedcolumns();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) out += '\t';
            if (const workbook::Cell* cell = sheet.cell(r, c))
                out += quotedfield(workbook::displaytext(*cell, date1904));
        }
        out += "\r\n";
    }
    return out;
}

// On success `pending` holds the temporary file that the caller must fill and commit.
bool savecheck(SheetlinkState& state, SheetlinkHost& host, const std::string& path, platform::PendingFile& pending) {
    std::string error;
    if (pending.create(path, &error)) return true;
    host.notice(notwritten(path, error));
    cannotwrite(state, host, path);
    return false;
}

void runworkbooktotext(SheetlinkState& state, SheetlinkHost& host, const std::string& commandtext) {
    const char* label = "excelin";
    TextCommand command;
    if (!splittextcommand(commandtext, command)) {
        excelfailed(
            state, host,
            errortext(label, 1, EINVAL, "The command needs a sheet number, an output file, a TAB and a workbook"));
        return;
    }
    state.book = workbook::Workbook{};
    std::string error;
    if (!workbook::readworkbook(command.book, state.book, &error)) {
        excelfailed(state, host, errortext(label, 7, EINVAL, error));
        return;
    }
    const int count = static_cast<int>(state.book.sheets.size());
    // Numbers run from 1 over the whole sheet list, so a chart sheet takes up a number but is
    // refused here.
    if (command.sheet < 1 || command.sheet > count ||
        state.book.sheets[static_cast<std::size_t>(command.sheet - 1)].kind != workbook::SheetKind::worksheet) {
        excelfailed(
            state, host,
            errortext(label, 8, EINVAL, "No worksheet " + std::to_string(command.sheet) + " in " + command.book));
        return;
    }
    host.screenbox(state.programversion, "excelin");
    platform::PendingFile pending;
    if (!savecheck(state, host, command.output, pending)) return;
    if (sameasinput(state, host, command.output, command.book)) return;
    const workbook::Sheet& sheet = state.book.sheets[static_cast<std::size_t>(command.sheet - 1)];
    for (const std::string& warning : sheet.warnings) platform::boxtostderr(warning);
    // A failed write returns before commit, so incomplete text is not put in place as the output.
    if (!writeall(pending.temppath(), worksheettext(sheet, state.book.date1904))) {
        excelfailed(state, host, errortext(label, 12, EIO, std::string(std::strerror(EIO)) + ": " + command.output));
        return;
    }
    if (!pending.commit(true, &error)) {
        excelfailed(state, host, errortext(label, 12, pending.lasterror(), error + ": " + command.output));
        return;
    }
    // `sheet` refers into this book, so it may be emptied only after the last use of `sheet`.
    state.book = workbook::Workbook{};
}

}  // namespace kelvor::sheetlink
