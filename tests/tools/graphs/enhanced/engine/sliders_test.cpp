// The slider groups' arithmetic: typed values per group, the partner and
// range rules, the 0.01 rule, the step segments, the slider positions, the
// number text, typed text under the user's locale and the guards.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>

#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/enhanced/engine/engineplot.h"

using namespace kelvor::graphtest;
using namespace kelvor::plotmill64;

namespace {

// The groups as the window's set-up leaves them, with the x groups at -2..2
// of -4..4 and the y groups at 0..1.
void setgroups(DisplayState& s) {
    // The columns are low, high and value. Row 0 only pads the table so that the group number is
    // the index. The loop reads up to kSliderGroups, so a larger constant needs further rows here.
    const double table[9][3] = {{0, 0, 0},  {0, 50, 4}, {-4, 4, -2}, {0, 50, 4}, {0.1, 8, 0.1},
                                {0, 10, 0}, {-4, 4, 2}, {0, 1, 0},   {0, 1, 1}};
    for (int group = 1; group <= kSliderGroups; ++group) {
        SliderTemplate& slider = s.sliderreal[std::size_t(group)];
        slider.sliderlow = table[group][0];
        slider.sliderhigh = table[group][1];
        slider.slidervalue = table[group][2];
        // A marker: a test that still finds "typed" in a group knows that the call left its text
        // alone.
        s.slidertextstring[std::size_t(group)] = "typed";
    }
}

// An engine plot with known slider values. The groups are set after the base has been built, so
// they replace whatever it left in them. The separators are reset so that "2.5" reads the same
// whatever locale the machine runs under.
struct SliderPlot : EnginePlot {
    SliderPlot() : EnginePlot(onescale(), 1) {
        setgroups(s);
        e.separators = {};
    }
    // Looked up through the current type at each call, so a test sees the axis the engine is using
    // at that moment.
    const XTemplate& x() const { return e.axes.xhold[std::size_t(s.xtype)]; }
    const YTemplate& y() const { return e.axes.yhold[std::size_t(s.ytype)]; }
};

}  // namespace

// Types one text into one group of a new plot and checks the value, the text, the outcome and the
// number of drawings together.
TEST(SliderGroups, TypedValuesPerGroup) {
    struct Case {
        int group;
        const char* typed;
        double applied;  // the group's value afterwards
        const char* text;
        SliderOutcome outcome;
    };
    // Groups 1 and 3 take whole numbers with halves going up: 7.5 gives 8, 2.5 gives 3. Groups 2
    // and 6, like 7 and 8, are the two ends of one range: an end typed at or past its partner
    // stands 0.1 inside it, so 3 against a maximum of 2 gives 1.9. "abc" counts as 0, which group
    // 5 already holds, so nothing happens. -2.005 is only 0.005 away from -2 and is ignored.
    const Case cases[] = {
        {1, "7.5", 8, "8", SliderOutcome::redraw},
        {1, "7.49", 7, "7", SliderOutcome::redraw},
        {1, "-0.5", 0, "0", SliderOutcome::redraw},
        {3, "2.5", 3, "3", SliderOutcome::redraw},
        {2, "2", 1.9, "1.9", SliderOutcome::redraw},       // at the maximum: just below it
        {2, "3", 1.9, "1.9", SliderOutcome::redraw},       // beyond it
        {2, "1.95", 1.95, "1.95", SliderOutcome::redraw},  // strictly below: as typed
        {6, "-2", -1.9, "-1.9", SliderOutcome::redraw},
        {6, "9", 4, "4", SliderOutcome::redraw},
        {7, "1", 0.9, "0.9", SliderOutcome::redraw},
        {8, "-1", 0.1, "0.1", SliderOutcome::redraw},
        {4, "0", 0.1, "typed", SliderOutcome::nothing},  // the lowest width already
        {4, "2.25", 2.25, "2.25", SliderOutcome::rebuild},
        {5, "abc", 0, "typed", SliderOutcome::nothing},
        {5, "3", 3, "3", SliderOutcome::rebuild},
        {2, "-2.005", -2, "typed", SliderOutcome::nothing},  // less than 0.01: the typed text stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " " + c.typed);
        // A new plot for each case, because an applied value moves the limit that its partner
        // group is held against.
        SliderPlot p;
        // Only the difference counts, so drawings made while the plot was built do not matter.
        const int renders = p.w.renders;
        EXPECT_EQ(p.e.textprocess(c.group, c.typed), c.outcome);
        EXPECT_DOUBLE_EQ(p.s.sliderreal[std::size_t(c.group)].slidervalue, c.applied);
        EXPECT_EQ(p.s.slidertextstring[std::size_t(c.group)], c.text);
        // A rebuild draws once, just as a redraw does; an ignored value must not draw at all.
        EXPECT_EQ(p.w.renders, renders + (c.outcome == SliderOutcome::nothing ? 0 : 1));
    }
}

