// The expression evaluator: values, strict left-to-right operators, errors
// with their columns, and bounds on hostile expressions.
#include "tools/kelform/expreval.h"

#include <gtest/gtest.h>

#include "tools/kelform/variablelist.h"

using namespace kelvor::kelform;

namespace {

struct Case {
    const char* expression;
    const char* value = nullptr;  // when the evaluation succeeds
    const char* error = nullptr;  // message and text when it fails
    int column = 0;
};

// Each call has its own control values, so a test that looks at the flags an evaluation leaves
// must call evaluateexpression itself.
Evaluation evaluate(const std::string& expression, const std::string& variablelist = {},
                    const std::string& record = {}) {
    ControlValues controlvalues = startcontrolvalues();
    return evaluateexpression(expression, variablelist, record, controlvalues);
}

// Checks both halves of the result: a success has column 0 and no error, a failure has an empty
// value, so a half-finished result cannot slip through.
void check(const Case& c, const std::string& variablelist = {}) {
    const Evaluation e = evaluate(c.expression, variablelist);
    if (c.error == nullptr) {
        EXPECT_TRUE(e.ok()) << c.expression << ": " << e.error;
        EXPECT_EQ(e.value, c.value) << c.expression;
        EXPECT_EQ(e.column, 0) << c.expression;
    } else {
        EXPECT_EQ(e.error, c.error) << c.expression;
        EXPECT_EQ(e.column, c.column) << c.expression;
        EXPECT_EQ(e.value, "") << c.expression;
    }
}

// Builds the list with setvariable, in the order given, so the tests do not depend on how the list
// is laid out. String values must bring their own quotes.
std::string vstackof(std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::string list;
    for (const auto& [name, value] : entries) setvariable(list, name, value);
    return list;
}

}  // namespace

TEST(Expreval, ValuesInSinglePrecision) {
    // Operators have no precedence: 2+3*4 is (2+3)*4 = 20 and 2^3^2 is 8^2 = 64. Computed numbers
    // have at most seven significant digits and no zero before the point, but a lone number such
    // as 007 comes back as written. Comparing strings ignores outer blanks, though not case.
    const Case cases[] = {
        {"7/8", ".875"},
        {"1/7", ".1428571"},
        {"1/3", ".3333333"},
        {"123456789+0", "1.234568E+08"},
        {"10000000+0", "1E+07"},
        {"-1/4", "-.25"},
        {"2^3^2", "64"},
        {"((7))", "7"},
        {"1 = 1.0", "1"},
        {"2+3*4", "20"},
        {"10-4-3", "3"},
        {"2*(3+4)", "14"},
        {"-3", "-3"},
        {"+5", "5"},
        {"10/4", "2.5"},
        {"0.5*2", "1"},
        {"", "0"},
        {"   ", "0"},
        {"007", "007"},
        {"5.", "5."},
        {"3 < = 4", "1"},
        {"4 >< 4", "0"},
        {"5 <> = 5", "1"},
        {"-3 < 2", "1"},
        {"1 & 0", "0"},
        {"2 | 0", "1"},
        {"\"a+b\"", "\"a+b\""},
        {"\"x\"+\"yz\"", "\"xyz\""},
        {"\" ab \" = \"ab\"", "1"},
        {"\"a\" = \"A\"", "0"},
        {"\"ab\" < \"abc\"", "1"},
        {"(\"(\")", "\"(\""},
        {"1\t+\t2", "3"},
    };
    for (const Case& c : cases) check(c);
}

