/*
 * Follows model statements from keyword records to the tables of terms, ranges and signs. The
 * write helper stores the records and runs modelslines, which checks them and puts them in a
 * scratch file; modelsetup then reads that file back, so it has to come second. Between the two
 * calls a test can change the shared analysis, for example to claim more statements than the file
 * holds. Without statements modelsetup supplies a default one. Two tests call the facet order and
 * table growth steps directly.
 */
#include "analysis/spec/modelsetup.h"

#include <gtest/gtest.h>

#include "analysis/spec/modeltables.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/failurehost.h"
#include "tests/analysis/spec/keptlines.h"
#include "tests/support/scratch.h"

using namespace kelvor;

namespace {

class ModelSetup : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // its scratch directory.
        ASSERT_TRUE(a.temp.create());
        a.arrays.nfacets = 3;
        sizefacets(a.arrays);
    }
    // Keeps the statements as the Models= keyword does (values from 1), then
    // writes them to the scratch file.
    void write(const std::vector<std::vector<std::string>>& statements) {
        std::int64_t line = 10;
        for (const auto& s : statements) {
            KeywordRecord k;
            // 13 is the code of the MODELS keyword, by which modelslines picks out these records.
            k.code = 13;
            k.line = ++line;
            k.specline = "statement";
            k.values.push_back("");
            k.values.insert(k.values.end(), s.begin(), s.end());
            a.spec.keywordrecords.push_back(k);
        }
        modelslines(RunSpecSteps(a).steps());
    }
    // For three facets f is 1 to 3 for the terms, 4 for the scale, 5 for the weight and 6 for the
    // options. Statements count from 0.
    const std::string& field(int f, int m) { return a.arrays.modelfields[f][m]; }

    test::MessageHost host;
    Analysis a{host};
    test::KeptLines lines;
};

}  // namespace

TEST_F(ModelSetup, ThreeFacetsWithoutEnteredInDataTakeTheirOwnPositions) {
    facetorder(a.arrays, a.models, lines);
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
    modelsetup(RunSpecSteps(a).steps());
    ASSERT_EQ(a.run.errornumber, 0);
    // nmodels is the index of the last statement, so 0 means that one exists.
    ASSERT_EQ(a.arrays.nmodels, 0);
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(field(f, 0), "?");
        EXPECT_EQ(a.models.termlow[0][f], -1);
        EXPECT_EQ(a.arrays.rangeallowed[f], 1);
    }
    EXPECT_EQ(field(4, 0), "D");
    EXPECT_EQ(field(5, 0), "1");
    EXPECT_EQ(field(6, 0), "");
    EXPECT_EQ(a.arrays.modelinstance[0], -2);
    EXPECT_EQ(a.models.modelcount.size(), 2u);
    // The last record written is still in outputline. A term ends with "$" and the byte 1, a later
    // field with the byte 1 alone, and the empty options field gives the second one at the end.
    // The literal is split because D and 1 are hex digits and would otherwise be read as part of
    // the escape before them.
    EXPECT_EQ(a.report.outputline,
              "?$\x01?$\x01?$\x01"
              "D\x01"
              "1\x01\x01");
    EXPECT_TRUE(a.models.modelsigns.empty());
}

TEST_F(ModelSetup, StatementsBecomeTermsRangesAndSigns) {
    // The input mixes what has to be tidied: blanks in front, small letters and "_" for a range. "
    // -2" becomes "-2", "3_7" becomes "3-7" and " Likert" becomes "LIKERT".
    write(
        {{"1", " -2", "x", "r4", "2", ""}, {"#", "3_7", "@", " Likert", "1", "keep"}, {"?b", "b", "X", "d", "1", ""}});
    modelsetup(RunSpecSteps(a).steps());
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
    // A lone b turns into an empty term, while the B after a "?" is kept.
    EXPECT_EQ(field(2, 2), "");

    EXPECT_EQ(a.models.termlow[0][1], 1);
    EXPECT_EQ(a.models.termhigh[0][1], 1);
    // The range holds the size without the minus; the sign goes to modelsigns below. A term
    // without numbers has a mark instead: -1 for "#" and -2 for X.
    EXPECT_EQ(a.models.termlow[0][2], 2);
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
    // The "@" of the second statement gives -1, and the X of the third does not overwrite it.
    EXPECT_EQ(a.arrays.rangeallowed[3], -1);

    // Statement 0 has the one minus and gets row 1; the others share row 0, which means no signs.
    // A row has 4 entries, as positions count from 1, so two rows make 8. The -1 for position 2 is
    // at 1 * 4 + 2 = 6.
    ASSERT_EQ(a.models.modelsignrow, (std::vector<std::int32_t>{1, 0, 0}));
    ASSERT_EQ(a.models.signstride, 4u);
    ASSERT_EQ(a.models.modelsigns.size(), 8u);
    EXPECT_EQ(std::vector<std::int16_t>(a.models.modelsigns.begin() + 4, a.models.modelsigns.end()),
              (std::vector<std::int16_t>{0, 0, -1, 0}));
}