// Follows each group to the axis or state field it controls. The calls share one plot, so their
// order matters: each range end is typed while it lies on its own side of the partner, otherwise
// the partner rule would change the expected number.
TEST(SliderGroups, ValuesReachTheirSettings) {
    SliderPlot p;
    p.e.textprocess(1, "7.5");
    EXPECT_EQ(p.y().ydivisions, 8);
    p.e.textprocess(3, "0");  // 0 divisions are allowed: the drawing spans the axis once
    EXPECT_EQ(p.x().xdivisions, 0);
    p.e.textprocess(2, "-1.5");
    EXPECT_EQ(p.x().xlowshown, -1.5);
    p.e.textprocess(6, "3.5");
    EXPECT_EQ(p.x().xhighshown, 3.5);
    p.e.textprocess(8, "0.8");
    EXPECT_EQ(p.y().yhighshown, 0.8);
    p.e.textprocess(7, "0.2");
    EXPECT_EQ(p.y().ylowshown, 0.2);
    p.e.textprocess(5, "2.5");
    EXPECT_EQ(p.s.RHO, 2.5);
    p.e.textprocess(4, "0.5");
    EXPECT_EQ(p.x().xbinwidth, 0.5);
}

// A press on a step segment moves the group's current value by sliderstep and then obeys the same
// limits as a typed value.
TEST(SliderGroups, StepSegments) {
    SliderPlot p;
    const int renders = p.w.renders;
    EXPECT_EQ(p.e.sliderpressed(4, kStepDown), SliderOutcome::nothing);  // 0.1 - 0.1 held at 0.1
    EXPECT_EQ(p.w.renders, renders);
    // Repeated additions of 0.1 do not give exactly 0.3 in binary floating point. The text still
    // reads "0.3" because it is rounded, while the stored number is compared with a tolerance
    // below.
    for (const char* text : {"0.1", "0.2", "0.3"}) {
        EXPECT_EQ(p.e.sliderpressed(5, kStepUp), SliderOutcome::rebuild);
        EXPECT_EQ(p.s.slidertextstring[5], text);
    }
    EXPECT_NEAR(p.s.RHO, 0.3, 1e-12);

    // A second plot, so that the expected values start from the table again: 4 + 1 divisions, and
    // -2 - 0.1 for the x minimum.
    SliderPlot q;
    EXPECT_EQ(q.e.sliderpressed(1, kStepUp), SliderOutcome::redraw);
    EXPECT_EQ(q.y().ydivisions, 5);
    EXPECT_EQ(q.e.sliderpressed(2, kStepDown), SliderOutcome::redraw);
    EXPECT_DOUBLE_EQ(q.x().xlowshown, -2.1);
    // Division counts move by a whole 1, range ends by 0.1.
    EXPECT_EQ(sliderstep(3), 1);
    EXPECT_EQ(sliderstep(8), 0.1);
}

