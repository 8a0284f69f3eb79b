// The whole run, headless: the documented example, its phase lines, the
// run's refusals, and the sound forms of its outputs.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

#include "tests/tools/kelform/runfixture.h"

using namespace kelvor::kelform;
using namespace kelvor::kelform::test;

namespace {

// Compares whole lines, so a message that is only part of a longer line is not found.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The documented example file, with the date line checked and set aside.
std::string withoutdate(std::string spec) {
    // The pattern also fixes the number of digits in each part and the CR LF after the time, so a
    // change in the date's form is noticed before the date is replaced.
    static const std::regex date("; Run on \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\r\n");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(spec, m, date)) << spec;
    return std::regex_replace(spec, date, "; Run on DATE\r\n");
}

}  // namespace

TEST_F(RunTest, TheDocumentedExampleEndToEnd) {
    write("scores.txt", kStudentScores);
    const Ran ran = runkeywords(kStudentKeywords);
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_EQ(ran.err, "");
    // The task labels are constants evaluated for each of the two records, yet each task is listed
    // once. The model has one "?" for each of the two facets.
    EXPECT_EQ(withoutdate(read("spec.txt")), crlf({"; KELFORM 3.87.0",
                                                   "; Run on DATE",
                                                   "; from Keyword file: kw.txt",
                                                   "Facets = 2",
                                                   "Data file = ratings.txt",
                                                   "Models =",
                                                   "?,?,R ; Edit this before running Kelvor",
                                                   "*",
                                                   "Positive = 1 ; Edit this",
                                                   "Noncenter = 1 ; Edit this",
                                                   "Arrange = mN",
                                                   "Labels =",
                                                   "1,Students",
                                                   "101=Ann",
                                                   "102=Bo",
                                                   "*",
                                                   "2,Tasks",
                                                   "1=Essay",
                                                   "2=Letter",
                                                   "*"}));
    // Each line holds the student, the range of tasks and one rating per task: "101,1-2,4,3" means
    // that student 101 got 4 on task 1 and 3 on task 2.
    EXPECT_EQ(read("ratings.txt"), crlf({"101,1-2,4,3", "102,1-2,2,5"}));
    const std::vector<std::string> lines = ran.lines();
    // Guards the step back of five lines below, which would be undefined on a shorter output.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{"Input file lines: 2", "Input file line groups: 2",
                                        "Label specifications written to $Spoutput file: " + dir + "/spec.txt",
                                        "Formatted ratings written to $Output file: " + dir + "/ratings.txt",
                                        "Number of ratings = 4 Lines of data =  2"}));
    // No temporary file stays behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    // The four are scores.txt, kw.txt, spec.txt and ratings.txt.
    EXPECT_EQ(files, 4);
}

TEST_F(RunTest, PhaseLinesInOrder) {
    write("scores.txt", kStudentScores);
    write("old.txt", crlf({"Title = Pilot", "Labels =", "1, Raters", "7 = Kim", "*"}));
    // A copy, because the shared keyword list is constant and serves the other tests too.
    std::vector<std::string> keywords = kStudentKeywords;
    keywords.push_back("$Spinput = old.txt");
    const Ran ran = runkeywords(keywords);
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    // Lines about opening show the name as the keyword gives it, while the lines after a file is
    // opened show its full path.
    const std::vector<std::string> expected = {
        "KELFORM 3.87.0",
        "Editor = true",
        "Phase 1: Examining the DOS command line..",
        "Keyword file name: kw.txt",
        "Phase 2: Processing keywords from \"kw.txt\"..",
        "Keyfile = " + dir + "/kw.txt",
        "Opening the $Spoutput file: \"spec.txt\"..",
        "$Spoutput = " + dir + "/spec.txt",
        "Phase 3: Reading $Spinput file \"old.txt\"..",
        "$Spinput = " + dir + "/old.txt",
        "Phase 4: Reading labels from Input file \"" + dir + "/scores.txt\"..",
        "Phase 5: Writing to $Spoutput file \"" + dir + "/spec.txt\"..",
        "Phase 6: Writing formatted data to $Output file \"ratings.txt\"..",
        "$Output = " + dir + "/ratings.txt",
    };
    const std::vector<std::string> lines = ran.lines();
    auto at = lines.begin();
    for (const std::string& line : expected) {
        // The search goes on from the previous match, so other lines may stand between the
        // expected ones but the order must hold. It starts at the match itself, not after it, so
        // the expected lines must all differ from one another.
        at = std::find(at, lines.end(), line);
        // Must end the test at once: after a miss, each later search would start at the end and
        // report a false failure.
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << line << "\n" << ran.out;
    }
    EXPECT_TRUE(contains(lines, "Data file = " + dir + "/scores.txt"));
    EXPECT_TRUE(contains(lines, "Standard DOS end-of-line codes detected: CR+LF"));
    EXPECT_TRUE(contains(lines, ">" + std::string(77, '=') + "<"));
    // The Items entries: the three of every run, then one per file opened.
    EXPECT_EQ(ran.items, (std::vector<std::string>{
                             "Restart: \"/p/kelform\"", "Kelvor: \"/p/minikel\"",
                             "Edit new file = ", "Edit Keyfile = " + dir + "/kw.txt",
                             "Edit $Spoutput = " + dir + "/spec.txt", "Edit $Spinput = " + dir + "/old.txt",
                             "Edit Data file = " + dir + "/scores.txt", "Edit $Output = " + dir + "/ratings.txt"}));
}

