// The timed wait, on a host that says when input arrives.
#include <gtest/gtest.h>
#include <vector>

#include "analysis/core/keypoll.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

namespace {
// Records each wait and answers it with a fixed result, so the tests never really sleep in the
// host.
class WaitHost : public test::RecordingHost {
public:
    bool waitForInput(double seconds) override {
        waits.push_back(seconds);
        // With stopAfter at 0 the run pointer is not touched and may stay null; otherwise the test
        // must set it first.
        if (stopAfter > 0 && static_cast<int>(waits.size()) >= stopAfter) run->runstate = RunState::stopping;
        return input;
    }
    void pumpMessages() override { ++pumps; }
    bool interactive() const override { return true; }
    std::vector<double> waits;
    bool input = false;
    int stopAfter = 0;
    int pumps = 0;
    RunControl* run = nullptr;
};
}  // namespace

TEST(WaitSeconds, WithoutATimerOnlyPolls) {
    WaitHost host;
    Analysis a(host);
    a.run.notimer = true;
    waitseconds(a, 0.5);
    EXPECT_TRUE(host.waits.empty());
    EXPECT_GT(host.pumps, 0);
}

// One wait is enough whether or not input came: an early return is not followed by a wait for the
// remaining time.
TEST(WaitSeconds, ReturnsAtTheFirstWakeUp) {
    for (bool input : {true, false}) {
        WaitHost host;
        host.input = input;
        Analysis a(host);
        waitseconds(a, 0.1);
        ASSERT_EQ(host.waits.size(), 1u);
        EXPECT_DOUBLE_EQ(host.waits[0], 0.1);
        EXPECT_GT(host.pumps, 0);
    }
}

// Only the first wait lasts the full 0.5 seconds; the later ones are polls of 0. The host stops
// the run during the third, which ends the loop.
TEST(WaitSeconds, AfterACancelPollsUntilTheRunStops) {
    WaitHost host;
    Analysis a(host);
    host.run = &a.run;
    host.stopAfter = 3;
    a.run.cancelled = true;
    waitseconds(a, 0.5);
    ASSERT_EQ(host.waits.size(), 3u);
    EXPECT_DOUBLE_EQ(host.waits[0], 0.5);
    EXPECT_DOUBLE_EQ(host.waits[2], 0.0);
    EXPECT_TRUE(host.closeRequested());
}
