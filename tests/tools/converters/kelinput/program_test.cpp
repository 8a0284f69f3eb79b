// The kelinput program as Minikel starts it: exit status, standard error,
// and what is left at the work file's path.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"
#include "tests/support/scratch.h"
#include "tests/tools/converters/savfixture.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {
namespace {

class KelinputProgram : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        ::setenv("KELVOR_UNATTENDED", "1", 1);
        work = dir + "/work.txt";
    }
    test::ProgramRun run(const std::vector<std::string>& args, const std::string& program = KELINPUT_PATH) {
        return test::runprogram(program, args, dir);
    }
    std::string work;
};

TEST_F(KelinputProgram, WithoutAWorkFileItAsksToBeStartedFromMinikel) {
    const std::vector<std::string> argsets[] = {{}, {"  "}, {" ' \" "}, {"\"", "'"}};
    for (const auto& args : argsets) {
        const test::ProgramRun r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "kelinput - Please start kelinput from Minikel\n");
    }
    // The message follows the program's own file name.
    fs::copy_file(KELINPUT_PATH, dir + "/convert");
    EXPECT_EQ(run({}, dir + "/convert").err, "kelinput - Please start convert from Minikel\n");
}

TEST_F(KelinputProgram, AnUnknownKeywordEmptiesTheOutput) {
    test::writesav(dir + "/d.sav", {"", {{"x", 0, "F8.0", ""}}, {{"1"}}});
    for (const std::string keyword : {"Spss", "spss", "SPSS ", "Excel?", ""}) {
        test::writefile(work, keyword + "\r\n" + dir + "/d.sav\r\n\r\n1\r\n");
        const test::ProgramRun r = run({work});
        EXPECT_EQ(r.status, 1) << keyword;
        EXPECT_EQ(r.err, "kelinput - Please start kelinput from Minikel\n") << keyword;
        EXPECT_EQ(test::readfile(work), "") << keyword;
    }
    // A work file of other text: binary bytes, one endless line.
    std::string other(200000, 'x');
    other[7] = '\0';
    other[100] = '\xff';
    test::writefile(work, other);
    const test::ProgramRun r = run({work});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");  // its "data file" does not exist
    EXPECT_EQ(test::readfile(work), other);
    test::writefile(work, other + "\r\n" + dir + "/d.sav\r\n");
    EXPECT_EQ(run({work}).err, "kelinput - Please start kelinput from Minikel\n");
    EXPECT_EQ(test::readfile(work), "");
}

TEST_F(KelinputProgram, AMissingDataFileLeavesTheWorkFileAsItWas) {
    const std::string lines = "SPSS\r\n" + dir + "/none.sav\r\n/x/kelvor.chm\r\n1\r\n";
    test::writefile(work, lines);
    const test::ProgramRun r = run({work});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(test::readfile(work), lines);
    // Short work files: the missing lines are empty, so there is no data file either.
    test::writefile(work, "SPSS\r\n");
    EXPECT_EQ(run({work}).status, 1);
    EXPECT_EQ(test::readfile(work), "SPSS\r\n");
}

TEST_F(KelinputProgram, TheWorkFileAsItsOwnDataFileIsRefused) {
    const std::string lines = "SPSS\r\n" + work + "\r\n\r\n1\r\n";
    test::writefile(work, lines);
    fs::create_symlink(work, dir + "/link.sav");
    for (const std::string& data : {work, dir + "/link.sav"}) {
        test::writefile(work, "SPSS\r\n" + data + "\r\n\r\n1\r\n");
        const test::ProgramRun r = run({work});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "kelinput - Incompatible file usage: " + work + "\n");
        EXPECT_EQ(test::readfile(work), "SPSS\r\n" + data + "\r\n\r\n1\r\n");
    }
}

TEST_F(KelinputProgram, AnUnreadableWorkFileIsAFatalMessage) {
    const test::ProgramRun r = run({dir + "/missing.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kelinput - The work file " + dir + "/missing.txt cannot be read: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir + "/missing.txt"));
}

TEST_F(KelinputProgram, ACompleteConversionReplacesTheWorkFile) {
    test::writesav(dir + "/d.sav", {"", {{"x", 0, "F8.0", ""}}, {{"1"}, {"2"}}});
    test::writefile(work, "SPSS\r\n" + dir + "/d.sav\r\n\r\n1\r\n");
    const test::ProgramRun r = run({"\"" + work + "\""});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string out = test::readfile(work);
    EXPECT_NE(out.find("\r\n;x\r\n;\r\n1\r\n2\r\n"), std::string::npos) << out;
    // Nothing else is left in the folder.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.path().filename().string()[0] != '.';
    EXPECT_EQ(files, 2u);
}

// An .rds file (one object from saveRDS) is refused with its name and how
// to make an .rda workspace of it; the work file stays as it was.
TEST_F(KelinputProgram, AnRdsFileIsRefusedWithWhatToDo) {
    test::writefile(dir + "/d.rds", std::string("\x1f\x8b\x08\x00", 4) + "not a workspace");
    const std::string request = "R\r\n" + dir + "/d.rds\r\n\r\n1\r\n";
    test::writefile(work, request);
    const test::ProgramRun r = run({work});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Cannot read d.rds: an .rds file holds one R object saved by saveRDS()."), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("save(x, file = \"data.rda\")"), std::string::npos) << r.err;
}

// A stop signal while the conversion is written: status 2, the work file as
// it was and no temporary file left.
TEST_F(KelinputProgram, AStopSignalKeepsTheWorkFile) {
    test::SavFile big{"", {{"x", 0, "F8.0", ""}, {"y", 0, "F8.2", ""}, {"z", 8, "", ""}}, {}};
    for (int i = 0; i < 300000; ++i) big.rows.push_back({std::to_string(i), "1.5", "word"});
    test::writesav(dir + "/d.sav", big);
    const std::string request = "SPSS\r\n" + dir + "/d.sav\r\n\r\n1\r\n";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        test::writefile(work, request);
        EXPECT_EQ(test::stopwhilewriting(KELINPUT_PATH, {work}, dir, dir, signal), 2) << signal;
        EXPECT_EQ(test::readfile(work), request);
        EXPECT_FALSE(test::hastemporary(dir));
    }
}

}  // namespace
}  // namespace kelvor::kelinput
