// statport runs: its messages, the .sav it writes read back with ReadStat,
// and that a failure leaves no data file.
#include "tools/converters/statport/statport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <readstat.h>

#include "tests/analysis/app/runminikel.h"
#include "tests/support/scratch.h"
#include "tests/tools/converters/savfixture.h"

namespace fs = std::filesystem;

namespace kelvor::statport {
namespace {

// Keeps what Main reports through its host, one list per callback, so that a test can compare
// whole lists in the order the calls came.
class RecordingHost : public StatportHost {
public:
    void message(const std::string& text) override { messages.push_back(text); }
    void open(const std::string& path) override { opened.push_back(path); }
    void failure(const std::string& line) override { failures.push_back(line); }
    std::vector<std::string> messages, opened, failures;
};

// Tests share one pattern: run() writes the work file and calls Main in this process, then the
// test looks at host, the folder and the .sav. The tests that need an exit status, standard error
// or a signal start the built program instead.
class Statport : public test::ScratchFolderTest {
protected:
    // The base class goes first, as both paths are built from dir.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        work = dir + "/work.txt";
        sav = dir + "/out.sav";
    }
    // Runs statport on a work file of these lines, each ended by CR LF.
    int run(const std::vector<std::string>& lines) {
        std::string text;
        // Every line gets its end, so run({}) writes an empty file. A work file whose last line
        // has no end must be written by the test itself.
        for (const std::string& line : lines) text += line + "\r\n";
        test::writefile(work, text);
        // A fresh recorder for each run lets tests compare whole lists. Calls that go straight to
        // Main add to the lists of the run before.
        host = RecordingHost();
        // The path is passed in double quotes here and bare in the direct calls to Main, so both
        // ways of naming the work file are covered.
        return Main({"\"" + work + "\""}, host);
    }
    // The folder's files other than the work file.
    std::vector<std::string> leftovers() {
        // A folder is listed in no fixed order, so compare the result only with an empty list or a
        // single name, or sort it first.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path() != work) names.push_back(entry.path().filename().string());
        return names;
    }
    std::string work, sav;
    RecordingHost host;
};

using Lines = std::vector<std::string>;

TEST_F(Statport, MessagesForWhatCannotBeWritten) {
    struct Case {
        Lines lines;
        Lines messages;
    };
    // In turn: four lines where five are needed, an empty file, no variable names, a file name
    // with nothing left once its quotes are off, and a folder that does not exist. The last
    // message shows that .sav is added before the file is opened.
    const Case cases[] = {
        {{sav, "a\tb", "", ""}, {"SPSS interface: Input work file incorrect: " + work}},
        {{}, {"SPSS interface: Input work file incorrect: " + work}},
        {{sav, "", "", "", "t"}, {"SPSS interface: Input work file incorrect: " + work}},
        {{" \"\" ", "a", "", "", "t"}, {"SPSS interface: output file failed: "}},
        {{dir + "/no/such/folder/x", "a", "", "", "t"},
         {"SPSS interface: output file failed: " + dir + "/no/such/folder/x.sav"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.lines), 1);
        EXPECT_EQ(host.messages, c.messages) << (c.lines.empty() ? "" : c.lines[0]);
        EXPECT_TRUE(leftovers().empty());
    }
    // The work file itself is never the target.
    work = dir + "/w.sav";
    // The work file's name already ends in .sav, so nothing is added and target and input are the
    // same path. The run must fail and leave the five lines as they were, byte for byte.
    EXPECT_EQ(run({work, "a", "", "", "t"}), 1);
    EXPECT_EQ(host.messages, Lines{"SPSS interface: output file failed: " + work});
    EXPECT_EQ(test::readfile(work), work + "\r\na\r\n\r\n\r\nt\r\n");
    EXPECT_EQ(Main({}, host), 1);
    // Main was called without run(), so older messages are still in the list and only the last one
    // counts.
    EXPECT_EQ(host.messages.back(), "SPSS interface: This is called from Quillmar or Kelvor");
    EXPECT_EQ(Main({dir + "/missing.txt"}, host), 1);
    EXPECT_EQ(host.messages.back(), "SPSS interface: Input work file incorrect: " + dir + "/missing.txt");
}

TEST_F(Statport, FiveLinesGiveVariablesWithoutCases) {
    // The tab that ends each list starts no further variable: "id\tname\t" defines two, not three.
    ASSERT_EQ(run({dir + "/out", "id\tname\t", "Person\tName\t", "0\t6\t", "Title"}), 0) << host.messages[0];
    const test::SavRead r = test::readsav(sav);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.names, (Lines{"id", "name"}));
    EXPECT_EQ(r.labels, (Lines{"Person", "Name"}));
    // SavRead starts at -1, so 0 shows that a count was read from the file.
    EXPECT_EQ(r.casecount, 0);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(host.opened.empty());
    // The same without the last line end; and one case without it.
    test::writefile(work, dir + "/out\r\nid\r\n\r\n\r\nTitle");
    // Called directly because run() would end the last line.
    ASSERT_EQ(Main({work}, host), 0);
    EXPECT_EQ(test::readsav(sav).names, Lines{"id"});
    test::writefile(work, dir + "/out\r\nid\r\n\r\n\r\nTitle\r\n5");
    ASSERT_EQ(Main({work}, host), 0);
    // A last case without a line end still counts.
    EXPECT_EQ(test::readsav(sav).rows, std::vector<Lines>{{"5"}});
}

