// The curve data file: its grid against the Rasch-Andrich formulas, its
// heading and field forms, the statport work file and a path that cannot be
// written.
#include "analysis/output/curvefile.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "analysis/output/curvegrid.h"
#include "tests/analysis/core/table8fixture.h"
#include "tests/analysis/output/splittext.h"

using namespace kelvor;
using test::readfile;
using test::split;
using test::writefile;

namespace {

// P(k) at x for thresholds tau(1..m): exp(sum_{j<=k}(x - tau_j)) / sum.
std::vector<double> andrich(double x, const std::vector<double>& tau) {
    // Category 0 has an empty sum of (x - tau), so its numerator is exp(0) = 1. That is why num is
    // filled with 1 and sum starts at 1, leaving the loop to begin at category 1.
    std::vector<double> num(tau.size() + 1, 1.0);
    double psi = 0, sum = 1;
    // psi carries the sum on from category to category, and tau is 0-based, so category k adds
    // tau[k - 1]. At x = 0 with thresholds -1 and 1, psi goes 1, then 0, the numerators are 1, e,
    // 1 and sum ends at 2 + e = 4.718.
    for (std::size_t k = 1; k <= tau.size(); ++k) {
        psi += x - tau[k - 1];
        num[k] = std::exp(psi);
        sum += num[k];
    }
    for (double& n : num) n /= sum;
    return num;
}

// Scale 1 has categories 0 and 1 with a threshold at 0.5; scale 2 has categories 0 to 2 with
// thresholds -1 and 1. Different tops let the tests see how a shorter scale is treated beside a
// longer one.
void twoscales(test::Table8Fixture& f) { f.scales({{{0, 1}, {0.5f}, {5, 5}}, {{0, 1, 2}, {-1, 1}, {5, 5, 5}}}); }

}  // namespace

TEST(CurveGrid, MatchesTheRaschAndrichFormulas) {
    test::Table8Fixture f;
    twoscales(f);
    // One range serves both scales, so maxtop is the larger top, 2, although scale 1 ends at
    // category 1.
    const CurveRange range = curverange(f.a.arrays, f.a.models, f.a.settings);
    EXPECT_EQ(range.maxtop, 2);
    // These repeat the thresholds in twoscales, in scale order, and have to change together with
    // them. Scales count from 1, hence taus[p - 1] below.
    const std::vector<double> taus[] = {{0.5}, {-1, 1}};
    for (int p = 1; p <= 2; ++p) {
        const auto rows = curvegrid(f.a.arrays, f.a.settings, p, range);
        ASSERT_FALSE(rows.empty());
        for (double x : {-2.0, 0.0, 2.0}) {
            // The grid is searched for the point nearest in value instead of being indexed, so the
            // test does not depend on where the grid starts. If no row lies within 1e-4 of x, at
            // stays null and the assertion ends the test before it is dereferenced.
            const CurvePoint* at = nullptr;
            for (const CurvePoint& r : rows)
                if (std::fabs(r.measure - x) < 1e-4) at = &r;
            ASSERT_NE(at, nullptr) << p << " " << x;
            const std::vector<double> prob = andrich(x, taus[p - 1]);
            double expected = 0;
            for (std::size_t k = 0; k < prob.size(); ++k) {
                EXPECT_NEAR(at->probability[k], prob[k], 5e-5) << p << " " << x << " " << k;
                // Both scales have categories numbered from 0 without gaps, so the index k is also
                // the score that weights the probability.
                expected += static_cast<double>(k) * prob[k];
            }
            EXPECT_NEAR(at->expected, expected, 5e-5) << p << " " << x;
        }
    }
    // Hand-worked at 0 for thresholds -1, 1: 1/(2+e), e/(2+e), 1/(2+e); expected 1.
    const auto rows = curvegrid(f.a.arrays, f.a.settings, 2, range);
    for (const CurvePoint& r : rows)
        if (std::fabs(r.measure) < 1e-6) {
            EXPECT_NEAR(r.probability[0], 0.2119, 5e-5);
            EXPECT_NEAR(r.probability[1], 0.5761, 5e-5);
            EXPECT_NEAR(r.expected, 1.0, 5e-5);
        }
}

