// The JMLE pass in chunks, which evaluates the rating-scale probabilities
// several observations at a time, adds up what the pass one observation
// after another adds: each element's variance, expected score and expected
// score at the shifted measure, and the category expectations, over three
// chunks with mixed weights and one person far enough out that the
// probabilities take the scalar route in the middle of a chunk. The one
// pass keeps its sums in single precision and the other in double, so they
// agree to single precision, not bit for bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/data/obspass.h"
#include "analysis/kernel/ratingvector.h"
#include "analysis/run/estimationpass.h"
#include "analysis/run/runparts.h"
#include "tests/analysis/run/estimtest.h"

using namespace kelvor;
using test::EstimObs;
using test::EstimRun;

namespace {

constexpr int kPersons = 1201, kItems = 10, kFarPerson = 600;

struct PassSums {
    std::vector<double> variance, expected, shifted;
    std::vector<double> categories;
};

PassSums pass(EstimRun& r, bool oneafteranother, PassKeep& keep) {
    ModelArrays& m = r.a.arrays;
    for (ElementStats& s : m.elemstats) s.information = 0, s.expectedsum = 0;
    for (DiscSums& d : r.a.estim.discsums) d = DiscSums{};
    for (double& c : m.catexpcount[0]) c = 0;
    r.a.estim.recount = oneafteranother ? 1 : 0;  // a recount pass goes one observation after another
    startpass(r.a);
    EXPECT_TRUE(estimationpass(RunPassParts(r.a), keep));
    PassSums out;
    for (std::size_t e = 0; e < m.elemstats.size(); ++e) {
        out.variance.push_back(m.elemstats[e].information);
        out.expected.push_back(m.elemstats[e].expectedsum);
        out.shifted.push_back(r.a.estim.discsums[e].shiftedsum);
    }
    out.categories = m.catexpcount[0];
    return out;
}

PassSums pass(EstimRun& r, bool oneafteranother) {
    PassKeep keep;
    return pass(r, oneafteranother, keep);
}

void same(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i]), std::bit_cast<std::uint64_t>(b[i])) << what << " " << i;
}

void samesums(const PassSums& a, const PassSums& b) {
    same(a.variance, b.variance, "variance of element");
    same(a.expected, b.expected, "expected score of element");
    same(a.shifted, b.shifted, "shifted expected score of element");
    same(a.categories, b.categories, "expected count of category");
}

void near(const std::vector<double>& chunked, const std::vector<double>& sequential, const char* what) {
    ASSERT_EQ(chunked.size(), sequential.size());
    for (std::size_t i = 0; i < chunked.size(); ++i)
        EXPECT_NEAR(chunked[i], sequential[i], 2e-5 * std::max(1.0, std::fabs(sequential[i]))) << what << " " << i;
}

// Persons 1..persons, who add their measure (spread over -3..3 with the
// given period; the far person at 700 logits), and items 1..items, who
// subtract theirs (-0.8 upwards by 0.2; the anchored one of status -2), on
// one 0-4 rating scale.
void ratingdesign(EstimRun& r, int persons, int items, int far, int period, int anchored) {
    r.facets({{"Persons", persons, -1}, {"Items", items}});
    r.scale(0, 4, "R4");
    ModelArrays& m = r.a.arrays;
    m.scaleparam[0] = {1.0f, -1.5f, -0.4f, 0.6f, 1.3f};
    for (int i = 1; i <= persons; ++i) {
        m.elemstatus[static_cast<std::size_t>(r.slot(1, i))] = 1;
        m.elemmeasure[static_cast<std::size_t>(r.slot(1, i))] =
            i == far ? 700.0f : -3.0f + 6.0f * static_cast<float>(i % period) / static_cast<float>(period - 1);
    }
    for (int j = 1; j <= items; ++j) {
        m.elemstatus[static_cast<std::size_t>(r.slot(2, j))] = j == anchored ? -2 : 1;
        m.elemmeasure[static_cast<std::size_t>(r.slot(2, j))] = -1.0f + 0.2f * static_cast<float>(j);
    }
}

// A JMLE pass with the secant step (the shifted measure's expected score too).
void secantpass(EstimRun& r) {
    r.a.settings.hardware = 88;
    r.a.settings.shiftdelta = 0.5f;
    r.a.settings.subsetmode = 0;
    r.a.run.estphase = EstimationPhase::jmle;
    r.a.estim.newtonstep = 0;
    r.a.estim.discsums.assign(r.a.arrays.elemstats.size(), DiscSums{});
}

}  // namespace

TEST(VectorPass, ChunkedSumsAgreeWithThePassOneObservationAfterAnother) {
    EstimRun r;
    ratingdesign(r, kPersons, kItems, kFarPerson, 97, 0);
    std::vector<EstimObs> list;
    for (int i = 1; i <= kPersons; ++i)
        for (int j = 1; j <= kItems; ++j)
            list.push_back({{r.slot(1, i), r.slot(2, j)},
                            static_cast<std::int16_t>((i * 7 + j * 3) % 5),
                            (i + j) % 3 == 0 ? 2.0f : 1.0f});
    r.store(list);  // 12,010 observations: three chunks, the far person's in the second
    secantpass(r);

    const PassSums sequential = pass(r, true);
    const PassSums chunked = pass(r, false);
    near(chunked.variance, sequential.variance, "variance of element");
    near(chunked.expected, sequential.expected, "expected score of element");
    near(chunked.shifted, sequential.shifted, "shifted expected score of element");
    near(chunked.categories, sequential.categories, "expected count of category");
    // The far person: every rating expected in the top category, no variance
    // (but for single precision's cancellation in 16 p4 - (4 p4)^2).
    const auto far = static_cast<std::size_t>(r.slot(1, kFarPerson));
    EXPECT_NEAR(chunked.expected[far], 4.0 * 13, 1e-3);  // 10 ratings, 3 of them weighted 2
    EXPECT_NEAR(chunked.variance[far], 0.0, 1e-4);
    // The category expectations add up to the weighted count of observations.
    double total = 0, weights = 0;
    for (double c : chunked.categories) total += c;
    for (const EstimObs& o : list) weights += o.weight;
    EXPECT_NEAR(total, weights, 1e-6 * weights);
}