TEST_F(Statport, NamesTypesAndLabelsReadBack) {
    const std::string label70(70, 'L');
    ASSERT_EQ(run({sav, "with\t3rd go\ttotal.\tE-Number\t\tInfit MnSq\tInfit MnSq\tInfit MnSq",
                   "w\t\"quoted label\"\t\t\t\t\t\t", "-3\t12\t\t-1.5\t0\t0\t-2\t2.5", label70}),
              0);
    const test::SavRead r = test::readsav(sav);
    ASSERT_EQ(r.error, 0);
    // A repeated name is first cut to eight characters, "Infit.MnSq" to "Infit.Mn"; if that is
    // taken too, it becomes VAR and the column's position, here VAR8.
    EXPECT_EQ(r.names, (Lines{"with#", "Z3rd.go", "total#", "E.Number", "Z", "Infit.MnSq", "Infit.Mn", "VAR8"}));
    // A positive width makes a text of that many bytes, a negative one a number with that many
    // decimals, and 0 or nothing a number without decimals. Halves round to even: -1.5 becomes -2
    // and so F8.2, 2.5 becomes 2 and so A2.
    EXPECT_EQ(r.formats, (Lines{"F8.3", "A12", "F8.0", "F8.2", "F8.0", "F8.0", "F8.2", "A2"}));
    EXPECT_EQ(r.labels[0], "w");
    EXPECT_EQ(r.labels[1], "quoted label");
    // The file label is cut from 70 characters to 64.
    EXPECT_EQ(r.filelabel, std::string(64, 'L'));
    EXPECT_TRUE(r.compressed);
    ASSERT_EQ(run({sav, "Infit MnSq\tInfit MnSq\tInfit MnSq", "", "", ""}), 0);
    // Now the third column, so VAR3: the number is the position, not a count of repeats.
    EXPECT_EQ(test::readsav(sav).names, (Lines{"Infit.MnSq", "Infit.Mn", "VAR3"}));
}

TEST_F(Statport, ValuesReadBack) {
    // The literals with control characters are split because a hex escape takes in every hex digit
    // after it: "\x01b" would be one character.
    ASSERT_EQ(run({sav, "n\tt\tm", "", "-2\t3\t0", "", "2.5E2\t\"Rater A\"\t1.5", "\tZoë\tx", "- 7 \t'ab'", "",
                   "1\tabcdef\t2\textra",
                   "\x01"
                   "2\ta\x01"
                   "b\t\x7f"}),
              0);
    const test::SavRead r = test::readsav(sav);
    ASSERT_EQ(r.error, 0);
    // Row by row: text is cut to three bytes, and the two-byte ë of "Zoë" is dropped whole rather
    // than split; blanks inside "- 7" are skipped; an empty line is a case with nothing in it; a
    // field beyond the last variable is ignored; a control character makes a number missing but
    // stays in a text.
    const std::vector<Lines> rows = {
        {"250", "Rat", "1.5"},
        {"SYSMIS", "Zo", "SYSMIS"},
        {"-7", "ab", "SYSMIS"},
        {"SYSMIS", "", "SYSMIS"},
        {"1", "abc", "2"},
        {"SYSMIS",
         "a\x01"
         "b",
         "SYSMIS"},
    };
    EXPECT_EQ(r.rows, rows);
}

