#include "analysis/core/filerequests.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/formutils.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/runfolder.h"
#include "analysis/core/runstop.h"
#include "analysis/core/screenlines.h"
#include "analysis/state/analysis.h"
#include "common/filekind.h"
#include "common/numbertext.h"
#include "common/platform/outputfile.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

// A file whose first bytes hold a zero byte is no text: said by its kind
// where the bytes show it (a SAS transport file), else as binary.
std::string binaryformat(const std::string& path) {
    const std::string head = filehead(path);
    if (filekindof(head) == FileKind::sastransport) return "SAS transport (.xpt)";
    if (head.find('\0') != std::string::npos) return "binary (not text)";
    return {};
}

// A batch run never waits for a dialog.
bool dialogsallowed(const Analysis& a) { return a.host.interactive() && !a.run.batch; }

std::string absolutepath(const std::string& name) {
    std::error_code ec;
    fs::path p = fs::absolute(name, ec);
    return ec ? name : p.lexically_normal().string();
}

enum class PathResult { found, failed, incompatible };

// The red line of a name that cannot be used: what went wrong, which name,
// and the current folder when the name does not show it.
void pathwarning(ReportSink& report, const std::string& folder, const std::string& what, bool input,
                 const std::string& kind, const std::string& name) {
    std::string text = what;
    text += input ? ": Input file name = " : ": " + kind + " Output file name = ";
    text += name;
    if (asciilower(name).find(asciilower(folder)) == std::string::npos) text += " (Current folder = " + folder + ")";
    report.warn(text);
}

std::string systemerror(int error) { return numbertext(error) + " " + std::strerror(error); }

// The absolute path of input `name`; false after a red line when it is no file.
bool inputpath(ReportSink& report, const std::string& folder, const std::string& name, std::string& path,
               std::int64_t& size) {
    path.clear();
    size = 0;
    const std::string file = inrunfolder(folder, name);
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) {
        int error = ec ? ec.value() : ENOENT;
        pathwarning(report, folder, error == ENOENT ? "File not found" : systemerror(error), true, "", name);
        return false;
    }
    if (!fs::is_regular_file(st)) {
        pathwarning(report, folder, systemerror(fs::is_directory(st) ? EISDIR : EINVAL), true, "", name);
        return false;
    }
    std::uintmax_t length = fs::file_size(file, ec);
    size = ec ? 0 : static_cast<std::int64_t>(length);
    path = absolutepath(file);
    return true;
}

// `failure`: the system error of an output that cannot be written, else 0.
PathResult resolvepath(Analysis& a, const std::string& name, std::string& path, const std::string& modeorkind,
                       std::int64_t& size, int& failure) {
    failure = 0;
    RunReport report(a);
    if (modeorkind == "in")
        return inputpath(report, a.currentfolder, name, path, size) ? PathResult::found : PathResult::failed;
    path.clear();
    size = 0;
    const std::string file = inrunfolder(a.currentfolder, name);
    if (!inputclash(a.spec, a.report.inputfiles, a.currentfolder, name).empty() ||
        !outputclash(a.report.outputfiles, a.currentfolder, name).empty()) {
        // No output may overwrite what the run reads.
        pathwarning(report, a.currentfolder, numbertext(37) + " Incompatible file usage", false, modeorkind, name);
        return PathResult::incompatible;
    }
    // Checked without touching the file: an earlier file stays until the new
    // one is complete.
    if (int error = platform::outputwritable(file); error != 0) {
        pathwarning(report, a.currentfolder, systemerror(error), false, modeorkind, name);
        failure = error;
        return PathResult::failed;
    }
    path = absolutepath(file);
    return PathResult::found;
}

// Opens a confirmed file: input through the check, the report as a table
// file, any other output by number.
void openconfirmed(Analysis& a, const std::string& path, const std::string& kind, const std::string& mode, int n) {
    RunFiles files(a);
    if (mode == "in")
        opencheck(a, path, kind, n, mode);
    else if (n == 1)
        opentablefile(a, path);
    else
        files.open(path, n);
}

// A residual or graph output named as a workbook: its writer makes it afresh
// through sheetlink, under sheetlink's name (.xlsx), and lists that file.
bool listedbywriter(const std::string& path, const std::string& mode, int n) {
    const std::string p = asciilower(path);
    return mode != "in" && (n == 5 || n == 13) && (endswith(p, ".xls") || endswith(p, ".xlsx"));
}

