// The minikel program and its files: refused inputs and outputs, named in
// the messages, and input files left as they were.
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::scratchfolder;
using kelvor::test::writefile;

namespace {
// Runs the program in a scratch folder with input or output files it must refuse, or with a report
// name given in quotes. The refusals are checked by exit status 1 and by the message; where a
// specification could be damaged, it is read back and compared byte for byte.
class MinikelFiles : public kelvor::test::ScratchFolderTest {};
}  // namespace

TEST_F(MinikelFiles, SpecificationInRtfIsRefused) {
    const std::string rtf = "{\\rtf1\\ansi Facets = 2}\n";
    writefile(dir + "/spec.txt", rtf);
    auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Specification file - " + dir + "/spec.txt - has RTF format. Please re-format."),
              std::string::npos);
    EXPECT_NE(run.err.find("Error F44: Invalid file format: not in DOS-Text (ASCII) format."), std::string::npos);
    EXPECT_EQ(readfile(dir + "/spec.txt"), rtf);
    // The refusal comes before any report is opened, so not even an empty one is left.
    EXPECT_FALSE(fs::exists(dir + "/spec.out.txt"));
}

TEST_F(MinikelFiles, ReportThroughALinkToTheSpecificationIsRefused) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    // The two names differ but lead to one file. Comparing names alone would miss this, and
    // writing the report would overwrite the specification.
    fs::create_symlink(dir + "/spec.txt", dir + "/report.txt");
    auto run = runminikel({"spec.txt", "report.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error F37: Incompatible file usage: report.txt"), std::string::npos);
    EXPECT_EQ(readfile(dir + "/spec.txt"), kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    EXPECT_EQ(run.out.find("Output to "), std::string::npos);
}

TEST_F(MinikelFiles, AReportThatCannotBeMadeIsNamed) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    // The folder nofolder does not exist, so the report cannot be created.
    auto run = runminikel({"spec.txt", "nofolder/report.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Report Output Output file name = nofolder/report.txt"), std::string::npos);
    EXPECT_NE(run.out.find("Execution halted"), std::string::npos);
}

TEST_F(MinikelFiles, NamedReportIsWrittenWithCrLf) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    // The quotes are part of the argument itself. They appear in the console message but not in
    // the name of the file on disk.
    auto run = runminikel({"spec.txt", "\"my report.txt\"", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Writing specifications to output file: \"my report.txt\""), std::string::npos);
    std::string report = readfile(dir + "/my report.txt");
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // report begins with the version line and its CR LF.
    EXPECT_EQ(report.rfind("Kelvor Version No. 3.87.0\r\n", 0), 0u);
    EXPECT_FALSE(fs::exists(dir + "/spec.out.txt"));
}