// Converts both ways between slider positions 0 to 100 and values. Apart from the last part, this
// needs only a DisplayState, with no engine.
TEST(SliderGroups, SliderPositions) {
    DisplayState s;
    setgroups(s);
    // Group 5 runs 0..10: position p stands for p / 10.
    EXPECT_DOUBLE_EQ(sliderpointertoreal(s, 5, 50), 5);
    EXPECT_DOUBLE_EQ(sliderpointertoreal(s, 5, 150), 10);  // held to the slider's positions
    // Position 0 is the low end of the range, not the value 0: group 2 runs from -4 to 4.
    EXPECT_DOUBLE_EQ(sliderpointertoreal(s, 2, 0), -4);
    s.sliderreal[5].slidervalue = 3.33;
    EXPECT_EQ(sliderrealtopointer(s, 5), 33);  // the whole part
    s.sliderreal[5].slidervalue = 12;
    // Asking for the position also writes the corrected value back, so this call changes the
    // state: 12 becomes 10 in the group itself.
    EXPECT_EQ(sliderrealtopointer(s, 5), 100);
    EXPECT_EQ(s.sliderreal[5].slidervalue, 10);  // kept in range
    // An empty range: the lowest position, never a division by zero.
    s.sliderreal[7] = {3, 3, 3};
    EXPECT_EQ(sliderrealtopointer(s, 7), 0);

    // Putting a value above the range in: the text shows it, the value stands at the top.
    HeadlessWindow w(s);
    // The window works on the same s it was built on, so the results are read from s.
    w.sliderreset(SliderGroup::xhigh, 7.25);
    EXPECT_EQ(s.slidertextstring[6], "7.25");
    EXPECT_EQ(s.sliderreal[6].slidervalue, 4);
    EXPECT_EQ(sliderrealtopointer(s, 6), 100);
}

// Position 25 of 0..10 is 2.5, which must reach the setting and the text alike.
TEST(SliderGroups, MovingTheSlider) {
    SliderPlot p;
    EXPECT_EQ(p.e.slidermoved(5, 25), SliderOutcome::rebuild);
    EXPECT_DOUBLE_EQ(p.s.RHO, 2.5);
    EXPECT_EQ(p.s.slidertextstring[5], "2.5");
    // Both guards must be down again once the move is done, or the next move would be ignored.
    EXPECT_FALSE(p.s.busyvaluechanged || p.s.busypointerprocess);
    p.s.busyvaluechanged = true;  // a change event raised by the application itself
    // Position 70 would mean 7; with the flag up the setting keeps its 2.5.
    EXPECT_EQ(p.e.slidermoved(5, 70), SliderOutcome::nothing);
    EXPECT_DOUBLE_EQ(p.s.RHO, 2.5);
}

TEST(SliderGroups, NumberText) {
    // Seven significant digits, without trailing zeros: 12.3456789 becomes 12.34568 and 4 has no
    // point. 1234567.8 already takes the exponent form, which keeps its zeros and writes the
    // exponent without padding, as in e+10.
    const std::pair<double, const char*> cases[] = {
        {4, "4"},
        {0.1, "0.1"},
        {-3.25, "-3.25"},
        {12.3456789, "12.34568"},
        {2.0 / 3, "0.6666667"},
        {1234567.8, "1.234568e+6"},
        {1e10, "1.000000e+10"},
    };
    DisplayState s;
    // Wide enough for all the cases, so holding a value to the range plays no part here.
    s.sliderreal[2] = {-1e11, 1e11, 0};
    HeadlessWindow w(s);
    for (const auto& [value, text] : cases) {
        w.sliderreset(SliderGroup::xlow, value);
        EXPECT_EQ(s.slidertextstring[2], text) << value;
    }
}

