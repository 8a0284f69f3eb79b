// The minikel program as a user runs it: exit statuses, console messages and
// the files it must leave alone.
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::scratchfolder;
using kelvor::test::writefile;

namespace {
class Minikel : public kelvor::test::ScratchFolderTest {
protected:
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
    }
};
}  // namespace

TEST_F(Minikel, BatchWithoutSpecificationEndsAtOnceWritingNothing) {
    auto run = runminikel({"BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(Minikel, CommandLineRefusalsAreNumberedErrors) {
    auto six = runminikel({"a", "b", "c", "d", "e", "f", "BATCH=Y"}, dir);
    EXPECT_EQ(six.status, 1);
    EXPECT_NE(six.err.find("Error F17: Extra specification should be: specification=value"),
              std::string::npos);
    EXPECT_NE(six.out.find("Execution halted"), std::string::npos);

    auto quote = runminikel({"\"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(quote.status, 1);
    EXPECT_NE(quote.err.find("Error F49: Missing quote (+chr$(34)+) in command line"),
              std::string::npos);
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
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    auto run = runminikel({"spec.txt", "spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error F37: Incompatible file usage: "), std::string::npos);
    EXPECT_EQ(readfile(dir + "/spec.txt"), kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
}

TEST_F(Minikel, BundledExampleRuns) {
    fs::copy_file(std::string(KELVOR_EXAMPLES) + "/essays.txt", dir + "/essays.txt");
    auto run = runminikel({"essays.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir + "/essays.out.txt"));
}

TEST_F(Minikel, WorkFilesAreGoneAfterTheRun) {
    const std::string tmp = dir + "/tmp";
    fs::create_directory(tmp);
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n");
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
    if (saved.empty()) ::unsetenv("TMPDIR"); else ::setenv("TMPDIR", saved.c_str(), 1);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Valid responses used for estimation = 4"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(tmp));
}
