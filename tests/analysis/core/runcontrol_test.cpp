#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/core/analysis.h"
#include "analysis/core/defaults.h"
#include "analysis/core/keypoll.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

TEST(StepCommands, ChangeTheStepFactorOrTheNewtonStep) {
    struct Case {
        float newton;
        std::vector<std::string> keys;
        float stepfactor, newtonAfter;
    };
    const Case cases[] = {
        {0.0f, {"+"}, 1.5f, 0.0f},
        {0.0f, {"-"}, 0.75f, 0.0f},
        {0.0f, {"+", "+"}, 2.25f, 0.0f},
        {0.8f, {"+"}, 1.0f, 0.88f},
        {0.8f, {"+", "+"}, 1.0f, 0.968f},
        {0.8f, {"+", "+", "+"}, 1.0f, 1.0f},
        {1.0f, {"-"}, 1.0f, 0.9f},
    };
    test::RecordingHost host;
    for (const Case& c : cases) {
        Analysis a(host);
        a.run.newton = c.newton;
        for (const std::string& k : c.keys) applystepcommand(a, k);
        EXPECT_FLOAT_EQ(a.run.stepfactor, c.stepfactor);
        EXPECT_FLOAT_EQ(a.run.newton, c.newtonAfter);
    }
}

TEST(KeyPoll, AppliesAPendingKeyOnlyWhileIterating) {
    test::RecordingHost host;
    Analysis a(host);
    a.run.pendingkey = "+";
    keypoll(a);
    EXPECT_FLOAT_EQ(a.run.stepfactor, 1.0f);
    EXPECT_TRUE(a.run.pendingkey.empty());  // dropped, not kept for later

    a.run.iterating = -1;
    a.run.pendingkey = "+";
    a.run.pendingkey = "-";  // a second command before the poll replaces the first
    keypoll(a);
    EXPECT_FLOAT_EQ(a.run.stepfactor, 0.75f);
    EXPECT_EQ(a.run.runstate, 0);
}

TEST(KeyPoll, NestedPollLeavesTheStateAlone) {
    test::RecordingHost host;
    Analysis a(host);
    a.run.iterating = -1;
    a.run.runstate = 1;  // a poll further up is running
    a.run.pendingkey = "+";
    keypoll(a);
    EXPECT_EQ(a.run.pendingkey, "+");
    EXPECT_EQ(a.run.runstate, 1);
}

TEST(KeyPoll, CancelClosesTheRunOnce) {
    test::RecordingHost host;
    Analysis a(host);
    ASSERT_TRUE(a.temp.create());
    std::string tmp = a.temp.newFile("t", ".txt");
    a.run.cancelled = -1;
    keypoll(a);
    EXPECT_TRUE(host.closeRequested());
    EXPECT_EQ(a.run.closingphase, 2);
    EXPECT_EQ(a.run.runstate, 2);
    EXPECT_FALSE(std::filesystem::exists(tmp));
    keypoll(a);  // later polls post nothing more
    EXPECT_EQ(a.run.closingphase, 2);
}

TEST(ErrorCheck, InBatchAPendingErrorStopsTheRunWithItsMessage) {
    test::RecordingHost host;
    Analysis a(host);
    setdefaults(a);
    a.run.batch = "Y";
    a.run.errornumber = 34;
    errorcheck(a);
    EXPECT_TRUE(host.shows("Error F34: Please specify Facets= before this specification"));
    EXPECT_EQ(a.run.runstate, 2);
    EXPECT_EQ(a.run.errornumber, 34);  // the caller decides what to do with it
}
