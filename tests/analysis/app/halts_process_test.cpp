// Halted runs as a user meets them: the report shows the error, "Output to"
// names only a report this run wrote, a report that cannot be created is
// refused by name, and every message names the line and the files at fault.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::writefile;

namespace {

class Halts : public kelvor::test::ScratchFolderTest {
protected:
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // `text` holds `parts` in this order.
    static void expectinorder(const std::string& text, const std::vector<std::string>& parts, const std::string& what) {
        std::size_t at = 0;
        for (const std::string& part : parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << what << " lacks " << part << "\n" << text;
            if (found != std::string::npos) at = found + part.size();
        }
    }
};

const std::string kLabels = "Labels=\n1,P\n1-2\n*\n2,I\n1-2\n*\n";
const std::string kData = "Data=\n1,1,1\n1,2,0\n2,1,0\n2,2,1\n";
const std::string kF6 =
    "Invalid scale type (valid are D,R,B,P,M), or scale name in Model= does not match Rating Scale=, or Facets = "
    "does not match Models=";

}  // namespace

// A halt after the report is opened, before Table 1: the report (which
// replaces the earlier one) shows the statement at fault and the error, as
// standard error does, and is announced; nothing says outputs were not written.
TEST_F(Halts, TheReportOfAHaltShowsTheErrorAndItsStatement) {
    const struct {
        std::string spec;
        std::vector<std::string> args;
        std::vector<std::string> lines;  // in the report and on standard error, in order
    } cases[] = {
        {"Facets = 2\nModels = ?,?,Z\n" + kLabels + kData,
         {},
         {"Specification is: Models = ?,?,Z", "Error F6 in line 2: " + kF6}},
        {"Facets = 2\nModels =\n?,1,R2\n?,?,Z\n*\n" + kLabels + kData,
         {},
         {"Specification is: ?,?,Z", "Error F6 in line 4: " + kF6}},
        {kLabels + kData,
         {},
         {"Specification is: Labels=", "Error F34 in line 1: Please specify Facets= before this specification"}},
        {"Title = t\n" + kData,
         {},
         {"Specification is: Data=", "Error F34 in line 2: Please specify Facets= before this specification"}},
        // Tables 1 and 2 switched off: the report still shows the refusal.
        {"Facets = 2\nTables = 00\n" + kLabels + "Data = bad.txt\n",
         {},
         {"Data line in " + dir + "/bad.txt is: 1,1",
          "Error F27 in line 1: Data record does not contain 2 facet references"}},
        {"Facets = 2\n" + kLabels + "Data = data.txt\n",
         {"", "nodir/a.txt"},
         {"2 No such file or directory: Anchor Output file name = nodir/a.txt",
          "Error F37: Incompatible file usage: nodir/a.txt - No such file or directory"}},
        {"Facets = 2\n" + kLabels + "Data = data.txt\n",
         {"", "data.txt"},
         {"37 Incompatible file usage: Anchor Output file name = data.txt", "Error F37: Incompatible file usage: "}},
    };
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/bad.txt", "1,1\n");
    for (const auto& c : cases) {
        writefile(dir + "/s.txt", c.spec);
        writefile(dir + "/s.out.txt", "earlier report\n");
        std::vector<std::string> args = {"s.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("BATCH=Y");
        const auto run = runminikel(args, dir);
        const std::string what = c.lines.back();
        EXPECT_EQ(run.status, 1) << what;
        expectinorder(run.err, c.lines, what);
        expectinorder(readfile(dir + "/s.out.txt"), c.lines, what + " (report)");
        expectinorder(run.out, {"Execution halted", "Output to " + dir + "/s.out.txt"}, what);
        EXPECT_FALSE(has(run.err, "Output files not written")) << what << run.err;
        EXPECT_FALSE(fs::exists(dir + "/a.txt")) << what;
        EXPECT_EQ(readfile(dir + "/data.txt"), kelvor::test::kTwoByTwoData) << what;
    }
}

// A halt before the report is opened leaves the earlier report, which is not
// announced as this run's.
TEST_F(Halts, AnEarlierReportIsNotAnnounced) {
    writefile(dir + "/s.txt", "Facets = 2\nModels = ?,?,?,?,?,R\n" + kLabels + kData);
    writefile(dir + "/r.txt", "earlier report\n");
    const auto run = runminikel({"s.txt", "r.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "Error F5 in line 2: ")) << run.err;
    EXPECT_EQ(readfile(dir + "/r.txt"), "earlier report\n");
    EXPECT_FALSE(has(run.out, "Output to ")) << run.out;
    // The Models= scratch file is no output of the user's.
    EXPECT_FALSE(has(run.err, "Output files not written")) << run.err;
}

// A report that cannot be created is refused with error 37, the file and the
// system's reason; nothing is written and no work-file error is shown.
TEST_F(Halts, AReportThatCannotBeCreatedIsRefused) {
    writefile(dir + "/s.txt", "Facets = 2\n" + kLabels + kData);
    fs::create_directory(dir + "/folder");
    const std::string longname = std::string(246, 'x') + ".txt";  // fits, its hidden working name does not
    const std::pair<std::string, std::string> cases[] = {
        {"folder", "Error F37: Incompatible file usage: folder - Is a directory\n"},
        {"nodir/r.txt", "Error F37: Incompatible file usage: nodir/r.txt - No such file or directory\n"},
        {longname, "Error F37: Incompatible file usage: " + longname + " - File name too long\n"},
        {std::string(300, 'y') + ".txt",
         "Error F37: Incompatible file usage: " + std::string(300, 'y') + ".txt - File name too long\n"},
    };
    for (const auto& [name, message] : cases) {
        const auto run = runminikel({"s.txt", name, "BATCH=Y"}, dir);
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_TRUE(has(run.err, message)) << run.err;
        EXPECT_FALSE(has(run.err, "F50")) << run.err;
        EXPECT_FALSE(has(run.err, "Output files not written")) << run.err;
        EXPECT_TRUE(has(run.out, "Execution halted")) << name;
        EXPECT_FALSE(has(run.out, "Output to ")) << name;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"folder", "s.txt"})) << name;
    }
}

