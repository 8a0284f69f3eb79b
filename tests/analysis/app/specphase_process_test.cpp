// The specification phase as a user meets it: every refused line is shown
// with its line number and text, and the run halts with exit status 1.
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::scratchfolder;
using kelvor::test::writefile;

namespace {
// Adds nothing to the scratch folder fixture; it gives these tests a suite name of their own.
class SpecificationPhase : public kelvor::test::ScratchFolderTest {};

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// Runs minikel once for each case and checks both streams: the refused line and its error on
// standard error, the halt on standard output.
TEST_F(SpecificationPhase, EveryKindOfRefusalHaltsTheRun) {
    struct Case {
        const char* spec;
        std::vector<std::string> extras;
        std::vector<std::string> messages;  // on standard error, in this order
    };
    // Several cases sit right at a rule's edge: Keepzero = -2 is one below the lowest value
    // allowed, and %spec.txt makes the file include itself. The last case is refused in an extra
    // specification, which has no line in the file, so its error carries no line number.
    const Case cases[] = {
        {"Title = t\n3 = 4\n", {}, {"Specification is: 3 = 4", "Error F1 in line 2: \"Specification=value\" expected"}},
        {"Keepzero = -2\n",
         {},
         {"Specification is: Keepzero = -2", "Error F76 in line 1: Keepzero= value out of range: -1 to 2147483646"}},
        {"Iterations = 1E+30\n", {}, {"Specification is: Iterations = 1E+30", "Error F1 in line 1: "}},
        {"Arrange = 2m3\n", {}, {"Error F32 in line 1: Valid arrangements are"}},
        {"Umean = 2/0\n", {}, {"VLCOMPUTE: 2/0", "Specification is: Umean = 2/0", "Error F1 in line 1: "}},
        {"Labels=\n*\nUmean = 2\n", {}, {"Error F39 in line 3: Umean= and Uscale= must be specified"}},
        {"Labels=\n*\nLabels=\n", {}, {"Error F70 in line 3: Labels= must only appear once"}},
        {"Rating scale = r, X\n", {}, {"Error F6 in line 1: Invalid scale type"}},
        {"Rating scale = r, R4\n5, too high\n", {}, {"Specification is: 5, too high", "Error F15 in line 2: "}},
        {"Title = t\n%\n", {}, {"Specification is: %", "Error F41 in line 2: No file name"}},
        {"Title = t\n%nosuch.txt\n", {}, {"Specification is: %nosuch.txt", "Error F43 in line 2: File not found"}},
        {"%spec.txt\n", {}, {"Error F37 in line 1: Incompatible file usage: "}},
        {"Title = t\n",
         {"Labels="},
         {"Specification is: Labels=", "Error F18: Extra specification is not specification=value or is invalid"}},
    };
    for (const Case& c : cases) {
        writefile(dir + "/spec.txt", c.spec);
        std::vector<std::string> args{"spec.txt", "BATCH=Y"};
        // The extras go after BATCH=Y, so a case that adds a bad one still runs in batch mode.
        args.insert(args.end(), c.extras.begin(), c.extras.end());
        auto run = runminikel(args, dir);
        EXPECT_EQ(run.status, 1) << c.spec;
        // Each search starts where the last match ended, so the fragments must appear in the
        // listed order without overlapping. A missing fragment leaves the position alone, and the
        // later ones are still looked for.
        std::size_t at = 0;
        for (const std::string& m : c.messages) {
            std::size_t found = run.err.find(m, at);
            EXPECT_NE(found, std::string::npos) << c.spec << " lacks " << m << "\n" << run.err;
            if (found != std::string::npos) at = found + m.size();
        }
        EXPECT_TRUE(holds(run.out, "Execution halted")) << c.spec;
        // The run must stop before it announces an output file.
        EXPECT_FALSE(holds(run.out, "Output to ")) << c.spec;
    }
}

TEST_F(SpecificationPhase, LineWithoutKeywordIsNotUnderstood) {
    writefile(dir + "/spec.txt", "Title = t\n3 = 4\n");
    auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    // The line break right after the colon and blank is part of the check: on standard output the
    // refused text does not follow the message, whereas standard error shows it.
    EXPECT_TRUE(holds(run.out, "Specification not understood: \n"));
}

// The first value given wins, unlike in the settings file. Extra specifications count as given
// before the file, so iter=1, a short form of Iterations, turns the file's Iterations = 5 into a
// duplicate. Within the file, Title = a stands and Title = b is ignored.
TEST_F(SpecificationPhase, DuplicatesAreNotedAndTheRunGoesOn) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt",
              kelvor::test::kTwoByTwoSpec + "Iterations = 5\nTitle = a\nTitle = b\nData = data.txt\n");
    auto run = runminikel({"spec.txt", "iter=1", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(holds(run.out, "Extra specifications: iter=1 BATCH=Y"));
    EXPECT_TRUE(holds(run.out, "Duplicate specification ignored: Iterations = 5\n"));
    EXPECT_TRUE(holds(run.out, "Duplicate specification ignored: Title = b\n"));
}

TEST_F(SpecificationPhase, AnArgumentWithBlanksIsOneExtraSpecification) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    // The title travels as one element of the argument list, with no shell to split it at the
    // blank.
    auto run = runminikel({"spec.txt", "Title=Two words", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // The echo puts a blank after each specification, the last one included, hence the blank
    // before the line break.
    EXPECT_TRUE(holds(run.out, "Extra specifications: Title=Two words BATCH=Y \n"));
    EXPECT_TRUE(holds(run.out, "\nTitle = Two words ")) << run.out;
    EXPECT_FALSE(holds(run.err, "Error F")) << run.err;
}

// A report name on the command line counts as an output file already given. The line in the file
// is then noted as a duplicate and other.txt must not be created, while the run still ends with
// status 0.
TEST_F(SpecificationPhase, OutputFileLineAfterAReportNameIsADuplicate) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Output file = other.txt\nData = data.txt\n");
    auto run = runminikel({"spec.txt", "report.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(holds(run.out, "Duplicate specification ignored: Output file = other.txt"));
    EXPECT_TRUE(fs::exists(dir + "/report.txt"));
    EXPECT_FALSE(fs::exists(dir + "/other.txt"));
}

// The included line must take effect, which the existence of named.txt shows. The include file
// itself is compared in full afterwards, so a run that rewrote it would fail here.
TEST_F(SpecificationPhase, IncludedFilesAreReadAndLeftAsTheyWere) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Title = t\n%inc.txt\nData = data.txt\n");
    writefile(dir + "/inc.txt", "Output file = named.txt\n");
    auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(holds(run.out, "Reading % include file: inc.txt"));
    EXPECT_TRUE(fs::exists(dir + "/named.txt"));
    EXPECT_EQ(readfile(dir + "/inc.txt"), "Output file = named.txt\n");
}
