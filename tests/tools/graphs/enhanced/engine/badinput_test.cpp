// Files the reader refuses, with the message the user sees, and the points
// where a file may end early without one.
#include <gtest/gtest.h>

#include "tests/tools/graphs/enhanced/engine/reading.h"

using namespace kelvor::graphtest;

namespace {

// Messages are compared whole, so a change to the wording, the version or the path in the reader
// has to be made here as well.
const std::string kNotEnough = "Graphs 5.4.1-24: Not enough data in " + kHandoverPath +
                               " - please email your control and data file to the Kelvor developers";

// Swaps one line, counted from a marker: 0 is the marker itself, 1 the line right under it.
Lines at(Lines lines, const std::string& marker, std::size_t after, const std::string& text) {
    return replaced(std::move(lines), markerline(lines, marker) + after, text);
}

// Cuts the file so that the marker is its last line. The 1 turns the marker's index into a number
// of lines.
Lines through(const Lines& lines, const std::string& marker) {
    return firstlines(lines, markerline(lines, marker) + 1);
}

}  // namespace

TEST(BadInput, MessagesOfTheReader) {
    // Complete files that the reader accepts. Each case damages one place in one of them, so the
    // message can be put down to that change.
    const Lines one = onescale(), two = twoelements(), dif = withdif(twoelements());
    struct Case {
        const char* what;
        Lines lines;
        std::string message;
    };
    // The text after l$ is the line at which the reader gave up, which need not be the changed
    // one. With the 11* count set to 1 it is a later line, "0", and with 15* at 0.5 the refusal
    // comes only at 16*. The line is shown without its outer blanks, so " 3 " appears as 3. A huge
    // but well-formed count is not a mismatch; it is reported as too little data.
    const Case cases[] = {
        {"blank inside a marker", at(one, "3B*", 0, "3 *"), "Mismatch at 3B* l$=3 *"},
        {"file cut inside 5*", firstlines(one, markerline(one, "5*") + 3), kNotEnough},
        {"4* count against 3*", at(one, "4*", 1, "2"),
         "cratemij: 1 catmaxij: 2\nPlease report this bug to the Kelvor developers"},
        {"3* below 1", at(one, "3*", 1, "0"), "Mismatch at 3* l$=0"},
        {"3* beyond the file", at(one, "3*", 1, "2000000000"), kNotEnough},
        {"9* beyond the file", at(two, "9*", 1, "2000000000"), kNotEnough},
        {"file cut inside 9*", firstlines(two, markerline(two, "9*") + 5), kNotEnough},
        {"section count other than 3*'s", at(two, "5*", 1, " 3 "), "Mismatch at 5* l$=3"},
        {"3B* count other than 3*'s", at(two, "3B*", 1, "1"), "Mismatch at 3B* l$=1"},
        {"3B* twice", at(two, "3B*", 1, "3B* again"), "Mismatch at 3B* l$=3B* again"},
        {"13* twice", at(two, "13*", 1, "13*"), "Mismatch at 13* l$=13*"},
        {"negative top category", at(two, "4*", 2, "-1"), "Mismatch at 4* l$=-1"},
        {"category above M", at(two, "5*", 2, "1"), "Mismatch at 5* l$=1"},
        {"6* category above its M", at(two, "6*", 2, "1"), "Mismatch at 6* l$=1"},
        {"negative bin count", at(two, "11*", 1, "-1"), "Mismatch at 11* l$=-1"},
        {"more bins than B", at(two, "11*", 1, "1"), "Mismatch at 11* l$=0"},
        {"more pairs than C", at(two, "13*", 1, "1"), "Mismatch at 13* l$=1"},
        {"test bins under a K of 0", at(two, "15*", 1, "0.5"), "Mismatch at 16* l$=0"},
        {"number beyond a double", at(one, "5*", 3, "1e999"), "Mismatch at 5* l$=1e999"},
        {"negative 17* count", at(dif, "17*", 1, "-1"), "Mismatch at 17* l$=-1"},
        {"18* row short of four tabs", at(dif, "18*", 4, "1\t1\t4\t10"), "Mismatch at 18* l$=1\t1\t4\t10"},
        {"18* item outside N", at(dif, "18*", 4, "3\t1\t4\t10\t7"), "Mismatch at 18* l$=3\t1\t4\t10\t7"},
        {"18* class outside D", at(dif, "18*", 4, "1\t3\t4\t10\t7"), "Mismatch at 18* l$=1\t3\t4\t10\t7"},
        {"no 12* after the bins", at(two, "12*", 0, "13*"), "Mismatch at 12* l$=13*"},
        {"cut after 9*", through(one, "9*"), kNotEnough},
        {"cut after 11*", through(one, "11*"), kNotEnough},
        {"cut after 12*", through(one, "12*"), kNotEnough},
        {"cut inside the header", firstlines(one, 5), kNotEnough},
    };
    for (const Case& c : cases) EXPECT_EQ(readfile(c.lines).message(), c.message) << c.what;
}

