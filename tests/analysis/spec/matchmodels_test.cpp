/*
 * Checks how the scale field of a model statement is tied to a rating scale definition or, failing
 * that, read as a type code. The fixture fills the statements and, where a test needs them, the
 * definitions; both must be in place before matchonrun starts the match. Results land in vectors
 * of the shared arrays that are indexed by statement, and warnings in the run's report. The last
 * part tests the sorted name search on its own.
 */
#include "analysis/spec/matchmodels.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "analysis/core/reportfile.h"
#include "analysis/spec/modeltables.h"
#include "analysis/spec/runprogress.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"
#include "tests/analysis/spec/keptlines.h"

using namespace kelvor;

namespace {

// The match on the run's own lines and progress; its error number becomes the run's.
void matchonrun(Analysis& a) {
    // The match must report through the run, because the warnings helper counts in the run's
    // messages. The fixture's own lines take what the set-up calls say.
    RunReport lines(a);
    RunProgress progress(a);
    // A result of 0 is not copied, so an error from an earlier match stays until a test clears it.
    if (std::int16_t error = matchmodels(a.arrays, a.spec.specline, lines, progress); error != 0)
        a.run.errornumber = error;
}

// Two facets; statements given by their scale field and weight.
class MatchModels : public ::testing::Test {
protected:
    // With two facets, fields 1 and 2 hold the terms, 3 the scale and 4 the weight. nmodels is the
    // index of the last statement, not the count, and has to be set before modeltables. The loop
    // writes into the tables by index, so they must have their size by then.
    void statements(const std::vector<std::pair<std::string, std::string>>& list) {
        ModelArrays& r = a.arrays;
        r.nfacets = 2;
        sizefacets(r);
        facetorder(r, a.models, lines);
        r.nmodels = static_cast<std::int32_t>(list.size()) - 1;
        modeltables(r, a.models, lines);
        for (std::size_t m = 0; m < list.size(); ++m) {
            r.modelfields[1][m] = "?";
            r.modelfields[2][m] = "?";
            r.modelfields[3][m] = list[m].first;
            r.modelfields[4][m] = list[m].second;
        }
    }
    void definitions(const std::vector<std::array<std::string, 3>>& list) {
        // As with nmodels, this is the last index: three definitions give 2 and an empty list
        // gives -1. The place in the list is the number that modeldefinition later refers to.
        a.arrays.nratingscales = static_cast<std::int32_t>(list.size()) - 1;
        a.arrays.ratingscales.clear();
        for (const auto& d : list) {
            std::array<std::string, kScaleColumns> row;
            row[kScaleName] = d[0];
            row[kScaleCode] = d[1];
            row[kScaleOptions] = d[2];
            a.arrays.ratingscales.push_back(row);
        }
    }
    int warnings(const std::string& text) const {
        // Whole messages are compared, so a changed word counts as no warning at all.
        return static_cast<int>(std::count(a.report.messages.begin(), a.report.messages.end(), text));
    }
    test::RecordingHost host;
    Analysis a{host};
    test::KeptLines lines;
};

}  // namespace

