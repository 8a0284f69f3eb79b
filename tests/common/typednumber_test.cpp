/*
 * Pins down two readers that treat failure differently: valuenumber() answers text without a
 * leading number with 0 and an oversized one with the largest double, while readtypednumber()
 * returns 0 for both and clears `found`.
 */
#include "common/typednumber.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace kelvor {
namespace {

TEST(TypedNumber, ReadsTheLeadingNumberWithBlanksAnywhereAndTheRadixForms) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"&H1F", 31},     {"&h1f", 31}, {" &O17", 15}, {"&O19", 1}, {"&H", 0},  {"1D2", 100}, {"1 2", 12}, {"1\n2", 12},
        {"\t-2.5", -2.5}, {"1,5", 1},   {"4.5x", 4.5}, {"", 0},     {"abc", 0}, {"inf", 0},   {"- 3", -3},
    };
    for (const auto& c : cases) EXPECT_EQ(valuenumber(c.text), c.value) << c.text;
}

TEST(TypedNumber, ANumberBeyondTheDoublesIsHeldAtTheLargestSoRangeChecksRefuseIt) {
    EXPECT_EQ(valuenumber("1E999"), std::numeric_limits<double>::max());
    EXPECT_EQ(valuenumber("-1E999"), -std::numeric_limits<double>::max());
    // 400 hex digits would reach 16^400, about 1e481, beyond any finite double; the result must
    // stay at or below 1.6e301.
    EXPECT_LE(valuenumber("&H" + std::string(400, 'F')), 1e300 * 16);
}

TEST(TypedNumber, TheLocaleReadingSaysWhetherItFoundANumber) {
    const NumberSeparators plain = separatorsof("C");
    // Starts true, so the empty text has to clear it.
    bool found = true;
    EXPECT_EQ(readtypednumber("", plain, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(readtypednumber("1e999", plain, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(readtypednumber(" 7", plain, &found), 7);
    EXPECT_TRUE(found);
    const NumberSeparators comma{',', '.'};
    EXPECT_EQ(readtypednumber("1,5", comma, &found), 1.5);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kelvor
