// The bias layer's plain parts: term keys, the arrangement label units, the
// Table 11 variance lines, the t of a term, the convergence criteria and the
// arrangement parts of Table 13.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/bias/biasarrange.h"
#include "analysis/bias/biasestimation.h"
#include "analysis/bias/biasfit.h"
#include "analysis/bias/biasinteraction.h"
#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biasreport.h"
#include "analysis/core/defaults.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/bias/biastestparts.h"
#include "tests/analysis/core/keptfailures.h"
#include "tests/analysis/core/testhost.h"

namespace kelvor {
namespace {

TEST(BiasKeys, CollectorKeepsEveryDistinctKeyInOrder) {
    std::mt19937_64 random(7);
    std::set<std::uint64_t> expected;
    BiasKeyCollector collector;
    for (int i = 0; i < 20000; ++i) {
        // Many repeats, keys across the whole 64-bit range.
        const std::uint64_t key = i % 3 == 0 ? random() : random() % 500;
        expected.insert(key);
        collector.insert(key);
    }
    const std::vector<std::uint64_t> keys = collector.finish();
    EXPECT_EQ(keys, std::vector<std::uint64_t>(expected.begin(), expected.end()));
    EXPECT_EQ(termnumber(keys, keys.front()), 1);
    EXPECT_EQ(termnumber(keys, keys.back()), static_cast<std::int32_t>(keys.size()));
    EXPECT_EQ(termnumber(keys, 1000), 0);  // between the small keys and the large ones: absent
}

// Facet 1 with element indexes 1..3, facet 2 with 4..7: a 3 x 4 crossing.
struct CrossedRun : ::testing::Test {
    test::RecordingHost host;
    Analysis a{host};
    BiasState b;
    CrossedRun() {
        setdefaults(a);
        ModelArrays& m = a.arrays;
        m.facetlow = {0, 1, 4};
        m.facethigh = {0, 3, 7};
        m.facetlabel = {"", "Raters", "Items"};
        m.elemslots = 7;
        m.elemstatus.assign(8, -1);
        m.elemnumber = {0, 1, 2, 3, 1, 2, 3, 4};
        m.activefacet = {0, 1, 2};
        m.currentelements = {0, 0, 0};
        b.selection.facets = {1, 2};
    }
    std::optional<std::uint64_t> key(std::int32_t rater, std::int32_t item) {
        a.arrays.currentelements = {0, rater, item};
        return observationkey(a.arrays, b);
    }
};

TEST_F(CrossedRun, FirstBiasFacetVariesFastest) {
    ASSERT_TRUE(biasfacetsetup(a.arrays, b));
    EXPECT_EQ(b.facetlabel, "1. Raters, 2. Items");
    BiasKeyCollector c;
    for (std::int32_t item = 4; item <= 7; ++item)
        for (std::int32_t rater = 1; rater <= 3; ++rater) c.insert(*key(rater, item));
    b.keys = c.finish();
    ASSERT_EQ(b.keys.size(), 12u);
    // Term 2 is rater 2 with item 1; term 4 rater 1 with item 2.
    EXPECT_EQ(termelements(b, 2), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(termelements(b, 4), (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(termelements(b, 12), (std::vector<std::int32_t>{3, 7}));
    EXPECT_FALSE(key(0, 5).has_value());  // no element of the first facet: no term
}

TEST_F(CrossedRun, TargetSelectsItsTermsAndAnUnmatchedTargetSelectsNone) {
    ASSERT_TRUE(biasfacetsetup(a.arrays, b));
    b.selection.biastarget = 2;
    EXPECT_TRUE(key(2, 6).has_value());
    EXPECT_FALSE(key(1, 6).has_value());
    EXPECT_EQ(biastargetindex(a.arrays, b.selection.facets, 4), std::optional<std::int32_t>(7));
    EXPECT_FALSE(biastargetindex(a.arrays, b.selection.facets, 99).has_value());
    // A target that names no element selects nothing, not every term.
    b.selection.biastarget = 0;
    b.selection.targetunmatched = true;
    EXPECT_FALSE(key(1, 4).has_value());
    EXPECT_FALSE(key(2, 6).has_value());
}

TEST_F(CrossedRun, TooManyCombinationsForAKeyStopTheRun) {
    ModelArrays& m = a.arrays;
    // Five facets of 2^13 elements: 2^65 combinations.
    m.facetlow = {0, 1, 1, 1, 1, 1};
    m.facethigh = {0, 8192, 8192, 8192, 8192, 8192};
    m.facetlabel.assign(6, "F");
    b.selection.facets = {1, 2, 3, 4, 5};
    EXPECT_FALSE(biasfacetsetup(m, b));
    EXPECT_FALSE(stopping(a));  // the set-up only says so; the analysis stops the run
    BiasSelection selection;
    selection.facets = b.selection.facets;
    test::TestBiasParts parts(a);
    biasinteraction(parts.parts, selection, "");
    ASSERT_EQ(parts.control.stops.size(), 1u);
    EXPECT_EQ(parts.control.stops[0].rfind("Bias/Interaction: ", 0), 0u);
    EXPECT_NE(
        parts.control.stops[0].find(" has more element combinations than a bias key can number. Choose fewer facets."),
        std::string::npos);
    EXPECT_EQ(parts.services.passes, 0);  // no pass over the observations
    // Four such facets (2^52) fit.
    b.selection.facets = {1, 2, 3, 4};
    EXPECT_TRUE(biasfacetsetup(m, b));
}

TEST(BiasArrange, LabelUnitsAreFixedWidthAndInvertModulo65536) {
    // "Ab" padded to 3 units: 'A', 'b', blank, two characters each.
    EXPECT_EQ(labelunits("Ab", 3, false, "N"), std::string("\0A\0b\0 ", 6));
    // Inverted: 255 - 65 = 190, 255 - 98 = 157, 255 - 32 = 223.
    EXPECT_EQ(labelunits("Ab", 3, true, "N"), std::string("\0\xBE\0\x9D\0\xDF", 6));
    // A character above 255 wraps: 255 - 0x0100 = -1 = 0xFFFF; a long label is cut.
    EXPECT_EQ(labelunits("\xC4\x80xyz", 2, true, "Y"), std::string("\xFF\xFF\0\x87", 4));
    // Labels of 8-bit characters sort in descending order after the inversion;
    // any other label still gives a key of the same width.
    EXPECT_EQ(labelunits("\xE4\xB8\xAD\xF0\x9F\x98\x80", 4, true, "Y").size(), 8u);
    const std::vector<std::string> labels = {"Zed", "abc", "\xC3\xA9t\xC3\xA9", "\xC3\xBF", "A"};
    for (const std::string& x : labels)
        for (const std::string& y : labels) {
            const bool ascending = labelunits(x, 4, false, "Y") < labelunits(y, 4, false, "Y");
            const bool inverted = labelunits(x, 4, true, "Y") > labelunits(y, 4, true, "Y");
            if (x != y) {
                EXPECT_EQ(ascending, inverted) << x << " " << y;
            }
        }
}

TEST(BiasReport, ArrangementParts) {
    struct Case {
        std::string codes;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"mN,fN,N", {"mN", "fN", "N"}},
        {"2mN,N", {"N"}},
        {"2mN", {"0mN"}},
        {"mN,,N", {"mN"}},
        {"0mN", {"0mN"}},
        {",mN", {"0mN"}},
    };
    for (const Case& c : cases) EXPECT_EQ(biasarrangements(c.codes), c.parts) << c.codes;
}

TEST(BiasFit, TOfATerm) {
    float se = -1;
    EXPECT_EQ(termtstatistic(1.0f, 0.0f, 1e-30f, se), 0.0f);  // no information: S.E. 0 and t 0
    EXPECT_EQ(se, 0.0f);
    EXPECT_FLOAT_EQ(termtstatistic(0.5f, 4.0f, 1e-30f, se), 1.0f);  // S.E. = 1/sqrt(4)
    EXPECT_FLOAT_EQ(se, 0.5f);
    EXPECT_FLOAT_EQ(termtstatistic(5.0f, 1e6f, 1e-30f, se), 99.99f);  // t 5000 clipped
    EXPECT_FLOAT_EQ(termtstatistic(-5.0f, 1e6f, 1e-30f, se), -99.99f);
}

TEST(BiasFit, FinalStatisticsComeFromTheFitSumsAlone) {
    // Term 1 estimated, term 2 not estimable: only term 1 gets statistics,
    // from its own sums, and the sums are left as they were.
    BiasState b;
    b.nterms = 2;
    b.status = {kTermNone, kTermEstimated, kTermNone};
    b.terms.assign(3, BiasTerm{});
    b.terms[1].size = 0.5f;
    b.terms[1].count = 8;
    std::vector<BiasFitSums> sums(3);
    sums[1].information = 4;       // S.E. 1/sqrt(4)
    sums[1].residualsqsum = 6;     // infit 6/4
    sums[1].stdresidualsqsum = 4;  // outfit 4/8
    sums[1].kurtosissum = 2;
    sums[1].kurtosisratiosum = 16;
    sums[2].information = 9;
    const std::vector<BiasFitSums> before = sums;
    Settings s;
    s.minexp = 1e-30f;
    biasfinalstats(s, sums, b);
    EXPECT_FLOAT_EQ(b.terms[1].se, 0.5f);
    EXPECT_FLOAT_EQ(b.terms[1].tstatistic, 1.0f);
    EXPECT_FLOAT_EQ(b.terms[1].infit, 1.5f);
    EXPECT_FLOAT_EQ(b.terms[1].outfit, 0.5f);
    EXPECT_EQ(b.terms[1].size, 0.5f);
    EXPECT_EQ(b.terms[2].se, 0.0f);
    EXPECT_EQ(b.terms[2].infit, 0.0f);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        EXPECT_EQ(sums[i].information, before[i].information);
        EXPECT_EQ(sums[i].kurtosisratiosum, before[i].kurtosisratiosum);
    }
}

TEST(BiasFit, VarianceLinesAddUpAndKeepWideValues) {
    // S.D.s 2, 1.5 and 1: variances 4, 2.25, 1.
    const std::vector<std::string> lines = biasvariancelines(2.0, 1.5, 1.0);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Raw-score variance of observations      =  4.000 100.00%");
    EXPECT_EQ(lines[1], "Variance explained by Rasch measures    =  1.750  43.75%");
    EXPECT_EQ(lines[2], "Variance of residuals                   =  2.250  56.25%");
    EXPECT_EQ(lines[3], "Variance explained by bias/interactions =  1.250  31.25%");
    EXPECT_EQ(lines[4], "Variance remaining in residuals         =  1.000  25.00%");
    // Values of 1000 or more keep their leading digits.
    const std::vector<std::string> wide = biasvariancelines(40.0, 50.0, 1.0);
    EXPECT_EQ(wide[0], "Raw-score variance of observations      =1600.000 100.00%");
    EXPECT_EQ(wide[1], "Variance explained by Rasch measures    =-900.000 -56.25%");
    EXPECT_EQ(wide[2], "Variance of residuals                   =2500.000 156.25%");
    // A zero raw-score variance divides the percentages by 1.
    EXPECT_EQ(biasvariancelines(0.0, 0.0, 0.5)[4], "Variance remaining in residuals         =  0.250  25.00%");
}

TEST(BiasEstimation, CriteriaAreNeverLooserThanTheDefaults) {
    struct Case {
        float score, logit, wantscore, wantlogit;
    };
    const Case cases[] = {
        {0.1f, 0.01f, 0.01f, 0.001f},
        {0.005f, 0.0005f, 0.005f, 0.0005f},
        {0.0f, 0.0f, 0.01f, 0.001f},
        {-1.0f, 0.0002f, 0.01f, 0.0002f},
    };
    for (const Case& c : cases) {
        const BiasCriteria k = biascriteria(c.score, c.logit);
        EXPECT_FLOAT_EQ(k.score, c.wantscore);
        EXPECT_FLOAT_EQ(k.logit, c.wantlogit);
    }
}

TEST(BiasEstimation, SecantStepStaysInsideItsBracket) {
    BiasTermEstimate t;
    t.possiblescore = 10;
    t.floorsize = 0;
    t.floorexpected = 4;  // at size 0 the expected score was 4
    t.ceilingsize = 1;
    t.ceilingexpected = 7;  // at size 1 it was 7
    // Observed 5 with the current size 0.5 expecting 5.5: the step goes down,
    // and stays within 0..1.
    const float size = biassecant(t, 5.0f, 5.5f, 0.5f, 1e-30f);
    EXPECT_LT(size, 0.5f);
    EXPECT_GE(size, 0.0f);
    // A point on one side only: the logit-linear secant through it. With the
    // lower point at size 0 (E 4) and the current size 1 (E 6), observed 5
    // lies half way in logits ln(4/6) .. ln(6/4).
    BiasTermEstimate one;
    one.possiblescore = 10;
    one.floorsize = 0;
    one.floorexpected = 4;
    EXPECT_NEAR(biassecant(one, 5.0f, 6.0f, 1.0f, 1e-30f), 0.5f, 1e-6f);
    EXPECT_NEAR(biassecant(one, 5.0f, 4.5f, 1.0f, 1e-30f),
                1.0f * (0.0f - std::log(4.0f / 6.0f)) / (std::log(4.5f / 5.5f) - std::log(4.0f / 6.0f)), 1e-5f);
}

TEST(BiasArrange, TermsInTheOrderOfTheirSizesAndBackFromTheirKeys) {
    // Terms 1-3 of sizes .5, -1 and 2; term 4 is not listed.
    BiasState b;
    b.nterms = 4;
    b.status = {0, kTermEstimated, kTermEstimated, kTermEstimated, kTermNone};
    b.terms.resize(5);
    b.terms[1].size = 0.5f;
    b.terms[2].size = -1.0f;
    b.terms[3].size = 2.0f;
    ModelArrays m;
    Settings settings;
    settings.biasdirection = 1;
    struct Case {
        std::string codes;
        std::vector<std::int32_t> terms, sequences;
    };
    // A key's sequence number is the term's place among the listed terms.
    const Case cases[] = {
        {"M", {2, 1, 3}, {2, 1, 3}},
        {"m", {3, 1, 2}, {3, 1, 2}},
        {"N", {1, 2, 3}, {1, 2, 3}},
        {"n", {3, 2, 1}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        RunControl run;
        test::KeptFailures failures;
        std::vector<std::string> keys;
        std::int32_t keylength = 0;
        const std::int32_t count = biasarrange(b, m, settings, run, failures, c.codes, keys, keylength);
        ASSERT_EQ(count, 3) << c.codes;
        EXPECT_GT(keylength, 16) << c.codes;
        std::vector<std::int32_t> terms, sequences;
        for (std::int32_t i = 1; i <= count; ++i) {
            EXPECT_EQ(static_cast<std::int32_t>(keys[static_cast<std::size_t>(i)].size()), keylength);
            terms.push_back(keyterm(failures, keys[static_cast<std::size_t>(i)]));
            sequences.push_back(keysequence(failures, keys[static_cast<std::size_t>(i)]));
        }
        EXPECT_EQ(terms, c.terms) << c.codes;
        EXPECT_EQ(sequences, c.sequences) << c.codes;
        EXPECT_TRUE(failures.seen.empty()) << c.codes;
    }

    // A stopping run keeps the first key and sorts nothing.
    RunControl stopped;
    stopped.runstate = RunState::stopping;
    test::KeptFailures failures;
    std::vector<std::string> keys;
    std::int32_t keylength = 0;
    EXPECT_EQ(biasarrange(b, m, settings, stopped, failures, "M", keys, keylength), 1);
    EXPECT_EQ(keyterm(failures, keys[1]), 1);
}

}  // namespace
}  // namespace kelvor
