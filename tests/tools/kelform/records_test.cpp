// The input data file: line-end examination, lines and fixed-length records,
// the counting pass and the protocol of a pass.
#include "tools/kelform/records.h"

#include <gtest/gtest.h>
#include <sstream>

#include "tests/support/scratch.h"
#include "tests/tools/kelform/loghost.h"

using namespace kelvor::kelform;
using kelvor::kelform::test::RecordingLog;
using kelvor::test::writefile;

// Each test writes one input file into the scratch folder and reads it through the code under
// test. The log and the control values are the state the reader works on. They are new for each
// test, but within one test the record counts carry over from case to case unless opening the file
// resets them.
class Records : public kelvor::test::ScratchFolderTest {
protected:
    // The path is the same on each call, so a case in a table replaces the file of the case before
    // it.
    std::string file(const std::string& content) {
        const std::string path = dir + "/input.txt";
        writefile(path, content);
        return path;
    }
    RecordingLog log;
    ControlValues controlvalues = startcontrolvalues();
};

TEST_F(Records, LineEndExamination) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;  // with the file's name as NAME
    };
    // The first line's length includes its end codes: twenty letters with CR+LF give 22, and "ab"
    // with LF gives 3. Without an end code the whole content counts, so "abcde" gives 5. In
    // "ab\n\r\ncd" the LF comes first and settles the kind, although a CR+LF follows.
    const Case cases[] = {
        {std::string(20, 'a') + "\r\nb\r\n",
         {"Standard DOS end-of-line codes detected: CR+LF", "$Length of first line is 22 characters"}},
        // A line feed alone (Linux) or a carriage return alone is no fault.
        {"ab\ncd\n", {"End-of-line codes detected: LF", "$Length of first line is 3 characters"}},
        {"ab\rcd", {"End-of-line codes detected: CR", "$Length of first line is 3 characters"}},
        {"ab\r\rcd", {"End-of-line codes detected: CR", "$Length of first line is 3 characters"}},
        {"\nab\n", {"End-of-line codes detected: LF", "$Length of first line is 1 characters"}},
        {"ab\n\r\ncd", {"End-of-line codes detected: LF", "$Length of first line is 3 characters"}},
        {"a\x1a\nb",
         {"Non-standard DOS end-of-line codes detected in NAME: EOF+LF", "Codes CR+LF (ASCII 13 10) expected",
          "$Length of first line is 2 characters"}},
        {"abcde",
         {"Non-standard DOS end-of-line codes detected in NAME: EOF ", "Codes CR+LF (ASCII 13 10) expected",
          "$Length of first line is 5 characters"}},
        {"",
         {"Non-standard DOS end-of-line codes detected in NAME: EOF ", "Codes CR+LF (ASCII 13 10) expected",
          "$Length of first line is 0 characters"}},
    };
    for (const Case& c : cases) {
        // A log for each case, because all() is compared as a whole and lines of earlier cases
        // would break the match.
        RecordingLog examined;
        const std::string path = file(c.content);
        ASSERT_TRUE(examineinput(examined, path));
        std::vector<std::string> expected = c.lines;
        // Only the non-standard message names the file, so the other cases have no NAME to
        // replace.
        const std::size_t at = expected[0].find("NAME");
        if (at != std::string::npos) expected[0].replace(at, 4, path);
        EXPECT_EQ(examined.all(), expected) << c.content;
    }
    EXPECT_FALSE(examineinput(log, dir + "/missing.txt"));
}

TEST_F(Records, LinesEndAtCrLfCrOrLfAndBlankLinesCount) {
    DataFile data(log);
    // A record length of 0 selects reading by lines; the content mixes CR+LF, LF and CR within one
    // file.
    ASSERT_TRUE(data.open(file("1,2\r\n\r\n   \n3,4\r5,6\n"), 0, controlvalues));
    std::vector<std::string> records;
    std::string record;
    bool end = false;
    // The end is known only after a read fails to deliver, so the read stands before the test and
    // the last, empty-handed read pushes nothing.
    for (data.readdataline(record, controlvalues[kRecords], end); !end;
         data.readdataline(record, controlvalues[kRecords], end))
        records.push_back(record);
    EXPECT_EQ(records, (std::vector<std::string>{"1,2", "3,4", "5,6"}));
    EXPECT_EQ(controlvalues[kRecords], 5);  // the two blank lines count
    EXPECT_GT(log.events, 0);
}

TEST_F(Records, FixedLengthRecords) {
    struct Case {
        std::string content;
        int length;
        std::vector<std::string> records;
    };
    // With a fixed length, end-of-line codes are plain data, so length 4 keeps the CR+LF in
    // "ab\r\n". A short last record is padded: seven bytes at length 5 give "abcde" and "fg   ". A
    // record of blanks alone is passed over and, unlike a blank line, not counted.
    const Case cases[] = {
        {"     12345", 5, {"12345"}},
        {"12345     ", 5, {"12345"}},
        {"ab\r\ncd\r\n", 4, {"ab\r\n", "cd\r\n"}},
        {"abcdefg", 5, {"abcde", "fg   "}},
    };
    for (const Case& c : cases) {
        DataFile data(log);
        const std::string path = file(c.content);
        ASSERT_TRUE(data.open(path, c.length, controlvalues));
        std::vector<std::string> records;
        std::string record;
        bool end = false;
        for (data.readdataline(record, controlvalues[kRecords], end); !end;
             data.readdataline(record, controlvalues[kRecords], end))
            records.push_back(record);
        EXPECT_EQ(records, c.records) << c.content;
        // Nothing here sets the count back between cases, so this holds only if opening a file
        // starts it at zero.
        EXPECT_EQ(controlvalues[kRecords], static_cast<int>(c.records.size())) << c.content;
        // The counting pass gets the same DataFile with the path again, so the file is closed
        // first. Its count must agree with the loop above.
        data.close();
        EXPECT_EQ(countingpass(data, path, c.length, controlvalues), static_cast<int>(c.records.size())) << c.content;
    }
}

TEST_F(Records, PassRunsOneLineGroupPerRecord) {
    const std::string path = file("a\n\nb\nc\n");
    DataFile data(log);
    std::string record;
    std::vector<std::string> seen;
    EXPECT_TRUE(runpass(data, path, 0, controlvalues, record, [&](std::string& r) {
        seen.push_back(r);
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    // The blank second line counts as a record but starts no line group, hence 3 groups against 4
    // records.
    EXPECT_EQ(controlvalues[kLineGroups], 3);
    EXPECT_EQ(controlvalues[kRecords], 4);

    // A line group may read the next record itself; a failure ends the pass.
    seen.clear();
    // The first group returns true with one entry seen. The second, holding "b", returns false at
    // two, so the pass fails and "c" reaches no group.
    EXPECT_FALSE(runpass(data, path, 0, controlvalues, record, [&](std::string& r) {
        seen.push_back(r);
        bool end = false;
        data.readrecord(r, controlvalues[kRecords], end);
        return seen.size() < 2;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(Writeoutline, SetsTheModelsFlagOnly) {
    std::ostringstream out;
    bool models = false;
    writeoutline(out, "Facets = 2", models);
    EXPECT_FALSE(models);
    // Leading blanks and small letters do not hide the keyword. The flag is set but not cleared by
    // later lines, so one variable can serve for a whole file.
    writeoutline(out, "  models = ?,?,R", models);
    EXPECT_TRUE(models);
    writeoutline(out, "1,2,3", models);
    EXPECT_TRUE(models);
    EXPECT_EQ(out.str(), "Facets = 2\r\n  models = ?,?,R\r\n1,2,3\r\n");
}
