// Hostile input ends in an error or the ordinary result: never a crash, a hang
// or a write outside an array.
#include <gtest/gtest.h>
#include <sstream>

#include "common/textutil.h"
#include "tests/support/scratch.h"
#include "tests/tools/kelform/loghost.h"
#include "tools/kelform/expreval.h"
#include "tools/kelform/keywords.h"
#include "tools/kelform/records.h"
#include "tools/kelform/variablelist.h"

using namespace kelvor::kelform;
using kelvor::kelform::test::RecordingLog;

namespace {

// Starts from fresh control values and an empty record on each call, so no case can see what an
// earlier one left behind.
Evaluation evaluate(const std::string& expression, const std::string& variablelist = {}) {
    ControlValues controlvalues = startcontrolvalues();
    return evaluateexpression(expression, variablelist, "", controlvalues);
}

bool startswith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// Appends whole pieces until the text has at least the given number of bytes, so the last piece
// may overshoot. repeated("$Q(", 3 * 2000) is exactly 2,000 copies. An empty piece would never end
// the loop.
std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
}

constexpr std::size_t kMegabyte = 1 << 20;

}  // namespace

TEST(BadInput, HostileExpressions) {
    struct Case {
        std::string expression;
        const char* message;  // the beginning of the error
    };
    // The bracket and quote counts decide which error is due: 10,001 quotes are an odd number, so
    // one stays open, while the $Q( case has 2,000 openings and 2,000 closings and can fail on its
    // size alone.
    const Case cases[] = {
        {repeated("(", 10000), "Unmatched (: "},
        {repeated(")", 10000), "Unmatched ): "},
        {repeated("\"", 10001), "Unmatched quote: "},
        {repeated("(1)+", kMegabyte) + "1", "Expression too complex: "},
        {repeated("(", kMegabyte / 2) + repeated(")", kMegabyte / 2), "Expression too complex: "},
        {repeated("1+", kMegabyte) + "1", "Expression too complex: "},
        {repeated("$N", kMegabyte), "Expression too complex: "},
        {repeated("$Q(", 3 * 2000) + repeated(")", 2000), "Expression too complex: "},
        {"1" + repeated("<", 10000) + "2", "Duplicate <<: "},
    };
    for (const Case& c : cases) {
        const Evaluation e = evaluate(c.expression);
        // The error goes on with text from the expression, so just its beginning is compared, and
        // a failing case prints 60 characters instead of a megabyte.
        EXPECT_TRUE(startswith(e.error, c.message)) << e.error.substr(0, 60);
        EXPECT_GE(e.column, 1);
    }
}

TEST(BadInput, LongValuesStayBounded) {
    const std::string big = "\"" + std::string(kMegabyte, 'x') + "\"";
    EXPECT_EQ(evaluate(big).value, big);
    std::string variablelist;
    setvariable(variablelist, "A", big);
    // Joining a megabyte value a thousand times would need a gigabyte.
    const Evaluation e = evaluate(repeated("A+", 2000) + "A", variablelist);
    EXPECT_TRUE(startswith(e.error, "Expression too complex: "));
    // The joined value has one pair of quotes, not two: 2 * 1,048,576 characters plus 2 quotes.
    EXPECT_EQ(evaluate("A+A", variablelist).value.size(), 2 * kMegabyte + 2);
    // A number of a megabyte of digits is only read, never a crash.
    EXPECT_TRUE(startswith(evaluate(std::string(kMegabyte, '9') + "+1").error, "Numeric overflow: "));
}

TEST(BadInput, ControlCharactersAndBinaryText) {
    std::string binary;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int c = 0; c < 256; ++c) binary += static_cast<char>(c);
    for (const std::string& text : {binary, binary + binary, std::string(100, '\0'), std::string("$S1E\x01")}) {
        const Evaluation e = evaluate(text);
        EXPECT_FALSE(e.ok());
        EXPECT_GE(e.column, 1);
    }
}

TEST(BadInput, LongAndBinaryKeywordLines) {
    RecordingLog log;
    KeywordFile file;
    ControlValues controlvalues = startcontrolvalues();
    std::string variablelist;
    FieldList fields;
    int count = 0;

    std::string binary;
    // Zero is left out, but the bytes include a line feed (10) and a carriage return (13), so this
    // text holds a line break of its own.
    for (int c = 1; c < 256; ++c) binary += static_cast<char>(c);
    // 600 bytes of "1," are 300 numbers, more than the 255 fields a line may have. These lines
    // come first and the megabyte name last, so the reader must get through all the refused lines
    // to reach it.
    std::istringstream in(repeated("A = " + repeated("1,", 600) + "\r\n", 2 * kMegabyte) + binary + "\n" +
                          std::string(kMegabyte, 'Z') + " = 1\n");
    std::string raw, content;
    int lines = 0;
    // The next line is read in the loop's step, so the continue below still moves on. Empty
    // content ends the loop.
    for (nextkeyline(in, raw, content, controlvalues[kKeywordLine]); !content.empty();
         nextkeyline(in, raw, content, controlvalues[kKeywordLine])) {
        ++lines;
        std::string rest = content;
        const std::string problem = splitkeyline(count, rest, fields, false);
        // Checked before the problem text, so the bound holds for refused lines too. ASSERT stops
        // the test here, because the calls below rely on count and fields agreeing.
        ASSERT_LE(count, kMaxField);
        if (!problem.empty()) {
            EXPECT_EQ(problem, "More than 255 fields");
            continue;
        }
        handlekeyline(log, file, controlvalues, variablelist, kelvor::asciiupper(fields[0]), fields, count, raw);
    }
    // Without this, a reader that gave up at once would pass every check inside the loop unseen.
    EXPECT_GT(lines, 2);
    std::string value;
    // The name was set by the very last line, so finding it shows that reading reached the end and
    // that a megabyte name is kept whole.
    EXPECT_EQ(findvariable(variablelist, std::string(kMegabyte, 'Z'), value), VariableLookup::found);
    EXPECT_EQ(value, "1");
}

class BadInputFiles : public kelvor::test::ScratchFolderTest {};

TEST_F(BadInputFiles, BinaryDataFileIsReadAsBytes) {
    std::string binary;
    // Gives 64 * 256 = 16,384 bytes. As 7 is odd, c * 7 runs through all 256 byte values in each
    // round, and adding round shifts their order.
    for (int round = 0; round < 64; ++round)
        for (int c = 0; c < 256; ++c) binary += static_cast<char>((c * 7 + round) & 0xff);
    const std::string path = dir + "/binary.dat";
    kelvor::test::writefile(path, binary);

    RecordingLog log;
    EXPECT_TRUE(examineinput(log, path));
    // The last length is larger than the whole file of 16,384 bytes, so even the first record
    // cannot be filled from it.
    for (int length : {0, 1, 7, 40000}) {
        ControlValues controlvalues = startcontrolvalues();
        DataFile data(log);
        std::size_t bytes = 0;
        std::string record;
        // The callback accepts a value or an error with a message. It returns false just for a
        // failure without any text, which the expected true result of runpass is there to expose.
        EXPECT_TRUE(runpass(data, path, length, controlvalues, record, [&](std::string& r) {
            bytes += r.size();
            const Evaluation e = evaluateexpression("$C2+$T3+$S1W5", "", r, controlvalues);
            return e.ok() || !e.error.empty();
        }));
        EXPECT_GT(controlvalues[kLineGroups], 0) << length;
        EXPECT_GT(bytes, 0u) << length;
    }
}
