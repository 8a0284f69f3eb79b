// A stop signal that comes before a program has read anything: every
// companion and graph program ends with status 2 before it reads its input,
// never killed by the signal itself. The signal is sent at once and held
// back (blocked, as a parent may leave it) until the program takes it, so its
// moment does not depend on the machine's speed: the input named does not
// exist, and a program that read it first would say so and end 1.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <pthread.h>

#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

using EarlySignal = kelvor::test::ScratchFolderTest;

}  // namespace

TEST_F(EarlySignal, EveryProgramEndsWithStatusTwoBeforeReading) {
    const std::string folder = fs::path(MINIKEL_PATH).parent_path().string();
    const std::string none = dir + "/none.txt";
    const struct {
        std::string program;
        std::vector<std::string> args;
    } cases[] = {
        {"plotmill32", {"1", none}}, {"plotmill64", {"1", none}}, {"statport", {none}},
        {"kelinput", {none}},        {"kelform", {none}},         {"sheetlink", {"9", "4", none}},
    };
    sigset_t term, saved;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    for (const auto& c : cases) {
        ASSERT_TRUE(fs::exists(folder + "/" + c.program)) << c.program;
        // The child starts with SIGTERM blocked, as this thread has it now.
        ::pthread_sigmask(SIG_BLOCK, &term, &saved);
        const auto run = kelvor::test::runprogram(folder + "/" + c.program, c.args, dir, {"KELVOR_UNATTENDED=1"},
                                                  [&](pid_t child, const std::string&) {
                                                      ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
                                                      ::kill(child, SIGTERM);
                                                  });
        EXPECT_EQ(run.status, 2) << c.program << ": " << run.err;
        EXPECT_EQ(run.err.find("none.txt"), std::string::npos) << c.program << ": " << run.err;
    }
}
