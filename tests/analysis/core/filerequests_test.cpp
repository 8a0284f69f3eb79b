// Input-file checks and file-name requests.
#include "analysis/core/filerequests.h"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "tests/analysis/core/reportfixture.h"

namespace fs = std::filesystem;
using namespace kelvor;
using test::readfile;
using test::writefile;

namespace {
// A window host whose file dialog answers from a list ("" = Cancel).
class DialogHost : public test::DetailHost {
public:
    bool interactive() const override { return true; }
    // Notes each request as title and filter, with the suggested name added only for a save, then
    // hands out the next answer. An empty list counts as Cancel, so a test that is asked once too
    // often ends with a cancelled request or a wrong count.
    std::string requestFile(const std::string& title, const std::string& filter, bool save,
                            const std::string& suggested) override {
        requests.push_back(title + "|" + filter + (save ? "|save " + suggested : ""));
        if (answers.empty()) return {};
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::string> answers;
    std::vector<std::string> requests;
};

struct DialogFixture {
    DialogFixture() : a(host) {
        setdefaults(a);
        dir = test::scratchfolder();
        oldcwd = fs::current_path();
        // The working folder belongs to the whole process, so relative names in these tests
        // resolve inside the scratch folder until the destructor puts the old one back.
        fs::current_path(dir);
        a.currentfolder = dir;
    }
    ~DialogFixture() {
        // Leave the scratch folder before removing it; otherwise the process would be left with a
        // working folder that no longer exists.
        fs::current_path(oldcwd);
        fs::remove_all(dir);
    }
    // The host must be declared before the Analysis, which is constructed from it; members are
    // built in this order and destroyed in reverse.
    DialogHost host;
    Analysis a;
    std::string dir;
    fs::path oldcwd;
};
}  // namespace

TEST(OpenCheck, InputFormatsTheReaderCannotRead) {
    struct Case {
        std::string content, format;
    };
    // A full EF BB BF mark is accepted, but EF BB followed by another byte is refused as UTF-8.
    // The one-byte and empty files are too short for a mark and pass. The explicit length 6 keeps
    // the zero bytes, which would otherwise end the string early.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "Facets = 2\r\n",
         ""},
        {"Facets = 2\n", ""},
        {"x", ""},
        {"", ""},
        {"\xEF\xBB"
         "A\n",
         "UTF-8"},
        {"{\\rtf1\\ansi abc}\n", "RTF"},
        {std::string("\xFF\xFE"
                     "F\0a\0",
                     6),
         "Unicode"},
        {std::string("\xFE\xFF\0F\0a", 6), "Unicode"},
    };
    for (const Case& c : cases) {
        test::ReportFixture f;
        const std::string p = f.path("data.txt");
        writefile(p, c.content);
        opencheck(f.a, p, "Data", 3, "in");
        if (c.format.empty()) {
            EXPECT_EQ(f.a.run.errornumber, 0) << c.content;
            EXPECT_TRUE(f.a.textfiles.isopen(3));
            std::string line;
            // The one-byte and empty cases have no specification line to compare, so for them it
            // is enough that unit 3 is open.
            if (c.content.size() > 1) {
                f.a.textfiles.utf8read(3, line);
                EXPECT_EQ(line, "Facets = 2");  // read again from the first line
            }
        } else {
            EXPECT_EQ(f.a.run.errornumber, 44) << c.content;
            // A refused file must not stay open on its unit, and the check below shows that its
            // bytes are left as they were.
            EXPECT_FALSE(f.a.textfiles.isopen(3));
            EXPECT_TRUE(f.host.shows("Data file - " + p + " - has " + c.format + " format. Please re-format."));
        }
        EXPECT_EQ(readfile(p), c.content);
    }
}

