// Scorefile= and Residualfile= at the end of a batch run: one score file per
// labelled facet, and the residual file of the used responses.
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::writefile;

namespace {
class ScoreFilesProcess : public kelvor::test::ScratchFolderTest {};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return out;
}
}  // namespace

TEST_F(ScoreFilesProcess, ScoreFilesPerFacetAndResidualFile) {
    writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    writefile(dir + "/spec.txt",
              kelvor::test::kTwoByTwoSpec + "Data = data.txt\nScorefile = scores\nResidualfile = res.txt\nCSV = Tab\n");
    auto run = runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Writing Scorefile output file ... scores"), std::string::npos);
    EXPECT_NE(run.out.find("Writing residual output file ... " + dir + "/res.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "/scores.txt"));
    const auto persons = lines(readfile(dir + "/scores.1.txt"));
    const auto items = lines(readfile(dir + "/scores.2.txt"));
    ASSERT_EQ(persons.size(), 4u);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(persons[0], "1\tPersons");
    EXPECT_EQ(items[0], "2\tItems");
    EXPECT_TRUE(persons[1].ends_with("\t1\tPersons\tF-Number\tF-Label")) << persons[1];
    // Each element scored 1 of 2: raw score 1.00, count 2.00, average .50.
    EXPECT_TRUE(persons[2].starts_with("1.00\t2.00\t.50\t")) << persons[2];
    EXPECT_TRUE(items[3].ends_with("\t2\tItems")) << items[3];

    const auto residuals = lines(readfile(dir + "/res.txt"));
    ASSERT_EQ(residuals.size(), 5u);
    EXPECT_EQ(residuals[0].substr(0, 12), "Obs\tStp\tExp\t");
    EXPECT_TRUE(residuals[0].ends_with("\tE1\tE2\tM1\tM2\tPersons\tItems")) << residuals[0];
    // Data order: person 1 item 1 scored 1, ..., person 2 item 2 scored 1;
    // each at measure 0 with expected score .5 by symmetry.
    EXPECT_TRUE(residuals[1].starts_with("1\t1\t.50\t.50\t.25\t1.00\t")) << residuals[1];
    EXPECT_TRUE(residuals[2].starts_with("0\t0\t.50\t-.50\t.25\t-1.00\t")) << residuals[2];
    EXPECT_EQ(residuals[4].find("1\t1\t"), 0u) << residuals[4];
}
