// The minikel program as a user runs it: exit statuses, console messages and
// the files it must leave alone.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::scratchfolder;
using kelvor::test::writefile;

namespace {

// Starts the program as a separate run in a scratch folder and judges it from outside: exit
// status, console text, the report and the files left in the folder. Reports are cut into lines at
// CR LF, so a line with another ending would not be found, and holds then compares whole lines.
// The tests go from runs that end before reading a specification, through refusals, to complete
// runs whose report figures are checked.
std::vector<std::string> reportlines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    return lines;
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class Minikel : public kelvor::test::ScratchFolderTest {
protected:
    // Counts the entries directly in the folder, with subfolders as one each. The distance is
    // signed, hence the cast for comparing it with 0u.
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
    }
};
}  // namespace

TEST_F(Minikel, BatchWithoutSpecificationEndsAtOnceWritingNothing) {
    auto run = runminikel({"BATCH=Y"}, dir);
    // Having nothing to do in batch mode is not an error, so the status is 0, unlike a named file
    // that is missing.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(Minikel, CommandLineRefusalsAreNumberedErrors) {
    // The words after the specification and report names have no equals sign, so they cannot be
    // extra specifications.
    auto six = runminikel({"a", "b", "c", "d", "e", "f", "BATCH=Y"}, dir);
    EXPECT_EQ(six.status, 1);
    EXPECT_NE(six.err.find("Error F17: Extra specification should be: specification=value"), std::string::npos);
    EXPECT_NE(six.out.find("Execution halted"), std::string::npos);

    // The quote is opened in the argument and never closed.
    auto quote = runminikel({"\"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(quote.status, 1);
    EXPECT_NE(quote.err.find("Error F49: Missing quote (+chr$(34)+) in command line"), std::string::npos);
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(Minikel, MissingSpecificationFileInBatch) {
    auto run = runminikel({"nosuch.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error F52: File not found in batch mode"), std::string::npos);
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(Minikel, RunWritesTheReportBesideTheSpecification) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0);
    std::string report = readfile(dir + "/spec.out.txt");
    EXPECT_EQ(report.rfind("Kelvor Version No. 3.87.0\r\n", 0), 0u);
    EXPECT_NE(run.out.find("Processing specifications from \"" + dir + "/spec.txt\""), std::string::npos);
    EXPECT_NE(run.out.find("Analyzed in time of "), std::string::npos);
    EXPECT_NE(run.out.find("Output to " + dir + "/spec.out.txt"), std::string::npos);
    EXPECT_EQ(readfile(dir + "/spec.txt"), kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
}

TEST_F(Minikel, ReportThatIsTheSpecificationIsRefused) {
    // Inputs are complete and valid, so the shared file name is the only reason for the refusal.
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    auto run = runminikel({"spec.txt", "spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error F37: Incompatible file usage: "), std::string::npos);
    EXPECT_EQ(readfile(dir + "/spec.txt"), kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
}

TEST_F(Minikel, BundledExampleRuns) {
    // The report is written beside its specification, so the example is copied to keep the
    // examples folder unchanged.
    fs::copy_file(std::string(KELVOR_EXAMPLES) + "/essays.txt", dir + "/essays.txt");
    auto run = runminikel({"essays.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(fs::exists(dir + "/essays.out.txt"));
    const std::vector<std::string> lines = reportlines(readfile(dir + "/essays.out.txt"));

    // Table 2: 48 data lines, one rating each (8 essays x 3 raters x 2 tasks).
    const std::vector<std::string> counts = {
        "Total lines in data file = 48",
        "    Total non-blank responses found = 48",
        "Valid responses used for estimation = 48",
    };
    for (const std::string& line : counts) EXPECT_TRUE(holds(lines, line)) << line;

    // Table 7: one report per facet, first in the default arrangement.
    for (const char* heading : {"Table 7.1.1  Examinees Measurement Report  (arranged by mN).",
                                "Table 7.2.1  Raters Measurement Report  (arranged by mN).",
                                "Table 7.3.1  Tasks Measurement Report  (arranged by mN)."})
        EXPECT_TRUE(holds(lines, heading)) << heading;

    // The examinees' separation line, in its documented form, its numbers
    // bound as documented: G = Adj (True) S.D. / RMSE, strata (4G + 1) / 3,
    // reliability G^2 / (1 + G^2).
    const std::regex separation(R"(^Model, Populn: RMSE (\.\d\d|\d+\.\d\d)  Adj \(True\) S\.D\. (\.\d\d|\d+\.\d\d)  )"
                                R"(Separation (\d+\.\d\d)  Strata (\d+\.\d\d)  Reliability (\.\d\d|1\.00)$)");
    // The search for the separation line starts at the heading of the first facet, because the
    // later facets' tables could hold a line with the same beginning.
    const auto examinees =
        std::find(lines.begin(), lines.end(), "Table 7.1.1  Examinees Measurement Report  (arranged by mN).");
    ASSERT_NE(examinees, lines.end());
    const auto line =
        std::find_if(examinees, lines.end(), [](const std::string& l) { return l.rfind("Model, Populn: ", 0) == 0; });
    ASSERT_NE(line, lines.end());
    std::smatch m;
    // The whole line has to fit the pattern. The groups in m point into that line, so lines must
    // stay alive and unchanged while they are read.
    ASSERT_TRUE(std::regex_match(*line, m, separation)) << *line;
    const double rmse = std::stod(m[1].str()), truesd = std::stod(m[2].str());
    const double g = std::stod(m[3].str()), strata = std::stod(m[4].str()), reliability = std::stod(m[5].str());
    EXPECT_GT(g, 0.0);
    // Rounding moves the ratio: a printed .80 / .40 gives 2.00, but the true values could be near
    // .805 / .395 = 2.04, which the tolerance still covers.
    EXPECT_NEAR(g, truesd / rmse, 0.05);  // both printed to two decimals
    // For example, a separation of 2.00 gives strata (8 + 1) / 3 = 3.00 and reliability 4 / 5 =
    // .80.
    EXPECT_NEAR(strata, (4 * g + 1) / 3, 0.01);
    EXPECT_NEAR(reliability, g * g / (1 + g * g), 0.01);
}

TEST_F(Minikel, ExitStatusSaysHowTheRunEnded) {
    // A valid design with three persons and two items, shared by the cases that need to get as far
    // as reading data.
    const std::string spec = "Title = t\nFacets = 2\nModels = ?,?,R3\nLabels =\n1,P\n1-3\n*\n2,I\n1-2\n*\n";
    struct Case {
        const char* name;
        std::string spec, data;
        int status;
        std::string error;  // on standard error
        bool halted;        // "Execution halted" shown
    };
    // Status 1 goes with "Execution halted" on the console. Status 2 ends the run with a numbered
    // error but without those words, whether the data file is in the wrong format or a data line
    // gives a range for the facet marked X.
    const Case cases[] = {
        {"normal end", spec + "Data = d.txt\n", "1,1-2,0,1\n2,1-2,1,2\n3,1-2,2,3\n", 0, "", false},
        {"halt", "Title = t\nKeepzero = -2\n", "", 1,
         "Error F76 in line 2: Keepzero= value out of range: -1 to 2147483646", true},
        {"stop", spec + "Data = d.txt\n", "{\\rtf1 x}\n1,1-2,0,1\n", 2,
         "Error F44: Invalid file format: not in DOS-Text (ASCII) format.", false},
        {"direct return", "Title = t\nFacets = 2\nModels = X,?,R3\nLabels =\n1,P\n1-3\n*\n2,I\n1-2\n*\nData = d.txt\n",
         "1-3,1,0,1,2\n", 2, "Error F78 in line 1: Element range for facet with X in Models=.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are rewritten for each case, so nothing carries over. The halt case names no
        // data file and ends at its second line.
        writefile(dir + "/spec.txt", c.spec);
        writefile(dir + "/d.txt", c.data);
        auto run = runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Execution halted") != std::string::npos, c.halted) << run.out;
    }
}

TEST_F(Minikel, WorkFilesAreGoneAfterTheRun) {
    const std::string tmp = dir + "/tmp";
    fs::create_directory(tmp);
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    const char* before = std::getenv("TMPDIR");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // The program has to start while TMPDIR points to the empty folder. The variable is restored
    // right afterwards, or later tests in this process would be sent to a folder that belongs to
    // this one.
    auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
    if (saved.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", saved.c_str(), 1);
    EXPECT_EQ(run.status, 0) << run.err;
    // This shows that the run got through its data. An empty folder alone would also result from a
    // run that stopped before making any work files.
    EXPECT_NE(run.out.find("Valid responses used for estimation = 4"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(Minikel, LabelledScaleColumnHoldsTheLongestLabel) {
    // Vertical= with SL: each category number and, on the next line, its
    // label; the column is one wider than "sometimes" for its separator.
    std::string spec =
        "Facets = 2\nModels = ?,?,Freq\nRating scale = Freq, R2\n0=never\n1=sometimes\n2=always\n*\n"
        "Vertical = 1A,2A,SL\nLabels =\n1,Persons\n1-8\n*\n2,Items\n1-4\n*\nData =\n";
    // The remainder walks through the categories, so person 1 scores 2, 0, 1, 2 on the four items.
    // Each person and each item thus gets all three categories, and none has an extreme score.
    for (int p = 1; p <= 8; ++p)
        for (int i = 1; i <= 4; ++i)
            spec += std::to_string(p) + "," + std::to_string(i) + "," + std::to_string((p + i) % 3) + "\n";
    writefile(dir + "/spec.txt", spec);
    auto run = runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = reportlines(readfile(dir + "/out.txt"));
    const auto has = [&lines](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // The nine letters of "sometimes" fill the space between the bars exactly; a narrower column
    // would cut the label.
    EXPECT_TRUE(has("|sometimes|"));
    // The scale's name is shown in capitals and centred in the same nine places: two blanks, four
    // letters, three blanks.
    EXPECT_TRUE(has("|  FREQ   |"));
}