TEST(Expreval, ErrorsWithTheirColumns) {
    // A is defined so that (A+1)*C gets past its first part and fails at C.
    const std::string variablelist = vstackof({{"A", "1"}});
    // Columns count from 1 in the whole expression, even where the message quotes less of it: " X"
    // alone is quoted from 1 + X, yet the column is 5. A sign is accepted at the start but not
    // after an operator, so 2*-3 fails at the asterisk.
    const Case cases[] = {
        {"5*", nullptr, "Invalid trailing operator: 5*", 2},
        {"(A+1)*C", nullptr, "Unknown variable name: C", 7},
        {"(1+2)+x", nullptr, "Unknown variable name: x", 7},
        {"1 + X", nullptr, "Unknown variable name:  X", 5},
        {"3x", nullptr, "Non-numeric in numeric field: 3x", 2},
        {"5 >> 6", nullptr, "Duplicate >>: 5 >> 6", 3},
        {"5 << 6", nullptr, "Duplicate <<: 5 << 6", 3},
        {"5 == 6", nullptr, "Duplicate ==: 5 == 6", 3},
        {"2 < -3", nullptr, "Invalid trailing operator: 2 < ", 3},
        {"2*-3", nullptr, "Invalid trailing operator: 2*", 2},
        {"*5", nullptr, "Invalid leading operator: *5", 1},
        {"= 5", nullptr, "Invalid leading operator: = 5", 1},
        {"\"ab\"-\"cd\"", nullptr, "Invalid character field operator: \"ab\"-\"cd\"", 5},
        {"\"ab\"+1", nullptr, "Unmatched character field: \"ab\"+1", 1},
        {"1+\"ab\"", nullptr, "Unmatched character field: 1+\"ab\"", 3},
        {"\"ab", nullptr, "Unmatched quote: \"ab", 1},
        {"x\"ab\"", nullptr, "Operator expected: x\"ab\"", 2},
        {"\"ab\" x", nullptr, "Operator expected: \"ab\" x", 5},
        {"1.2.3", nullptr, "Multiple decimal points: 1.2.3", 2},
        {"12a", nullptr, "Non-numeric in numeric field: 12a", 3},
        {"1 2", nullptr, "Non-numeric in numeric field: 1 2", 2},
        {"(1+2", nullptr, "Unmatched (: (1+2", 1},
        {"1+2)", nullptr, "Unmatched ): 1+2)", 4},
        {")(", nullptr, "Unmatched ): )(", 1},
    };
    for (const Case& c : cases) check(c, variablelist);
}

// A parenthesised part is replaced by its value before the rest is read
// again; a fault found then still quotes and points into the text as written.
TEST(Expreval, ErrorsAfterAReplacedPartQuoteTheTextAsWritten) {
    // In (1)x the x stands second once (1) has become 1, but it must be reported at column 4,
    // where it was typed. In 2*($C(4) the inner pair is complete, so the bracket left open is the
    // one at column 3. A fault inside brackets, as in ((3) 4), quotes the inner text and counts
    // from its start.
    const Case cases[] = {
        {"2*($C(4)", nullptr, "Unmatched (: 2*($C(4)", 3},
        {"(2)+(1", nullptr, "Unmatched (: (2)+(1", 5},
        {"(1)x", nullptr, "Non-numeric in numeric field: (1)x", 4},
        {"1 + (2) + X", nullptr, "Unknown variable name:  X", 11},
        {"(1+(2))*", nullptr, "Invalid trailing operator: (1+(2))*", 8},
        {"((3) 4)", nullptr, "Non-numeric in numeric field: (3) 4", 5},
    };
    for (const Case& c : cases) check(c);
}

// A field evaluated as the argument of $U, $I or $N: a fault is quoted and
// placed within the field as the user wrote it, never in the command wrapped
// round it.
TEST(Expreval, FieldErrorsQuoteTheFieldAsWritten) {
    struct FieldCase {
        const char* command;
        const char* field;
        const char* value;
        const char* error;
        int column;
    };
    const FieldCase cases[] = {
        {"$U", "$C(4", nullptr, "Unmatched (: $C(4", 3},
        {"$U", "$C4)", nullptr, "Unmatched ): $C4)", 4},
        {"$U", "(1", nullptr, "Unmatched (: (1", 1},
        {"$U", "\"Ann", nullptr, "Unmatched quote: \"Ann", 1},
        {"$I", "2+", nullptr, "Invalid trailing operator: 2+", 2},
        {"$N", "1 + X", nullptr, "Unknown variable name:  X", 5},
        {"$U", "$C4 + 0", nullptr, "Unmatched character field: $C4 + 0", 1},
        {"$U", "($C(2)", nullptr, "Unmatched (: $C(2", 4},
        {"$U", "$C(2)", "b", nullptr, 0},
        {"$I", "(2.6)*2", "5", nullptr, 0},
        {"$U", "\"a(\"", "a(", nullptr, 0},
    };
    for (const FieldCase& c : cases) {
        ControlValues controlvalues = startcontrolvalues();
        // Set here so that the record a,b splits into two fields and $C(2) finds b.
        controlvalues[kSeparator] = ',';
        const Evaluation e = evaluatefield(c.command, c.field, {}, "a,b", controlvalues);
        if (c.error == nullptr) {
            EXPECT_EQ(e.value, c.value) << c.field << ": " << e.error;
        } else {
            EXPECT_EQ(e.error, c.error) << c.field;
            EXPECT_EQ(e.column, c.column) << c.field;
            // Some of these fields may have touched the record before failing; after a failure the
            // flag must be 0 all the same.
            EXPECT_EQ(controlvalues[kRecordDepends], 0) << c.field;
        }
    }
}

