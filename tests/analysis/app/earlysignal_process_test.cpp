// A stop signal that comes before a program has read anything: every
// companion and graph program ends with status 2 before it reads its input,
// never killed by the signal itself. And Minikel stopped at random moments
// of its first fifth of a second ends with status 2 every time. The signal is sent at once and held
// back (blocked, as a parent may leave it) until the program takes it, so its
// moment does not depend on the machine's speed: the input named does not
// exist, and a program that read it first would say so and end 1.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <pthread.h>
#include <random>
#include <thread>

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

// Stop signals of every kind at random moments 30 to 200 ms after Minikel
// starts, in 200 runs: each ends with status 2, leaving no work folder, no
// hidden file and the earlier report, or (a run that was done first) is
// complete. As in the test above, the child starts with the signals blocked,
// as a parent may leave them: the moments before main are the system
// loader's, whose time depends on the machine's load, and a signal there
// waits for the program to take it.
TEST_F(EarlySignal, MinikelStoppedAtAnyEarlyMomentEndsWithStatusTwo) {
    // Long enough that the signals come during the run even on a fast idle
    // machine (about a second there): 20,000 persons on 40 items. A stopped
    // run ends at its signal, so the size costs the test little.
    std::string spec = "Facets = 2\nLabels =\n1,Persons\n1-20000\n*\n2,Items\n1-40\n*\nData =\n";
    for (int p = 1; p <= 20000; ++p) {
        spec += std::to_string(p) + ",1-40";
        for (int i = 1; i <= 40; ++i) spec += (p * 7 + i * 3) % 5 < 2 + p % 2 ? ",1" : ",0";
        spec += "\n";
    }
    kelvor::test::writefile(dir + "/spec.txt", spec);
    const std::string work = dir + "/work";
    fs::create_directories(work);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(30, 200);
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    sigset_t stops, saved;
    sigemptyset(&stops);
    for (int s : signals) sigaddset(&stops, s);
    int stopped = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const int signal = signals[trial % 3];
        const int after = moment(random);
        kelvor::test::writefile(dir + "/out.txt", "earlier report\n");
        ::pthread_sigmask(SIG_BLOCK, &stops, &saved);
        const auto run = kelvor::test::runprogram(MINIKEL_PATH, {"spec.txt", "out.txt", "BATCH=Y"}, dir,
                                                  {"TMPDIR=" + work}, [&](pid_t child, const std::string&) {
                                                      ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(after));
                                                      ::kill(child, signal);
                                                  });
        const std::string what = "trial " + std::to_string(trial) + ", signal " + std::to_string(signal) + " after " +
                                 std::to_string(after) + " ms";
        ASSERT_TRUE(run.status == 2 || run.status == 0) << what << ": status " << run.status << "\n" << run.err;
        EXPECT_TRUE(fs::is_empty(work)) << what;
        EXPECT_FALSE(kelvor::test::hastemporary(dir)) << what;
        if (run.status == 2) {
            ++stopped;
            EXPECT_EQ(kelvor::test::readfile(dir + "/out.txt"), "earlier report\n") << what;
        } else {
            const std::string last = run.out.substr(run.out.size() > 400 ? run.out.size() - 400 : 0);
            EXPECT_NE(run.out.find("Output to out.txt"), std::string::npos) << what << "\n" << last << run.err;
            EXPECT_NE(kelvor::test::readfile(dir + "/out.txt"), "earlier report\n") << what;
        }
    }
    // Most runs were stopped, not done before their signal.
    EXPECT_GT(stopped, 100);
}
