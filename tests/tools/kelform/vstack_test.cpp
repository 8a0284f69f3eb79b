// The variable list: order of first assignment, in-place replacement, exact names.
#include <gtest/gtest.h>

#include "tools/kelform/vstack.h"

using namespace kelvor::kelform;

namespace {
std::string entry(const std::string& name, const std::string& value) { return "\x01" + name + "\x02" + value + "\x02"; }
}  // namespace

TEST(Vstack, ReassignmentKeepsFirstPlace) {
    std::string list;
    EXPECT_EQ(vstackset(list, "A", "1"), "");
    EXPECT_EQ(vstackset(list, "B", "\"two\""), "");
    EXPECT_EQ(vstackset(list, "A", "12.5"), "");
    EXPECT_EQ(list, entry("A", "12.5") + entry("B", "\"two\""));
    EXPECT_EQ(vstackset(list, "A", ""), "");
    EXPECT_EQ(list, entry("A", "") + entry("B", "\"two\""));
    const auto entries = vstackentries(list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].value, "");
    EXPECT_EQ(entries[1].value, "\"two\"");
}

TEST(Vstack, NamesMatchWholeAndExactly) {
    std::string list;
    vstackset(list, "AB", "1");
    vstackset(list, "ABC", "2");
    std::string value;
    EXPECT_EQ(vstackfind(list, "B", value), VstackLookup::missing);
    EXPECT_EQ(vstackfind(list, "ab", value), VstackLookup::missing);
    ASSERT_EQ(vstackfind(list, "ABC", value), VstackLookup::found);
    EXPECT_EQ(value, "2");
    ASSERT_EQ(vstackfind(list, "AB", value), VstackLookup::found);
    EXPECT_EQ(value, "1");
}

TEST(Vstack, DamagedEntryIsReportedNotRead) {
    std::string list = "\x01" "A\x02" "5";
    const std::string before = list;
    EXPECT_EQ(vstackset(list, "A", "6"), "Vstack format failure: A");
    EXPECT_EQ(list, before);
    std::string value;
    EXPECT_EQ(vstackfind(list, "A", value), VstackLookup::damaged);
    EXPECT_TRUE(vstackentries(list).empty());
}

TEST(Vstack, ValueHoldingMarkerIsCutAtIt) {
    std::string list;
    vstackset(list, "A", "x\x02y");
    std::string value;
    ASSERT_EQ(vstackfind(list, "A", value), VstackLookup::found);
    EXPECT_EQ(value, "x");
    vstackset(list, "A", "z");
    EXPECT_EQ(list, "\x01" "A\x02" "z\x02" "y\x02");
}
