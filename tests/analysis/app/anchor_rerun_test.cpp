// The anchor file re-analyses to the measures it was written from.
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::anchoredvalues;
using kelvor::test::readfile;
using kelvor::test::runminikel;

namespace {

// Each test works in the scratch folder dir, where one run's anchor file becomes the next run's
// specification.
class AnchorRerun : public kelvor::test::ScratchFolderTest {};

// Counts report lines that start with either iteration label; the same words further along a line
// do not count.
int iterationlines(const std::string& report) {
    int n = 0;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("| PROX", 0) == 0 || line.rfind("| JMLE", 0) == 0) ++n;
    return n;
}

}  // namespace

TEST_F(AnchorRerun, TheAnchorFileReproducesTheMeasures) {
    fs::copy_file(std::string(KELVOR_EXAMPLES) + "/essays.txt", dir + "/essays.txt");
    auto first = runminikel({"essays.txt", "out1.txt", "anc1.txt", "BATCH=Y"}, dir);
    ASSERT_EQ(first.status, 0) << first.err;
    // This run reads the anc1.txt that the first one wrote, so the order of the two runs is fixed.
    auto second = runminikel({"anc1.txt", "out2.txt", "anc2.txt", "BATCH=Y"}, dir);
    ASSERT_EQ(second.status, 0) << second.err;

    const auto before = anchoredvalues(readfile(dir + "/anc1.txt"));
    const auto after = anchoredvalues(readfile(dir + "/anc2.txt"));
    ASSERT_EQ(before.size(), 13u);  // 8 examinees, 3 raters, 2 tasks
    ASSERT_EQ(after.size(), before.size());
    // Elements are matched by key and not by position, so the order of the two files does not
    // matter.
    for (const auto& [element, measure] : before) EXPECT_NEAR(after.at(element), measure, .001) << element;
    // Starting from anchored measures leaves little to estimate: PROX and JMLE lines together may
    // number three at most.
    EXPECT_LE(iterationlines(readfile(dir + "/out2.txt")), 3);
    // The specification the file was written from is left as it was.
    EXPECT_EQ(readfile(dir + "/essays.txt"), readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt"));
}