TEST_F(RunTest, Refusals) {
    write("scores.txt", kStudentScores);
    write("kw.txt", crlf(kStudentKeywords));
    const std::vector<std::string> noOutputs = {"$Input = scores.txt", "$Facets = 2", "$LABEL = 1, 1, a",
                                                "$LABEL = 2, 1, b", "$RATING = 1"};
    const std::vector<std::string> noFacets = {"$Input = scores.txt", "$Spoutput = spec.txt", "$LABEL = 1, 1, a",
                                               "$RATING = 1"};
    // $DO and $IF are both left open, which makes the "by 2" in the message.
    const std::vector<std::string> openBlocks = {
        "$Input = scores.txt", "$Spoutput = spec.txt", "$Facets = 1", "$DO = 2", "$IF = 1", "$RATING = 1"};
    struct Case {
        const char* name;
        std::vector<std::string> keywords;  // empty: the student file
        std::vector<std::string> args;
        std::string message;
    };
    // The first two cases fail on the command line alone, so they run with the sound student
    // keywords. One bare word names the keyword file and a second names an output; a third has no
    // meaning left and is taken for a keyword without its equals sign.
    const std::vector<Case> cases = {
        {"third bare word", {}, {"kw.txt", "a.txt", "b.txt"}, "(Kelform:) Missing equals (=) sign in command line "},
        {"nothing before =", {}, {"kw.txt", "=x"}, "(Kelform:) No keyword before = sign in command line "},
        {"no outputs", noOutputs, {"kw.txt"}, "(Kelform:) No valid $OUTPUT keyword "},
        {"no facets", noFacets, {"kw.txt"}, "(Kelform:) No valid $Facets=? keyword "},
        {"two open blocks", openBlocks, {"kw.txt"}, "(Kelform:) Not enough $AGAIN and $ENDIF keywords by 2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the case before may have left a faulty keyword file.
        write("kw.txt", crlf(c.keywords.empty() ? kStudentKeywords : c.keywords));
        const Ran ran = run(c.args);
        EXPECT_EQ(ran.status, 1);
        // The error report is written once, to standard error.
        EXPECT_FALSE(contains(ran.lines(), c.message)) << ran.out;
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
        // A refused run must not even create the file. No case writes it beforehand, so one left
        // by an earlier case would show here as well.
        EXPECT_FALSE(std::filesystem::exists(dir + "/spec.txt"));
    }
}

TEST_F(RunTest, TextAfterASemicolonIsIgnored) {
    write("scores.txt", kStudentScores);
    write("kw.txt", crlf(kStudentKeywords));
    // Without the semicolon these words would be refused twice over: for a third bare word and for
    // "=x" with nothing before the sign.
    const Ran ran = run({"kw.txt", ";", "a.txt", "b.txt", "=x"});
    EXPECT_EQ(ran.status, 0) << ran.out;
}

TEST_F(RunTest, CommandLineKeywordsAndASecondBareWord) {
    write("scores.txt", kStudentScores);
    std::vector<std::string> keywords(kStudentKeywords.begin(), kStudentKeywords.end());
    // Drops the $Input, $Spoutput and $Output entries, which stand first in the list. The command
    // line below supplies the input by keyword and the output by the second bare word.
    keywords.erase(keywords.begin(), keywords.begin() + 3);  // no files named
    write("kw.txt", crlf(keywords));
    const Ran ran = run({"kw.txt", "all.txt", "$Input=scores.txt"});
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    // The one output takes both: the data follow "Data =".
    const std::string all = read("all.txt");
    // The search text begins with the line end before "*", so the asterisk must be a line of its
    // own that closes the labels, with the data directly after "Data =".
    EXPECT_NE(all.find("\r\n*\r\nData =\r\n101,1-2,4,3\r\n102,1-2,2,5\r\n"), std::string::npos) << all;
    EXPECT_TRUE(contains(ran.lines(), "Opening the $Output+$Spoutput file: \"all.txt\".."));
}

TEST_F(RunTest, WithoutRatingsTheLabelsAreStillWritten) {
    write("scores.txt", kStudentScores);
    // Only $Output is named, so this one file takes the labels too.
    const Ran ran = runkeywords(
        {"$Input = scores.txt", "$Output = spec.txt", "$Facets = 1", "$SE = \" \"", "$LABEL = 1, $C1, $C2"});
    ASSERT_EQ(ran.status, 0) << ran.out;
    const std::vector<std::string> lines = ran.lines();
    EXPECT_TRUE(contains(lines, "No $RATING= found.  Labels= will be output, but no data"));
    EXPECT_EQ(lines.back(), "Number of ratings = 0 Lines of data =  0");
    const std::string spec = read("spec.txt");
    // "Data =" with its CR LF is 8 characters. The size is tested first because the subtraction is
    // unsigned and would wrap on a shorter text, making compare throw.
    EXPECT_TRUE(spec.size() >= 8 && spec.compare(spec.size() - 8, 8, "Data =\r\n") == 0) << spec;
}

TEST_F(RunTest, FilePromptInBatchEndsTheRun) {
    write("scores.txt", kStudentScores);
    write("one.txt", "x");
    struct Case {
        const char* name;
        std::string input;
        std::string message;
    };
    // Three ways for an input to be refused: it does not exist, it is too short to hold data, or
    // it exists but cannot be opened as a file.
    const std::vector<Case> cases = {
        {"missing", "none.txt", "Data file file: " + dir + "/none.txt not found, please re-enter:"},
        {"one byte", "one.txt", "Data file file: " + dir + "/one.txt contents invalid - please re-enter:"},
        {"a folder", dir, "Failure 21 opening Data file file: " + dir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> keywords = kStudentKeywords;
        // Entry 0 of the student keywords is $Input; the tests that replace entries 1 and 2 change
        // $Spoutput and $Output. A change in the order of that list would break them all.
        keywords[0] = "$Input = " + c.input;
        const Ran ran = runkeywords(keywords);
        EXPECT_EQ(ran.status, 1);
        // The whole error output is compared, so the prompt must appear once only, with no second
        // try and no further report.
        EXPECT_EQ(ran.err, c.message + "\n");
        EXPECT_FALSE(contains(ran.lines(), c.message)) << ran.out;
        EXPECT_FALSE(std::filesystem::exists(dir + "/spec.txt"));
    }
}

// An output the system will not take (its folder is a file, or it is a
// folder) ends the batch run with one line naming the file and the system's
// reason; nothing is written.
TEST_F(RunTest, AnOutputItsFolderRefusesIsNamedWithItsReason) {
    write("scores.txt", kStudentScores);
    write("plain.txt", "a file, no folder");
    std::filesystem::create_directory(dir + "/folder");
    // The keyword member is the index of the student entry that the line replaces: 1 for
    // $Spoutput, 2 for $Output.
    const struct {
        std::size_t keyword;
        std::string line, message;
    } cases[] = {
        {1, "$Spoutput = plain.txt/spec.txt", dir + "/plain.txt/spec.txt not written - Not a directory"},
        {2, "$Output = plain.txt/ratings.txt", dir + "/plain.txt/ratings.txt not written - Not a directory"},
        {1, "$Spoutput = " + dir + "/folder", dir + "/folder not written - Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> keywords = kStudentKeywords;
        keywords[c.keyword] = c.line;
        const Ran ran = runkeywords(keywords);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err, c.message + "\n");
        // Both outputs are checked in each case: when only $Output is refused, the labels file
        // must not be left behind either, although its own path is good.
        EXPECT_FALSE(std::filesystem::exists(dir + "/spec.txt"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/ratings.txt"));
    }
}

TEST_F(RunTest, AMissingKeywordFileEndsAtOnce) {
    const Ran ran = run({"nothere.txt"});
    EXPECT_EQ(ran.status, 1);
    // The name appears as typed, without the folder, unlike the data file's prompt, which shows
    // the full path.
    EXPECT_EQ(ran.err, "Keyword file: nothere.txt not found, please re-enter:\n");
    // With no argument at all there is no name to look for, so the run asks for one and ends in
    // the same way.
    const Ran none = run({});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "What is the Keyword file?\n");
}

TEST_F(RunTest, AnEmptyKeywordFile) {
    // A file of zero bytes is refused when it is opened. The comment file further down has content
    // and passes that point, but yields no keyword, so it fails later and with another message.
    write("kw.txt", "");
    const Ran ran = run({"kw.txt"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "Keyfile file: " + dir + "/kw.txt contents invalid - please re-enter:\n");
    write("kw.txt", "; only a comment\r\n");
    const Ran comment = run({"kw.txt"});
    EXPECT_EQ(comment.status, 1);
    EXPECT_NE(comment.err.find("(Kelform:) No format keywords"), std::string::npos) << comment.err;
}

TEST_F(RunTest, OutputsThatAreInputsAreRefused) {
    write("scores.txt", kStudentScores);
    write("old.txt", crlf({"Title = Pilot"}));
    struct Case {
        const char* name;
        std::size_t line;
        std::string keyword;
        std::string path;
    };
    // The line member is the index of the student entry to replace. "./scores.txt" differs in
    // spelling from the $Input name but is the same file, so comparing names alone would miss it.
    // The message keeps the spelling given, hence "/./" in the path.
    const std::vector<Case> cases = {
        {"spec is the keyword file", 1, "$Spoutput = kw.txt", dir + "/kw.txt"},
        {"output is the input", 2, "$Output = ./scores.txt", dir + "/./scores.txt"},
        {"spec is the $Spinput file", 1, "$Spoutput = old.txt", dir + "/old.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> keywords = kStudentKeywords;
        keywords[c.line] = c.keyword;
        // Only the last case needs this input, but it is added to all, so old.txt is present and
        // checked for change each time.
        keywords.push_back("$Spinput = old.txt");
        // This is the very text that runkeywords writes, so the comparison after the run shows
        // whether kw.txt was touched.
        const std::string before = crlf(keywords);
        const std::string scores = read("scores.txt");
        const Ran ran = runkeywords(keywords);
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find("(Kelform:) Incompatible file usage: " + c.path), std::string::npos) << ran.err;
        EXPECT_EQ(read("kw.txt"), before);
        EXPECT_EQ(read("scores.txt"), scores);
        EXPECT_EQ(read("old.txt"), crlf({"Title = Pilot"}));
    }
}

TEST_F(RunTest, OutputNamedTwiceIsOneFile) {
    write("scores.txt", kStudentScores);
    std::vector<std::string> keywords = kStudentKeywords;
    // Another spelling of the $Spoutput name. The two must be seen as one file, or the second
    // writer would overwrite the labels of the first.
    keywords[2] = "$Output = ./spec.txt";
    const Ran ran = runkeywords(keywords);
    ASSERT_EQ(ran.status, 0) << ran.out;
    EXPECT_NE(read("spec.txt").find("Data =\r\n101,1-2,4,3\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/ratings.txt"));
}

TEST_F(RunTest, AFailedRunLeavesTheOldFiles) {
    // Only the third record has a bad fourth field, so the error comes after two records have been
    // formatted and the outputs are under way.
    write("scores.txt", kStudentScores + "103 Cy 1 x\r\n");
    write("spec.txt", "old spec\r\n");
    write("ratings.txt", "old ratings\r\n");
    std::vector<std::string> keywords = kStudentKeywords;
    keywords.back() = "$RATING = $C4, $C4";  // "x" is no replication
    const Ran ran = runkeywords(keywords);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("(Kelform:) Invalid replicate value  (in line 13 of the keyword file, record 3 of the "
                           "$Input file)"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(read("spec.txt"), "old spec\r\n");
    EXPECT_EQ(read("ratings.txt"), "old ratings\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    // The keyword file, the scores and the two old outputs; a temporary file left by the failed
    // run would make five.
    EXPECT_EQ(files, 4);
}

// An error in the data pass: the report names the program's keyword line
// and the data record, and the log says that the outputs it named were not
// written.
TEST_F(RunTest, ADataPassErrorNamesItsLinesAndTheFilesNotWritten) {
    struct Case {
        bool earlier;  // spec.txt and ratings.txt there before the run
        std::string spec, ratings;
    };
    const Case cases[] = {
        {true,
         "$Spoutput file not written, the earlier file kept: ", "$Output file not written, the earlier file kept: "},
        {false, "$Spoutput file not written: ", "$Output file not written: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlier);
        // Clears what the case before left, so that the second case starts with no outputs.
        // Removing a file that is not there is no error.
        std::filesystem::remove(dir + "/spec.txt");
        std::filesystem::remove(dir + "/ratings.txt");
        if (c.earlier) {
            write("spec.txt", "old spec\r\n");
            write("ratings.txt", "old ratings\r\n");
        }
        write("scores.txt", kStudentScores);
        std::vector<std::string> keywords = kStudentKeywords;
        keywords.insert(keywords.begin(), "; a bad rating further down");
        // The parenthesis is not closed. The fault lies in the rating, not in a label, so the run
        // gets as far as the data pass and stops at its first record.
        keywords.back() = "$RATING = $U($C4 + 0";
        const Ran ran = runkeywords(keywords);
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find("(Kelform:) Unmatched character field: $C4 + 0  (in line 14 of the keyword file, "
                               "record 1 of the $Input file)"),
                  std::string::npos)
            << ran.err;
        const std::vector<std::string> lines = ran.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.spec + dir + "/spec.txt"), lines.end()) << ran.out;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.ratings + dir + "/ratings.txt"), lines.end()) << ran.out;
        // One check for both cases: an earlier file must still be there, and where there was none,
        // none may appear.
        EXPECT_EQ(std::filesystem::exists(dir + "/spec.txt"), c.earlier);
        if (c.earlier) {
            EXPECT_EQ(read("ratings.txt"), "old ratings\r\n");
        }
    }
}

// An error in the label pass, after the elements found so far were counted
// on one line: the report and each output not written start lines of their
// own, the $Output file (not opened yet) named too.
TEST_F(RunTest, ALabelPassErrorLeavesEachLineWhole) {
    // The first record is sound, so its elements are counted and logged before the second record
    // fails.
    write("scores.txt", "101 Ann 4 3\r\nx Bo 2 5\r\n");  // "x" is no element number
    write("spec.txt", "old spec\r\n");
    write("ratings.txt", "old ratings\r\n");
    const Ran ran = runkeywords(kStudentKeywords);
    EXPECT_EQ(ran.status, 1);
    const std::vector<std::string> lines = ran.lines();
    // Each pair is a facet and its running count: student 101 gives 1-1, then the two tasks give
    // 2-1 and 2-2. The first entry is made a std::string explicitly because the list needs one
    // type and the other two already are strings.
    for (const std::string& line : {std::string("Number of facet - number of elements found: 1-1 2-1 2-2"),
                                    "$Spoutput file not written, the earlier file kept: " + dir + "/spec.txt",
                                    "$Output file not written, the earlier file kept: " + dir + "/ratings.txt"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << ran.out;
    EXPECT_EQ(read("spec.txt"), "old spec\r\n");
    EXPECT_EQ(read("ratings.txt"), "old ratings\r\n");
}

TEST_F(RunTest, LabelsWithQuotesAndCommas) {
    // Fields are separated by tabs here, so the comma and the blank in "Smith, Ann" belong to the
    // label. No $FL is given, which leaves the facet's heading as "1," with no name.
    const std::vector<std::string> keywords = {"$Input = scores.txt",  "$Output = spec.txt", "$Facets = 1", "$SE = T",
                                               "$LABEL = 1, $C1, $C2", "$RATING = $C3"};
    write("scores.txt", "1\tSmith, Ann\t3\r\n2\tLee\t4\r\n");
    const Ran ran = runkeywords(keywords);
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    const std::string spec = read("spec.txt");
    // The two records differ only in the element and have one rating each, so they are joined:
    // "1-2,3,4" gives element 1 the rating 3 and element 2 the rating 4.
    EXPECT_NE(spec.find("Labels =\r\n1,\r\n1=Smith, Ann\r\n2=Lee\r\n*\r\nData =\r\n1-2,3,4\r\n"), std::string::npos)
        << spec;
    // A quote inside a field: the run ends normally and its input stays as it was.
    const std::string quoted = "1\t\"Smith, Ann\"\t3\r\n2\tO\"Hara\t4\r\n";
    write("scores.txt", quoted);
    const Ran again = runkeywords(keywords);
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(read("scores.txt"), quoted);
    // Only the data are compared; how the quoted labels come out is left open by this test.
    EXPECT_NE(read("spec.txt").find("Data =\r\n1-2,3,4\r\n"), std::string::npos);
}

namespace {

// A window that the user closes after a number of event rounds.
class ClosingHost : public ConsoleHost {
public:
    ClosingHost(std::ostream& out, std::ostream& err, int rounds) : ConsoleHost(out, err), rounds_(rounds) {}
    // The host's only clock: the window stays open as long as fewer rounds have been processed
    // than the constructor was given.
    void processevents() override { --rounds_; }
    // Tests for zero or less, because events may be processed again after the window has closed
    // and the count then goes below zero.
    bool closed() const override { return rounds_ <= 0; }

private:
    int rounds_;
};

}  // namespace

TEST_F(RunTest, ClosingTheWindowEndsAnEndlessLoop) {
    write("scores.txt", kStudentScores);
    write("spec.txt", "old spec\r\n");
    std::vector<std::string> keywords = kStudentKeywords;
    // The condition is constant, so the loop cannot end by itself. The run must process events and
    // look at closed() inside the loop, or this test would hang.
    keywords.push_back("$DO = (1)");
    keywords.push_back("$AGAIN");
    write("kw.txt", crlf(keywords));
    std::ostringstream out, err;
    // The count is finite, so the test needs no timer or second thread to close the window.
    ClosingHost host(out, err, 500);
    const RunSetup setup{{"kw.txt"}, dir, {{"true", {}}, {"k", {}}, {"m", {}}}, true};
    const RunOutcome outcome = kelformrun(host, setup);
    // A run closed by the user has the same status as a failed one; only this flag tells them
    // apart.
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.status, 1);
    // Stopping is treated like a failure: the earlier file stays and no new one appears.
    EXPECT_EQ(read("spec.txt"), "old spec\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/ratings.txt"));
}

TEST_F(RunTest, SpinputWithTooManyFacetsEndsTheRun) {
    write("scores.txt", kStudentScores);
    write("old.txt", crlf({"Facets = 300", "Labels =", "1, A", "1 = x", "*"}));
    const Ran ran = runkeywords(
        {"$Input = scores.txt", "$Spinput = old.txt", "$Output = spec.txt", "$LABEL = 1, $C1", "$RATING = $C3"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("(Kelform:) Valid facet range is 1 thru 255.  You specified 300  (in line 1)\n"),
              std::string::npos)
        << ran.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/spec.txt"));
}

// Outputs that do not fit on their disk: status 1, the error says which file
// and the system's reason, and the earlier files stay.
TEST_F(RunTest, AnOutputThatCannotBeWrittenIsNamedWithItsReason) {
    const std::string disk = dir + "/disk";
    // Mounting needs rights that many machines do not give, so the test is skipped there instead
    // of failing.
    if (!kelvor::test::mountsmalldisk(disk, 8 << 10)) GTEST_SKIP() << "no small file system can be mounted here";
    std::string scores;
    // The label lines alone are too much for the disk: the shortest, "100=S0" with CR LF, is 8
    // bytes, so 2000 of them need at least 16000 bytes against 8192.
    for (int i = 0; i < 2000; ++i) scores += std::to_string(100 + i) + " S" + std::to_string(i) + " 4 3\r\n";
    write("scores.txt", scores);
    std::vector<std::string> keywords = kStudentKeywords;
    // The input stays in the scratch folder, where it fits; only the two outputs go to the small
    // disk.
    keywords[0] = "$Input = " + dir + "/scores.txt";
    keywords[1] = "$Spoutput = " + disk + "/spec.txt";
    keywords[2] = "$Output = " + disk + "/ratings.txt";
    // Placed before the run, to show that a failure on the labels file leaves the other output's
    // earlier content alone.
    kelvor::test::writefile(disk + "/ratings.txt", "older");
    const Ran ran = runkeywords(keywords);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find(disk + "/spec.txt not written - No space left on device"), std::string::npos) << ran.err;
    EXPECT_EQ(kelvor::test::readfile(disk + "/ratings.txt"), "older");
    EXPECT_FALSE(std::filesystem::exists(disk + "/spec.txt"));
    // The checks after the run are EXPECTs, so this line is reached even when one fails. An ASSERT
    // would return early and leave the disk mounted inside the scratch folder.
    kelvor::test::unmount(disk);
}