// A data file of another kind is refused by what it is; text, Unicode text
// (the reader's check names it) and files converted by their ending are not.
TEST(DataFileRefusal, SaysWhatTheFileIs) {
    struct Case {
        std::string name, content, refusal;
    };
    const std::string readable =
        " Data= reads text files and, by their file endings, .xlsx, .xls, .sav, .dta, .sas7bdat and .rda files.";
    // s.sav and s.txt hold the same bytes, so the ending alone makes the first acceptable. The
    // zero byte in b.dat is enough to refuse it although no known kind matches, while u.txt, which
    // also holds zero bytes, passes because of its FF FE mark.
    const Case cases[] = {
        {"d.txt", "1,1,1,3\r\n", ""},
        {"d.por", "1,1,1,3\r\n", ""},  // its ending alone says nothing
        {"u.txt",
         std::string("\xFF\xFE"
                     "1\0,\0",
                     6),
         ""},
        {"s.sav", "$FL2@(#) SPSS DATA FILE", ""},
        {"s.txt", "$FL2@(#) SPSS DATA FILE",
         "The data file s.txt is not text; it looks like an SPSS data file (.sav)." + readable},
        {"w.dat", std::string("PK\x03\x04\x14\0", 6),
         "The data file w.dat is not text; it looks like a zip archive, such as an .xlsx workbook." + readable},
        {"b.dat", std::string("1,2\0", 4), "The data file b.dat is not text." + readable},
    };
    for (const Case& c : cases) {
        test::ReportFixture f;
        const std::string p = f.path(c.name);
        writefile(p, c.content);
        EXPECT_EQ(datafilerefusal(p, c.name), c.refusal) << c.name;
    }
}

TEST(OpenCheck, AFileThatCannotBeOpenedIsNamedAndNotCreated) {
    test::ReportFixture f;
    const std::string p = f.path("missing.txt");
    opencheck(f.a, p, "% include file", 30, "in");
    // The failure number is stored negated, -2 here, while the message shows it as 2.
    EXPECT_EQ(f.a.run.errornumber, -2);
    EXPECT_TRUE(f.host.shows("Failure 2 opening % include file file: " + p));
    EXPECT_FALSE(fs::exists(p));
}

TEST(FileNameAsk, BatchRoadErrors) {
    test::ReportFixture f;
    f.a.run.batch = true;
    f.a.spec.specfile = f.path("spec.txt");
    writefile(f.a.spec.specfile, "Facets = 2\n");

    std::string name = "  \"nosuch.txt\" ", kind = "Data";
    // In a batch run the ask flag Y brings up no dialog, so a missing input ends in error 52. The
    // name is cleaned in place: the blanks and quotes around nosuch.txt are gone when the call
    // returns.
    filenameask(f.a, name, kind, "in", 3, "", "Y", 155, "txt");
    EXPECT_EQ(f.a.run.errornumber, 52);
    EXPECT_EQ(name, "nosuch.txt");
    EXPECT_TRUE(f.host.shows("File not found: Input file name = nosuch.txt (Current folder = " + f.dir + ")"));
    EXPECT_FALSE(fs::exists(f.path("nosuch.txt")));

    name = f.path("spec.txt");
    kind = "Residual";
    // The output name is the specification file itself. Error 37 has to come before the file is
    // opened for output, since opening it would already empty it; the closed unit and the
    // unchanged text below show that order.
    filenameask(f.a, name, kind, "out", 5, "", "N", 111, "*.txt");
    EXPECT_EQ(f.a.run.errornumber, 37);
    EXPECT_FALSE(f.a.report.outputfiles.isopen(5));
    EXPECT_EQ(readfile(f.path("spec.txt")), "Facets = 2\n");

    name = "new.txt";
    kind = "Anchor";
    // Unit 0 asks for a check of the name without opening anything. The error number still holds
    // 37 from the call before, so the 0 below also shows that a successful call resets it.
    filenameask(f.a, name, kind, "out", 0, "", "N", 581, "*.txt");
    EXPECT_EQ(f.a.run.errornumber, 0);
    EXPECT_FALSE(fs::exists(f.path("new.txt")));  // the name check creates nothing
    EXPECT_EQ(f.host.editmenu.back(), "Anchor|" + f.path("new.txt") + "|bottom");
}

