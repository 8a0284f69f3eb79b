// A whole batch run of a small design whose measures are known: Table 5
// line for line, the tables in their order, Tables=N, the anchor file and
// the end of the run.
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::readlines;
using kelvor::test::runminikel;

namespace {

class FitRunProgram : public kelvor::test::ScratchFolderTest {
protected:
    kelvor::test::ProgramRun run(std::vector<std::string> extra) {
        fs::copy_file(std::string(KELVOR_FIXTURES) + "/symmetric10x5.txt", dir + "/spec.txt",
                      fs::copy_options::overwrite_existing);
        std::vector<std::string> args = {"spec.txt", "BATCH=Y"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runminikel(args, dir);
    }
    std::vector<std::string> report() const { return readlines(dir + "/spec.out.txt"); }
    static std::size_t find(const std::vector<std::string>& lines, const std::string& start) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0) return i;
        return lines.size();
    }
};

}  // namespace

// Every expected score is .6 at the solution: the squared standardized
// residuals are .16/.24 and .36/.24, 50 in all; the datum variance .24 is
// all residual.
TEST_F(FitRunProgram, Table5OfTheSymmetricDesign) {
    auto r = run({});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = report();
    const std::size_t at = find(lines, "Estimable observations");
    ASSERT_LT(at + 8, lines.size());
    EXPECT_EQ(lines[at], "Estimable observations = 50, Free parameters = 5, Degrees of freedom = 45");
    EXPECT_EQ(lines[at + 1].rfind("Global Pearson chi-squared = 50.00, probability = .", 0), 0u) << lines[at + 1];
    const std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(at + 2),
                                        lines.begin() + static_cast<std::ptrdiff_t>(at + 9));
    const std::vector<std::string> expected = {
        "",
        "                                         Count   Mean   S.D.",
        "Responses non-extreme estimable    =        50   0.60   0.49",
        "Count of measurable responses      =        50",
        "Raw-score variance of observations   =  0.240 100.00%",
        "Variance explained by Rasch measures =  0.000   0.00%",
        "Variance of residuals                =  0.240 100.00%",
    };
    EXPECT_EQ(rest, expected);
}

TEST_F(FitRunProgram, TablesInOrderAndTheEndOfTheRun) {
    auto r = run({});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = report();
    const std::size_t t3 = find(lines, "Table 3. Iteration Report.");
    const std::size_t t4 = find(lines, "Table 4. Unexpected Responses - appears after Table 8.");
    const std::size_t t5 = find(lines, "Table 5. Measurable Data Summary.");
    const std::size_t t7 = find(lines, "Table 7.1.1  Persons Measurement Report");
    ASSERT_LT(t7, lines.size());
    EXPECT_LT(t3, t4);
    EXPECT_LT(t4, t5);
    EXPECT_LT(t5, t7);
    // Persons at ln 1.5 with model S.E. 1 / sqrt(5 x .24) = .91.
    EXPECT_NE(lines[t7 + 6].find("|    .41   .91 | 1.00"), std::string::npos) << lines[t7 + 6];

    const std::size_t time = r.out.find("Analyzed in time of ");
    const std::size_t output = r.out.find("Output to " + dir + "/spec.out.txt");
    ASSERT_NE(time, std::string::npos);
    ASSERT_NE(output, std::string::npos);
    EXPECT_LT(time, output);
    // The subset note of the estimation is repeated at the end.
    EXPECT_NE((r.out + r.err).find("Subset connection O.K."), std::string::npos);
}

TEST_F(FitRunProgram, TablesNKeepsTable5AndTheFiles) {
    auto r = run({"Tables=N", "Anchorfile=anchors.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = report();
    EXPECT_LT(find(lines, "Table 5. Measurable Data Summary."), lines.size());
    EXPECT_EQ(find(lines, "Table 7."), lines.size());
    // The anchor file holds the measures: ln 1.5 for every person.
    const std::string anchors = readfile(dir + "/anchors.txt");
    EXPECT_NE(anchors.find(" 1=1,.4054651"), std::string::npos);
}

TEST_F(FitRunProgram, SubsetCheckingBypassedIsRepeatedAtTheEnd) {
    auto r = run({"Subsets=No"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Warning (2)! Subset checking bypassed"), std::string::npos);
    EXPECT_NE(r.out.find("Analyzed in time of "), std::string::npos);
}

// Pt-biserial=Y and I run the point-biserial passes before the estimation;
// M and N leave the column to the fit pass. Every person scores 3: the
// average of the other items (3 - x) / 4 falls as x rises (Y: -1), the
// person's average with the current item, 3/5, never varies (I: 0).
TEST_F(FitRunProgram, PointBiserialVariants) {
    struct Case {
        const char* setting;
        bool pass;
        const char* heading;
        const char* item1;
    };
    const Case cases[] = {
        {"Pt-biserial=Y", true, "| PtBis |", "| -1.00 | 1 1 "},
        {"Pt-biserial=I", true, "| PtBisI|", "|   .00 | 1 1 "},
        {"Pt-biserial=M", false, "| PtMea PtExp |", "|   .00   .00 | 1 1 "},
        {"Pt-biserial=N", false, "|Discrm| N Items", "| 1.00 | 1 1 "},
    };
    for (const Case& c : cases) {
        auto r = run({c.setting});
        ASSERT_EQ(r.status, 0) << c.setting << r.err;
        EXPECT_EQ(r.out.find("Calculating point-biserial correlations") != std::string::npos, c.pass) << c.setting;
        const auto lines = report();
        const std::size_t t = find(lines, "Table 7.2.1  Items Measurement Report");
        ASSERT_LT(t + 6, lines.size()) << c.setting;
        EXPECT_NE(lines[t + 4].find(c.heading), std::string::npos) << c.setting << "\n" << lines[t + 4];
        EXPECT_NE(lines[t + 6].find(c.item1), std::string::npos) << c.setting << "\n" << lines[t + 6];
    }
}
