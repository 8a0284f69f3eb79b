/*
 * Pins the state an analysis starts from and the way its tables are sized. setdefaults fills the
 * settings of a new Analysis, partly from the environment, while the sizing functions work on a
 * bare ModelArrays whose counts must be set before the call. Sizing facets again clears them, but
 * sizing scales again keeps the counts.
 */
#include "analysis/core/defaults.h"

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/state/analysis.h"
#include "analysis/state/arrays.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

TEST(Defaults, StartingValuesOfTheSettings) {
    test::RecordingHost host;
    Analysis a(host);
    setdefaults(a);
    const Settings& s = a.settings;
    EXPECT_EQ(s.residualfields, "YYYYYYYYYYY2YYYY");
    EXPECT_EQ(s.scorefields, std::string(29, 'Y'));
    EXPECT_EQ(s.arrange, "mN,fN,N");
    EXPECT_EQ(s.hardware, 80.0f);
    // The floor follows from hardware as e^-80, so a change to one default needs the other changed
    // with it.
    EXPECT_FLOAT_EQ(s.minexp, std::exp(-80.0f));
    EXPECT_FLOAT_EQ(s.convergescore, 0.5f);
    EXPECT_FLOAT_EQ(s.convergelogit, 0.01f);
    EXPECT_EQ(s.convergecategoryscore, 0.0f);
    EXPECT_EQ(s.t4max, 100);
    EXPECT_EQ(lettertext(s.closeonexit), "A");
    EXPECT_FALSE(a.run.batch);
    EXPECT_EQ(a.spec.specused, std::string(70, ' '));
    EXPECT_EQ(a.spec.fields.size(), 256u);
    EXPECT_EQ(a.arrays.nmodels, -1);
    EXPECT_EQ(a.arrays.maxdatacode, -1);
    EXPECT_EQ(a.subsetnote, "Warning (5)! Subset connection not verified");
}

// LC_ALL and LC_MESSAGES outrank LANG, so both are cleared first and LANG alone decides. Each case
// needs its own setdefaults call after LANG is set.
TEST(Defaults, IterationBarsFollowTheUsersLanguage) {
    struct Case {
        const char* lang;
        const char* bars;
    };
    const Case cases[] = {{"ja_JP.UTF-8", "N"}, {"ar_EG", "N"}, {"zh_CN", "N"}, {"he_IL", "N"},
                          {"en_US.UTF-8", "Y"}, {"en_GB", "Y"}, {"C", "Y"},     {"de_DE", "Y"}};
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    test::RecordingHost host;
    for (const Case& c : cases) {
        ::setenv("LANG", c.lang, 1);
        Analysis a(host);
        setdefaults(a);
        EXPECT_EQ(lettertext(a.settings.iterationbars), c.bars) << c.lang;
    }
    ::unsetenv("LANG");
}

TEST(Sizing, NoFacetsGivesTwoAndFacetOneIsNonCentredAndPositive) {
    ModelArrays m;
    sizefacets(m);
    ASSERT_EQ(m.nfacets, 2);
    ASSERT_EQ(m.noncenter.size(), 3u);
    EXPECT_EQ(m.noncenter[1], -1);
    EXPECT_EQ(m.positive[1], -1);
    EXPECT_EQ(m.noncenter[2], 0);
    EXPECT_EQ(m.positive[2], 0);
    EXPECT_EQ(m.facetpriority[2], 1);

    // A second sizing clears what was set before it.
    m.facetlabel[2] = "Items";
    m.facetpriority[2] = 5;
    // A count that is already set is kept: 4 facets give vectors of 5, since facets are numbered
    // from 1.
    m.nfacets = 4;
    sizefacets(m);
    EXPECT_EQ(m.facetlabel.size(), 5u);
    EXPECT_EQ(m.facetlabel[2], "");
    EXPECT_EQ(m.facetpriority[2], 1);
    EXPECT_EQ(m.esubtotals.size(), 5u);
}

TEST(Sizing, EnteredPositionsAndFieldIndexes) {
    ModelArrays m;
    m.datafacets = 3;
    m.activepositions = 2;
    ASSERT_TRUE(sizeentered(m));
    EXPECT_EQ(m.positionbound, 4);
    EXPECT_EQ(m.scalefield, 3);
    EXPECT_EQ(m.weightfield, 4);
    EXPECT_EQ(m.lastfield, 5);
    EXPECT_EQ(m.entered.size(), 4u);
    // With 2 positions the field indexes were 3, 4 and 5. The same steps from 32765 would end at
    // 32768, one past the signed 16-bit range, so sizing is refused.
    m.activepositions = 32765;
    EXPECT_FALSE(sizeentered(m));
}

TEST(Sizing, GrowingScaleCountsKeepsEveryCountInItsPlace) {
    ModelArrays m;
    startingsizes(m);
    m.nscales = 1;
    m.maxdatacode = 1;
    m.catdatacount[1][1] = 7.5;
    m.catdatacount[0][1] = 2;
    // A larger code lengthens the rows and more scales add rows. The two growths are made
    // separately, so a count that slips to another row or column shows which one moved it.
    m.maxdatacode = 5;  // a larger code, the same number of scales
    sizescales(m);
    ASSERT_GE(m.catdatacount[0].size(), 16u);
    EXPECT_EQ(m.catdatacount[1][1], 7.5);
    EXPECT_EQ(m.catdatacount[0][1], 2);
    m.nscales = 4;
    sizescales(m);
    EXPECT_EQ(m.catdatacount.size(), 15u);
    EXPECT_EQ(m.catdatacount[1][1], 7.5);
    EXPECT_GE(m.scaletop.size(), 5u);
}