TEST(FileNameAsk, PackageWordsFromTheExtension) {
    struct Case {
        std::string file, datafilename, kind;
    };
    // The package word can come from the file's own ending or from datafilename, as when a.txt
    // with a.XLSX gives Excel. Case is ignored, and a suffix after the ending, as in a.xls(2),
    // does not hide it.
    const Case cases[] = {
        {"a.xls", "", "Excel"}, {"a.txt", "a.XLSX", "Excel"}, {"a.txt", "a.xls(2)", "Excel"},
        {"a.DTA", "", "STATA"}, {"a.sav", "", "SPSS"},        {"a.sas7bdat", "", "SAS"},
        {"a.rda", "", "R"},     {"a.txt", "a.RData", "R"},    {"a.txt", "", "Data"},
    };
    for (const Case& c : cases) {
        test::ReportFixture f;
        f.a.run.batch = true;
        writefile(f.path(c.file), "x\n");
        f.a.report.datafilename = c.datafilename;
        std::string name = c.file, kind = "Data";
        filenameask(f.a, name, kind, "in", 0, "", "N", 155, "txt");
        EXPECT_EQ(kind, c.kind) << c.file;
        EXPECT_EQ(name, c.file);
        // An SPSS file is the one kind here that gets no entry in the edit menu.
        EXPECT_EQ(f.host.editmenu.size(), c.kind == "SPSS" ? 0u : 1u);
    }
}

// A residual or graph file named as a workbook is listed by its writer under
// the name sheetlink gives it, not here under the name asked for.
TEST(FileNameAsk, WorkbookOutputsAreLeftToTheirWriter) {
    struct Case {
        std::string file, kind;
        int n;
        bool listed;
    };
    // Kind and ending count together: a Residual named .xls is left out, but an Anchor named .xls
    // and a Residual named .rda are both listed.
    const Case cases[] = {
        {"resid.xls", "Residual", 5, false}, {"curves.XLSX", "Graph", 13, false}, {"resid.txt", "Residual", 5, true},
        {"resid.rda", "Residual", 5, true},  {"anchors.xls", "Anchor", 4, true},
    };
    for (const Case& c : cases) {
        test::ReportFixture f;
        f.a.run.batch = true;
        std::string name = c.file, kind = c.kind;
        filenameask(f.a, name, kind, "out", c.n, "", "N", 111, "*.txt");
        EXPECT_EQ(f.a.run.errornumber, 0) << c.file;
        EXPECT_EQ(f.host.editmenu.size(), c.listed ? 1u : 0u) << c.file;
        f.a.report.outputfiles.closeall();
    }
}

TEST(FileNameAsk, DialogFilters) {
    // The type asked for comes first, the standard types follow without repeating it, and All
    // Files closes the list. An ending with no description of its own, such as *.dta, starts with
    // a blank and shows just its pattern.
    EXPECT_EQ(dialogfilter("txt"), "Text Files (*.txt)|*.txt|Webpages (*.htm)|*.htm;*.html|All Files (*.*)|*.*||");
    EXPECT_EQ(dialogfilter("*.htm; *.html"),
              "Webpages (*.htm)|*.htm;*.html|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_EQ(dialogfilter("*.dta"),
              " (*.dta)|*.dta|Text Files (*.txt)|*.txt|Webpages (*.htm)|*.htm;*.html|"
              "All Files (*.*)|*.*||");
}

TEST(FileNameAsk, TheDialogAsksUntilAFileIsFound) {
    DialogFixture f;
    writefile(f.dir + "/data.txt", "1,1,3\n");
    // The empty name forces the first request even with the ask flag N. wrong.txt does not exist,
    // so the dialog comes back, and the second answer is trimmed and completed with the folder.
    f.host.answers = {"wrong.txt", " data.txt "};
    std::string name, kind = "Data";
    filenameask(f.a, name, kind, "in", 3, "", "N", 155, "txt");
    EXPECT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(name, f.dir + "/data.txt");
    ASSERT_EQ(f.host.requests.size(), 2u);
    EXPECT_EQ(f.host.requests[0],
              "What is the Data file name?|Data Text Files (*.txt)|*.txt|"
              "Webpages (*.htm)|*.htm;*.html|All Files (*.*)|*.*||");
    EXPECT_TRUE(f.host.shows("Data = " + f.dir + "/data.txt"));
    EXPECT_TRUE(f.a.textfiles.isopen(3));
    EXPECT_FALSE(fs::exists(f.dir + "/wrong.txt"));
}

