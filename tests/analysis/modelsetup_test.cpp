/*
 * Checks how Models= statements are turned from scratch-file lines into the model arrays, and how
 * the instance tables grow. The fixture prepares three facets, and its write helper stores
 * statements and counts them, after which modelsetup reads them back. The tests then inspect the
 * fields, term ranges, signs and flags, or the error state when reading stops early. The facet
 * order and table growth are tested by direct calls, without any statements.
 */
#include <gtest/gtest.h>

#include "analysis/run/analysis.h"
#include "analysis/spec/modelsetup.h"
#include "failurehost.h"
#include "runminikel.h"

using namespace kelvor;

namespace {

// One scratch-file line of Models= from its fields.
std::string statement(const std::vector<std::string>& fields) {
    // Every field is closed by the mark, the last one included, so an empty final field still
    // counts.
    std::string line;
    for (const std::string& f : fields) line += f + kFieldEnd;
    return line;
}

class ModelSetup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.temp.create());
        // The facet count has to be set before sizefacets, which sizes the arrays from it.
        a.arrays.nfacets = 3;
        sizefacets(a.arrays);
    }
    // Writes the statements as the Models= keyword would.
    void write(const std::vector<std::vector<std::string>>& statements) {
        ASSERT_TRUE(scratchpath(a, a.models.modelsfile, "Models"));
        for (const auto& s : statements) {
            ASSERT_TRUE(appendscratchline(a, a.models.modelsfile, statement(s)));
            // The count must keep step with the lines appended, since modelsetup relies on it to
            // know how many to read.
            ++a.arrays.nmodels;
        }
    }
    // The arrays are indexed by field first and model second; fields 1 to 3 are the facets' terms
    // and 4 to 6 follow them.
    const std::string& field(int f, int m) { return a.arrays.modelfields[f][m]; }

    // Declared before the analysis, which is constructed from it, so the host exists first and is
    // destroyed last.
    test::MessageHost host;
    Analysis a{host};
};

}  // namespace

TEST_F(ModelSetup, ThreeFacetsWithoutEnteredInDataTakeTheirOwnPositions) {
    facetorder(a);
    EXPECT_EQ(a.arrays.datafacets, 3);
    EXPECT_EQ(a.arrays.activepositions, 3);
    EXPECT_EQ(a.models.enteredinorder, -1);
    EXPECT_EQ(a.arrays.lastfield, 6);
    for (std::int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(a.arrays.positionfacet[i], i);
        EXPECT_EQ(a.arrays.activefacet[i], i);
        EXPECT_EQ(a.arrays.entered[i], i);
        EXPECT_EQ(a.arrays.activeposition[i], i);
    }
}

TEST_F(ModelSetup, NoModelsGivesTheDefaultStatement) {
    modelsetup(a);
    ASSERT_EQ(a.run.errornumber, 0);
    ASSERT_EQ(a.arrays.nmodels, 0);
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(field(f, 0), "?");
        // A low term of -1 stands for "?", any element.
        EXPECT_EQ(a.models.termlow[0][f], -1);
        EXPECT_EQ(a.arrays.rangeallowed[f], 1);
    }
    EXPECT_EQ(field(4, 0), "D");
    EXPECT_EQ(field(5, 0), "1");
    EXPECT_EQ(field(6, 0), "");
    EXPECT_EQ(a.arrays.modelinstance[0], -2);
    EXPECT_EQ(a.models.modelcount.size(), 2u);
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
    // "\x01D" would be one character.
    EXPECT_EQ(a.report.outputline, "?$\x01?$\x01?$\x01" "D\x01" "1\x01\x01");
    EXPECT_TRUE(a.models.modelsigns.empty());
}