// The package whose files the path names, else the kind unchanged.
std::string packageword(const std::string& path, const std::string& datafilename, const std::string& kind) {
    const std::string p = asciilower(path), d = asciilower(datafilename);
    if (endswith(p, ".xls") || endswith(d, ".xlsx") || d.find(".xls(") != std::string::npos ||
        d.find(".xlsx(") != std::string::npos)
        return "Excel";
    if (endswith(p, ".dta")) return "STATA";
    if (endswith(p, ".sav")) return "SPSS";
    if (endswith(p, ".sas7bdat")) return "SAS";
    if (endswith(p, ".rda") || endswith(d, ".rdata")) return "R";
    return kind;
}

// A system error number as a pending error: negated, kept clear of -1
// ("cancelled") and of 0.
std::int16_t pendingsystemerror(int error) {
    if (error == EPERM || error == 0) error = EACCES;
    if (error > SHRT_MAX) error = EIO;
    return static_cast<std::int16_t>(-error);
}

// The Open dialog, or for `save` the Save dialog offering `suggested`: the
// chosen name, or "" and `cancelflag` "Y".
void showfiledialog(Analysis& a, const std::string& title, const std::string& filter, bool save,
                    const std::string& suggested, std::string& name, std::string& cancelflag) {
    cancelflag.clear();
    name = a.host.requestFile(title, filter, save, save ? suggested : std::string());
    stopifmarked(a);
    if (name.empty()) cancelflag = "Y";
}

}  // namespace

void opencheck(Analysis& a, const std::string& path, const std::string& kind, int n, const std::string& mode) {
    RunReport report(a);
    RunFiles files(a);
    RunControl& r = a.run;
    r.errornumber = 0;
    int error = 0;
    if (mode != "in") {
        files.open(path, n);
        return;
    }
    if (!outputclash(a.report.outputfiles, a.currentfolder, path).empty()) {
        a.report.outputline = path;
        r.errornumber = 37;
        return;
    }
    errno = 0;
    const std::string file = inrunfolder(a.currentfolder, path);
    auto opened = a.textfiles.utf8open(n, file);
    if (opened != TextFiles::OpenResult::ok) {
        error = opened == TextFiles::OpenResult::inuse ? EBUSY : errno;
    } else {
        noteinputfile(a.report.inputfiles, a.currentfolder, path);
        std::error_code ec;
        std::uintmax_t length = fs::file_size(file, ec);
        if (!ec && length <= 1) return;  // nothing worth a look
        std::string line;
        a.textfiles.utf8read(n, line);
        std::string format;
        if (line.size() >= 2) {
            const std::string head = line.substr(0, 2);
            if (head == "{\\")
                format = "RTF";
            else if (head == "\xFF\xFE" || head == "\xFE\xFF")
                format = "Unicode";
            else if (head == "\xEF\xBB")
                format = "UTF-8";
        }
        if (format.empty()) format = binaryformat(file);
        if (!format.empty()) {
            r.errornumber = 44;
            report.show(" ");
            report.warn(kind + " file - " + path + " - has " + format + " format. Please re-format.");
        }
        a.textfiles.utf8close(n);
        if (r.errornumber != 0) return;
        errno = 0;
        opened = a.textfiles.utf8open(n, file);
        if (opened != TextFiles::OpenResult::ok) error = opened == TextFiles::OpenResult::inuse ? EBUSY : errno;
    }
    if (error == 0 && opened == TextFiles::OpenResult::ok) return;
    if (error == 0) error = EIO;
    r.errornumber = pendingsystemerror(error);
    // The message names the file, so that the refusal that follows is clear.
    report.warn("Failure" + numbertext(error) + " opening " + kind + " file: " + path);
    files.close(n);
    r.errornumber = pendingsystemerror(error);
}

