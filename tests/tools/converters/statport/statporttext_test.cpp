// statport's text rules: quotes, widths, names, the output name, the number
// pattern and the two message forms.
#include "tools/converters/statport/statporttext.h"

#include <gtest/gtest.h>

namespace kelvor::statport {
namespace {

// Blanks around the text go first, then one quote at each end, each on its own: "\" a" has only
// the opening one and also loses the blank behind it. A second pair of quotes and a quote inside a
// word stay.
TEST(StatportText, TrimquoteTakesOneQuoteAtEachEnd) {
    const std::pair<std::string, std::string> cases[] = {
        {"  \"Rater A\" ", "Rater A"},
        {"'score'", "score"},
        {"\"\"x\"\"", "\"x\""},
        {"\" a", "a"},
        {"\"", ""},
        {"it's", "it's"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trimquote(in), out) << in;
}

TEST(StatportText, FieldsFillTheTableFromTheFirst) {
    // Old entries show which ones a call leaves alone. The count is of entries filled: a tab at
    // the end adds none, fields beyond the table are dropped, yet an empty line still fills one.
    std::vector<std::string> table(3, "old");
    EXPECT_EQ(splitfields("a\t\"b c\"\t", table), 2u);
    EXPECT_EQ(table, (std::vector<std::string>{"a", "b c", "old"}));
    EXPECT_EQ(splitfields("1\t2\t3\t4\t5", table), 3u);
    EXPECT_EQ(table, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(splitfields("", table), 1u);
    EXPECT_EQ(table[0], "");
}

TEST(StatportText, WidthsAreRoundedLeadingNumbers) {
    std::vector<double> types(9, 99);
    EXPECT_EQ(splitwidths("-3\t12\t\t-1.5\t2.5\t2.5E2\tabc\t- 2 x\t\"7\"", types), 9u);
    // Halves go to the even number, -1.5 to -2 and 2.5 to 2. Reading stops at the first character
    // that fits no number, so "- 2 x" gives -2, and a field without a number overwrites its 99
    // with 0.
    EXPECT_EQ(types, (std::vector<double>{-3, 12, 0, -2, 2, 250, 0, -2, 7}));
}

TEST(StatportText, NamesBecomeValidSpssNames) {
    // A reserved word in any case gets a # added, while a final point or underscore is replaced by
    // one. Other characters that are not allowed become points, the two-byte Ä a single one, and a
    // name that then starts with no letter gets a Z in front: "Ärger", ".rger", "Z.rger".
    const std::pair<std::string, std::string> cases[] = {
        {"with", "with#"},           {"All", "All#"},
        {"3rd go", "Z3rd.go"},       {"2nd try", "Z2nd.try"},
        {"total.", "total#"},        {"score_", "score#"},
        {"E-Number", "E.Number"},    {"", "Z"},
        {"  'Rater A' ", "Rater.A"}, {"Infit MnSq", "Infit.MnSq"},
        {"Ärger", "Z.rger"},         {"#x", "Z#x"},
        {"a@b$c", "a@b$c"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(spssvarname(in), out) << in;
}

TEST(StatportText, SavIsAppendedUnlessPresent) {
    // Only the end of the name counts, in any case, and a bare ".sav" is taken as a name without
    // an extension.
    const std::pair<std::string, std::string> cases[] = {
        {"/out/scores", "/out/scores.sav"},
        {"/out/SCORES.SAV", "/out/SCORES.SAV"},
        {"/out/s.Sav", "/out/s.Sav"},
        {"/out/s.sav.txt", "/out/s.sav.txt.sav"},
        {".sav", ".sav.sav"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(savname(in), out) << in;
}

TEST(StatportText, NumberPattern) {
    // At most two decimals, no zero before the point, and the point stays even with nothing after
    // it, so 0 is a lone point.
    const std::pair<double, std::string> cases[] = {
        {3.5, "3.5"}, {2, "2."}, {0.25, ".25"}, {0, "."}, {-0.5, "-.5"}, {1234.5678, "1234.57"}, {-12, "-12."},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(hashpattern(x), text) << x;
}

TEST(StatportText, MessageForms) {
    EXPECT_EQ(spsserrorbox("spssSetVarName", 28, "VAR2 0"),
              "spssSetVarName failed. SPSS Error code: 28. Local parameter value: VAR2 0");
    // A blank parameter adds nothing after the colon and its space.
    EXPECT_EQ(spsserrorbox("spssCommitHeader", 13, " "),
              "spssCommitHeader failed. SPSS Error code: 13. Local parameter value: ");
    EXPECT_EQ(spssopenerror("spssOpenWrite failed", 1, "/o/s.sav"), "spssOpenWrite failed: 1\r\n/o/s.sav");
    // The minus sign takes the place of the space that stands before a positive code.
    EXPECT_EQ(spssopenerror("spssSetCompression failed", -2, "/o/s.sav"), "spssSetCompression failed:-2\r\n/o/s.sav");
}

}  // namespace
}  // namespace kelvor::statport