// A chunk whose records all take the vector route adds each element's sums
// position by position, one taking a scalar record record by record; both
// must add each element's terms in record order, so the same observations
// give the same bits either way. The far person's one rating, with an item
// of its own, sends the last chunk record by record; every other element
// takes the same terms from it as without that rating. An anchored item
// (status -2) gives observations of status 2, where only it takes the sums.
TEST(VectorPass, ElementSumsByPositionEqualThoseRecordByRecordBitForBit) {
    constexpr int persons = 1201, items = 11, far = 1201, faritem = 11, anchored = 3;
    auto run = [&](bool withfar) {
        EstimRun r;
        ratingdesign(r, persons, items, far, 89, anchored);
        std::vector<EstimObs> list;
        for (int i = 1; i < far; ++i)
            for (int j = 1; j < faritem; ++j)
                list.push_back({{r.slot(1, i), r.slot(2, j)},
                                static_cast<std::int16_t>((i * 7 + j * 3) % 5),
                                (i + j) % 3 == 0 ? 1.5f : 1.0f});
        if (withfar) list.push_back({{r.slot(1, far), r.slot(2, faritem)}, 4, 1.0f});
        r.store(list);  // 12,000 or 12,001 observations: three chunks
        secantpass(r);
        PassSums sums = pass(r, false);
        // Every slot but the far person's and its item's.
        PassSums kept;
        for (std::size_t e = 0; e < sums.variance.size(); ++e) {
            if (e == static_cast<std::size_t>(r.slot(1, far)) || e == static_cast<std::size_t>(r.slot(2, faritem)))
                continue;
            kept.variance.push_back(sums.variance[e]);
            kept.expected.push_back(sums.expected[e]);
            kept.shifted.push_back(sums.shifted[e]);
        }
        return kept;
    };
    if (!vectorroute()) GTEST_SKIP() << "no vector route on this processor";
    const PassSums bycolumn = run(false);
    const PassSums byrecord = run(true);
    ASSERT_EQ(bycolumn.variance.size(), byrecord.variance.size());
    for (std::size_t e = 0; e < bycolumn.variance.size(); ++e) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(bycolumn.variance[e]),
                  std::bit_cast<std::uint64_t>(byrecord.variance[e]))
            << e;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(bycolumn.expected[e]),
                  std::bit_cast<std::uint64_t>(byrecord.expected[e]))
            << e;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(bycolumn.shifted[e]), std::bit_cast<std::uint64_t>(byrecord.shifted[e]))
            << e;
    }
}

// The passes of one estimation keep the store's records, and the records as
// evaluated, from the first pass on; a later pass must still take every
// element's measure and status as they are then. Each pass through the same
// keep, after the measures moved (and once an item's status), gives the bits
// a pass reading and evaluating the store afresh gives.
TEST(VectorPass, ALaterPassThroughTheSameKeepTakesTheMeasuresAsTheyAreThen) {
    EstimRun r;
    ratingdesign(r, kPersons, kItems, kFarPerson, 97, 0);
    std::vector<EstimObs> list;
    for (int i = 1; i <= kPersons; ++i)
        for (int j = 1; j <= kItems; ++j)
            list.push_back({{r.slot(1, i), r.slot(2, j)},
                            static_cast<std::int16_t>((i * 5 + j) % 5),
                            (i + j) % 4 == 0 ? 0.5f : 1.0f});
    r.store(list);
    secantpass(r);
    PassKeep keep;
    const PassSums first = pass(r, false, keep);
    ModelArrays& m = r.a.arrays;
    for (int i = 1; i <= kPersons; ++i) m.elemmeasure[static_cast<std::size_t>(r.slot(1, i))] += 0.25f;
    m.elemstatus[static_cast<std::size_t>(r.slot(2, 4))] = -2;  // an item anchored in between
    const PassSums kept = pass(r, false, keep);
    const PassSums afresh = pass(r, false);
    samesums(kept, afresh);
    // And the measures did move the sums.
    EXPECT_NE(kept.expected[static_cast<std::size_t>(r.slot(2, 1))],
              first.expected[static_cast<std::size_t>(r.slot(2, 1))]);
    // Once more with only the measures moved: the records evaluated by the
    // pass before are taken with their measures afresh.
    for (int j = 1; j <= kItems; ++j)
        m.elemmeasure[static_cast<std::size_t>(r.slot(2, j))] -= 0.125f * static_cast<float>(j);
    const PassSums again = pass(r, false, keep);
    const PassSums againafresh = pass(r, false);
    samesums(again, againafresh);
    EXPECT_NE(again.expected[static_cast<std::size_t>(r.slot(2, 1))],
              kept.expected[static_cast<std::size_t>(r.slot(2, 1))]);
}