TEST(CurveGrid, EvenlySpacedInUserUnitsAndBounded) {
    test::Table8Fixture f;
    twoscales(f);
    f.a.settings.umean = 50;
    f.a.settings.uscale = 10;
    const CurveRange range = curverange(f.a.arrays, f.a.models, f.a.settings);
    EXPECT_LE(range.low, 0.0f);
    EXPECT_GE(range.high, 0.0f);
    const auto rows = curvegrid(f.a.arrays, f.a.settings, 2, range);
    // The step is taken from rows 0 and 1, so the size has to be asserted before they are read.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_LE(rows.size(), 1001u);
    EXPECT_GE(rows.size(), 1002u - 20u);
    // The factor 10 is the uscale set above, which turns logits into user units; the mean of 50
    // drops out of a difference. Later gaps are compared with this first one, so the test demands
    // even spacing without fixing the step itself.
    const double step = (rows[1].measure - rows[0].measure) * 10;
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_NEAR((rows[i].measure - rows[i - 1].measure) * 10, step, 1e-3);
}

TEST(CurveFile, TabHeadingAndFields) {
    test::Table8Fixture f;
    twoscales(f);
    f.a.settings.csvalues = "\t";
    f.a.settings.hlines = YesNo::yes;
    f.a.settings.qm = "";
    curvedata(f.a, f.path("g.txt"), 4, "");
    EXPECT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.a.settings.csvalues, "\t");
    EXPECT_EQ(lettertext(f.a.settings.hlines), "Y");
    // The last line also ends in CR LF, so split returns one empty string after it. The loop below
    // stops one short for that reason, and lines.back() is checked to be empty at the end.
    const auto lines = split(readfile(f.path("g.txt")), "\r\n");
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Scale\tMeasure\tExpected\tExpCat\tProb:0\tProb:1\tProb:2");
    int scale1 = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        EXPECT_NE(lines[i].back(), '\t');
        const auto fields = split(lines[i], "\t");
        // A row is as long as its own scale needs: four leading fields plus one probability per
        // category, 4 + 2 = 6 for scale 1 and 4 + 3 = 7 for scale 2. The heading follows the
        // longest scale, and shorter rows are not padded.
        if (fields[0] == "1") {
            ++scale1;
            EXPECT_EQ(fields.size(), 6u);
        } else {
            EXPECT_EQ(fields.size(), 7u);
        }
    }
    EXPECT_LE(scale1, 1001);
    EXPECT_GE(scale1, 1002 - 20);
    EXPECT_EQ(lines.back(), "");
}