// A print format shows the value stored: the decimals a value needs widen
// the ones asked for, and the width grows to hold the widest value.
TEST_F(Statport, FormatsHoldTheValues) {
    // Columns b and d show the request holding: 2.25 fits the two decimals asked for, and 0.5
    // keeps the three asked for. Both stay at width 8, the least used here.
    ASSERT_EQ(
        run({sav, "a\tb\tc\td", "", "0\t-2\t0\t-3", "", "0.123456789\t1.5\t-123456789012.5\t2", "3\t2.25\t1\t0.5"}), 0);
    const test::SavRead r = test::readsav(sav);
    ASSERT_EQ(r.error, 0);
    // a: 9 decimals and "0." before them; c: 13 characters before the point.
    EXPECT_EQ(r.formats, (Lines{"F11.9", "F8.2", "F15.1", "F8.3"}));
    EXPECT_EQ(r.rows, (std::vector<Lines>{{"0.123456789", "1.5", "-123456789012.5", "2"}, {"3", "2.25", "1", "0.5"}}));
}

TEST_F(Statport, ATabOnTheFirstLineOpensTheFinishedFile) {
    ASSERT_EQ(run({dir + "/out\topen", "a", "", "", ""}), 0);
    // The name ends at the tab, and the host gets the finished name with .sav added.
    EXPECT_EQ(host.opened, Lines{sav});
    EXPECT_TRUE(fs::exists(sav));
}

