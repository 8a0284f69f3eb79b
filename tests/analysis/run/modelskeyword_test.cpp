// Models= and Rating (or partial credit) scale= read with the specification,
// then set up by the model step: the statements through their scratch file
// into the statement tables, the definitions into `ratingscales`, with every
// refusal shown at its line.
#include <gtest/gtest.h>

#include "analysis/core/reportfile.h"
#include "analysis/spec/matchmodels.h"
#include "analysis/spec/modelcodes.h"
#include "analysis/spec/runprogress.h"
#include "tests/analysis/run/spectesting.h"

using namespace kelvor;

namespace {

// The match on the run's own lines and progress; its error number becomes the run's.
void matchonrun(Analysis& a) {
    // Both wrappers stand on the run's own Analysis, so lines written while matching can be
    // checked afterwards with `shown`.
    RunReport lines(a);
    RunProgress progress(a);
    // Only a nonzero result is stored: a successful match does not clear an error the run already
    // holds.
    if (std::int16_t error = matchmodels(a.arrays, a.spec.specline, lines, progress); error != 0)
        a.run.errornumber = error;
}

// The specifications in these tests have no Facets= line, so the facet count a statement is
// checked against must be there before the run: three locations, a type and an optional weight.
struct ModelsRun : test::SpecRun {
    ModelsRun() {
        a.arrays.nfacets = 3;  // as a Facets= line leaves it
        // The count is set first, because `sizefacets` is given nothing but the arrays.
        sizefacets(a.arrays);
    }
};

}  // namespace

TEST(ModelsKeyword, RefusalsShowTheStatementAndItsLine) {
    struct Case {
        std::string spec, shownline, error;
    };
    const Case cases[] = {
        {"Models = ?,?,?,R,1,x,extra\n", "Specification is: Models = ?,?,?,R,1,x,extra",
         "Error F5 in line 1: More than 6 components in Model= statement"},
        {"Title = t\nModels =\n?,?,?,R\n?,?\n*\n", "Specification is: ?,?",
         "Error F11 in line 4: All Model= statements must include 3 facet locations + type [+ weight]"},
        {"Models = ?,?,?,R,heavy\n", "Specification is: Models = ?,?,?,R,heavy",
         "Error F60 in line 1: Non-numeric weight in Models= specification: \"heavy\" or wrong number "
         "of facets."},
        {"Title = t\nModels = ?,99999999999,?,R\n", "Specification is: 99999999999 : ? 99999999999 ? R 1  ",
         "Error F23 in line 2: Invalid element number. Must be integers in range 0 - 2147483646"},
        {"Rating scale = r, R4\n5, too high\n", "Specification is: 5, too high",
         "Error F15 in line 2: Invalid category in Rating (or partial credit) scale= specification"},
        {"Rating scale = r, R4\n1,a,,,2-x\n", "Specification is: 1,a,,,2-x",
         "Error F69 in line 2: Rating Scale= recode range not numeric. Should be number-number"},
        {"Rating scale = r, Q\n", "Specification is: Rating scale = r, Q",
         "Error F6 in line 1: Invalid scale type (valid are D,R,B,P,M), or scale name in Model= does not "
         "match Rating Scale=, or Facets = does not match Models="},
    };
    for (const Case& c : cases) {
        // Each case gets its own run, since a refusal halts the one it happens in.
        ModelsRun r;
        EXPECT_EQ(r.run(c.spec), Flow::halt) << c.spec;
        EXPECT_TRUE(r.shown(ScreenLine::red, c.shownline)) << c.spec;
        EXPECT_TRUE(r.shown(ScreenLine::red, c.error)) << c.spec;
    }
}

