// The companion lookup and the bounded wait for a started companion, on a
// run side of its own.
#include "analysis/data/companions.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/wait.h>

#include "common/platform/process.h"
#include "tests/analysis/data/recordingpass.h"

using namespace kelvor;
using test::RecordingPass;

namespace {

pid_t startshell(const std::string& script) {
    const pid_t child = platform::startProcess("/bin/sh", {"-c", script});
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value.
    EXPECT_GT(child, 0) << script;
    return child;
}

// The child is gone: collected, or at least no longer running.
bool gone(pid_t child) {
    int status = 0;
    // Without blocking, waitpid returns 0 only while the child still runs. It gives the process id
    // if the child has just ended and -1 if it was already collected, and both count as gone.
    return ::waitpid(child, &status, WNOHANG) != 0;
}

// A run side whose key poll throws the run's stop.
struct ThrowingControl : RecordingPass {
    void poll() override { throw std::runtime_error("stop"); }
};

}  // namespace

TEST(WaitChild, AChildThatEndsGivesItsExitStatus) {
    RecordingPass control;
    const ChildEnd end = waitchild(control, startshell("exit 3"), 30);
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.exitstatus, 3);
    EXPECT_FALSE(end.stopped);
    EXPECT_FALSE(end.timedout);
    EXPECT_TRUE(control.failures.empty());
}

// Three ways to end a wait early: a stop, the time limit, and an exception from the poll. Each
// time the child, which would sleep for 30 seconds, must be gone when the wait is over.
TEST(WaitChild, AStopOrTheLimitEndsTheChild) {
    {
        RecordingPass control;
        control.stopatpoll = 2;
        const pid_t child = startshell("sleep 30");
        const ChildEnd end = waitchild(control, child, 30);
        EXPECT_TRUE(end.stopped);
        EXPECT_FALSE(end.ended);
        // Exactly two polls: the stop is noticed at once, with no further round.
        EXPECT_EQ(control.polled, 2);
        EXPECT_TRUE(gone(child));
    }
    {
        RecordingPass control;
        const pid_t child = startshell("sleep 30");
        const ChildEnd end = waitchild(control, child, 0.3);
        EXPECT_TRUE(end.timedout);
        EXPECT_FALSE(end.ended);
        EXPECT_GE(control.polled, 1);
        EXPECT_TRUE(gone(child));
    }
    {
        ThrowingControl control;
        const pid_t child = startshell("sleep 30");
        // The exception has to reach the caller, but not before the child has been ended.
        EXPECT_THROW(waitchild(control, child, 30), std::runtime_error);
        EXPECT_TRUE(gone(child));
    }
}

// A process id of -1 returns before the first poll.
TEST(WaitChild, NoChildIsNoWait) {
    RecordingPass control;
    const ChildEnd end = waitchild(control, -1, 30);
    EXPECT_FALSE(end.ended);
    EXPECT_EQ(control.polled, 0);
}

TEST(FindCompanion, APresentProgramIsItsPathAMissingOneAWarning) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "companions_test";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file exists before the
    // look-up. It gets no execute permission, so being present is enough.
    std::ofstream(folder / "statport") << "#!/bin/sh\n";
    std::string programfolder = folder.string();
    RecordingPass control;
    EXPECT_EQ(findcompanion(programfolder, control, "statport"), (folder / "statport").string());
    EXPECT_TRUE(control.warnings.empty());
    EXPECT_EQ(findcompanion(programfolder, control, "sheetlink"), "");
    ASSERT_EQ(control.warnings.size(), 1u);
    EXPECT_EQ(control.warnings[0],
              "F63 Module " + (folder / "sheetlink").string() + " not found. Kelvor is not installed correctly.");
    EXPECT_TRUE(control.failures.empty());
    std::filesystem::remove_all(folder);
}