// The cases left open end as errors at the operator.
TEST(Expreval, ArithmeticFaultsAreErrors) {
    // The largest single precision number is about 3.4E+38, so 10^38 still fits and 10^39 does
    // not. The base -8 is written as (0-8) to make it a computed value, and the column then points
    // at the power sign behind the brackets.
    const Case cases[] = {
        {"1/0", nullptr, "Division by zero: 1/0", 2},
        {"0/0", nullptr, "Division by zero: 0/0", 2},
        {"(0-8)^.5", nullptr, "Invalid power: (0-8)^.5", 6},
        {"10^39", nullptr, "Numeric overflow: 10^39", 3},
        {"10^38", "1E+38"},
    };
    for (const Case& c : cases) check(c);

    // Values beyond single precision, or a negative power of 0, read from variables.
    const std::string variablelist = vstackof({{"BIG", "1E39"}, {"TOP", "3E38"}, {"N", "-1"}});
    // The power -1 has to come from a variable, because a minus directly after ^ would be refused
    // as a trailing operator before any power is worked out.
    check({"0^N", nullptr, "Invalid power: 0^N", 2}, variablelist);
    check({"BIG+0", nullptr, "Numeric overflow: BIG+0", 4}, variablelist);
    // TOP itself fits into single precision, so here it is the product, 3E39, that overflows,
    // whereas BIG is already too large as an operand.
    check({"TOP*10", nullptr, "Numeric overflow: TOP*10", 4}, variablelist);
    // A comparison needs its operands as numbers too, so it fails although its own result would be
    // just 0 or 1.
    check({"TOP < BIG", nullptr, "Numeric overflow: TOP < BIG", 5}, variablelist);
}

TEST(Expreval, VariablesAreCaseInsensitiveAndSetTheDependenceFlag) {
    const std::string variablelist = vstackof({{"A", "2"}, {"B", "\"x\""}});
    // One set is shared by all the evaluations below on purpose: the flag goes to -1 for a
    // variable and must return to 0 for 2*3, which shows that each evaluation starts it anew.
    ControlValues controlvalues = startcontrolvalues();
    Evaluation e = evaluateexpression("a*3", variablelist, "", controlvalues);
    EXPECT_EQ(e.value, "6");
    EXPECT_EQ(controlvalues[kRecordDepends], -1);
    e = evaluateexpression("2*3", variablelist, "", controlvalues);
    EXPECT_EQ(controlvalues[kRecordDepends], 0);
    // A = B + 1 means (A = B) + 1.
    e = evaluateexpression("A=2+1", variablelist, "", controlvalues);
    // With A = 2, A=2 gives 1 and adding 1 gives 2. Adding first would compare 2 with 3 and give
    // 0.
    EXPECT_EQ(e.value, "2");
    e = evaluateexpression("B+\"yz\"", variablelist, "", controlvalues);
    EXPECT_EQ(e.value, "\"xyz\"");
    // A is known and would set the flag; the failure comes afterwards, at Q.
    e = evaluateexpression("A+Q", variablelist, "", controlvalues);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(controlvalues[kRecordDepends], 0);  // cleared after a failure
}

TEST(Expreval, NestingIsBoundedNotTheStack) {
    // 999 pairs of parentheses are 1,000 nested evaluations: allowed.
    const std::string deep = std::string(999, '(') + "7" + std::string(999, ')');
    // The case holds a bare pointer into the string, so the string must be a named variable that
    // outlives the call.
    check({deep.c_str(), "7"});
    // One more pair makes 1,000 pairs and 1,001 nested evaluations, the first depth that is
    // refused.
    const std::string deeper = "(" + deep + ")";
    const Evaluation e = evaluate(deeper);
    // Searching backwards from position 0 can match at the very start alone, so this tests the
    // beginning of the message.
    EXPECT_EQ(e.error.rfind("Expression too complex: ", 0), 0u);
    EXPECT_GT(e.column, 0);

    // 999 operators: the sum of 1,000 ones. 10,000 operators are too many.
    std::string sum = "1";
    for (int k = 0; k < 999; ++k) sum += "+1";
    check({sum.c_str(), "1000"});
    std::string hostile = "1";
    for (int k = 0; k < 10000; ++k) hostile += "+1";
    EXPECT_EQ(evaluate(hostile).error.rfind("Expression too complex: ", 0), 0u);
}
