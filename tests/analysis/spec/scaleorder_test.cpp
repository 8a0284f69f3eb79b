#include "analysis/spec/scaleorder.h"

#include <gtest/gtest.h>

#include "analysis/spec/modeltables.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/recordingprogress.h"
#include "tests/analysis/core/testhost.h"
#include "tests/analysis/spec/keptlines.h"

using namespace kelvor;

namespace {

// Three facets. Scale s belongs to a statement and an instance as `scales`
// says; scales 3 and 4 are two instances of the "#" statement 3, for the
// elements numbered 12 and 5 at position 1.
class ScaleOrder : public ::testing::Test {
protected:
    void SetUp() override {
        ModelArrays& r = a.arrays;
        r.nfacets = 3;
        sizefacets(r);
        facetorder(r, a.models, lines);
        const std::vector<std::vector<std::string>> statements = {
            {"R4", "?", "3", "?"}, {"R4", "?", "1", "?"}, {"R4", "?", "-2", "?"},
            {"R4", "#", "?", "?"}, {"R4", "?", "?", "?"}, {"R4", "?", "?", "?"},
            {"R4", "?", "?", "?"}, {"R9", "?", "?", "?"}, {"D", "?", "?", "?"},
        };
        r.nmodels = static_cast<std::int32_t>(statements.size()) - 1;
        r.modelfields.assign(r.lastfield + 1, std::vector<std::string>(statements.size()));
        for (std::size_t m = 0; m < statements.size(); ++m)
            for (std::size_t c = 0; c < 4; ++c) r.modelfields[c][m] = statements[m][c];
        r.modeldefinition = {-1, -1, -1, -1, -1, 1, 0, -1, -1};
        r.nscales = 10;
        r.scalemodel = {0, 1, 2, 3, 3, 5, 6, 7, 8, 0, 0};
        r.scaleinstance = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1};
        r.scaleorderlist.assign(12, 0);
        r.scaletop.assign(11, 4);
        r.scaletop[10] = 0;
        r.catdatacount.assign(11, std::vector<double>(6, 0.0));
        for (int s = 0; s <= 10; ++s)
            if (s != 9) r.catdatacount[s][2] = 1.0;
        r.elemnumber = {0, 12, 5};
        r.instanceterms.assign(40, 0);
        r.instanceterms[3 * 3 + 1] = 1;
        r.instanceterms[4 * 3 + 1] = 2;
    }
    std::vector<std::int32_t> listed() const {
        const auto& l = a.arrays.scaleorderlist;
        return {l.begin() + 1, l.begin() + 1 + a.models.scaleinuse};
    }
    test::RecordingHost host;
    Analysis a{host};
    test::KeptLines lines;
};

}  // namespace

TEST_F(ScaleOrder, ScalesWithObservationsByTermsDefinitionAndCode) {
    test::RecordingProgress progress;
    scaleorder(a.arrays, a.models.scaleinuse, progress);
    EXPECT_EQ(progress.marks, ">.<\n");
    // No observation (9) or no categories (10): not listed. Equal numbers:
    // definitions -1, 0, 1 and, among -1, "D" before "R9"; then the numbers of
    // the terms position by position, a "#" term by its element's number.
    EXPECT_EQ(listed(), (std::vector<std::int32_t>{8, 7, 6, 5, 1, 2, 0, 4, 3}));
}

TEST_F(ScaleOrder, ComparisonDecidesEveryPair) {
    EXPECT_EQ(scalecompare(a.arrays, 0, 1), 1);
    EXPECT_EQ(scalecompare(a.arrays, 1, 0), -1);
    EXPECT_EQ(scalecompare(a.arrays, 3, 4), 1);
    // Two scales equal in everything: the later one moves down.
    EXPECT_EQ(scalecompare(a.arrays, 9, 0), -1);
    EXPECT_EQ(scalecompare(a.arrays, 0, 9), -1);
}

TEST_F(ScaleOrder, FastForwardLeavesTheListUnsorted) {
    test::RecordingProgress progress;
    progress.finishrequest = true;
    scaleorder(a.arrays, a.models.scaleinuse, progress);
    EXPECT_EQ(listed(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(progress.marks, ">.");  // the line is left open
    EXPECT_EQ(progress.polled, 1);
}
