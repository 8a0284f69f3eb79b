// The $-commands of the expression language against a current input record.
#include <gtest/gtest.h>

#include "tools/kelform/expreval.h"
#include "tools/kelform/variablelist.h"

using namespace kelvor::kelform;

namespace {

struct Case {
    // A null error means that the expression must succeed with the given value; column is compared
    // for failures alone.
    const char* expression;
    const char* value = nullptr;
    const char* error = nullptr;
    int column = 0;
};

// The control values are taken by copy, so the caller's set stays as it was, but the cases of one
// call share that copy and run in order.
void check(const std::vector<Case>& cases, const std::string& record,
           ControlValues controlvalues = startcontrolvalues(), const std::string& variablelist = {}) {
    for (const Case& c : cases) {
        const Evaluation e = evaluateexpression(c.expression, variablelist, record, controlvalues);
        if (c.error == nullptr) {
            EXPECT_EQ(e.error, "") << c.expression;
            EXPECT_EQ(e.value, c.value) << c.expression;
        } else {
            EXPECT_EQ(e.error, c.error) << c.expression;
            EXPECT_EQ(e.column, c.column) << c.expression;
        }
    }
}

}  // namespace

TEST(ExprCommands, Conversions) {
    std::string variablelist;
    setvariable(variablelist, "V", "-2.5");
    // The record is empty, so $C3 in the last case yields an empty string, which $N turns into 0
    // before 1 is added.
    check({{"$q5", "\"5\""},
           {"$Q", "\"0\""},
           {"$Q\"ab\"", "\"ab\""},
           {"$A\"ab\"", "\"AB\""},
           {"$U\"12\"+1", "13"},
           {"$U\"ab\"", "ab"},
           {"$N\"3+4\"", "7"},
           {"$N\"12.50\"", "12.50"},
           {"$N\"\"", "0"},
           {"$I\"12.5\"", "13"},
           {"$IV", "-3"},
           {"$I10000000000", "0"},
           {"$I(2.6*2)", "5"},
           {"$I-2.5", "-2.5"},
           {"$N$C3+1", "1"}},
          "", startcontrolvalues(), variablelist);
    // The error quotes the text inside the quotes, 1+, and not the command in front of it.
    check({{"$N\"1+\"", nullptr, "Invalid trailing operator: 1+", 3}}, "");
}

TEST(ExprCommands, CommaAndTabFields) {
    // Blanks around a field are dropped, as with " b ". A field between two commas and one past
    // the end both give an empty string, and position 0 or a quoted position gives the first
    // field.
    check({{"$C1", "\"a\""},
           {"$C2", "\"b\""},
           {"$C3", "\"\""},
           {"$C4", "\"d\""},
           {"$C5", "\"\""},
           {"$C0", "\"a\""},
           {"$C\"3\"", "\"a\""}},
          "a, b ,,d");
    // With a blank as separator a run of blanks counts as one. The leading run still ends an empty
    // first field, so x is field 2 and y is field 3.
    ControlValues blank = startcontrolvalues();
    blank[kSeparator] = ' ';
    check({{"$C1", "\"\""}, {"$C2", "\"x\""}, {"$C3", "\"y\""}}, "  x   y", blank);
    // Tab fields lose their outer blanks but keep the inner one, and the command letter may be in
    // either case.
    check({{"$T2", "\"b c\""}, {"$t1", "\"a\""}}, "a\t b c \tz");
}

// Fields as spreadsheets write CSV: a quoted field keeps its separators,
// "" inside stands for one quote, and a quote travels doubled in the value.
TEST(ExprCommands, QuotedFieldsAndQuotesInValues) {
    // A quote in the middle of an unquoted field, as in O"Hara, is plain text. It is doubled in a
    // quoted value and single again once $U takes the quotes off. In the literals, \x89 ends
    // before the m because m is no hex digit; a letter from a to f there would become part of the
    // escape.
    check({{"$C1", "\"Smith, J.\""},
           {"$C2", "\"O\"\"Hara\""},
           {"$C3", "\"3\""},
           {"$U$C2", "O\"Hara"},
           {"$U($C2)", "O\"Hara"},
           {"$N$C3+1", "4"},
           {"$C2+\"!\"", "\"O\"\"Hara!\""},
           {"$C4", "\"D\"\"Arcy, \xC3\x89mile\""},
           {"$C5", "\"\""}},
          "\"Smith, J.\",O\"Hara,3, \"D\"\"Arcy, \xC3\x89mile\"");
    check({{"$T1", "\"a\tb\""}, {"$T2", "\"c\""}}, "\"a\tb\"\tc");
    // The width counts characters of the record, before any doubling: a"b is three characters,
    // filled to four with a blank, and then its quote is doubled.
    check({{"$Q$S1W4", "\"a\"\"b \""}, {"\"x\"\"y\"=\"x\"\"y\"", "1"}}, "a\"b");
}

TEST(ExprCommands, FixedColumns) {
    // The record has two characters, so $S1E3 is filled up with one blank. A width is turned into
    // an end position first: $S4W0 ends at 4 + 0 - 1 = 3 and fails like an end written too small.
    // A start of 40000 is reported as 0.
    check({{"$S1E3", "\"ab \""},
           {"$S1W2", "\"ab\""},
           {"$S5E7", "\" \""},
           {"$S6E8", "\"\""},
           {"$S3E2", nullptr, "End position 2 less than Start position 3: $S3E2", 4},
           {"$S3", nullptr, "Missing Width or End: $S3", 1},
           {"$S1E2W3", nullptr, "Both Width and End: $S1E2W3", 6},
           {"$S4W0", nullptr, "End position 3 less than Start position 4: $S4W0", 4},
           {"$S0E5", nullptr, "Start position 0 less than 1: $S0E5", 3},
           {"$S40000E40005", nullptr, "Start position 0 less than 1: $S40000E40005", 3},
           {"$S1Ex", nullptr, "Unknown variable name: x", 5}},
          "ab");
    // One set of control values serves both calls: the failed one must leave the dependence flag
    // at 0, the one that reads the record must set it to -1.
    ControlValues controlvalues = startcontrolvalues();
    const Evaluation failed = evaluateexpression("$S3", "", "ab", controlvalues);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(controlvalues[kRecordDepends], 0);
    evaluateexpression("$S1E1", "", "ab", controlvalues);
    EXPECT_EQ(controlvalues[kRecordDepends], -1);
}

TEST(ExprCommands, CountersAndUnknownCommands) {
    // $L must return the record count and $G the line group count, so the two get different
    // numbers and a mix-up would show.
    ControlValues controlvalues = startcontrolvalues();
    controlvalues[kRecords] = 12;
    controlvalues[kLineGroups] = 4;
    check({{"$L", "12"},
           {"$g", "4"},
           {"$Lx", nullptr, "Unexpected characters after $L: $Lx", 3},
           {"$L2", nullptr, "Unexpected characters after $L: $L2", 3},
           {"$X1", nullptr, "Unknown $ expression-command, must be one of $A,$C,$G,$I,$L,$N,$Q,$S,$T,$U: $X1", 2},
           {"$", nullptr, "Unknown $ expression-command, must be one of $A,$C,$G,$I,$L,$N,$Q,$S,$T,$U: $", 2}},
          "", controlvalues);
}
