/*
 * Checks the hex texts of numbers and the sort keys built on them. Numbers are written byte by
 * byte in memory order, read back, or swapped into big-endian order, in which texts can be
 * compared from the left. The reading and swapping routines report a text of the wrong length
 * through RunFailures, which shows a message and sets the run to stopping, yet they still return a
 * result. Tests of these routines therefore look at the host's messages and the run state as well.
 */
#include "analysis/report/sortkeys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/core/errorreporter.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/failurehost.h"

using namespace kelvor;

// The lowest byte comes first, so 0x1234 is written "3412", and 1.0f, whose bits are 3F800000, is
// written "0000803F".
TEST(SortKeys, HexTextsOfWholeNumbersInMemoryOrder) {
    EXPECT_EQ(int16tohex(1), "0100");
    EXPECT_EQ(int16tohex(-1), "FFFF");
    EXPECT_EQ(int16tohex(0x1234), "3412");
    EXPECT_EQ(int32tohex(1), "01000000");
    EXPECT_EQ(int32tohex(0x01020304), "04030201");
    EXPECT_EQ(int32tohex(-2), "FEFFFFFF");
    EXPECT_EQ(singletohex(1.0f), "0000803F");
    EXPECT_EQ(singletohex(-2.0f), "000000C0");
}

TEST(SortKeys, HexTextsReadBack) {
    test::MessageHost host;
    Analysis a(host);
    RunFailures failures(a);
    EXPECT_EQ(hextoint16(failures, "0100"), 1);
    EXPECT_EQ(hextoint16(failures, "FFFF"), -1);
    // Small letters are read as well; the bytes FF 7F make 0x7FFF = 32767.
    EXPECT_EQ(hextoint16(failures, "ff7f"), 32767);
    EXPECT_EQ(hextoint32(failures, "04030201"), 0x01020304);
    EXPECT_EQ(hextoint32(failures, "FFFFFFFF"), -1);
    EXPECT_EQ(hextoint32(failures, "0G000000"), 0);  // reading stops at G
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(a.run.runstate, RunState::running);
}

TEST(SortKeys, WrongLengthsStopTheRunButStillConvert) {
    struct Case {
        int routine;
        std::string text, result, message;
    };
    // What there is gets converted: "0102" read as four bytes gives 1 + 2 x 256 = 513, and a swap
    // of "010203" as two bytes uses the first two and drops the third.
    const Case cases[] = {
        {0, "010", "1", "Failure (10)! Illegal Function Call for CVIhex of: 010.  Contact the Kelvor developers"},
        {1, "0102", "513", "Failure (11)! Illegal Function Call for CVLhex of: 0102.   Contact the Kelvor developers"},
        {2, "0102", "0201", "Failure (1)! Swapl$ not 8 bytes:  4.   Contact the Kelvor developers"},
        {3, "010203", "0201", "Failure (2)! iSwap$ not 4 bytes:  6.   Contact the Kelvor developers"},
    };
    for (const Case& c : cases) {
        // A new host for each case, so that exactly one message can be expected.
        test::MessageHost host;
        Analysis a(host);
        RunFailures failures(a);
        std::string result;
        switch (c.routine) {
            case 0: result = std::to_string(hextoint16(failures, c.text)); break;
            case 1: result = std::to_string(hextoint32(failures, c.text)); break;
            case 2: result = swaphexbytes32(failures, c.text); break;
            default: result = swaphexbytes16(failures, c.text); break;
        }
        EXPECT_EQ(result, c.result) << c.text;
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], c.message);
        EXPECT_EQ(a.run.runstate, RunState::stopping);
    }
}

TEST(SortKeys, SwapsGiveBigEndianTexts) {
    test::MessageHost host;
    Analysis a(host);
    RunFailures failures(a);
    EXPECT_EQ(swaphexbytes32(failures, "01020304"), "04030201");
    // 258 is 0x0102, in memory order "02010000", and swapped "00000102".
    EXPECT_EQ(swaphexbytes32(failures, int32tohex(258)), "00000102");
    EXPECT_EQ(swaphexbytes16(failures, int16tohex(258)), "0102");
    EXPECT_EQ(a.run.runstate, RunState::running);
}

// The first digit is 1 from zero upwards and 0 below, which puts negative values first. Negative
// values use the bits of 1/v, because their own bits grow with the size: -2 gives BF000000, which
// sorts before the BF800000 of -1.
TEST(SortKeys, SortKeysOfSinglesSortLikeTheValues) {
    EXPECT_EQ(sortkey(0.0f), "100000000");
    EXPECT_EQ(sortkey(-0.0f), "100000000");
    EXPECT_EQ(sortkey(1.0f), "13F800000");
    EXPECT_EQ(sortkey(-1.0f), "0BF800000");
    EXPECT_EQ(sortkey(-2.0f), "0BF000000");  // 1/v = -0.5
    EXPECT_EQ(sortkey(2.0f), "140000000");

    // Comparing neighbours is enough, as the order of texts is transitive. The list crosses zero
    // and includes very large and very small sizes.
    const std::vector<float> ascending = {-1e30f, -1000.0f, -2.0f, -1.0f, -0.5f, -1e-6f,
                                          0.0f,   1e-6f,    0.5f,  1.0f,  2.0f,  1000.0f};
    for (std::size_t i = 1; i < ascending.size(); ++i)
        EXPECT_LT(sortkey(ascending[i - 1]), sortkey(ascending[i])) << ascending[i];
}