TEST_F(ModelSetup, PositionsWithOnlyXTermsAllowNoRanges) {
    write({{"?", "X", "?", "R", "1", ""}, {"?", "X", "?", "R", "1", ""}});
    modelsetup(RunSpecSteps(a).steps());
    EXPECT_EQ(a.arrays.rangeallowed[2], 0);
}

TEST_F(ModelSetup, ABadElementNumberStopsTheStatementsAndShowsWhere) {
    write({{"?", "?", "?", "R", "1", ""}, {"?", "99999999999", "?", "R", "1", ""}, {"#", "?", "?", "R", "1", ""}});
    modelsetup(RunSpecSteps(a).steps());
    EXPECT_EQ(a.run.errornumber, 23);
    // The refused term comes first, then the whole statement joined with blanks. The empty options
    // field explains the two blanks at the end.
    EXPECT_EQ(a.spec.specline, "99999999999 : ? 99999999999 ? R 1  ");
    // Its "#" would have set -1 here.
    EXPECT_EQ(a.models.modelhash[2], 0);  // the third statement was not read
}

TEST_F(ModelSetup, AScratchFileShorterThanItsCountStopsTheRun) {
    write({{"?", "?", "?", "R", "1", ""}});
    // Claims two statements where the file holds one, so the second read fails.
    a.arrays.nmodels = 1;
    modelsetup(RunSpecSteps(a).steps());
    EXPECT_EQ(a.run.runstate, RunState::stopping);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find(a.models.modelsfile), std::string::npos);
}

TEST_F(ModelSetup, TheInstanceTablesGrowInStepsOfAHundred) {
    // Set by hand because this test skips facetorder, and the size of the terms table depends on
    // it.
    a.arrays.activepositions = 3;
    startingsizes(a.arrays);
    a.arrays.instancemodel[100] = 7;
    a.arrays.instanceterms[50] = 9;
    a.arrays.ninstances = 100;
    growmodels(a.arrays, lines);
    EXPECT_EQ(a.arrays.instancemodel.size(), 101u);
    // Instance 100 needs entries up to 303 of the terms.
    EXPECT_EQ(a.arrays.instanceterms.size(), 200u * 3 + 1);
    // Index 101 no longer fits in 101 entries, so the tables by instance grow. The terms need
    // entries up to 101 * 3 + 3 = 306 and already have 601, so they stay. The 7 and the 9 stored
    // earlier show that growing keeps the contents.
    a.arrays.ninstances = 101;
    growmodels(a.arrays, lines);
    EXPECT_EQ(a.arrays.instancemodel.size(), 202u);
    EXPECT_EQ(a.arrays.instancescale.size(), 202u);
    EXPECT_EQ(a.arrays.instancemodel[100], 7);
    EXPECT_EQ(a.arrays.instanceterms.size(), 200u * 3 + 1);
    EXPECT_EQ(a.arrays.instanceterms[50], 9);
}

TEST_F(ModelSetup, StatementsAreCheckedAsTheyAreWritten) {
    struct Case {
        std::vector<std::string> statement;
        std::int16_t error;
        std::string weight;
    };
    // Three facets allow six fields: seven are refused with 5, and three leave no scale and give
    // 11. A weight left out becomes "1", and a valid one keeps its spelling, so "1E1" is not
    // turned into 10.
    const Case cases[] = {
        {{"?", "?", "?", "R", "1", "x", "extra"}, 5, ""},
        {{"?", "?", "?"}, 11, ""},
        {{"?", "?", "?", "R", "heavy"}, 60, ""},
        {{"?", "?", "?", "R", "1.5.2"}, 60, ""},
        {{"?", "?", "?", "R"}, 0, "1"},
        {{"?", "?", "?", "R", "2.5"}, 0, "2.5"},
        {{"?", "?", "?", "R", "1E1"}, 0, "1E1"},
    };
    for (const Case& c : cases) {
        // A fresh analysis per case keeps the error and the statement count of one case out of the
        // next.
        Analysis b{host};
        ASSERT_TRUE(b.temp.create());
        b.arrays.nfacets = 3;
        sizefacets(b.arrays);
        KeywordRecord k;
        k.code = 13;
        k.line = 7;
        k.specline = "the statement";
        k.values.push_back("");
        k.values.insert(k.values.end(), c.statement.begin(), c.statement.end());
        b.spec.keywordrecords = {k};
        modelslines(RunSpecSteps(b).steps());
        EXPECT_EQ(b.run.errornumber, c.error) << c.statement.size();
        if (c.error != 0) {
            // A refused statement is not counted, so the last index stays at -1.
            EXPECT_EQ(b.arrays.nmodels, -1);
            EXPECT_EQ(b.spec.linecount, 7);
            EXPECT_EQ(b.spec.specline, "the statement");
            continue;
        }
        EXPECT_EQ(b.arrays.nmodels, 0);
        modelsetup(RunSpecSteps(b).steps());
        EXPECT_EQ(b.arrays.modelfields[5][0], c.weight);
        EXPECT_EQ(b.arrays.modelfields[6][0], "");
    }
}

TEST_F(ModelSetup, StatementsWithoutFacetsAreRefused) {
    a.arrays.nfacets = 0;
    write({{"?", "?", "R"}});
    // The refusal comes from modelslines inside write, before any set-up.
    EXPECT_EQ(a.run.errornumber, 34);
}
