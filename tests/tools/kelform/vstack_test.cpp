// The variable list: order of first assignment, in-place replacement, exact names.
#include <gtest/gtest.h>

#include "tools/kelform/variablelist.h"

using namespace kelvor::kelform;

namespace {
// Spells out the stored form of one variable: \x01, name, \x02, value, \x02. Expected lists are
// built from this.
std::string entry(const std::string& name, const std::string& value) { return "\x01" + name + "\x02" + value + "\x02"; }
}  // namespace

TEST(Vstack, ReassignmentKeepsFirstPlace) {
    std::string list;
    EXPECT_EQ(setvariable(list, "A", "1"), "");
    EXPECT_EQ(setvariable(list, "B", "\"two\""), "");
    EXPECT_EQ(setvariable(list, "A", "12.5"), "");
    EXPECT_EQ(list, entry("A", "12.5") + entry("B", "\"two\""));
    // Assigning an empty value keeps the entry and its place; it doesn't remove the variable.
    EXPECT_EQ(setvariable(list, "A", ""), "");
    EXPECT_EQ(list, entry("A", "") + entry("B", "\"two\""));
    const auto entries = variableentries(list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].value, "");
    EXPECT_EQ(entries[1].value, "\"two\"");
}

TEST(Vstack, NamesMatchWholeAndExactly) {
    std::string list;
    setvariable(list, "AB", "1");
    setvariable(list, "ABC", "2");
    std::string value;
    // B is the tail of AB, and AB is the start of ABC. Neither partial match may be taken for the
    // name.
    EXPECT_EQ(findvariable(list, "B", value), VariableLookup::missing);
    EXPECT_EQ(findvariable(list, "ab", value), VariableLookup::missing);
    ASSERT_EQ(findvariable(list, "ABC", value), VariableLookup::found);
    EXPECT_EQ(value, "2");
    ASSERT_EQ(findvariable(list, "AB", value), VariableLookup::found);
    EXPECT_EQ(value, "1");
}

TEST(Vstack, DamagedEntryIsReportedNotRead) {
    // The \x02 that should close the value is missing. The literal is split because a hex escape
    // takes in every hex digit after it, so "\x025" would be read as one character.
    std::string list =
        "\x01"
        "A\x02"
        "5";
    const std::string before = list;
    EXPECT_EQ(setvariable(list, "A", "6"), "Vstack format failure: A");
    // The failure is reported as text and the list is left exactly as it was.
    EXPECT_EQ(list, before);
    std::string value;
    EXPECT_EQ(findvariable(list, "A", value), VariableLookup::damaged);
    EXPECT_TRUE(variableentries(list).empty());
}

TEST(Vstack, ValueHoldingMarkerIsCutAtIt) {
    std::string list;
    setvariable(list, "A", "x\x02y");
    std::string value;
    ASSERT_EQ(findvariable(list, "A", value), VariableLookup::found);
    EXPECT_EQ(value, "x");
    // The old value ends at the first \x02, so only the x is replaced by z, and the rest of the
    // first value, "y\x02", stays behind in the list.
    setvariable(list, "A", "z");
    EXPECT_EQ(list,
              "\x01"
              "A\x02"
              "z\x02"
              "y\x02");
}
