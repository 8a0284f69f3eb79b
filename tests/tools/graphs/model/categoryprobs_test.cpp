// Category probabilities, expected score and variance of one item, in both
// graph programs: the enhanced one on doubles, the standard one on floats.
// Hand-worked cases; values the programs print are compared as the data copy
// prints them, and where the two programs' rounding rules
// part ways the bits are compared.
#include "tools/graphs/model/categoryprobs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kelvor::graphmodel;

namespace {

struct Enhanced {
    using Stored = double;
    using Status = std::int64_t;
    static constexpr const ArithmeticRules& rules = enhancedArithmetic;
    static constexpr unsigned mask = 1;
};
struct Standard {
    using Stored = float;
    using Status = std::int32_t;
    static constexpr const ArithmeticRules& rules = standardArithmetic;
    static constexpr unsigned mask = 2;
};
constexpr unsigned both = 3;

// A value as the data copy writes it: 7 decimals below 1, 7 digits from 1
// up, trailing zeros dropped (the values here lie between 1e-5 and 1e6).
std::string digits7(double v) {
    const double size = std::fabs(v);
    int decimals = 7;
    for (double whole = 1; whole <= size && decimals > 0; whole *= 10) --decimals;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
    }
    return out == "-0" ? "0" : out;
}

struct Result {
    std::vector<double> probabilities;
    ModelScore score;
};

// One item at one measure through the program's own types and rules.
// `thresholds` from index 0 (the dispersion), `status` all 1 when empty;
// the probability vector holds 0..last, and starts filled with 9 so that a
// value not written this call shows.
template <typename Program>
Result evaluate(int type, int top, const std::vector<double>& thresholds, std::vector<int> status, double measure,
                double limit, int last) {
    using Stored = typename Program::Stored;
    using Status = typename Program::Status;
    std::vector<Stored> t(thresholds.begin(), thresholds.end());
    if (status.empty()) status.assign(std::size_t(top) + 1, 1);
    std::vector<Status> s(status.begin(), status.end());
    Result r;
    r.probabilities.assign(std::size_t(last) + 1, 9.0);
    const ItemScale<Stored, Status> item{type, top, t, s};
    r.score = modelScore(item, Stored(measure), Stored(limit), std::span<double>(r.probabilities), Program::rules);
    return r;
}

template <typename Program>
class CategoryProbabilities : public ::testing::Test {};
using Programs = ::testing::Types<Enhanced, Standard>;
TYPED_TEST_SUITE(CategoryProbabilities, Programs);

struct Case {
    const char* what;
    unsigned programs;
    int type, top;
    std::vector<double> thresholds;
    std::vector<int> status;
    double measure, limit;
    int last;                           // the probability vector's last index
    std::vector<std::string> expected;  // probabilities 0..last; empty: not checked
    std::string mean, variance;         // "" : not checked
};

// The essays example's rating scale, as Minikel writes it (categories 1..5
// counted from 0, bottom category 1).
const std::vector<double> essays{0, -3.169887, -.2723447, .9424866, 2.499745};

