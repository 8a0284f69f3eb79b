// The Query= data display: its line, and the wait for the Query menu on a
// pass control and a host of the test's own.
#include "analysis/data/datumerror.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/analysis/core/testhost.h"
#include "tests/analysis/data/recordingpass.h"

using namespace kelvor;

namespace {

// Gives the answers one a call ("" once they are used up) and counts the waits.
struct AnsweringHost : test::RecordingHost {
    std::vector<std::string> answers;
    std::size_t next = 0;
    int waits = 0;
    std::string queryAnswer() override { return next < answers.size() ? answers[next++] : ""; }
    bool waitForInput(double) override {
        waits += 1;
        return false;
    }
};

}  // namespace

TEST(QueryDisplay, ShowsTheLineAndWaitsForTheMenuWhereTheTypeAsks) {
    const std::string prompt = "Press F4 for next match, F5 to discontinue Query=Y, or use Estimation menu";
    struct Case {
        std::string what;
        std::int16_t type;
        std::vector<std::string> answers;
        int stopatpoll;
        std::string line;  // the display's line
        bool waits;
        std::int16_t query;  // afterwards
        std::string text;    // afterwards
        int polls, idles;
    };
    const Case cases[] = {
        {"a datum shown, no wait", 4, {}, -1, "datum: 7", false, -1, "datum: 7", 0, 0},
        {"next match at the third poll", 5, {"", "", "A"}, -1, "no datum: 7", true, -1, "A", 3, 2},
        {"Q turns the display off", 13, {"Q"}, -1, "negative datum ignored", true, 0, "Q", 1, 0},
        {"Y keeps it on", 8, {"", "Y"}, -1, "matched7", true, -1, "Y", 2, 1},
        {"a stop at the first poll ends the wait", 2, {"A"}, 1, "blank", true, -1, "", 1, 0},
    };
    for (const Case& c : cases) {
        test::RecordingPass control;
        control.stopatpoll = c.stopatpoll;
        AnsweringHost host;
        host.answers = c.answers;
        std::int16_t query = c.type;
        std::string text = "7";
        datumerror(control, host, query, text);
        std::vector<std::string> shown = {c.line};
        if (c.waits) shown.push_back(prompt);
        EXPECT_EQ(control.shown, shown) << c.what;
        EXPECT_EQ(query, c.query) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(control.polled, c.polls) << c.what;
        EXPECT_EQ(host.waits, c.idles) << c.what;
        EXPECT_TRUE(host.lines.empty()) << c.what;  // every line went to the control
    }
}
