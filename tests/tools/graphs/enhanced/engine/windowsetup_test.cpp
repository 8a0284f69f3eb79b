// The graph window's set-up before its first graph, headless: buttons shown
// for the data the file holds, graph type and x axis from the code, the
// shown ranges repaired into the full ones, the slider groups' texts.
#include "tools/graphs/enhanced/engine/windowsetup.h"

#include <gtest/gtest.h>

#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

using namespace kelvor::plotmill64;
using kelvor::graphtest::readfile;

namespace {

// Holds everything setupstartingchart needs but does not call it, so a test can first change the
// state or the axes. The engine is built on g, s and w, so they must stay declared before it; g is
// filled afterwards in place, and the axes are built only once data and flags are there.
struct WindowReady {
    GraphData g;
    DisplayState s;
    HeadlessWindow w{s};
    GraphEngine e{g, s, w};
    explicit WindowReady(const kelvor::graphtest::Lines& lines, std::int64_t code = 1) {
        g = std::move(readfile(lines).g);
        initialflags(code, s);
        e.buildaxes();
    }
    // Returned for writing, so that a test can plant a range before the set-up runs.
    XTemplate& x() { return e.axes.xhold[std::size_t(s.xtype)]; }
    YTemplate& y() { return e.axes.yhold[std::size_t(s.ytype)]; }
    const std::string& text(int group) const { return s.slidertextstring[std::size_t(group)]; }
};

}  // namespace

// Compares a plain file with one that also has options, bins and a second element, since the
// buttons offered depend on what was read.
TEST(WindowSetUp, ButtonsFollowTheDataTheFileHolds) {
    WindowReady plain(kelvor::graphtest::onescale());
    setupstartingchart(plain.e);
    EXPECT_EQ(plain.w.title, "Graphs /tmp/kelvor/Graph1");
    // No empirical bins: neither empirical graph is offered.
    for (int button : {17, 21, 5, 22, 11, 27, 26, 20, 23}) EXPECT_FALSE(plain.w.buttonshown(button)) << button;
    EXPECT_EQ(plain.s.colorarray[3], 0x6A0DADu);
    EXPECT_EQ(plain.s.colorarray[20], 0x000000u);

    WindowReady rich(kelvor::graphtest::withdif(kelvor::graphtest::withoptions(kelvor::graphtest::twoelements())));
    rich.g.hideRandomnessButton = false;
    setupstartingchart(rich.e);
    for (int button : {17, 21, 5, 22, 20, 23}) EXPECT_TRUE(rich.w.buttonshown(button)) << button;
}

// Code 0 falls back to graph type 1 while the held type stays 0, and code 14 shows type 13 but
// holds 14. Code 1 normally has x axis type 1; the absolute button changes it to 2.
TEST(WindowSetUp, GraphTypeAndXAxisFromTheCode) {
    struct Case {
        std::int64_t code, absolute, ytype, ytypehold, xtype;
    };
    for (const Case c :
         {Case{0, 0, 1, 0, 1}, Case{14, 0, 13, 14, 2}, Case{8, 0, 8, 8, 1}, Case{9, 0, 9, 9, 2}, Case{1, 1, 1, 1, 2}}) {
        WindowReady t(kelvor::graphtest::onescale());
        // Written after the flags were set, so the set-up sees the code itself and not what
        // initialflags would make of it.
        t.s.actiontype = c.code;
        t.s.xabsolutebutton = c.absolute;
        setupstartingchart(t.e);
        EXPECT_EQ(t.s.ytype, c.ytype) << c.code;
        EXPECT_EQ(t.s.ytypehold, c.ytypehold) << c.code;
        EXPECT_EQ(t.s.xtype, c.xtype) << c.code;
    }
}

TEST(WindowSetUp, ShownRangesAreRepairedIntoTheFullOnes) {
    WindowReady t(kelvor::graphtest::onescale());
    t.s.actiontype = 1;
    t.s.xtype = 1;
    // The full range is -3..3 and the shown one -5..7, so both shown ends lie outside and have to
    // be replaced.
    t.x() = {10, -3, 3, -5, 7, 0.05};
    t.e.axes.yhold[1].ylowvalue = t.e.axes.yhold[1].yhighvalue = 1;
    t.e.axes.yhold[1].ylowshown = t.e.axes.yhold[1].yhighshown = 1;
    setupstartingchart(t.e);
    // Floor(0.25 * 6 - 3) and Ceil(0.66 * 5 - 2).
    EXPECT_EQ(t.text(2), "-2");
    // The maximum is worked out from the minimum already repaired: 3 - -2 is 5, and 0.66 * 5 - 2
    // is 1.3, rounded up to 2.
    EXPECT_EQ(t.text(6), "2");
    EXPECT_EQ(t.x().xlowshown, -2);
    EXPECT_EQ(t.x().xhighshown, 2);
    // The bin width's group starts at 0.1; the width itself stays.
    EXPECT_EQ(t.text(4), "0.1");
    EXPECT_EQ(t.x().xbinwidth, 0.05);
    // 1..1 becomes 0..100; the maximum Ceil(0.66 * 99 + 1).
    EXPECT_EQ(t.y().ylowvalue, 0);
    EXPECT_EQ(t.y().yhighvalue, 100);
    // The shown minimum 1 lies within 0..100 and is kept; only the maximum, equal to it, is moved.
    EXPECT_EQ(t.text(7), "1");
    EXPECT_EQ(t.text(8), "67");
    // Divisions 4 and smoothing 0 until the first graph sets them.
    EXPECT_EQ(t.text(1), "4");
    EXPECT_EQ(t.text(3), "4");
    EXPECT_EQ(t.text(5), "0");

    WindowReady equal(kelvor::graphtest::onescale());
    equal.s.xtype = 1;
    // A full range of 3..3 has no width, so it is widened to -100..100. The shown minimum 3 fits
    // in that and stays.
    equal.x() = {10, 3, 3, 3, 3, 1};
    setupstartingchart(equal.e);
    EXPECT_EQ(equal.x().xlowvalue, -100);
    EXPECT_EQ(equal.text(2), "3");
    EXPECT_EQ(equal.text(6), "68");  // Ceil(0.66 * 97 + 3)
}

// This form takes low, high and value directly: 4 of 0..50 is position 8, a value past the top
// gives 100, and a range without width gives 0.
TEST(WindowSetUp, SliderPositionsWithinTheirRange) {
    EXPECT_EQ(sliderrealtopointer(-4, 4, 0), 50);
    EXPECT_EQ(sliderrealtopointer(-4, 4, 9), 100);
    EXPECT_EQ(sliderrealtopointer(0, 50, 4), 8);
    EXPECT_EQ(sliderrealtopointer(3, 3, 3), 0);
}
