// R string literals and the R finder, shared by every program that hands
// work to R.
#include "common/rtext.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/platform/tempfolder.h"

namespace fs = std::filesystem;
using namespace kelvor;

TEST(RText, TextBecomesAnRStringLiteralOfTheSameBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"/tmp/a b/x.txt", "\"/tmp/a b/x.txt\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"/d/a b/\"q\"/back\\slash/$HOME.rda", "\"/d/a b/\\\"q\\\"/back\\\\slash/$HOME.rda\""},
        // Control characters and bytes from 127 up as escapes, whatever R's encoding.
        {"a\nb\x01", "\"a\\x0Ab\\x01\""},
        {"/d/caf\xC3\xA9/x\r\t\x7F.rda", "\"/d/caf\\xC3\\xA9/x\\x0D\\x09\\x7F.rda\""},
        {"", "\"\""},
    };
    for (const auto& [text, literal] : cases) EXPECT_EQ(rstring(text), literal) << text;
}

// R on PATH first, then R_HOME's R when R_HOME is set, then Rscript on PATH.
TEST(RText, RIsFoundOnThePathBeforeRscript) {
    platform::TempFolder t;
    ASSERT_TRUE(t.create());
    auto program = [&](const std::string& name) {
        std::ofstream(t.path() + "/" + name) << "#!/bin/sh\n";
        ::chmod((t.path() + "/" + name).c_str(), 0700);
        t.record(t.path() + "/" + name);
    };
    const std::string oldpath = std::getenv("PATH");
    const char* oldhome = std::getenv("R_HOME");
    const std::string home = oldhome != nullptr ? oldhome : "";
    ::unsetenv("R_HOME");
    ::setenv("PATH", (t.path() + "/bin").c_str(), 1);
    ASSERT_EQ(::mkdir((t.path() + "/bin").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((t.path() + "/home").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((t.path() + "/home/bin").c_str(), 0700), 0);
    EXPECT_EQ(findrprogram(), "");
    program("bin/Rscript");
    EXPECT_EQ(findrprogram(), t.path() + "/bin/Rscript");
    ::setenv("R_HOME", (t.path() + "/home").c_str(), 1);
    EXPECT_EQ(findrprogram(), t.path() + "/bin/Rscript");  // R_HOME without its R
    program("home/bin/R");
    EXPECT_EQ(findrprogram(), t.path() + "/home/bin/R");
    ::setenv("R_HOME", "", 1);
    EXPECT_EQ(findrprogram(), t.path() + "/bin/Rscript");
    ::setenv("R_HOME", (t.path() + "/home").c_str(), 1);
    program("bin/R");
    EXPECT_EQ(findrprogram(), t.path() + "/bin/R");
    ::setenv("PATH", oldpath.c_str(), 1);
    if (home.empty())
        ::unsetenv("R_HOME");
    else
        ::setenv("R_HOME", home.c_str(), 1);
    std::filesystem::remove_all(t.path());
}