const std::vector<Case> cases = {
    {"thresholds -1, 1 at 0",
     both,
     0,
     2,
     {0, -1, 1},
     {},
     0,
     88,
     2,
     {"0.2119416", "0.5761169", "0.2119416"},
     "1",
     "0.4238831"},
    // 2.832102 on the scale's own numbering, from bottom category 1. As
    // floats the thresholds put the top category at 0.01444235.
    {"the essays scale at 0",
     Enhanced::mask,
     0,
     4,
     essays,
     {},
     0,
     88,
     4,
     {"0.0144423", "0.3437971", "0.4514192", "0.175899", "0.0144423"},
     "1.832102",
     ""},
    {"the essays scale at 0",
     Standard::mask,
     0,
     4,
     essays,
     {},
     0,
     88,
     4,
     {"0.0144423", "0.3437971", "0.4514192", "0.175899", "0.0144424"},
     "1.832102",
     ""},
    // P2/P0 = e^(2B - t2) = e^0.8: the inactive step still adds its B.
    {"an inactive middle category",
     both,
     0,
     2,
     {0, 5, 0.2},
     {1, 0, 1},
     0.5,
     88,
     2,
     {"0.3100255", "0", "0.6899745"},
     "1.379949",
     "0.8556388"},
    {"the dichotomous exponent is capped",
     both,
     0,
     1,
     {0, 10},
     {},
     0,
     5,
     1,
     {"0.9933071", "0.0066929"},
     "0.0066929",
     "0.0066481"},
    {"one category: the dichotomous formula",
     both,
     0,
     0,
     {0, -1},
     {},
     0,
     88,
     1,
     {"0.2689414", "0.7310586"},
     "0.7310586",
     "0.1966119"},
    // Poisson counts fill the whole vector; dispersion 0 gives P(k) ~ e^(kB).
    {"Poisson top 2 fills 0..6",
     both,
     2,
     2,
     {0, 0, 0},
     {},
     0,
     88,
     6,
     {"0.1428571", "0.1428571", "0.1428571", "0.1428571", "0.1428571", "0.1428571", "0.1428571"},
     "3",
     "4"},
    {"binomial, dispersion 0",
     both,
     1,
     2,
     {0, 7, 7},
     {},
     0,
     88,
     2,
     {"0.3333333", "0.3333333", "0.3333333"},
     "1",
     "0.6666667"},
    // Dispersion 1: P(k) ~ C(3, k) at 0, the mean 3/(e^0 + 1) in closed form;
    // status -1 of category 0 never leaves the probabilities unwritten.
    {"binomial, dispersion 1",
     both,
     1,
     3,
     {1, 0, 0, 0},
     {-1, 1, 1, 1},
     0,
     88,
     3,
     {"0.125", "0.375", "0.375", "0.125"},
     "1.5",
     "0.75"},
    {"Poisson, dispersion 1: the mean held to e^5", both, 2, 2, {1, 0, 0}, {}, 10, 5, 2, {}, "148.4132", ""},
    {"sequential steps, top 0", both, 12, 0, {0}, {}, 0.3, 88, 2, {"1", "9", "9"}, "0", "0"},
    {"type 11 steps up", both, 11, 2, {0, 0, 0}, {}, 0, 88, 2, {"0.5", "0.25", "0.25"}, "0.75", "0.6875"},
    {"type 12 steps down", both, 12, 2, {0, 0, 0}, {}, 0, 88, 2, {"0.25", "0.25", "0.5"}, "1.25", "0.6875"},
    {"type 12, every category inactive",
     both,
     12,
     3,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     0,
     88,
     3,
     {"1", "0", "0", "0"},
     "0",
     "0"},
    // Where the programs part ways: the mass left after the last active step.
    {"type 11, every category inactive",
     Enhanced::mask,
     11,
     3,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     0,
     88,
     3,
     {"1", "0", "0", "0"},
     "0",
     "0"},
    {"type 11, every category inactive",
     Standard::mask,
     11,
     3,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     0,
     88,
     3,
     {"0", "0", "0", "1"},
     "3",
     "0"},
    {"type 11, inactive top",
     Enhanced::mask,
     11,
     2,
     {0, 0, 0},
     {1, 1, 0},
     0,
     88,
     2,
     {"0.5", "0.5", "0"},
     "0.5",
     "0.25"},
    {"type 11, inactive top", Standard::mask, 11, 2, {0, 0, 0}, {1, 1, 0}, 0, 88, 2, {"0.5", "0", "0.5"}, "1", "1"},
};

TYPED_TEST(CategoryProbabilities, HandWorkedCases) {
    for (const Case& c : cases) {
        if (!(c.programs & TypeParam::mask)) continue;
        SCOPED_TRACE(c.what);
        const Result r = evaluate<TypeParam>(c.type, c.top, c.thresholds, c.status, c.measure, c.limit, c.last);
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(digits7(r.probabilities[k]), c.expected[k]) << "category " << k;
        if (!c.mean.empty()) {
            EXPECT_EQ(digits7(r.score.expected), c.mean);
        }
        if (!c.variance.empty()) {
            EXPECT_EQ(digits7(r.score.variance), c.variance);
        }
    }
}

TYPED_TEST(CategoryProbabilities, ExactValues) {
    // At the threshold a dichotomy is even, whatever the model type.
    for (int type : {0, 1, 2, 7}) {
        const Result r = evaluate<TypeParam>(type, 1, {0, 0.75}, {}, 0.75, 88, 1);
        EXPECT_EQ(r.probabilities[0], 0.5);
        EXPECT_EQ(r.probabilities[1], 0.5);
        EXPECT_EQ(r.score.expected, 0.5);
    }
    // Far below the threshold the exponent stops at the limit: never 0.
    const Result capped = evaluate<TypeParam>(0, 1, {0, 100}, {}, 0, 88, 1);
    EXPECT_EQ(capped.probabilities[1], 1.0 / (1.0 + std::exp(88.0)));
    // Model types the programs do not draw give zeros from 2 categories up.
    for (int type : {-1, 3, 5, 10}) {
        for (int top : {2, 3}) {
            const Result r = evaluate<TypeParam>(type, top, {0, -1, 0, 1}, {}, 0.5, 88, 3);
            for (int k = 0; k <= top; ++k) EXPECT_EQ(r.probabilities[std::size_t(k)], 0.0) << type;
            EXPECT_EQ(r.score.expected, 0.0);
            EXPECT_EQ(r.score.variance, 0.0);
        }
    }
}

