// The R script: paths as R string literals (tests/common), the third line only for another target.
#include "analysis/output/rhandoff.h"

#include <gtest/gtest.h>

using namespace kelvor;
using Lines = std::vector<std::string>;

TEST(RHandoff, ScriptLines) {
    EXPECT_EQ(rscriptlines("RESFILE", "/t/d.txt", "/t/Rs1.rdata", "/home/u/r.rda"),
              (Lines{"RESFILE <- utils::read.delim(\"/t/d.txt\", header = TRUE)",
                     "save(RESFILE, file = \"/t/Rs1.rdata\")", "save(RESFILE, file=\"/home/u/r.rda\")"}));
    EXPECT_EQ(rscriptlines("GRFILE", "d", "/t/x.rdata", "/t/x.rdata").size(), 2u);
}
