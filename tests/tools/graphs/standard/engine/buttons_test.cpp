// The window's buttons on the engine's state: the graph-type table, the
// rotating captions and the item buttons.
#include "tools/graphs/standard/engine/buttons.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/graphstate.h"

using namespace kelvor::plotmill32;
using kelvor::plotmill32::test::RecordingHost;

// The expected rows are matched to graphbuttons() by position, so a reordered table fails as
// surely as a changed caption. For each row the button is then pressed by its control name on a
// state of its own, which keeps one press from masking what the next one leaves unset.
TEST(Buttons, GraphTypeTable) {
    struct Row {
        std::string control, caption;
        std::int32_t ytype;
        // One digit per flag in the order below: "11010" for Command2ExEm means expected,
        // empirical and bands on, option and zones off.
        std::string flags;  // expected, empirical, option, bands, zones
    };
    const std::vector<Row> rows = {
        {"Command1Prob", "Probability Cat. Curves", 1, "10000"},
        {"Command1ProbEmp", "Prob+Empircal Cat. Curves", 1, "11000"},
        {"Command1Emp", "Empirical Cat. Curves", 1, "01000"},
        {"Command1ProbOpt", "Prob+Empircal Option Curves", 1, "10100"},
        {"Command1Opt", "Empirical Option-Curves", 1, "00100"},
        {"Command2Ex", "Expected Score ICC", 2, "10001"},
        {"Command2Em", "Empirical ICC", 2, "01000"},
        {"Command2ExEm", "Exp+Empirical ICC", 2, "11010"},
        {"Command3", "Cumulative Probabilities", 3, "10000"},
        {"Command4", "Item Information", 4, "10000"},
        {"Command5", "Category Information", 5, "10000"},
        {"Command6", "Conditional Probabilities", 6, "10000"},
        {"ThurstoneProb", "Cumulative Thresholds", 7, "10000"},
        {"Command7", "Empirical Randomness", 8, "01001"},
        {"TCCButton", "Test CC", 9, "10000"},
        {"TIFButton", "Test Information", 10, "10000"},
        {"TRanButton", "Test Randomness", 11, "01001"},
    };
    // An assertion that stops the test, since the loop indexes graphbuttons() by the row count and
    // would read past the end of a shorter table.
    ASSERT_EQ(graphbuttons().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GraphButton& b = graphbuttons()[i];
        EXPECT_EQ(b.control, rows[i].control);
        EXPECT_EQ(b.caption, rows[i].caption);
        EXPECT_EQ(b.ytype, rows[i].ytype);
        // A press sets exactly these and asks for a replot showing every curve.
        RecordingHost host;
        GraphState s;
        // Starting with the five flags on shows whether a press clears as well as sets: "10000" is
        // reached only if four of them are turned off.
        s.expectedcurve = s.empiricalcurve = s.optioncurve = s.bands = s.zones = true;
        ASSERT_TRUE(press(host, s, b.control));
        const std::string flags = std::string(s.expectedcurve ? "1" : "0") + (s.empiricalcurve ? "1" : "0") +
                                  (s.optioncurve ? "1" : "0") + (s.bands ? "1" : "0") + (s.zones ? "1" : "0");
        EXPECT_EQ(flags, rows[i].flags) << b.control;
        EXPECT_EQ(s.ytype, rows[i].ytype);
        // One replot, and its argument is 0; a second request or another number would make the
        // vectors differ.
        EXPECT_EQ(host.replots, std::vector<std::int32_t>{0});
    }
}

TEST(Buttons, RotatingCaptions) {
    RecordingHost host;
    GraphState s;
    // Each press moves the caption's first word to its end, and the number is what emplines holds
    // after that press. Moving "Points" to the end of the fourth caption gives the first one
    // again.
    const std::vector<std::pair<std::string, std::int32_t>> join = {{"Lines, None, Both, Points", 2},
                                                                    {"None, Both, Points, Lines", 1},
                                                                    {"Both, Points, Lines, None", -1},
                                                                    {"Points, Lines, None, Both", 0}};
    // The presses build on one another in a single state, so the rows must stay in this order.
    for (const auto& [caption, lines] : join) {
        ASSERT_TRUE(press(host, s, "JoinButton"));
        EXPECT_EQ(s.controls.JoinButtonCaption, caption);
        EXPECT_EQ(s.emplines, lines);
    }
    // The caption names what the next press will do, not the present state: once the legend is
    // hidden it reads "Display Legend".
    press(host, s, "LegendButton");
    EXPECT_EQ(s.controls.LegendButtonCaption, "Display Legend");
    EXPECT_FALSE(s.chart.legendvisible);
    press(host, s, "LegendButton");
    EXPECT_EQ(s.controls.LegendButtonCaption, "Hide Legend");
    EXPECT_TRUE(s.chart.legendvisible);
    // A name that is no button is answered with false, which lets a caller tell it from a handled
    // press.
    EXPECT_FALSE(press(host, s, "NoSuchButton"));
}
