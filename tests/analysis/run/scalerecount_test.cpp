#include "analysis/run/scalerecount.h"

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/state/arrays.h"

using namespace kelvor;

namespace {

// One scale of model 0 with raw codes 0..top, counted from the data.
ModelArrays onescale(std::int16_t type, std::int16_t top, std::vector<double> datacounts, std::int16_t keep = 0) {
    ModelArrays m;
    m.nscales = 0;
    m.scalemodel = {0};
    m.modeltype = {static_cast<ScaleKind>(type)};
    m.modelkeep = {keep};
    m.modeldefinition = {-1};
    m.scaletop = {top};
    m.scaleoffset = {0};
    m.maxcategory = top;
    m.maxcatcode = top;
    const std::size_t n = static_cast<std::size_t>(top) + 1;
    datacounts.resize(n, 0);
    m.catdatacount = {datacounts};
    m.scaleparam.assign(1, std::vector<float>(n, 0));
    m.prevthreshold.assign(1, std::vector<float>(n, 0));
    m.catstatus.assign(1, std::vector<std::int16_t>(n, 0));
    m.catlabels.assign(1, std::vector<std::string>(n));
    m.catmap.assign(1, std::vector<std::int16_t>(n, 0));
    m.catobscount.assign(1, std::vector<double>(n, 0));
    m.catexpcount.assign(1, std::vector<double>(n, 0));
    m.catcumvar.assign(1, std::vector<double>(n, 0));
    return m;
}

}  // namespace

TEST(CategoryRecount, GapsInTheObservedCodesAreClosedOrKept) {
    struct Case {
        std::vector<double> counts;
        std::int16_t keep;
        std::vector<std::int16_t> map;
        std::int16_t top, offset;
        std::vector<std::int16_t> status;  // internal categories 0..top
    };
    const Case cases[] = {
        // Codes 1, 2, 4 observed: code 3 kept as an unobserved category.
        {{0, 3, 2, 0, 1}, -1, {-1, 0, 1, 2, 3}, 3, 1, {0, 0, -3, 0}},
        // The same without keep: code 3 is dropped.
        {{0, 3, 2, 0, 1}, 0, {-1, 0, 1, -1, 2}, 2, 1, {0, 0, 0}},
        // Only code 2 observed: it and code 1 below it are anchored.
        {{0, 0, 4, 0}, 0, {-1, 0, 1, -1}, 1, 1, {-1, -1}},
    };
    for (const Case& c : cases) {
        ModelArrays m = onescale(0, static_cast<std::int16_t>(c.counts.size() - 1), c.counts, c.keep);
        scaleinit(m, 1);
        const bool changed = categoryrecount(m, 0, ScaleKind::ratingscale, c.keep);
        EXPECT_TRUE(changed);
        EXPECT_EQ(m.catmap[0], c.map);
        EXPECT_EQ(m.scaletop[0], c.top);
        EXPECT_EQ(m.scaleoffset[0], c.offset);
        for (std::size_t k = 0; k < c.status.size(); ++k) EXPECT_EQ(m.catstatus[0][k], c.status[k]) << k;
        // The counts moved with their categories.
        EXPECT_EQ(m.catobscount[0][0], c.counts[1]);
        // A second recount of the same counts changes nothing.
        EXPECT_FALSE(categoryrecount(m, 0, ScaleKind::ratingscale, c.keep));
    }
}

TEST(CategoryRecount, KeptCategoryHasNoThreshold) {
    ModelArrays m = onescale(0, 4, {0, 3, 2, 0, 1}, -1);
    scaleinit(m, 1);
    m.scaleparam[0] = {0, 0.5f, 0.7f, 0.9f, 1.1f};
    categoryrecount(m, 0, ScaleKind::ratingscale, -1);
    EXPECT_EQ(m.scaleparam[0][2], 0.0f);  // code 3, now internal 2
    EXPECT_EQ(m.scaleparam[0][3], 1.1f);  // code 4 moved down
    EXPECT_EQ(m.scaleparam[0][4], 0.0f);
}