TEST(SliderGroups, TypedTextUnderTheUsersLocale) {
    const NumberSeparators german = separatorsof("de_DE.UTF-8");
    // An assertion that ends the test, because the German readings below mean nothing without that
    // locale.
    ASSERT_EQ(german.decimal, ',') << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh)";
    EXPECT_EQ(german.thousands, '.');
    EXPECT_EQ(readtypednumber("2,5", german), 2.5);
    // The point is the thousands separator here and is skipped, which leaves the digits 25.
    EXPECT_EQ(readtypednumber("2.5", german), 25);
    EXPECT_EQ(readtypednumber("1.234,5", german), 1234.5);
    const NumberSeparators plain = separatorsof("C");
    EXPECT_EQ(plain.decimal, '.');
    EXPECT_EQ(plain.thousands, '\0');  // the C locale groups nothing
    // The comma means nothing in the C locale, so reading stops there and keeps the 2.
    EXPECT_EQ(readtypednumber("2,5", plain), 2);
    // Leading blanks are skipped, the exponent is read, and reading ends at the x: -2.5 times 10.
    EXPECT_EQ(readtypednumber("  -2.5e1x", plain), -25);
    // An unknown locale name falls back to the decimal point instead of failing.
    EXPECT_EQ(separatorsof("xx_NOWHERE.UTF-8").decimal, '.');

    // The user's own conventions come from the environment.
    const char* before = std::getenv("LC_ALL");
    // Copied, because the pointer from getenv may no longer be valid after setenv changes the
    // variable.
    const std::string saved = before != nullptr ? before : "";
    // LC_ALL takes precedence over the other locale variables, so it alone decides. It is put back
    // before anything is checked, including the case where it was not set at all.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    const NumberSeparators user = userseparators();
    if (before != nullptr)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(user.decimal, ',');

    SliderPlot p;
    // Set after construction, since SliderPlot resets the separators.
    p.e.separators = user;
    p.e.textprocess(5, "2,5");
    EXPECT_EQ(p.s.RHO, 2.5);
    EXPECT_EQ(p.s.slidertextstring[5], "2.5");  // the field shows the point
    p.e.textprocess(5, "2.5");
    EXPECT_EQ(p.s.RHO, 10);  // 25, held to the range
}

TEST(SliderGroups, BadTypedValuesApplyAsNoNumber) {
    // Texts that read as not-a-number, as infinite or as too large for a double are treated like
    // text without any number: as 0.
    for (const char* typed : {"nan", "inf", "-inf", "1e999", "-1e999", "text", ""}) {
        for (int group = 1; group <= kSliderGroups; ++group) {
            SliderPlot p;
            p.s.RHO = 1;
            // Group 5 normally starts at 0, where a typed 0 would be ignored as no change.
            // Starting from 1 makes the 0 a real change that can be checked.
            p.s.sliderreal[5].slidervalue = 1;
            p.e.textprocess(group, typed);
            const SliderTemplate& slider = p.s.sliderreal[std::size_t(group)];
            SCOPED_TRACE(std::string(typed) + " group " + std::to_string(group));
            // The 0 is still held to the group's own range, so group 4, which starts at 0.1, ends
            // at 0.1.
            const double zero = std::clamp(0.0, slider.sliderlow, slider.sliderhigh);
            if (group == 2) {
                EXPECT_EQ(slider.slidervalue, 0);
            }
            if (group == 5) {
                EXPECT_EQ(p.s.RHO, 0);
            }
            // Group 8 cannot reach 0, because its partner's minimum is 0 and the maximum must stay
            // above it; it ends at 0.1. The tolerance is a little over 0.01 because smaller
            // changes are not applied.
            if (group != 6 && group != 8) {
                EXPECT_NEAR(slider.slidervalue, zero, 0.0101);
            }
            // Checked for every group, because one bad number must not spread into any axis
            // setting, whichever field it was typed in.
            for (double v : {p.x().xlowshown, p.x().xhighshown, p.x().xbinwidth, p.y().ylowshown, p.y().yhighshown,
                             p.s.RHO, slider.slidervalue})
                EXPECT_TRUE(std::isfinite(v));
        }
    }
    // A group whose range is empty takes its one value.
    SliderPlot p;
    // The old value 0.5 lies outside the range 0.1..0.1. Typing 5 gives 0.1, which differs from
    // 0.5 by more than 0.01 and therefore counts as a change.
    p.s.sliderreal[4] = {0.1, 0.1, 0.5};
    EXPECT_EQ(p.e.textprocess(4, "5"), SliderOutcome::rebuild);
    EXPECT_EQ(p.s.sliderreal[4].slidervalue, 0.1);
    // A value that is not a number, handed in directly: 0 too.
    EXPECT_EQ(p.e.pointerprocess(2, std::nan("")), SliderOutcome::redraw);
    EXPECT_EQ(p.s.sliderreal[2].slidervalue, 0);
}

