// The R reader: R found on PATH loads an .rda written by Rscript in the test
// and appends its first object to the output behind a ";".
#include "tools/converters/kelinput/tabr.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "common/platform/process.h"
#include "tests/tools/converters/conversiontest.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {
namespace {

TEST(RScript, TheScriptLoadsTheFileAndAppendsItsFirstObject) {
    EXPECT_EQ(rscript("/d/a\"b.rda", "/w/out.txt"),
              "load (\"/d/a\\\"b.rda\")\r\n"
              "nn <-objects()\r\n"
              "x <- get(nn[1])\r\n"
              "write.table(x,file=\"/w/out.txt\",append=T,row.names=F,sep=',')\r\n");
}

class RReader : public test::ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        crlflines = false;
        if (platform::findProgram("Rscript").empty()) GTEST_SKIP() << "R is not on PATH";
        // R's script and output go to the private folder made below TMPDIR.
        temp = dir + "/tmp";
        fs::create_directories(temp);
        const char* old = std::getenv("TMPDIR");
        oldtmp = old != nullptr ? old : "";
        hadtmp = old != nullptr;
        ::setenv("TMPDIR", temp.c_str(), 1);
    }
    void TearDown() override {
        if (hadtmp)
            ::setenv("TMPDIR", oldtmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        ConversionTest::TearDown();
    }
    // Saves the R expression's value as `name` in an .rda file.
    static void saverda(const std::string& path, const std::string& expression) {
        const platform::ProcessResult r =
            platform::runAndWait("Rscript", {"-e", "x <- " + expression + "; save(x, file=" + rstring(path) + ")"});
        ASSERT_TRUE(r.started && r.exitStatus == 0) << r.error;
    }
    std::string temp, oldtmp;
    bool hadtmp = false;
};

TEST_F(RReader, RAppendsItsTableBehindTheSemicolon) {
    const std::string folder = dir + "/a b\"c\\d$e caf\xC3\xA9";
    fs::create_directories(folder);
    const std::string path = folder + "/t.rda";
    saverda(path, "data.frame(id=c(3,4), name=c(\"p q\",\"r\"))");
    convert("R", path);
    EXPECT_EQ(output, ";\"id\",\"name\"\n3,\"p q\"\n4,\"r\"\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
    // The script and R's output file are gone, and their folder with them.
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(RReader, RWritingNothingLeavesTheSemicolonAlone) {
    // A workspace cut short: R starts, loads nothing and says why.
    const std::string full = dir + "/full.rda";
    saverda(full, "data.frame(id=1:300)");
    const std::string path = dir + "/cut.rda";
    test::writefile(path, test::readfile(full).substr(0, 40));
    convert("R", path);
    EXPECT_EQ(output, ";");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.rfind("kelinput - The file " + path + " is an R workspace (.rda) cut short: ", 0), 0u) << err;
    EXPECT_TRUE(fs::is_empty(temp));
}

// What is no workspace is refused before R is started, and nothing is written.
TEST_F(RReader, WhatIsNoWorkspaceIsRefusedBeforeRStarts) {
    const std::string path = dir + "/not.rda";
    test::writefile(path, "this is no R data file\n");
    convert("R", path);
    EXPECT_EQ(output, "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "kelinput - The file " + path +
                       " is a text file, not an R workspace (.rda). Data= reads text files as they are: give it an "
                       "ending such as .txt and name it in Data=.\n");
    EXPECT_TRUE(fs::is_empty(temp));
}

using RMissing = test::ConversionTest;

TEST_F(RMissing, WithoutROnThePathTheOutputSaysSo) {
    const std::string path = dir + "/t.rda";
    test::writefile(path, "x");
    const std::string oldpath = std::getenv("PATH");
    ::setenv("PATH", dir.c_str(), 1);
    convert("R", path);
    ::setenv("PATH", oldpath.c_str(), 1);
    EXPECT_EQ(output, "R.exe not found. Please install R, or register R with RSetReg.exe\r\n");
    EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace kelvor::kelinput
