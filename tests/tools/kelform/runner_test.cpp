// The format program at work: loops, branches, replications, the label-pass
// check, the progress line and the data pass's own failure.
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/tools/kelform/runfixture.h"

using namespace kelvor::kelform;
using namespace kelvor::kelform::test;

namespace {

// Fixture for whole runs of the format program. program() writes the two files' contents and runs
// them, and data() then reads back spec.txt, so data() describes the latest run in the same
// folder.
class RunnerTest : public RunTest {
protected:
    // The program lines after a one-facet head, run on `records`.
    Ran program(const std::vector<std::string>& lines, const std::string& records = "5\r\n", int facets = 1) {
        write("in.txt", records);
        std::vector<std::string> keywords = {"$Input = in.txt", "$Output = spec.txt",
                                             "$Facets = " + std::to_string(facets), "$B"};
        keywords.insert(keywords.end(), lines.begin(), lines.end());
        return runkeywords(keywords);
    }
    // The data lines written after "Data =".
    std::string data() {
        const std::string spec = read("spec.txt");
        // The section heading is matched with its line end, and those 8 characters (six of text,
        // then CR and LF) are what at + 8 skips.
        const std::size_t at = spec.find("Data =\r\n");
        // A file without the heading gives "(none)", so it can't be mistaken for a data section
        // that is present but empty, which gives "".
        return at == std::string::npos ? std::string("(none)") : spec.substr(at + 8);
    }
};

// True when the run's last output line equals `line`. The empty test comes first because back() on
// an empty vector is undefined.
bool ends(const Ran& ran, const std::string& line) { return !ran.lines().empty() && ran.lines().back() == line; }

}  // namespace

TEST_F(RunnerTest, LoopsBranchesAndReplications) {
    // One program with the closing count line and the data lines it must give. All of them run on
    // the single default record and one facet.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string counts;
        std::string data;
    };
    // Ratings count replications, while equal ratings in a row share one data line: three ratings
    // of 1 give "R3,1,1", counted as 3 ratings and 1 line. Alternating 7 and 9 can't be joined, so
    // the inner $IF case gives 4 ratings on 4 lines. In the expression case (3 - N) is 3 at $DO,
    // then 2, 1 and 0 at the three $AGAIN lines, and 0 ends the loop.
    const std::vector<Case> cases = {
        {"count 0 skips the loop",
         {"$LABEL = 1, 1, a", "$DO = 0", "$RATING = 1", "$AGAIN"},
         "Number of ratings = 0 Lines of data =  0",
         ""},
        {"count 2.6 runs three times",
         {"$LABEL = 1, 1, a", "$DO = 2.6", "$RATING = 1", "$AGAIN"},
         "Number of ratings = 3 Lines of data =  1",
         "R3,1,1\r\n"},
        {"an expression is evaluated at each $AGAIN",
         {"$LABEL = 1, 1, a", "N = 0", "$DO = (3 - N)", "N = N + 1", "$RATING = 1", "$AGAIN"},
         "Number of ratings = 3 Lines of data =  1",
         "R3,1,1\r\n"},
        {"replication 0 writes nothing",
         {"$LABEL = 1, 1, a", "$RATING = 1, 0"},
         "Number of ratings = 0 Lines of data =  0",
         ""},
        {"replication 2",
         {"$LABEL = 1, 1, a", "$RATING = 4, 2"},
         "Number of ratings = 2 Lines of data =  1",
         "R2,1,4\r\n"},
        {"an empty rating is missing",
         {"$LABEL = 1, 1, a", "$RATING = \"\""},
         "Number of ratings = 0 Lines of data =  0",
         ""},
        {"false $IF without $ELSE",
         {"$LABEL = 1, 1, a", "$IF = 0", "$RATING = 1", "$ENDIF", "$RATING = 2"},
         "Number of ratings = 1 Lines of data =  1",
         "1,2\r\n"},
        {"false $IF runs its $ELSE",
         {"$LABEL = 1, 1, a", "$IF = 0", "$RATING = 1", "$ELSE", "$RATING = 2", "$ENDIF"},
         "Number of ratings = 1 Lines of data =  1",
         "1,2\r\n"},
        {"true $IF skips its $ELSE",
         {"$LABEL = 1, 1, a", "$IF = 1", "$RATING = 1", "$ELSE", "$RATING = 2", "$ENDIF"},
         "Number of ratings = 1 Lines of data =  1",
         "1,1\r\n"},
        {"$ELSEIF chain",
         {"$LABEL = 1, 1, a", "A = 2", "$IF = A = 1", "$RATING = 1", "$ELSEIF = A = 2", "$RATING = 2", "$ELSE",
          "$RATING = 3", "$ENDIF"},
         "Number of ratings = 1 Lines of data =  1",
         "1,2\r\n"},
        {"a true inner $IF returns inside the loop",
         {"$LABEL = 1, 1, a", "$DO = 2", "$IF = 1", "$RATING = 7", "$ELSE", "$RATING = 8", "$ENDIF", "$RATING = 9",
          "$AGAIN"},
         "Number of ratings = 4 Lines of data =  4",
         "1,7\r\n1,9\r\n1,7\r\n1,9\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran ran = program(c.lines);
        // A failed run ends the whole test here, before data() reads a file that may belong to the
        // case before.
        ASSERT_EQ(ran.status, 0) << ran.out;
        EXPECT_TRUE(ends(ran, c.counts)) << ran.out;
        EXPECT_EQ(data(), c.data);
    }
}

