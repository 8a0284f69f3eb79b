// The R script: paths as R string literals, the third line only for another target.
#include <gtest/gtest.h>

#include "analysis/output/rhandoff.h"

using namespace kelvor;
using Lines = std::vector<std::string>;

TEST(RHandoff, StringLiterals) {
    EXPECT_EQ(rstring("/tmp/a b/x.txt"), "\"/tmp/a b/x.txt\"");
    EXPECT_EQ(rstring("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(rstring("a\nb\x01"), "\"a\\nb\\x01\"");
}

TEST(RHandoff, ScriptLines) {
    EXPECT_EQ(rscriptlines("RESFILE", "/t/d.txt", "/t/Rs1.rdata", "/home/u/r.rda"),
              (Lines{"RESFILE <- utils::read.delim(\"/t/d.txt\", header = TRUE)",
                     "save(RESFILE, file = \"/t/Rs1.rdata\")", "save(RESFILE, file=\"/home/u/r.rda\")"}));
    EXPECT_EQ(rscriptlines("GRFILE", "d", "/t/x.rdata", "/t/x.rdata").size(), 2u);
}