// With nothing to look up, the field itself is the code and modeldefinition stays -1 for all six.
// Both D and a B with a number become binomial trials.
TEST_F(MatchModels, WithoutDefinitionsTheScaleNameIsTheCode) {
    statements({{"R9", "1"}, {"D", "1"}, {"B3", "1"}, {"P", "1"}, {"M", "1"}, {"R", "1"}});
    matchonrun(a);
    ASSERT_EQ(a.run.errornumber, 0);
    const ModelArrays& r = a.arrays;
    EXPECT_EQ(r.modelfields[0], (std::vector<std::string>{"R9", "D", "B3", "P", "M", "R"}));
    EXPECT_EQ(r.modeltype,
              (std::vector<ScaleKind>{ScaleKind::ratingscale, ScaleKind::binomialtrials, ScaleKind::binomialtrials,
                                      ScaleKind::poissoncounts, ScaleKind::missing, ScaleKind::ratingscale}));
    EXPECT_EQ(r.modeldefinition, (std::vector<std::int32_t>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(r.maxdatacode, 255);
    EXPECT_EQ(a.arrays.modelkeep, (std::vector<std::int16_t>{0, 0, 0, 0, 0, 0}));
}

TEST_F(MatchModels, NamesMatchDefinitionsWhateverTheirCase) {
    definitions({{"LIKERT", "R4", "G,O"}, {"Keeper", "R6", "G,K"}, {"likert", "R3", "G,O"}});
    statements({{"LIKERT", "1"}, {"KEEPER", "2"}, {"R9K", "1"}, {"B2", "1"}});
    matchonrun(a);
    ASSERT_EQ(a.run.errornumber, 0);
    const ModelArrays& r = a.arrays;
    // Of two definitions named alike, the one the search meets first is taken.
    EXPECT_EQ(r.modeldefinition, (std::vector<std::int32_t>{0, 1, -1, -1}));
    // Field 0 receives the code from the matched definition, or the statement's own code if there
    // is none. Field 3 keeps the name as given.
    EXPECT_EQ(r.modelfields[0], (std::vector<std::string>{"R4", "R6", "R9K", "B2"}));
    EXPECT_EQ(r.modelfields[3][0], "LIKERT");
    // The -1 for KEEPER comes from the K among its definition's options, and the one for R9K from
    // the K at the end of the code.
    EXPECT_EQ(a.arrays.modelkeep, (std::vector<std::int16_t>{0, -1, -1, 0}));
    EXPECT_EQ(r.modeltype, (std::vector<ScaleKind>{ScaleKind::ratingscale, ScaleKind::ratingscale,
                                                   ScaleKind::ratingscale, ScaleKind::binomialtrials}));
    // The largest number among R4, R6, R9K and B2.
    EXPECT_EQ(r.maxdatacode, 9);
    EXPECT_EQ(warnings("Warning (12)! Duplicate ratingscale= :LIKERT"), 1);
}

TEST_F(MatchModels, EveryAdjacentPairOfEqualNamesIsWarned) {
    // No equal names are neighbours in this list; they meet once the names are sorted as A A B B
    // B. That makes one pair of A and two pairs of B, hence one and two warnings.
    definitions({{"B", "R4", ""}, {"A", "R4", ""}, {"B", "R4", ""}, {"A", "R4", ""}, {"B", "R2", ""}});
    statements({{"R", "1"}});
    matchonrun(a);
    EXPECT_EQ(warnings("Warning (12)! Duplicate ratingscale= :A"), 1);
    EXPECT_EQ(warnings("Warning (12)! Duplicate ratingscale= :B"), 2);
}

TEST_F(MatchModels, WeightsThatAreNoNumberBecomeOne) {
    statements({{"R", ""}, {"R", "0"}, {"R", "2.5"}});
    matchonrun(a);
    EXPECT_EQ(a.arrays.modelweight, (std::vector<float>{1.0f, 0.0f, 2.5f}));
    // The empty field is also rewritten as "1", so text and number agree. A "0" is a number and is
    // left alone.
    EXPECT_EQ(a.arrays.modelfields[4][0], "1");
    EXPECT_EQ(a.arrays.modelfields[4][1], "0");
}

TEST_F(MatchModels, AScaleNameWithoutDefinitionOrTypeIsRefused) {
    definitions({{"LIKERT", "R4", "G,O"}});
    // LIKERTS differs from the defined name by one letter. A name has to match in full, and as a
    // type code it means nothing, so the match stops there with error 6.
    statements({{"LIKERT", "1"}, {"LIKERTS", "1"}, {"R", "1"}});
    matchonrun(a);
    EXPECT_EQ(a.run.errornumber, 6);
    EXPECT_EQ(a.spec.specline, "LIKERTS");
    EXPECT_EQ(a.arrays.modeltype[2], ScaleKind::ratingscale);  // not reached
    // This check proves the stop. The type alone could not, since ratingscale is also what an R
    // gives when it is read.
    EXPECT_EQ(a.arrays.modelfields[0][2], "");
}

TEST_F(MatchModels, CodesOutOfRangeAreRefused) {
    for (const std::string code : {"R300", "B0", "B", "X"}) {
        a.arrays = ModelArrays{};
        statements({{code, "1"}});
        matchonrun(a);
        EXPECT_EQ(a.run.errornumber, 6) << code;
        // matchonrun does not copy a 0, so without this reset a code wrongly accepted would still
        // show the 6 of the code before it.
        a.run.errornumber = 0;
    }
}

TEST(ScaleNameOrder, SortsAndFinds) {
    const std::vector<std::string> names = {"D", "B", "E", "A", "C", "B"};
    const auto order = scalenameorder(names);
    std::vector<std::string> sorted;
    // Entry 0 of the order is not a name. The sorted indexes start at 1 and point into the list
    // from 0, which is why E is found at 2 and A at 3.
    for (std::size_t i = 1; i < order.size(); ++i) sorted.push_back(names[order[i]]);
    EXPECT_EQ(sorted, (std::vector<std::string>{"A", "B", "B", "C", "D", "E"}));
    EXPECT_EQ(findscalename(names, order, "E"), 2);
    EXPECT_EQ(findscalename(names, order, "A"), 3);
    EXPECT_EQ(findscalename(names, order, "F"), -1);
    // An empty list must give -1 without reading a name.
    EXPECT_EQ(findscalename({}, scalenameorder({}), "A"), -1);
}

TEST_F(MatchModels, AKInTheScaleNameAloneKeepsNothing) {
    // The name holds a K, but neither the code R6 nor the options G,O do. The same name keeps its
    // data in the earlier test because its options are G,K.
    definitions({{"KEEPER", "R6", "G,O"}});
    statements({{"KEEPER", "1"}});
    matchonrun(a);
    ASSERT_EQ(a.run.errornumber, 0);
    EXPECT_EQ(a.arrays.modelkeep, (std::vector<std::int16_t>{0}));
}
