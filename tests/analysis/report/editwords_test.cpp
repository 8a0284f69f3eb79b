/*
 * Edit words are line pictures in which fields stand among literal text, and the tests run values
 * through them from left to right. editfield cuts the picture into tokens from a 1-based position,
 * and the writers copy tokens to the line until they meet a field of their own kind, then fill it.
 * Calls that build one line therefore share the line, the picture and the position, and must come
 * in the order of the fields. A writer that finds no field reports a failure through the run,
 * which the tests see in the host's messages and in the run state.
 */
#include "analysis/report/editwords.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/core/errorreporter.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/failurehost.h"

using namespace kelvor;

TEST(EditField, SplitsTheEditWordIntoTokens) {
    // Both backslashes count towards a text field's width, so the last two fields are six and five
    // columns wide. The blanks between fields are tokens of their own.
    const std::string word = "######.# #####.# ####.## ###.## ! \\    \\ \\   \\ ";
    std::vector<std::string> tokens;
    int position = 1;
    // An empty token is the only end signal, and by then position stands one past the last
    // character.
    for (std::string t = editfield(word, position); !t.empty(); t = editfield(word, position)) tokens.push_back(t);
    const std::vector<std::string> expected = {"######.#", " ", "#####.#", " ",        "####.##", " ",       "###.##",
                                               " ",        "!", " ",       "\\    \\", " ",       "\\   \\", " "};
    EXPECT_EQ(tokens, expected);
    EXPECT_EQ(position, static_cast<int>(word.size()) + 1);

    struct Case {
        std::string word;
        std::vector<std::string> tokens;
    };
    // A point opens no number field, so ".##" gives a literal point and a two-wide field, while a
    // comma between # signs stays inside the field.
    const Case cases[] = {
        {".##", {".", "##"}},       {"ab&cd", {"ab", "&", "cd"}},
        {"\\abc", {"\\abc"}},  // no closing backslash: to the end
        {"#,###x", {"#,###", "x"}}, {"Mean=####.##", {"Mean=", "####.##"}},
        {"!!", {"!", "!"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        int p = 1;
        for (std::string t = editfield(c.word, p); !t.empty(); t = editfield(c.word, p)) got.push_back(t);
        EXPECT_EQ(got, c.tokens) << c.word;
    }
}

class EditWords : public ::testing::Test {
protected:
    // Members are built in this order: the run needs the host, and the failure reporter needs the
    // run.
    test::MessageHost host;
    Analysis a{host};
    RunFailures failures{a};
    void SetUp() override { a.settings.utf8encoded = "?"; }
};

TEST_F(EditWords, TextFieldsPadOrCutInDisplayColumns) {
    struct Case {
        std::string word, value, line;
    };
    // Each of these Chinese characters counts as 1.8 columns. Two take 3.6 of four columns, and a
    // further blank would make 4.6, so none is added. In three columns one character and one blank
    // make 2.8, and the second character is dropped.
    const Case cases[] = {
        {"\\  \\", "ab", "ab  "},
        {"\\  \\", "abcdef", "abcd"},
        {"&", "whole value", "whole value"},
        {"!", "xyz", "x"},
        {"x ###|\\  \\", "ab", "x ###|ab  "},                                // a number field on the way is literal
        {"\\  \\", "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},  // 3.6 columns
        {"\\ \\", "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD "},
    };
    for (const Case& c : cases) {
        std::string line;
        int position = 1;
        edittext(failures, a.settings.utf8encoded, line, c.word, position, c.value);
        EXPECT_EQ(line, c.line) << c.word;
    }
    // Cutting a value that is too long is not a failure.
    EXPECT_EQ(a.run.runstate, RunState::running);
}

TEST_F(EditWords, NumberFieldsUseTheFixedWidthRoutine) {
    std::string line;
    int position = 1;
    // Each call first copies the literals before its field, such as " Mean=", and resumes where
    // the last one stopped. -0.25 in ###.# rounds on its magnitude to -.3, without a leading zero,
    // and 1234567 in four columns becomes 12E5.
    const std::string word = "\\ \\ Mean=####.## S.D.=###.# N=####";
    edittext(failures, a.settings.utf8encoded, line, word, position, "A");
    editsingle(failures, line, word, position, 2.5f);
    editdouble(failures, line, word, position, -0.25);
    editlong(failures, line, word, position, 1234567);
    EXPECT_EQ(line, "A   Mean=   2.50 S.D.=  -.3 N=12E5");
    EXPECT_EQ(a.run.runstate, RunState::running);
}

TEST_F(EditWords, WholeNumbersAreRightAlignedWhenTheyFit) {
    struct Case {
        std::string word;
        long long value;
        std::string line;
    };
    // An exponent replaces the digits that do not fit: 32000 in three columns leaves room for one
    // digit and "E4". A field with a decimal place shows it even for a whole number, so 12 gives
    // 12.0.
    const Case cases[] = {
        {"####", 123, " 123"}, {"####", 1234, "1234"}, {"####", -123, "-123"},      {"####", 1234567, "12E5"},
        {"##.#", 12, "12.0"},  {"###", 32000, "3E4"},  {"\\ \\ ##", 7, "\\ \\  7"},  // a text field on the way is
                                                                                     // literal
    };
    for (const Case& c : cases) {
        std::string line;
        int position = 1;
        // Values in the 16-bit range go through editinteger, the rest through editlong; of these
        // cases only 1234567 is too large.
        if (c.value >= -32768 && c.value <= 32767)
            editinteger(failures, line, c.word, position, static_cast<std::int16_t>(c.value));
        else
            editlong(failures, line, c.word, position, static_cast<std::int32_t>(c.value));
        EXPECT_EQ(line, c.line) << c.word << " " << c.value;
    }
}

TEST_F(EditWords, CountsDropTheDecimalsOfWholeValues) {
    struct Case {
        std::string word;
        float value;
        std::string line;
    };
    // Decimals are blanked, not removed, so 12 in ####.# keeps its units digit in column four and
    // two blanks follow. A fraction in a field without decimals gets one, rounded half up: 2.25
    // shows as 2.3.
    const Case cases[] = {
        {"####.#", 12, "  12  "},    {"####.#", 0, "   0  "},  // zero shows where the units digit stands
        {"######", 2.5f, "   2.5"},                            // a fraction in a whole-number field
        {"######", -1.5f, "  -1.5"}, {"#####", 2.25f, "  2.3"},         {"###", 7, "  7"},
        {"#####", 0, "    0"},       {"Count=#####", 3, "Count=    3"}, {"####.#", 2.5f, "   2.5"},
    };
    for (const Case& c : cases) {
        std::string line;
        int position = 1;
        editcount(failures, line, c.word, position, c.value);
        EXPECT_EQ(line, c.line) << c.word << " " << c.value;
    }
}

TEST_F(EditWords, AUsedUpEditWordStopsTheRun) {
    struct Case {
        int writer;
        std::string message;
    };
    // The text writer fails with number 12, the number writers with 13. A number carries its sign
    // place into the message: a blank when positive, a minus when negative, hence "for-2.5"
    // without a gap.
    const Case cases[] = {
        {0, "Failure (12)! Edit word missing for: abc  Contact the Kelvor developers"},
        {1, "Failure (13)! Edit word missing for:  2.5  Contact the Kelvor developers"},
        {2, "Failure (13)! Edit word missing for-2.5  Contact the Kelvor developers"},
        {3, "Failure (13)! Edit word missing for 12  Contact the Kelvor developers"},
    };
    for (const Case& c : cases) {
        // Each case needs its own host and run, because a failure leaves its message behind and
        // sets the run to stopping.
        test::MessageHost h;
        Analysis run(h);
        RunFailures failures(run);
        std::string line;
        int position = 1;
        const std::string word = "Mean= ";
        switch (c.writer) {
            case 0: edittext(failures, run.settings.utf8encoded, line, word, position, "abc"); break;
            case 1: editsingle(failures, line, word, position, 2.5f); break;
            case 2: editdouble(failures, line, word, position, -2.5); break;
            default: editinteger(failures, line, word, position, 12); break;
        }
        EXPECT_EQ(line, "Mean= ");  // the literals, nothing for the value
        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_EQ(h.messages[0], c.message);
        EXPECT_EQ(run.run.runstate, RunState::stopping);
    }
}