TEST_F(Statport, NamesThatCannotBeDefinedLeaveNoFile) {
    // The second VAR2 has no way out: cut to eight characters it is unchanged, and its fallback by
    // position is VAR2 again.
    EXPECT_EQ(run({sav, "VAR2\tVAR2", "", "", "", "1\t2"}), 1);
    EXPECT_EQ(host.messages,
              (Lines{"spssSetVarName failed. SPSS Error code: " + std::to_string(READSTAT_ERROR_NAME_IS_RESERVED_WORD) +
                         ". Local parameter value: VAR2 0",
                     "SPSS interface: work file incorrect"}));
    EXPECT_TRUE(leftovers().empty());
    // A text wider than SPSS holds, or beyond the integer range.
    for (const std::string width : {"32768", "1E20"}) {
        EXPECT_EQ(run({sav, "x", "", width, "", "abc"}), 1);
        ASSERT_EQ(host.messages.size(), 2u);
        // The local parameter is the name and the width, the width in plain digits: 1E20 comes out
        // as a 1 and twenty zeros.
        EXPECT_EQ(host.messages[0],
                  "spssSetVarName failed. SPSS Error code: " + std::to_string(READSTAT_ERROR_STRING_VALUE_IS_TOO_LONG) +
                      ". Local parameter value: x " + (width == "1E20" ? "100000000000000000000" : width));
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(Statport, AFailureKeepsAnOlderFileOfTheName) {
    // The text is no .sav at all, so any write to the target would show.
    test::writefile(sav, "older");
    EXPECT_EQ(run({sav, "VAR2\tVAR2", "", "", "", "1\t2"}), 1);
    EXPECT_EQ(test::readfile(sav), "older");
    EXPECT_EQ(leftovers(), Lines{"out.sav"});
}

TEST_F(Statport, ManyVariables) {
    std::string names, row;
    for (int i = 1; i <= 10000; ++i) {
        names += "v" + std::to_string(i) + "\t";
        row += std::to_string(i) + "\t";
    }
    ASSERT_EQ(run({sav, names, "", "", "", row}), 0);
    const test::SavRead r = test::readsav(sav);
    ASSERT_EQ(r.names.size(), 10000u);
    // The last cell shows that names and values stay in step over the whole row.
    EXPECT_EQ(r.rows.at(0).at(9999), "10000");
}

TEST_F(Statport, TheProgramExitsWithItsStatus) {
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    test::ProgramRun r = test::runprogram(STATPORT_PATH, {}, dir);
    EXPECT_EQ(r.status, 1);
    // Run unattended, the program puts the message on standard error.
    EXPECT_EQ(r.err, "SPSS interface: This is called from Quillmar or Kelvor\n");
    test::writefile(work, sav + "\r\nx\r\n\r\n\r\n\r\n1\r\n");
    r = test::runprogram(STATPORT_PATH, {work}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(test::readsav(sav).rows, std::vector<Lines>{{"1"}});
}

// A file that cannot be written (a full disk, a missing folder): status 1,
// one line on standard error naming the file and the system's reason, the
// older file kept and nothing else left.
TEST_F(Statport, AFileThatCannotBeWrittenIsNamedWithItsReason) {
    EXPECT_EQ(run({dir + "/no/such/folder/x", "a", "", "", "t"}), 1);
    EXPECT_EQ(host.failures,
              Lines{"statport: " + dir + "/no/such/folder/x.sav not written - No such file or directory"});
    const std::string disk = dir + "/disk";
    // The missing folder has been checked by now, so a skip loses only the full disk.
    if (!test::mountsmalldisk(disk, 16 << 10)) GTEST_SKIP() << "no small file system can be mounted here";
    std::string text = disk + "/full.sav\r\na\tb\r\n\r\n\r\n\r\n";
    for (int i = 0; i < 5000; ++i) text += std::to_string(i) + "\t1.5\r\n";
    // The work file lies outside the small disk, which leaves that space to the output.
    test::writefile(work, text);
    test::writefile(disk + "/full.sav", "older");
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    // From the mount on, use EXPECT and not ASSERT: an early return would skip the unmount at the
    // end.
    const test::ProgramRun r = test::runprogram(STATPORT_PATH, {work}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("statport: " + disk + "/full.sav not written - No space left on device\n"), std::string::npos)
        << r.err;
    // That line is the failure's: the window's box stays off the console.
    EXPECT_EQ(r.err.find("SPSS interface: output file failed"), std::string::npos) << r.err;
    EXPECT_EQ(test::readfile(disk + "/full.sav"), "older");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(disk)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, Lines{"full.sav"});
    test::unmount(disk);
}

// Inside a Minikel run statport writes the hidden name Minikel reserved
// beside the target: the line names the target, the user's file.
TEST_F(Statport, AReservedNameIsReportedAsItsTarget) {
    test::writefile(dir + "/plain", "a file, no folder");
    // Without the leading dot and the ".kelvor-Ab3xY9.sav" at its end, the name is x.sav, which
    // both messages must give.
    EXPECT_EQ(run({dir + "/plain/.x.sav.kelvor-Ab3xY9.sav", "a", "", "", "t"}), 1);
    EXPECT_EQ(host.failures, Lines{"statport: " + dir + "/plain/x.sav not written - Not a directory"});
    EXPECT_EQ(host.messages, Lines{"SPSS interface: output file failed: " + dir + "/plain/x.sav"});
}

// A stop signal while the file is written: status 2, the older file as it
// was and no temporary file left.
TEST_F(Statport, AStopSignalKeepsTheOlderFile) {
    std::string text = sav + "\r\na\tb\tc\r\n\r\n\r\n\r\n";
    // So many cases keep the program writing long enough for the signal to arrive in the middle.
    for (int i = 0; i < 400000; ++i) text += std::to_string(i) + "\t1.5\t2\r\n";
    test::writefile(work, text);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        test::writefile(sav, "older");
        // Status 2 tells a stop from a failure, which gives 1.
        EXPECT_EQ(test::stopwhilewriting(STATPORT_PATH, {work}, dir, dir, signal), 2) << signal;
        EXPECT_EQ(test::readfile(sav), "older");
        EXPECT_EQ(leftovers(), Lines{"out.sav"});
    }
}

}  // namespace
}  // namespace kelvor::statport
