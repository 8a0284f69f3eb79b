/*
 * Parses argument vectors with parsecommandline and compares the positional slots, extra
 * specifications, batch flag, comment line and error number that come back. A table covers the
 * splitting rules first, then the double-semicolon comment has its own test. The last test goes
 * one step further: readcommandline gets an Analysis already filled by setdefaults and moves the
 * parsed result into its spec and run states.
 */
#include "analysis/run/commandline.h"

#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

TEST(CommandLine, PositionalSlotsExtrasAndComments) {
    struct Case {
        std::vector<std::string> args;
        // Rows that give fewer than five names, or {}, leave the rest as empty strings, so the
        // comparison also proves that no later slot was filled.
        std::array<std::string, 5> slots;
        std::vector<std::string> extraspecs;
        bool batch;
        int error;
    };
    const Case cases[] = {
        {{"spec.txt", "out.txt"}, {"spec.txt", "out.txt", "", "", ""}, {}, false, 0},
        {{"spec.txt", "", "anc.txt"}, {"spec.txt", "", "anc.txt", "", ""}, {}, false, 0},
        {{"\"my spec.txt\""}, {"my spec.txt", "", "", "", ""}, {}, false, 0},
        {{"my spec.txt"}, {"my spec.txt", "", "", "", ""}, {}, false, 0},
        {{"spec.txt", "\"\"", "anc.txt"}, {"spec.txt", "", "anc.txt", "", ""}, {}, false, 0},
        {{"spec.txt", "iter=1", "arrange=m"}, {"spec.txt", "", "", "", ""}, {"iter=1", "arrange=m"}, false, 0},
        {{"batch=yes"}, {}, {"batch=yes"}, true, 0},
        {{"BAT=Y"}, {}, {"BAT=Y"}, true, 0},
        {{"Batch=No"}, {}, {"Batch=No"}, false, 0},
        {{"spec.txt", ";", "out.txt"}, {"spec.txt", "", "", "", ""}, {}, false, 0},
        {{"spec.txt", "out.txt;comment", "x"}, {"spec.txt", "out.txt", "", "", ""}, {}, false, 0},
        {{"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}, {}, false, 0},
        {{"a", "b", "c", "d", "e", "f"}, {"a", "b", "c", "d", "e"}, {}, false, 17},
        {{"\"spec.txt"}, {}, {}, false, 49},
        {{" , ", ","}, {}, {}, false, 0},
        // Each argument is one extra specification, blanks and all.
        {{"spec.txt", "Title=Two words", "BATCH=Y"},
         {"spec.txt", "", "", "", ""},
         {"Title=Two words", "BATCH=Y"},
         true,
         0},
        {{"spec.txt", "Title=Two words;note", "x"}, {"spec.txt", "", "", "", ""}, {"Title=Two words"}, false, 0},
    };
    for (const Case& c : cases) {
        CommandLine cl = parsecommandline(c.args);
        SCOPED_TRACE(c.args.empty() ? std::string() : c.args[0]);
        EXPECT_EQ(cl.errornumber, c.error);
        // After error 17 (a sixth name) or 49 (an unclosed quote) the slots are left unchecked,
        // while the extra specifications and the batch flag still have to match.
        if (c.error == 0) {
            EXPECT_EQ(cl.slots, c.slots);
        }
        EXPECT_EQ(cl.extraspecs, c.extraspecs);
        EXPECT_EQ(cl.batch, c.batch);
    }
}

TEST(CommandLine, DoubleSemicolonCopiesTheWholeLineIntoComments) {
    CommandLine cl = parsecommandline({"spec.txt", ";;", "first", "run"});
    // One blank follows each argument, the last included, hence the blank after "run".
    EXPECT_EQ(cl.commentline, "spec.txt ;; first run ");
    EXPECT_EQ(cl.slots[0], "spec.txt");
    EXPECT_TRUE(parsecommandline({"spec.txt", ";x"}).commentline.empty());
}

TEST(CommandLine, ReportNameMarksOutputFileAsUsed) {
    test::RecordingHost host;
    Analysis a(host);
    setdefaults(a);
    ASSERT_EQ(readcommandline(a.spec, a.run, {"spec.txt", "out.txt", "batch=y"}), 0);
    EXPECT_EQ(a.spec.specfile, "spec.txt");
    EXPECT_EQ(a.spec.outputfile, "out.txt");
    EXPECT_EQ(a.spec.specused[kOutputFileKeyword], kUsedMark);
    EXPECT_TRUE(a.run.batch);
    EXPECT_EQ(a.spec.extraspecphase, 1);

    // The empty second argument keeps its place, so "anc.txt" reaches the third slot and the
    // output file keeps its blank, unused mark.
    Analysis b(host);
    setdefaults(b);
    ASSERT_EQ(readcommandline(b.spec, b.run, {"spec.txt", "", "anc.txt"}), 0);
    EXPECT_EQ(b.spec.anchorfile, "anc.txt");
    EXPECT_EQ(b.spec.specused[kOutputFileKeyword], ' ');
}
