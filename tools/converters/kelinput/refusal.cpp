/*
 * Builds the sentences that tell the user why a data file was refused and how to save it again.
 * The texts come from one table looked up by package keyword, with general words for an unknown
 * keyword. `notpackagefile` judges the file by its first bytes and hands a file of the right kind
 * on to `unreadable`. Nothing is shown here; the callers get the text back.
 */
#include "tools/converters/kelinput/refusal.h"

#include "common/filekind.h"

namespace kelvor::kelinput {

namespace {

struct Package {
    const char* keyword;
    // FileKind::none also means an unrecognized file, so a comparison with this field must rule
    // that value out first.
    FileKind kind;      // of its files; none for a workbook, which is of two kinds
    const char* words;  // for its files where no one kind names them
    const char* save;
};

// One row per reader's keyword.
constexpr Package kPackages[] = {
    {"SPSS", FileKind::spssdata, nullptr, "save the data again from SPSS or PSPP as an SPSS data file (.sav)"},
    {"STATA", FileKind::statadata, nullptr, "save the data again from Stata as a .dta file of version 13 or earlier"},
    {"SAS", FileKind::sasdataset, nullptr, "save the data again from SAS as a SAS data set (.sas7bdat)"},
    {"R", FileKind::rworkspace, nullptr,
     "save the data again in R with save(), for example save(x, file = \"data.rda\")"},
    {"Excel", FileKind::none, "a workbook (.xlsx or .xls)",
     "save the data again from the spreadsheet program as an .xlsx workbook"},
};

// Letter case counts, as in the choice of the reader: "Stata" is not found. Callers must handle
// the null result.
const Package* packageof(const std::string& keyword) {
    for (const Package& p : kPackages)
        if (keyword == p.keyword) return &p;
    return nullptr;
}

// "save the data again ..., and name that file in Data=" without a capital or a full stop.
std::string saveclause(const std::string& package) {
    // Begins with a small letter because `cutshort` puts it after "or"; `saveagain` makes a
    // sentence of it.
    const Package* p = packageof(package);
    return std::string(p != nullptr ? p->save : "save the data again as a text file") + ", and name that file in Data=";
}

}  // namespace

std::string packagefilekind(const std::string& package) {
    const Package* p = packageof(package);
    if (p == nullptr) return "a data file";
    return p->words != nullptr ? p->words : kindphrase(p->kind);
}

std::string saveagain(const std::string& package) {
    std::string text = saveclause(package);
    // Both the table's texts and the fallback begin with "s", so replacing the first character
    // only changes its case. A new table entry must begin with "save" too.
    text[0] = 'S';
    return text + ".";
}

std::string notpackagefile(const std::string& path, const std::string& package) {
    const std::string head = filehead(path);
    const std::string file = "The file " + path;
    if (head.empty()) return file + " is empty. " + saveagain(package);
    const FileKind kind = filekindof(head);
    const Package* p = packageof(package);
    const std::string expected = packagefilekind(package);
    // The first bytes are those of the package's own kind, so calling it another kind of file
    // would mislead. Excel's entry has no single kind and never matches here.
    if (kind != FileKind::none && p != nullptr && kind == p->kind)
        return unreadable(path, package, "its first part is damaged or cut short");
    // A known kind is named before the text test, so a recognized format is reported as such even
    // if its first bytes would also pass for text.
    if (kind != FileKind::none)
        return file + " is not " + expected + "; it is " + kindphrase(kind) + ". " + readableas(kind);
    if (textfilehead(head))
        return file + " is a text file, not " + expected +
               ". Data= reads text files as they are: give it an ending such as .txt and name it in Data=.";
    return file + " is not " + expected + ", and its first bytes show no other kind of data file. " +
           saveagain(package);
}

std::string cutshort(const std::string& path, const std::string& package, const std::string& where) {
    // `where` stands between a colon and a comma, so it is given without a capital or a full stop,
    // as in "R stops reading it before its end".
    return "The file " + path + " is " + packagefilekind(package) + " cut short: " + where +
           ", as after an interrupted copy. Copy it again, or " + saveclause(package) + ".";
}

std::string unreadable(const std::string& path, const std::string& package, const std::string& reason) {
    // The full stop after `reason` is added here; a reason that brings its own would show two.
    return "The file " + path + " is " + packagefilekind(package) + " that cannot be read: " + reason + ". " +
           saveagain(package);
}

}  // namespace kelvor::kelinput