TEST(CurveFile, BlankSeparatorGivesTenCharacterFields) {
    test::Table8Fixture f;
    f.scales({{{0, 1}, {0.0f}, {5, 5}}});
    f.a.settings.csvalues = " ";
    f.a.settings.hlines = YesNo::yes;
    const auto lines = curvelines(f.a.arrays, f.a.models, f.a.settings, 4, " ", true, "");
    EXPECT_EQ(lines[0], "     Scale   Measure  Expected    ExpCat    Prob:0    Prob:1");
    // With a blank as separator the fields are right-aligned in ten characters and nothing is put
    // between them, so six columns make exactly 60.
    for (std::size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(lines[i].size(), 60u) << lines[i];
    EXPECT_EQ(lines[1].substr(0, 10), "         1");
    // Quote marks around heading items.
    EXPECT_EQ(curvelines(f.a.arrays, f.a.models, f.a.settings, 4, ",", true, "\"")[0],
              "\"Scale\",\"Measure\",\"Expected\",\"ExpCat\",\"Prob:0\",\"Prob:1\"");
}

TEST(CurveFile, TopCategoryZeroWritesNoLines) {
    test::Table8Fixture f;
    // A scale whose only category is 0 has no threshold and so no curve. The heading flag is false
    // in the call, which leaves nothing at all to return.
    f.scales({{{0}, {}, {5}}});
    EXPECT_TRUE(curvelines(f.a.arrays, f.a.models, f.a.settings, 4, "\t", false, "").empty());
}

TEST(CurveFile, StatportWorkFileBytes) {
    test::Table8Fixture f;
    f.scales({{{0, 1}, {0.0f}, {5, 5}}});
    f.a.settings.title = "Curves";
    // Comma, heading and quote mark are set to values that the work file must not pick up: it is
    // written with tabs and without quotes. The checks at the end of the test see that the call
    // leaves the user's three settings as they were.
    f.a.settings.csvalues = ",";
    f.a.settings.hlines = YesNo::yes;
    f.a.settings.qm = "'";
    graphdatafile(f.a, f.path("work.txt"), f.path("out.sav"));
    std::string text = readfile(f.path("work.txt"));
    // statport writes a name reserved beside the target, which takes the
    // target's place with the run's other outputs.
    const std::size_t end = text.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::string writing = text.substr(0, end);
    EXPECT_EQ(writing, f.a.report.outputfiles.reservedfor(f.path("out.sav")));
    EXPECT_EQ(writing.rfind(f.path(".out.sav.kelvor-"), 0), 0u) << writing;
    EXPECT_EQ(writing.substr(writing.size() - 4), ".sav");
    // The first line and its two-character line end are cut off, so that the fixed heading block
    // can be compared from position 0.
    text.erase(0, end + 2);
    const std::string head =
        "Scale\tMeasure\tExpected\tExpCat\tProb:0\tProb:1\r\n"
        "Rating Scale\tRasch Measure\tExpected Score\tMean Category\tProbability of category 0\tProbability of "
        "category 1\r\n"
        "0\t-4\t-4\t0\t-4\t-4\r\n"
        "Curves\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const auto lines = split(text.substr(head.size()), "\r\n");
    // Measure 0 with threshold 0: expected .5, both probabilities .5.
    bool found = false;
    // At x = 0 both numerators are 1, so each probability is 1 / 2, and the expected score of .5
    // gives expected category 1. The grid point may lie a hair below zero and then prints as
    // -.0000, so both spellings are accepted.
    for (const std::string& l : lines)
        found = found || l == "1\t.0000\t.5000\t1\t.5000\t.5000" || l == "1\t-.0000\t.5000\t1\t.5000\t.5000";
    EXPECT_TRUE(found);
    EXPECT_EQ(f.a.settings.csvalues, ",");
    EXPECT_EQ(lettertext(f.a.settings.hlines), "Y");
    EXPECT_EQ(f.a.settings.qm, "'");
}

TEST(CurveFile, UnwritablePathLeavesNothing) {
    test::Table8Fixture f;
    f.scales({{{0, 1}, {0.0f}, {5, 5}}});
    const std::string path = f.path("missing/g.txt");
    curvedata(f.a, path, 4, "\t");
    EXPECT_EQ(f.a.run.errornumber, 50);
    EXPECT_TRUE(f.showsPart("Failure opening output file: " + path));
    EXPECT_FALSE(std::filesystem::exists(path));
    // An existing file is replaced whole, and no temporary name is left.
    f.a.run.errornumber = 0;
    writefile(f.path("g.txt"), "old");
    curvedata(f.a, f.path("g.txt"), 4, "\t");
    EXPECT_NE(readfile(f.path("g.txt")), "old");
    // A reserved name is the target's name with a dot before it and a suffix after it, as in
    // .out.sav.kelvor- above, so anything starting with .g.txt would be a leftover.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(f.dir))
        entries += e.path().filename().string().rfind(".g.txt", 0) == 0;
    EXPECT_EQ(entries, 0);
}

// A graph file that the system stops half-way (a full disk; here a file size
// limit, which any user may set): one line names the file, says it was not
// written and why in the system's words, with no error numbers, and the
// earlier file stays.
TEST(CurveFile, AFileCutShortIsNotWrittenWithTheSystemsReason) {
    test::Table8Fixture f;
    // Two scales give well over a thousand rows, far more than the 512 bytes allowed below, so the
    // write is sure to hit the limit.
    twoscales(f);
    const std::string path = f.path("g.txt");
    writefile(path, "earlier");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit is copied from the old values, because a
    // process without privileges could not raise it again afterwards.
    rlimit small = old;
    small.rlim_cur = 512;
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. While it
    // is ignored the write fails with EFBIG instead, whose system text is the "File too large"
    // expected below.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    curvedata(f.a, path, 4, "\t");
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The handler returns after the limit is lifted; in the other order a long write in between
    // could end the test program. Both settings are process-wide, so they are put back before the
    // checks.
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(f.showsPart(path + " not written - File too large"));
    EXPECT_FALSE(f.showsPart("Error reported is"));
    EXPECT_FALSE(f.showsPart("Failure opening output file"));
    EXPECT_EQ(readfile(path), "earlier");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(f.dir))
        entries += e.path().filename().string().rfind(".g.txt", 0) == 0;
    EXPECT_EQ(entries, 0);
}