// Raises the guards one at a time, so that each refusal can only come from that guard, then checks
// that an exception lowers them all.
TEST(SliderGroups, GuardsBlockAndAreRestored) {
    SliderPlot p;
    // Before the first curve computation has ended nothing applies.
    p.s.busypointerprocess = true;
    EXPECT_EQ(p.e.textprocess(5, "3"), SliderOutcome::nothing);
    EXPECT_EQ(p.e.sliderpressed(5, kStepUp), SliderOutcome::nothing);
    EXPECT_EQ(p.s.RHO, 0);
    // A refused call must lower the guard it raised itself, or every later call would be refused
    // too.
    EXPECT_FALSE(p.s.busytextprocess || p.s.busypressed);
    p.s.busypointerprocess = false;
    p.s.busytextprocess = true;
    EXPECT_EQ(p.e.textprocess(5, "3"), SliderOutcome::nothing);
    p.s.busytextprocess = false;
    p.s.busypressed = true;
    EXPECT_EQ(p.e.sliderpressed(5, kStepUp), SliderOutcome::nothing);
    p.s.busypressed = false;
    // Groups are numbered 1 to 8; 0 and 9 lie just outside.
    EXPECT_EQ(p.e.pointerprocess(0, 3), SliderOutcome::nothing);
    EXPECT_EQ(p.e.pointerprocess(9, 3), SliderOutcome::nothing);

    // A drawing that fails leaves every guard lowered.
    struct FailingWindow : HeadlessWindow {
        using HeadlessWindow::HeadlessWindow;
        // Starts false so that drawings during the set-up go through; the test raises it
        // afterwards.
        bool fail = false;
        void render() override {
            if (fail) throw std::runtime_error("no picture");
            HeadlessWindow::render();
        }
    };
    GraphData g = p.g;
    DisplayState s;
    initialflags(1, s);
    FailingWindow w(s);
    GraphEngine e(g, s, w);
    e.buildaxes();
    e.opening();
    // Comes after opening, so that the table's values are the ones in place when the calls below
    // run.
    setgroups(s);
    w.fail = true;
    EXPECT_THROW(e.textprocess(1, "9"), std::runtime_error);
    // This call and the next also prove that the one before cleaned up: with a guard left raised
    // they would return without drawing, and nothing would be thrown.
    EXPECT_THROW(e.sliderpressed(5, kStepUp), std::runtime_error);
    EXPECT_THROW(e.slidermoved(2, 10), std::runtime_error);
    EXPECT_FALSE(s.busypointerprocess || s.busytextprocess || s.busypressed || s.busyvaluechanged || s.busyreplot);
    EXPECT_EQ(s.subactive, 0);
}

// Runs plotdump as a separate program. The options work on the same group in turn: -1.5 is typed
// into group 2, then one step down makes it -1.6.
TEST(SliderGroups, PlotdumpTypesAndSteps) {
    const std::string dir = kelvor::test::scratchfolder();
    writehandover(dir + "/g.txt", onescale());
    const auto run = kelvor::test::runprogram(
        PLOTDUMP_PATH, {"--type", "2", "-1.5", "--step", "2", "0", "--press", "30", "1", dir + "/g.txt"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("slider 2 = \"-1.6\", value -1.6 of "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("x axis = -1.6.."), std::string::npos);
    // "x" is not a group number. A bad option ends with status 2, unlike a file that cannot be
    // found, which gives 1.
    const auto bad = kelvor::test::runprogram(PLOTDUMP_PATH, {"--step", "x", "1", "1", dir + "/g.txt"}, dir);
    EXPECT_EQ(bad.status, 2);
    std::filesystem::remove_all(dir);
}