std::string datafilerefusal(const std::string& path, const std::string& name) {
    static const char* const converted[] = {".xls", ".xlsx", ".dta", ".sav", ".sas7bdat", ".rda", ".rdata", ".rds"};
    const std::string lower = asciilower(path);
    for (const char* ending : converted)
        if (endswith(lower, ending)) return {};
    const std::string head = filehead(path);
    // Unicode text has zero bytes too: the reader's check names it.
    if (head.rfind("\xFF\xFE", 0) == 0 || head.rfind("\xFE\xFF", 0) == 0) return {};
    const FileKind kind = filekindof(head);
    const std::string readable =
        "Data= reads text files and, by their file endings, .xlsx, .xls, .sav, .dta, "
        ".sas7bdat and .rda files.";
    if (const std::string advice = notreadadvice(kind); !advice.empty())
        return "The data file " + name + " is " + kindphrase(kind) + ", which is not read: " + advice + ".";
    if (kind != FileKind::none)
        return "The data file " + name + " is not text; it looks like " + kindphrase(kind) + ". " + readable;
    if (head.find('\0') != std::string::npos) return "The data file " + name + " is not text. " + readable;
    return {};
}

void fullpath(ReportSink& report, const std::string& folder, const std::string& name, std::string& path,
              std::int64_t& size) {
    inputpath(report, folder, name, path, size);
}

void existingpath(const std::string& folder, const std::string& name, std::string& path) {
    const std::string file = inrunfolder(folder, name);
    std::error_code ec;
    path = fs::is_regular_file(file, ec) && !ec ? absolutepath(file) : std::string();
}

std::string dialogfilter(const std::string& defaulttype) {
    const std::string text = "Text Files (*.txt)|*.txt|";
    const std::string web = "Webpages (*.htm)|*.htm;*.html|";
    const std::string all = "All Files (*.*)|*.*||";
    if (defaulttype.find("htm") != std::string::npos) return web + text + all;
    if (defaulttype.find("txt") != std::string::npos) return text + web + all;
    return " (" + defaulttype + ")|" + defaulttype + "|" + text + web + all;
}

void filenameask(Analysis& a, std::string& name, std::string& kind, const std::string& mode, int n,
                 const std::string& cancelanswer, const std::string& ask, int helpcontext,
                 const std::string& defaulttype) {
    RunReport report(a);
    (void)helpcontext;
    RunControl& r = a.run;
    try {
        if (stopping(a)) return;
        r.errornumber = 0;  // what is pending afterwards is this request's
        name = trimblanks(stripquotes(trimblanks(name)));
        const std::string how = mode == "in" ? "in" : kind;
        std::string path;
        std::int64_t size = 0;
        int failure = 0;
        PathResult found = PathResult::failed;
        const bool dialogs = dialogsallowed(a);
        bool dialog = ask == "Y" && dialogs;
        if (!dialog) {
            if (!name.empty()) found = resolvepath(a, name, path, how, size, failure);
            if (stopping(a)) return;
            dialog = dialogs && found != PathResult::found;
        }
        if (!dialog) {
            // No dialog: the name must do.
            if (found != PathResult::found) {
                // An output that cannot be written: its system error, as the
                // red line above names the cause and the path.
                r.errornumber = found == PathResult::incompatible ? 37
                                : failure != 0                    ? pendingsystemerror(failure)
                                                                  : 52;
                a.report.outputline = name;
                return;
            }
            if (n != 0) openconfirmed(a, path, kind, mode, n);
            if (r.errornumber != 0 || stopping(a)) return;
            kind = packageword(path, a.report.datafilename, kind);
            if (kind != "SPSS" && !listedbywriter(path, mode, n)) a.host.addEditMenu(path, kind, "bottom");
            return;
        }
        for (;;) {
            const std::string filter = kind + " " + dialogfilter(defaulttype);
            const std::string title = "What is the " + kind + " file name?";
            r.errornumber = 0;
            std::string chosen, cancelled;
            // An output may be a new file: the Save dialog takes new names,
            // offers the name the run would use and asks before replacing.
            showfiledialog(a, title, filter, mode != "in", name, chosen, cancelled);
            if (stopping(a)) return;
            if (cancelled == "Y") {
                r.errornumber = cancelanswer == "N" ? 0 : kOperationCancelled;
                return;
            }
            name = trimblanks(chosen);
            found = resolvepath(a, name, path, how, size, failure);
            if (found != PathResult::found) continue;
            if (n != 0) openconfirmed(a, path, kind, mode, n);
            if (r.errornumber != 0 || stopping(a)) return;
            name = path;
            report.show(kind + " = " + path);
            if (!listedbywriter(path, mode, n)) a.host.addEditMenu(path, kind, "bottom");
            return;
        }
    } catch (const std::exception& e) {
        internalerror(a, internalerrortext("filenameask", 0, 0, e.what()));
    }
}

}  // namespace kelvor