TYPED_TEST(CategoryProbabilities, ExtremeValuesStayFinite) {
    // Thresholds of a million logits, hostile exponent limits, measures far
    // out: every model keeps probabilities in [0, 1] that sum to 1.
    for (int type : {0, 1, 2, 11, 12}) {
        for (double t : {1e6, -1e6}) {
            for (double b : {-1e6, 0.0, 1e6}) {
                for (double limit : {88.0, 1e4, -1e4}) {
                    const Result r = evaluate<TypeParam>(type, 3, {0, t, -t, t}, {}, b, limit, 4);
                    double sum = 0;
                    const int last = type == 2 ? 4 : 3;
                    for (int k = 0; k <= last; ++k) {
                        const double p = r.probabilities[std::size_t(k)];
                        EXPECT_TRUE(p >= 0 && p <= 1) << type << " " << t << " " << b << " " << limit << ": " << p;
                        sum += p;
                    }
                    EXPECT_NEAR(sum, 1.0, 1e-12);
                    EXPECT_TRUE(std::isfinite(r.score.expected) && std::isfinite(r.score.variance));
                }
            }
        }
    }
}

// The bits that tell the programs apart.
TEST(ProgramRounding, DichotomousDifferenceRoundsToTheStoredPrecision) {
    // 1 - 2^-30 is a double but rounds to 1 as a float.
    const double b = std::ldexp(1.0, -30);
    const Result wide = evaluate<Enhanced>(0, 1, {0, 1}, {}, b, 88, 1);
    const Result single = evaluate<Standard>(0, 1, {0, 1}, {}, b, 88, 1);
    EXPECT_EQ(wide.probabilities[1], 1.0 / (std::exp(1.0 - b) + 1.0));
    EXPECT_EQ(single.probabilities[1], 1.0 / (1.0 + std::exp(1.0)));
    EXPECT_NE(wide.probabilities[1], single.probabilities[1]);
}

TEST(ProgramRounding, PoissonClosedFormTakesTheStoredExponential) {
    EXPECT_EQ(evaluate<Enhanced>(2, 2, {1, 0, 0}, {}, 10, 5, 2).score.expected, std::exp(5.0));
    EXPECT_EQ(evaluate<Standard>(2, 2, {1, 0, 0}, {}, 10, 5, 2).score.expected, double(float(std::exp(5.0))));
    // ... and never above 255.
    EXPECT_EQ(evaluate<Standard>(2, 2, {1, 0, 0}, {}, 10, 88, 2).score.expected, 255.0);
}

TEST(ProgramRounding, NormaliserDividesOrMultipliesByTheReciprocal) {
    // Three equal terms e^9: the enhanced program divides each by their sum,
    // the standard one multiplies by the sum's reciprocal, one unit lower.
    const double term = std::exp(9.0);
    const double total = term + term + term;
    const Result wide = evaluate<Enhanced>(0, 2, {0, 0, 0}, {}, 0, 9, 2);
    const Result single = evaluate<Standard>(0, 2, {0, 0, 0}, {}, 0, 9, 2);
    EXPECT_EQ(wide.probabilities[1], term / total);
    EXPECT_EQ(single.probabilities[1], term * (1.0 / total));
    EXPECT_NE(wide.probabilities[1], single.probabilities[1]);
}

TEST(ProgramRounding, VarianceSumsInEachProgramsOrder) {
    const std::vector<double> thresholds{0, -1, 0.5, 1};
    const std::vector<std::int64_t> status{1, 1, 1, 1};
    const ItemScale<double, std::int64_t> item{0, 3, thresholds, status};
    std::vector<double> p(4);
    const double e = expectedScore(item, 0.4, 88.0, std::span<double>(p), enhancedArithmetic);
    const double squaredFirst = ((p[3] * 9 + p[2] * 4) + p[1] * 1) - e * e;
    const double stepwise = (((3 * p[3]) * 3 + (2 * p[2]) * 2) + (1 * p[1]) * 1) - e * e;
    ASSERT_NE(squaredFirst, stepwise);
    EXPECT_EQ(scoreVariance(item, e, std::span<const double>(p), enhancedArithmetic), squaredFirst);
    EXPECT_EQ(scoreVariance(item, e, std::span<const double>(p), standardArithmetic), stepwise);
}

}  // namespace
