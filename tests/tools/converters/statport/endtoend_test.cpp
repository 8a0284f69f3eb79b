// The whole road: statport writes a .sav of element numbers and ratings, a
// specification names it in Data=, and minikel, with kelinput beside it,
// analyses it in batch mode.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

class EndToEnd : public kelvor::test::ScratchFolderTest {};

TEST_F(EndToEnd, MinikelAnalysesAnSpssFileThatStatportWrote) {
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    dir = fs::canonical(dir).string();
    // Four persons rate three items on 0-2: twelve cases.
    std::string work = dir +
                       "/ratings\r\nPerson\tItem\tRating\r\nPerson number\tItem number\tRating\r\n"
                       "0\t0\t0\r\nRatings\r\n";
    const int ratings[4][3] = {{0, 1, 2}, {1, 1, 2}, {2, 1, 0}, {1, 2, 1}};
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 3; ++i)
            work +=
                std::to_string(p + 1) + "\t" + std::to_string(i + 1) + "\t" + std::to_string(ratings[p][i]) + "\r\n";
    kelvor::test::writefile(dir + "/work.txt", work);
    kelvor::test::ProgramRun r = kelvor::test::runprogram(STATPORT_PATH, {dir + "/work.txt"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir + "/ratings.sav"));

    kelvor::test::writefile(dir + "/spec.txt",
                            "Title = SPSS ratings\nFacets = 2\nModels = ?,?,R2\nLabels =\n"
                            "1,Persons\n1-4\n*\n2,Items\n1-3\n*\nData = ratings.sav\n");
    r = kelvor::test::runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = kelvor::test::readfile(dir + "/out.txt");
    EXPECT_NE(report.find("Total data lines = 12\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Valid responses used for estimation = 12\r\n"), std::string::npos);
}

}  // namespace