// The count models' categories are their counts: the curves of a dichotomy
// (D), binomial trials (B4) and Poisson counts (P) carry codes 0..top, and
// their expected scores are the hand-worked ones (P(1) = exp(x)/(1+exp(x)),
// m trials: m p, Poisson: exp(x) while the top is far).
TEST(CurveGrid, CountScalesCarryCodesFromZero) {
    struct Case {
        const char* model;
        int kind;
        int top;
        double (*expected)(double x);
    };
    const Case cases[] = {
        {"D", 1, 1, [](double x) { return std::exp(x) / (1 + std::exp(x)); }},
        {"B4", 1, 4, [](double x) { return 4 * std::exp(x) / (1 + std::exp(x)); }},
        {"P", 2, 255, [](double x) { return std::exp(x); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        test::Table8Fixture f;
        std::vector<int> codes;
        std::vector<float> thresholds;
        for (int k = 0; k <= c.top; ++k) codes.push_back(k);
        for (int k = 1; k <= c.top; ++k) thresholds.push_back(0.0f);
        // The thresholds are all 0, so the curve has to come from the kind. Read as a rating
        // scale, B4 at x = 1 would expect 3.45, whereas four trials at p = .731 expect 2.92.
        f.scales({{codes, thresholds, std::vector<double>(codes.size(), 5), c.kind}});
        // A count scale's categories are not recoded: the run leaves its
        // category map at 0.
        std::fill(f.a.arrays.catmap[0].begin(), f.a.arrays.catmap[0].end(), std::int16_t{0});
        const CurveRange range = curverange(f.a.arrays, f.a.models, f.a.settings);
        std::vector<std::int32_t> want(static_cast<std::size_t>(c.top) + 1);
        for (int k = 0; k <= c.top; ++k) want[static_cast<std::size_t>(k)] = k;
        EXPECT_EQ(headingcodes(f.a.arrays, range.maxtop), want);
        const auto rows = curvegrid(f.a.arrays, f.a.settings, 1, range);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().expectedcode, 0);
        // A Poisson mean reaches 255 only at x = ln 255, about 5.5, so the code of its last row is
        // not checked here.
        if (c.top < 255) {
            EXPECT_EQ(rows.back().expectedcode, c.top);
        }
        for (const CurvePoint& r : rows) {
            // Within 3 logits the Poisson mean is at most exp(3), about 20, so cutting the counts
            // off at 255 does not show. Further out the plain exp(x) would no longer hold.
            if (std::fabs(r.measure) > 3) continue;
            EXPECT_NEAR(r.expected, c.expected(r.measure), 5e-4) << r.measure;
            EXPECT_EQ(r.expectedcode, std::lround(r.expected)) << r.measure;
        }
        const auto lines = curvelines(f.a.arrays, f.a.models, f.a.settings, 4, "\t", true, "");
        // The 38 characters end with the P of the second probability heading, which is there even
        // for the dichotomy with top 1.
        EXPECT_EQ(lines[0].substr(0, 38), "Scale\tMeasure\tExpected\tExpCat\tProb:0\tP");
        EXPECT_NE(lines[0].find("\tProb:" + std::to_string(c.top)), std::string::npos);
        EXPECT_EQ(lines[0].find("\tProb:" + std::to_string(c.top + 1)), std::string::npos);
    }
}