TEST(BadInput, MarkersCompareTheirPrefixInAnyCase) {
    // An empty message means that the file was accepted. Text after the marker is ignored, so a
    // marker line cannot be compared as a whole.
    EXPECT_EQ(readfile(at(onescale(), "3B*", 0, "3b* whatever")).message(), "");
    EXPECT_EQ(readfile(at(onescale(), "5*", 0, "5* catlogits!")).message(), "");
}

TEST(BadInput, MinikelsFilesWithoutCurvesKeepTheirStarLines) {
    // "11*" 0, then one "*" per item before "12*".
    const Lines lines = onescale();
    const std::size_t icc = markerline(lines, "11*");
    EXPECT_EQ(lines[icc + 1], "0");
    // These star lines belong to no curve, yet the reader has to pass over them to find "12*".
    EXPECT_EQ(lines[icc + 2], "*");
    const Reading r = readfile(lines);
    ASSERT_EQ(r.message(), "");
    EXPECT_EQ(r.g.maxrinfo, 1);
    EXPECT_TRUE(r.g.hideRandomnessButton);
    // Here the table has been sized, to 0 rows, unlike a table whose section was never reached,
    // which reports -1.
    EXPECT_EQ(r.g.binrandomfirst.rows(), 0);
}

TEST(BadInput, SilentEarlyEnds) {
    const Lines full = withdif(withoptions(twoelements()));
    // Right after "3B*": nothing of the later sections; ranges repaired.
    {
        // The file ends at the marker, so a section that comes later leaves its arrays unsized,
        // with a bound of -1. What was read before it stays, such as the model types of both
        // items.
        Lines lines = through(full, "3B*");
        lines[4] = "2";
        lines[5] = "2";
        const Reading r = readfile(lines);
        ASSERT_EQ(r.message(), "");
        EXPECT_EQ(r.g.dlogit.bound(), 0);
        EXPECT_EQ(r.g.topcategories.bound(), -1);
        EXPECT_EQ(r.g.modeltypes.bound(), 2);
        EXPECT_EQ(r.g.difnumber, 0);
        EXPECT_EQ(r.g.rlowvalueRel, -3);
        EXPECT_EQ(r.g.rhighvalueRel, 3);
    }
    struct Case {
        const char* marker;
        bool options, testbins, classes;
    };
    // The flags say which optional parts have been read when the file stops at that marker. The
    // options are there from 15* on, the test bins from 16* on and the classes only at 19*. A part
    // not reached keeps its default, such as 1 for trmaxrinfo where the file would give 2.
    const Case cases[] = {
        {"13*", false, false, false}, {"14*", false, false, false}, {"15*", true, false, false},
        {"16*", true, true, false},   {"17*", true, true, false},   {"19*", true, true, true},
    };
    for (const Case& c : cases) {
        const Reading r = readfile(through(full, c.marker));
        ASSERT_EQ(r.message(), "") << c.marker;
        EXPECT_EQ(r.g.topcategories.bound(), 2) << c.marker;
        EXPECT_EQ(r.g.categs, c.options ? 3 : 0) << c.marker;
        EXPECT_EQ(r.g.randomnessmeasures.bound(), c.testbins ? 1 : -1) << c.marker;
        EXPECT_EQ(r.g.trmaxrinfo, c.testbins ? 2 : 1) << c.marker;
        EXPECT_EQ(r.g.difnumber, c.classes ? 2 : 0) << c.marker;
        // Even the file that ends at 19* has no table yet, because its rows would come after that
        // marker.
        EXPECT_EQ(r.g.uniformdif.rows(), -1) << c.marker;
    }
    // Inside the uniform list: the rest stays 0 and no "20*" is wanted.
    const Reading r = readfile(firstlines(full, markerline(full, "19*") + 3));
    ASSERT_EQ(r.message(), "");
    EXPECT_EQ(r.g.uniformdif(1, 2), 2.5);
    EXPECT_EQ(r.g.uniformdif(2, 1), 0);
    // "17*" count 0 and the file ending at "19*": Minikel's own ending.
    const Reading minikel = readfile(twoelements());
    EXPECT_EQ(minikel.message(), "");
    EXPECT_EQ(minikel.g.uniformdif.rows(), -1);
}

TEST(BadInput, AFileCutAfterAnyLineNeverSaysMismatch) {
    // Cut after every line in turn: either one of the places a file may end
    // without a word, or "Not enough data".
    const Lines full = withdif(withoptions(twoelements()));
    // Starts with one line and stops one short of the complete file. A cut leaves every remaining
    // line correct, so a mismatch would mean that the end of the file had been taken for bad
    // content.
    for (std::size_t n = 1; n < full.size(); ++n) {
        const std::string message = readfile(firstlines(full, n)).message();
        EXPECT_TRUE(message.empty() || message == kNotEnough) << n << ": " << message;
    }
}

TEST(BadInput, HeaderNumbersBeyondTheAxesAreRefused) {
    // Header lines 1, 2 and 5 to 8: user mean, user scale, the x ranges.
    for (const HeaderNumber& c : headernumbers) {
        const std::string message = readfile(replaced(twoelements(), c.index, c.text)).message();
        // A refused number is quoted in the message just as it stands in the file; an accepted one
        // gives no message at all.
        EXPECT_EQ(message, c.refused ? "Mismatch at header l$=" + std::string(c.text) : "") << c.text;
    }
}