TEST_F(RunnerTest, Failures) {
    // Like the cases above, but each also picks its input records and facet count, since some
    // failures come from those and not from the program lines.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string records;
        int facets;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"replication -1",
         {"$LABEL = 1, 1, a", "$RATING = 1, -1"},
         "5\r\n",
         1,
         "(Kelform:) Invalid replicate value  (in line 6 of the keyword file, record 1 of the $Input file)"},
        {"no element in facet 2",
         {"$LABEL = 1, 1, a", "$RATING = 1"},
         "5\r\n",
         2,
         "(Kelform:) No element defined in facet position: 2  (in line 6 of the keyword file, record 1 of the "
         "$Input file)"},
        {"no records at the data pass",
         {"$LABEL = 1, 1, a", "$RATING = 1"},
         "   \r\n  \r\n",
         1,
         "(Kelform:) Data failure: second pass  (in line 2)"},
        {"endless loop",
         {"$LABEL = 1, 1, a", "$DO = (1)", "$AGAIN"},
         "5\r\n",
         1,
         "(Kelform:) Endless loop: more than 1000000 repetitions in one line group  (in line 7 of the keyword "
         "file, record 1 of the $Input file)"},
        // The message quotes the rating as written, not as the run wraps it.
        {"a parenthesis left open",
         {"$LABEL = 1, 1, a", "$RATING = $C(4"},
         "5\r\n",
         1,
         "(Kelform:) Unmatched (: $C(4  (in line 6 of the keyword file, record 1 of the $Input file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran ran = program(c.lines, c.records, c.facets);
        EXPECT_EQ(ran.status, 1);
        // The message is searched for within the error output, so other text around it doesn't
        // fail the case.
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
        // A failed run must leave no specification file behind. The cases share one folder, so a
        // file left by one of them would also show up in those after it.
        EXPECT_FALSE(std::filesystem::exists(dir + "/spec.txt"));
    }
}

TEST_F(RunnerTest, ProgressLineOfAHundredRecords) {
    std::string records;
    // Record k holds just the number k, which $C1 in the label line then turns into element k of
    // facet 1.
    for (int k = 1; k <= 100; ++k) records += std::to_string(k) + "\r\n";
    const Ran ran = program({"$LABEL = 1, $C1", "$RATING = 1"}, records);
    ASSERT_EQ(ran.status, 0) << ran.out;
    const std::vector<std::string> lines = ran.lines();
    // The finished progress bar is 79 characters wide: 77 equals signs between the two angle
    // brackets.
    EXPECT_NE(std::find(lines.begin(), lines.end(), ">" + std::string(77, '=') + "<"), lines.end()) << ran.out;
    EXPECT_TRUE(ends(ran, "Number of ratings = 100 Lines of data =  1")) << ran.out;
    // Elements 1 to 100 with one rating each are joined into a single data line: the range 1-100
    // followed by a hundred 1s. That is why the count line shows 100 ratings but only 1 line of
    // data.
    std::string ratings = "1";
    for (int k = 2; k <= 100; ++k) ratings += ",1";
    EXPECT_EQ(data(), "1-100," + ratings + "\r\n");
}