TEST_F(ModelSetup, StatementsBecomeTermsRangesAndSigns) {
    // Between them the statements cover blanks, lower case, a negative element, an underscore
    // range and the letter b with and without "?".
    write({{"1", " -2", "x", "r4", "2", ""},
           {"#", "3_7", "@", " Likert", "1", "keep"},
           {"?b", "b", "X", "d", "1", ""}});
    modelsetup(a);
    ASSERT_EQ(a.run.errornumber, 0);
    EXPECT_EQ(field(1, 0), "1");
    EXPECT_EQ(field(2, 0), "-2");
    EXPECT_EQ(field(3, 0), "X");
    EXPECT_EQ(field(4, 0), "R4");
    EXPECT_EQ(field(5, 0), "2");
    EXPECT_EQ(field(4, 1), "LIKERT");
    EXPECT_EQ(field(6, 1), "KEEP");
    EXPECT_EQ(field(1, 1), "#");
    EXPECT_EQ(field(2, 1), "3-7");
    EXPECT_EQ(field(3, 1), "@");
    EXPECT_EQ(field(1, 2), "?B");
    EXPECT_EQ(field(2, 2), "");

    EXPECT_EQ(a.models.termlow[0][1], 1);
    EXPECT_EQ(a.models.termhigh[0][1], 1);
    EXPECT_EQ(a.models.termlow[0][2], 2);
    // The minus sign is kept apart from the term: " -2" gives element 2 here, and its sign goes to
    // modelsigns. An X is marked by -2, which is not an element number.
    EXPECT_EQ(a.models.termlow[0][3], -2);
    EXPECT_EQ(a.models.termlow[1][2], 3);
    EXPECT_EQ(a.models.termhigh[1][2], 7);
    EXPECT_EQ(a.models.termlow[1][1], -1);

    EXPECT_EQ(a.models.modelhash[0], 0);
    EXPECT_EQ(a.models.modelhash[1], -1);
    EXPECT_EQ(a.models.modelhash[2], 0);

    // The last statement with a term other than X decides; "@" allows ranges.
    EXPECT_EQ(a.arrays.rangeallowed[1], 1);
    EXPECT_EQ(a.arrays.rangeallowed[2], 1);
    // Facet 3 has x, "@" and X in turn; the final X is passed over, so "@" decides and gives -1.
    EXPECT_EQ(a.arrays.rangeallowed[3], -1);

    // Each model holds the number of its row in modelsigns, and 0 means it has no negative term.
    // Row 0 is thus never a real set of signs, and one signed model makes two rows.
    ASSERT_EQ(a.models.modelsignrow, (std::vector<std::int32_t>{1, 0, 0}));
    ASSERT_EQ(a.models.modelsigns.size(), 2u);
    EXPECT_EQ(a.models.modelsigns[1], (std::vector<std::int16_t>{0, 0, -1, 0}));
}

TEST_F(ModelSetup, PositionsWithOnlyXTermsAllowNoRanges) {
    write({{"?", "X", "?", "R", "1", ""}, {"?", "X", "?", "R", "1", ""}});
    modelsetup(a);
    EXPECT_EQ(a.arrays.rangeallowed[2], 0);
}

TEST_F(ModelSetup, ABadElementNumberStopsTheStatementsAndShowsWhere) {
    write({{"?", "?", "?", "R", "1", ""},
           {"?", "99999999999", "?", "R", "1", ""},
           {"#", "?", "?", "R", "1", ""}});
    modelsetup(a);
    EXPECT_EQ(a.run.errornumber, 23);
    // The offending field comes first, then the whole statement with a space after each field; the
    // empty last field accounts for the second space at the end.
    EXPECT_EQ(a.spec.specline, "99999999999 : ? 99999999999 ? R 1  ");
    // Its "#" would have set this to -1.
    EXPECT_EQ(a.models.modelhash[2], 0);  // the third statement was not read
}

TEST_F(ModelSetup, AScratchFileShorterThanItsCountStopsTheRun) {
    write({{"?", "?", "?", "R", "1", ""}});
    // The count is the index of the last model, as the default statement's 0 shows, so 1 announces
    // two statements where one was written.
    a.arrays.nmodels = 1;
    modelsetup(a);
    EXPECT_EQ(a.run.runstate, 2);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find(a.models.modelsfile), std::string::npos);
}

TEST_F(ModelSetup, TheInstanceTablesGrowInStepsOfAHundred) {
    // The number of positions must be known first, because the terms table holds one entry per
    // position for each instance.
    a.arrays.activepositions = 3;
    startingsizes(a.arrays);
    // Marked entries show that growing keeps the contents.
    a.arrays.instancemodel[100] = 7;
    a.arrays.instanceterms[50] = 9;
    a.arrays.ninstances = 100;
    growmodels(a);
    EXPECT_EQ(a.arrays.instancemodel.size(), 101u);
    // Instance 100 needs entries up to 303 of the terms.
    EXPECT_EQ(a.arrays.instanceterms.size(), 200u * 3 + 1);
    // Index 101 no longer fits in 101 entries, so the per-instance tables grow. The terms need
    // entries only up to 101 x 3 + 3 = 306, which 601 already covers.
    a.arrays.ninstances = 101;
    growmodels(a);
    EXPECT_EQ(a.arrays.instancemodel.size(), 202u);
    EXPECT_EQ(a.arrays.instancescale.size(), 202u);
    EXPECT_EQ(a.arrays.instancemodel[100], 7);
    EXPECT_EQ(a.arrays.instanceterms.size(), 200u * 3 + 1);
    EXPECT_EQ(a.arrays.instanceterms[50], 9);
}