TEST(ScaleInit, DefinitionValuesAnchorsAndLabels) {
    ModelArrays m = onescale(0, 3, {5, 5, 5, 5});
    m.modeldefinition = {0};
    // Entries for codes -1, 0, 1, 2, 3: an anchored 0 at code 1, no value at
    // code 2, a value without anchor at code 3 (in user units, Uscale=2).
    m.ratingscales = {{"Scale", "R3", "", "none,,,,low,,,,mid,0,a,,hi,,,,top,3,,,", "", ""}};
    scaleinit(m, 2);
    EXPECT_EQ(m.catstatus[0], (std::vector<std::int16_t>{0, -1, 0, -2}));
    EXPECT_EQ(m.scaleparam[0][1], 0.0f);
    EXPECT_EQ(m.scaleparam[0][3], 1.5f);
    EXPECT_EQ(m.prevthreshold[0][3], 1.5f);
    EXPECT_EQ(m.catlabels[0][1], "mid");
    EXPECT_EQ(m.catlabels[0][2], "hi");
    EXPECT_EQ(m.catlabels[0][3], "top");
    EXPECT_EQ(m.catobscount[0], m.catdatacount[0]);
}

TEST(ScaleInit, LabelsWithoutValuesAreKept) {
    // Rating scale = S, R3 with 1=Low, 2=Mid, 3=High: labels only.
    ModelArrays m = onescale(0, 3, {5, 5, 5, 5});
    m.modeldefinition = {0};
    m.ratingscales = {{"S", "R3", "", ",,,,,,,,Low,,,,Mid,,,,High,,,", "", ""}};
    scaleinit(m, 1);
    EXPECT_EQ(m.catlabels[0], (std::vector<std::string>{"", "Low", "Mid", "High"}));
    EXPECT_EQ(m.catstatus[0], (std::vector<std::int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(m.scaleparam[0], (std::vector<float>{0, 0, 0, 0}));
}

TEST(ScaleInit, AnchoredCategoryAboveTheTopRaisesIt) {
    ModelArrays m = onescale(0, 3, {5, 5, 0, 0});
    m.scaletop = {1};
    m.modeldefinition = {0};
    m.ratingscales = {{"S", "R3", "", "-,,,,a,,,,b,,,,c,,,,d,2,A,,", "", ""}};
    scaleinit(m, 1);
    EXPECT_EQ(m.scaletop[0], 3);
    EXPECT_EQ(m.catstatus[0][3], -1);
}

TEST(ScaleInit, DiscriminationOfCountScales) {
    struct Case {
        std::int16_t type;
        std::int32_t definition;
        std::string list;
        float discrimination;
        std::int16_t status;
    };
    const Case cases[] = {
        {1, -1, "", 1.0f, -1},                // no definition: anchored at 1
        {1, 0, "-,,,,z,0.8,A,,", 0.8f, -1},   // anchored value
        {2, 0, "-,,,,z,1.25,,,", 1.25f, -2},  // starting value, estimated
        {2, 0, "-,,,,z,,,,", 1.0f, 0},        // no value: 1 and free
    };
    for (const Case& c : cases) {
        ModelArrays m = onescale(c.type, 3, {1, 2, 3, 4});
        m.modeldefinition = {c.definition};
        m.ratingscales = {{"S", "B3", "", c.list, "", ""}};
        scaleinit(m, 2);
        EXPECT_FLOAT_EQ(m.scaleparam[0][0], c.discrimination) << c.list;
        EXPECT_FLOAT_EQ(m.prevthreshold[0][0], c.discrimination);
        EXPECT_EQ(m.catstatus[0][0], c.status) << c.list;
    }
}

TEST(CategoryRecount, ObservedSideOfTheDiscrimination) {
    // Binomial, 3 trials, counts 2, 1, 0 of categories 1-3:
    // 2 (ln 1 - ln 3) + 1 ((ln 1 - ln 3) + (ln 2 - ln 2)) = -3 ln 3.
    ModelArrays b = onescale(1, 3, {4, 2, 1, 0});
    scaleinit(b, 1);
    b.catstatus[0][0] = 0;
    categoryrecount(b, 0, ScaleKind::binomialtrials, 0);
    EXPECT_NEAR(b.catcumvar[0][0], -3 * std::log(3.0), 1e-5);
    // Poisson: 3 ones, 2 twos, 1 three: 2 ln 2 + ln 6.
    ModelArrays p = onescale(2, 3, {4, 3, 2, 1});
    scaleinit(p, 1);
    p.catstatus[0][0] = 0;
    categoryrecount(p, 0, ScaleKind::poissoncounts, 0);
    EXPECT_NEAR(p.catcumvar[0][0], 2 * std::log(2.0) + std::log(6.0), 1e-5);
    // An anchored discrimination has no observed side.
    ModelArrays anchored = onescale(1, 3, {4, 2, 1, 0});
    scaleinit(anchored, 1);
    categoryrecount(anchored, 0, ScaleKind::binomialtrials, 0);
    EXPECT_EQ(anchored.catcumvar[0][0], 0.0);
}