// A stop on a write that fails names every output whose earlier file stays:
// the report that failed as well as the anchor file already written.
TEST_F(Halts, AFailedWriteNamesEveryKeptOutput) {
    const std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    writefile(dir + "/essays.txt", text);
    writefile(dir + "/essays.out.txt", "earlier report\n");
    writefile(dir + "/ea.txt", "earlier anchor\n");
    // The report outgrows a file-size limit of 8 KB; the signal of the limit is
    // ignored, so the write fails as on a full disk.
    const auto run = kelvor::test::runprogram(
        "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" essays.txt '' ea.txt BATCH=Y", MINIKEL_PATH}, dir);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(has(run.err, "Failure writing output file: " + dir + "/essays.out.txt - File too large")) << run.err;
    const std::size_t line = run.err.find("Output files not written, the earlier files kept: ");
    ASSERT_NE(line, std::string::npos) << run.err;
    const std::string kept = run.err.substr(line, run.err.find('\n', line) - line);
    EXPECT_TRUE(has(kept, dir + "/ea.txt")) << kept;
    EXPECT_TRUE(has(kept, dir + "/essays.out.txt")) << kept;
    EXPECT_EQ(readfile(dir + "/essays.out.txt"), "earlier report\n");
    EXPECT_EQ(readfile(dir + "/ea.txt"), "earlier anchor\n");
}

// The line at fault is named with its own number and text.
TEST_F(Halts, TheRefusalNamesTheLineAtFault) {
    const struct {
        std::string spec;
        std::vector<std::string> lines;  // on standard error, in order
    } cases[] = {
        // A Labels= list ended by a line of no list: that line is the next
        // specification line, refused as on its own.
        {"Facets = 2\nLabels=\n1,P\n1-4\n-5\n*\n2,R\n1-2\n*\n" + kData,
         {"Warning (19)! at or near line 5 \"-5\" * or number = value expected", "Specification is: -5",
          "Error F1 in line 5: \"Specification=value\" expected"}},
        {"Facets = 2\n-5\n" + kLabels + kData,
         {"Specification is: -5", "Error F1 in line 2: \"Specification=value\" expected"}},
        // A chain of Dvalues= sources that comes back: the line that closes it.
        {"Facets = 3\nDvalues =\n2, 3, 1, 1\n3, 2, 1, 1\n*\nLabels=\n1,P\n1-2\n*\n2,I\n1-2\n*\n3,J\n1-2\n*\n"
         "Data=\n1,1,1,1\n",
         {"Specification is: 3, 2, 1, 1", "Error F68 in line 4: Dvalues= facets refer to themselves"}},
    };
    for (const auto& c : cases) {
        writefile(dir + "/s.txt", c.spec);
        const auto run = runminikel({"s.txt", "BATCH=Y"}, dir);
        EXPECT_EQ(run.status, 1) << c.lines.back();
        expectinorder(run.err, c.lines, c.lines.back());
    }
}

// A data line with an element range for a facet that Models= marks X: the
// place line names the data file, as every other data error does.
TEST_F(Halts, AnElementRangeForAnXFacetNamesTheDataFile) {
    writefile(dir + "/s.txt", "Facets = 3\nModels = ?,X,?,R2\n" + kLabels + "3,J\n1\n*\nData = data.txt\n");
    writefile(dir + "/data.txt", "1,1-2,1,1,2\n");
    const auto run = runminikel({"s.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 2);
    expectinorder(run.err, {"Data line in " + dir + "/data.txt is: 1,1-2,1,1,2", "Error F78 in line 1: "}, "F78");
}