TEST(FileNameAsk, CancelAndAskFlag) {
    DialogFixture f;
    writefile(f.dir + "/data.txt", "1,1,3\n");
    // No answers are queued in this test, so each dialog that opens is cancelled.
    std::string name = "data.txt", kind = "Data";
    filenameask(f.a, name, kind, "in", 0, "", "Y", 155, "txt");  // asked although it exists
    EXPECT_EQ(f.host.requests.size(), 1u);
    EXPECT_EQ(f.a.run.errornumber, kOperationCancelled);
    name = "";
    // The argument N makes the file optional: the empty name still opens a dialog, but cancelling
    // it leaves error 0 instead of kOperationCancelled. This is the second of the two requests
    // counted at the end.
    filenameask(f.a, name, kind, "in", 0, "N", "N", 155, "txt");
    EXPECT_EQ(f.a.run.errornumber, 0);

    // A batch run never shows the dialog, whatever the ask flag.
    f.a.run.batch = true;
    name = "data.txt";
    filenameask(f.a, name, kind, "in", 0, "", "Y", 155, "txt");
    EXPECT_EQ(f.host.requests.size(), 2u);
    EXPECT_EQ(f.a.run.errornumber, 0);
}

TEST(FileNameAsk, AnOutputIsAskedForWithTheSaveDialogOfferingItsName) {
    DialogFixture f;
    // A new name is taken; the default name is offered first.
    f.host.answers = {"new report.txt"};
    std::string name = "essays.out.txt", kind = "Report Output";
    // The argument R marks the report, so the chosen path is stored in reportfilename as well as
    // in name.
    filenameask(f.a, name, kind, "out", 1, "R", "Y", 108, "*.txt");
    EXPECT_EQ(f.a.run.errornumber, 0);
    ASSERT_EQ(f.host.requests.size(), 1u);
    // The three bars are the two that end the filter and the one DialogHost puts before its save
    // note.
    EXPECT_EQ(f.host.requests[0],
              "What is the Report Output file name?|Report Output Text Files (*.txt)|*.txt|"
              "Webpages (*.htm)|*.htm;*.html|All Files (*.*)|*.*|||save essays.out.txt");
    EXPECT_EQ(name, f.dir + "/new report.txt");
    EXPECT_EQ(f.a.report.reportfilename, f.dir + "/new report.txt");

    // Cancel: the run's answer for the report is "cancelled".
    name = "essays.out.txt";
    // The single answer was used up by the first call, so this dialog is cancelled. With R that is
    // reported as kOperationCancelled, unlike the optional N.
    filenameask(f.a, name, kind, "out", 0, "R", "Y", 108, "*.txt");
    EXPECT_EQ(f.a.run.errornumber, kOperationCancelled);
    EXPECT_FALSE(fs::exists(f.dir + "/essays.out.txt"));
    // An input is still asked for with the Open dialog.
    f.host.requests.clear();
    name = "";
    kind = "Data";
    filenameask(f.a, name, kind, "in", 0, "N", "N", 155, "txt");
    ASSERT_EQ(f.host.requests.size(), 1u);
    EXPECT_EQ(f.host.requests[0].find("|save"), std::string::npos);
}

TEST(FileNameAsk, AnOutputThatIsTheSpecificationIsAskedAgain) {
    DialogFixture f;
    f.a.spec.specfile = f.dir + "/spec.txt";
    writefile(f.a.spec.specfile, "Facets = 2\n");
    // Two requests are expected: the name passed in is already the specification and opens the
    // first dialog, and the answer spec.txt clashes again and opens the second. In a batch run the
    // same clash ends in error 37.
    f.host.answers = {"spec.txt", "report.txt"};
    std::string name = "spec.txt", kind = "Report Output";
    filenameask(f.a, name, kind, "out", 1, "R", "N", 108, "*.txt");
    EXPECT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.host.requests.size(), 2u);
    EXPECT_EQ(name, f.dir + "/report.txt");
    EXPECT_EQ(f.a.report.reportfilename, f.dir + "/report.txt");
    EXPECT_EQ(readfile(f.a.spec.specfile), "Facets = 2\n");
}
