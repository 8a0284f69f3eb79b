// Binomial-trials and Poisson scales in plotmill32: the model type and the
// discrimination the hand-over carries, the category curves against the
// count models worked out from their definition, and the category names.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/graphs/lib/countmodel.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/graphstate.h"

using namespace kelvor::plotmill32;
using namespace kelvor::graphtest;
using kelvor::plotmill32::test::RecordingHost;

TEST(CountModels, CategoryCurvesAndExpectedScoreFollowTheModel) {
    for (const CountScale& c : countmodelscales) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " discrimination " << c.discrimination);
        RecordingHost host;
        GraphState s;
        test::startwith(countscale(c.type, c.discrimination, c.top), host, s, 1);
        EXPECT_TRUE(host.boxes.empty());
        EXPECT_TRUE(host.failures.empty());
        EXPECT_EQ(s.modeltypes[1], c.type);
        EXPECT_EQ(s.thresholds(1, 0), c.discrimination);
        ASSERT_GT(s.igraphpoints, 100);
        int checked = 0;
        for (std::int32_t point = 1; point <= s.igraphpoints; point += 10) {
            const double x = s.igraphdata(point, 1);
            const std::vector<double> p = countprobabilities(c.type, c.top, c.discrimination, x);
            double mean = 0;
            for (std::size_t k = 0; k < p.size(); ++k) mean += static_cast<double>(k) * p[k];
            for (std::int32_t k = 0; k <= c.top; ++k)
                EXPECT_NEAR(s.igraphdata(point, s.igraphlow[1] + k), p[static_cast<std::size_t>(k)], 2e-6)
                    << "x " << x << " category " << k;
            // With discrimination 1 the expected score is the models' own mean:
            // m/(1 + e^-B) trials, e^B counts (up to 255).
            if (c.discrimination == 1) mean = c.type == 1 ? c.top / (1 + std::exp(-x)) : std::min(std::exp(x), 255.0);
            EXPECT_NEAR(s.igraphdata(point, s.igraphlow[2]), mean, 1e-5 * std::max(1.0, mean)) << "x " << x;
            ++checked;
        }
        EXPECT_GT(checked, 10);
    }
}

TEST(CountModels, AHandOverWithoutTheDiscriminationCountsItAsOne) {
    // "1" alone, as files before the discrimination was handed over.
    Lines lines = countscale(1, 1, 4);
    const std::size_t type = markerline(lines, "3*") + 2;
    ASSERT_EQ(lines[type], "1,1");
    lines[type] = "1";
    RecordingHost host;
    GraphState s;
    test::startwith(lines, host, s, 1);
    EXPECT_EQ(s.thresholds(1, 0), 1);
    // At 0 logits: C(4,k)/16.
    int found = 0;
    for (std::int32_t point = 1; point <= s.igraphpoints; ++point)
        if (std::fabs(s.igraphdata(point, 1)) < 1e-6f) {
            ++found;
            EXPECT_NEAR(s.igraphdata(point, s.igraphlow[1] + 2), 6.0 / 16, 1e-6);
            EXPECT_NEAR(s.igraphdata(point, s.igraphlow[1] + 4), 1.0 / 16, 1e-6);
        }
    EXPECT_EQ(found, 1);
}

TEST(CountModels, CategoriesAreNamedByTheirRawValues) {
    // Minikel's own hand-overs of the essays as counts 0..4: each category's
    // 10* line is its count; a Poisson scale runs to 255.
    for (const char* name : {"count-binomial-scales", "count-poisson-scales"}) {
        SCOPED_TRACE(name);
        const Lines& lines = countscales(name);
        const bool poisson = std::string(name) == "count-poisson-scales";
        const std::size_t labels = markerline(lines, "10*");
        const std::int32_t top = poisson ? 255 : 4;
        for (std::int32_t k = 0; k <= top; ++k)
            EXPECT_EQ(lines[labels + 1 + static_cast<std::size_t>(k)], std::to_string(k));
        EXPECT_EQ(lines[markerline(lines, "3*") + 2], poisson ? "2,1" : "1,1");
        GraphState s;
        RecordingHost host;
        EXPECT_EQ(test::readlines(lines, host, s), 0);
        EXPECT_EQ(s.topcategories[1], top);
        for (std::int32_t k : {0, 1, top}) EXPECT_EQ(s.categorylabels(1, k), std::to_string(k));
    }
    // An empty label shows the category's raw value: the bottom category plus k.
    Lines lines = countscale(1, 1, 4);
    GraphState s;
    RecordingHost host;
    EXPECT_EQ(test::readlines(lines, host, s), 0);
    EXPECT_EQ(s.categorylabels(1, 0), "0 n0");
    EXPECT_EQ(s.categorylabels(1, 1), "1");
    lines[markerline(lines, "7*") + 2] = "3";
    EXPECT_EQ(test::readlines(lines, host, s), 0);
    EXPECT_EQ(s.categorylabels(1, 1), "4");
    EXPECT_EQ(s.categorylabels(1, 2), "2 n2");
}