TEST(ModelsKeyword, StatementsAndDefinitionsReachTheirTables) {
    ModelsRun r;
    ASSERT_EQ(r.run("Title = t\n"
                    "Models =\n"
                    "?,?,?,R4\n"
                    "#,1-3,X,Likert,2\n"
                    "X,?,-2,D\n"
                    "*\n"
                    "Rating scale = likert, R5, S\n"
                    "0, low\n"
                    "5, high\n"
                    "*\n"
                    "Rating scale = Likert, R3\n"
                    "*\n"),
              Flow::go);
    const ModelArrays& m = r.a.arrays;
    const ModelTables& t = r.a.models;
    // `nmodels` is the index of the last statement, not their number: three statements give 2.
    ASSERT_EQ(m.nmodels, 2);
    // The first index is the field, the second the statement. Fields 1-3 are the facet locations,
    // 4 the type or scale name in capitals, 5 the weight, "1" when left out.
    EXPECT_EQ(m.modelfields[1], (std::vector<std::string>{"?", "#", "X"}));
    EXPECT_EQ(m.modelfields[2], (std::vector<std::string>{"?", "1-3", "?"}));
    EXPECT_EQ(m.modelfields[3], (std::vector<std::string>{"?", "X", "-2"}));
    EXPECT_EQ(m.modelfields[4], (std::vector<std::string>{"R4", "LIKERT", "D"}));
    EXPECT_EQ(m.modelfields[5], (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(t.termlow[1][2], 1);
    EXPECT_EQ(t.termhigh[1][2], 3);
    // The second index is not the facet number: -2 stands at facet 3 but is found at 1.
    EXPECT_EQ(t.termlow[2][1], -2);
    EXPECT_EQ(t.modelhash[1], -1);
    EXPECT_EQ(t.modelsignrow[2], 1);
    EXPECT_EQ(t.modellines, (std::vector<std::int64_t>{3, 4, 5}));

    // Again the last index: two definitions give 1.
    ASSERT_EQ(m.nratingscales, 1);
    ASSERT_EQ(r.a.arrays.ratingscales.size(), 2u);
    // Names are stored in capitals, which makes "likert" and "Likert" the same name; both
    // definitions are kept at this point.
    EXPECT_EQ(r.a.arrays.ratingscales[0][kScaleName], "LIKERT");
    EXPECT_EQ(r.a.arrays.ratingscales[0][kScaleCode], "R5");
    EXPECT_EQ(r.a.arrays.ratingscales[0][kScaleOptions], "S,O");
    EXPECT_EQ(r.a.arrays.ratingscales[1][kScaleCode], "R3");

    // Before the data: the statements matched to their definitions. Of the
    // two named LIKERT, the search (1..2, middle 1.5 to the even 2) meets the
    // second first.
    matchonrun(r.a);
    ASSERT_EQ(r.a.run.errornumber, 0);
    // Field 0 holds the resolved type: LIKERT becomes R3 from definition 1, while R4 and D stand
    // for themselves and have definition -1.
    EXPECT_EQ(m.modelfields[0], (std::vector<std::string>{"R4", "R3", "D"}));
    EXPECT_EQ(m.modeldefinition, (std::vector<std::int32_t>{-1, 1, -1}));
    EXPECT_EQ(m.modelweight, (std::vector<float>{1.0f, 2.0f, 1.0f}));
    // The largest code comes from the R4 statement; the R5 definition, which no statement was
    // matched to, does not raise it.
    EXPECT_EQ(m.maxdatacode, 4);
    // A duplicate name is only a warning: the error number above is still 0.
    EXPECT_TRUE(r.shown(ScreenLine::red, "Warning (12)! Duplicate ratingscale= :LIKERT"));
}

TEST(ModelsKeyword, NoModelsGiveTheDefaultStatement) {
    ModelsRun r;
    ASSERT_EQ(r.run("Title = t\n"), Flow::go);
    // The default statement has index 0, so `nmodels` is 0 here just as it is for a single written
    // statement.
    EXPECT_EQ(r.a.arrays.nmodels, 0);
    EXPECT_EQ(r.a.arrays.modelfields[4][0], "D");
    // `modelcodes` is asked for instance 0, which must point to a statement first.
    r.a.arrays.instancemodel = {0};
    std::string text;
    modelcodes(r.a.arrays, text, 0);
    EXPECT_EQ(text, "?,?,?,D");
}

TEST(ModelsKeyword, ScaleNamesMustMatchADefinitionOrBeAType) {
    ModelsRun r;
    // Reading succeeds although the name has no definition: definitions may follow the statements,
    // so names are only checked by the match.
    ASSERT_EQ(r.run("Models = ?,?,?,Likert\nRating scale = Likert2, R4\n*\n"), Flow::go);
    matchonrun(r.a);
    EXPECT_EQ(r.a.run.errornumber, 6);
    // "Likert2" does not serve for "Likert", and the match leaves the name it could not find as
    // the line to show.
    EXPECT_EQ(r.a.spec.specline, "LIKERT");
}

TEST(ModelsKeyword, OnlyModelsOrNoKeywordContinuesTheStatements) {
    struct Case {
        std::string spec;
        std::int32_t nmodels;
        std::string missing;
    };
    // A Missing= line taken for a statement would raise `nmodels` by one and leave the setting
    // without its value, so both are checked.
    const Case cases[] = {
        // Missing= begins with M but is a keyword of its own.
        {"Models = ?,?,?,R4\nMissing = 9\n", 0, ",9,"},
        {"Models =\n?,?,?,R4\n1,?,?,D\nMissing = 9\n", 1, ",9,"},
        // Models= again, or a shortened Model=, adds statements.
        {"Models = ?,?,?,R4\nModels = 1,?,?,D\nMo = 2,?,?,D\nMissing = 7\n", 2, ",7,"},
    };
    for (const Case& c : cases) {
        ModelsRun r;
        EXPECT_EQ(r.run(c.spec), Flow::go) << c.spec;
        EXPECT_EQ(r.a.arrays.nmodels, c.nmodels) << c.spec;
        EXPECT_EQ(r.a.settings.missing, c.missing) << c.spec;
    }
}
