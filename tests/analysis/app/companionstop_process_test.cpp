// A stop signal while a companion program runs for the run (statport,
// sheetlink, R, kelinput): the program and whatever it started end with the
// run, and neither a hidden file beside an output nor the work folder is
// left. Stand-in companions that start a grandchild and wait show that the
// whole process group is ended; the real statport shows it once for real.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "common/platform/process.h"
#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::writefile;

namespace {

// The processes whose environment holds `marker`: everything a run started,
// however deep, since the environment is inherited. Zombies are gone already.
std::vector<int> markedprocesses(const std::string& marker, const std::string& exename = {}) {
    std::vector<int> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = readfile(e.path().string() + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0) continue;
        const std::string environment = readfile(e.path().string() + "/environ");
        if (environment.find(marker) == std::string::npos) continue;
        if (!exename.empty() && fs::read_symlink(e.path() / "exe", ec).filename() != exename) continue;
        found.push_back(std::stoi(name));
    }
    return found;
}

class CompanionStop : public kelvor::test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        bin = dir + "/bin";
        work = dir + "/work";
        fs::create_directories(bin);
        fs::create_directories(work);
        marker = "KELVOR_STOP_TEST=" + dir;
        // A copy of minikel in a folder of its own finds its companions there.
        std::error_code ec;
        fs::create_hard_link(MINIKEL_PATH, bin + "/minikel", ec);
        if (ec) fs::copy_file(MINIKEL_PATH, bin + "/minikel");
    }
    void TearDown() override {
        for (int pid : markedprocesses(marker)) ::kill(pid, SIGKILL);
        ScratchFolderTest::TearDown();
    }
    // A companion that says it has started, then waits for a grandchild that
    // would outlive it, and after that writes a file beside the target.
    void standin(const std::string& name) {
        const std::string path = bin + "/" + name;
        writefile(path, "#!/bin/sh\nsleep 60 &\n: > \"" + dir + "/" + name + ".started\"\nwait\n: > \"" + dir +
                            "/.late.kelvor-" + name + "\"\n");
        ::chmod(path.c_str(), 0755);
    }
    // A companion that, like the real ones, removes its own temporary file
    // and ends what it started when it is sent SIGTERM; it says it has
    // started, then waits for a grandchild and writes a file beside the target.
    void tidystandin(const std::string& name) {
        const std::string own = dir + "/.own.kelvor-" + name;
        const std::string path = bin + "/" + name;
        writefile(path, "#!/bin/sh\ntrap 'trap - TERM; rm -f \"" + own + "\"; kill 0; exit 143' TERM\n: > \"" + own +
                            "\"\nsleep 60 &\n: > \"" + dir + "/" + name + ".started\"\nwait\n: > \"" + dir +
                            "/.late.kelvor-" + name + "\"\n");
        ::chmod(path.c_str(), 0755);
    }
    // A companion that writes its output at once: "new output" to the file
    // named on the first line of its work file, argument `workarg`.
    void writingstandin(const std::string& name, int workarg) {
        const std::string path = bin + "/" + name;
        writefile(path, "#!/bin/sh\nprintf 'new output' > \"$(head -n 1 \"$" + std::to_string(workarg) +
                            "\" | tr -d '\\r')\"\n");
        ::chmod(path.c_str(), 0755);
    }
    // Runs the copy of minikel and calls `stop` with its id once `ready`
    // says the companion runs; `stopped` tells whether it was called.
    kelvor::test::ProgramRun rununtil(const std::vector<std::string>& args, const std::function<bool()>& ready,
                                      const std::function<void(pid_t)>& stop, bool& stopped,
                                      const std::vector<std::string>& environment = {}) {
        stopped = false;
        std::vector<std::string> all = {"TMPDIR=" + work, std::string("PATH=") + bin + ":" + std::getenv("PATH"),
                                        marker};
        all.insert(all.end(), environment.begin(), environment.end());
        return kelvor::test::runprogram(bin + "/minikel", args, dir, all, [&](pid_t child, const std::string&) {
            for (int i = 0; i < 30000 && !stopped; ++i) {
                if (ready()) {
                    stop(child);
                    stopped = true;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        });
    }
    // Runs the copy of minikel and stops it with SIGTERM once `started` says
    // the companion runs (a file appears, or `ready` is true).
    kelvor::test::ProgramRun stoppedrun(const std::vector<std::string>& args, const std::function<bool()>& ready,
                                        bool& signalled) {
        return rununtil(
            args, ready, [](pid_t child) { ::kill(child, SIGTERM); }, signalled);
    }
    // Waits (generously, for a loaded machine) until no process of the run
    // is left; false when some are.
    bool noprocessleft() {
        std::vector<int> left = markedprocesses(marker);
        for (int i = 0; i < 250 && !left.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            left = markedprocesses(marker);
        }
        return left.empty();
    }
    // What a stopped run must leave: status 2, no process of its own, no
    // hidden file in its folder, an empty TMPDIR, the earlier output kept.
    void expectclean(const kelvor::test::ProgramRun& run, const std::string& what) {
        EXPECT_EQ(run.status, 2) << what << run.err;
        EXPECT_TRUE(noprocessleft()) << what << ": processes left";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(kelvor::test::hastemporary(dir)) << what;
        EXPECT_FALSE(fs::exists(dir + "/.late.kelvor-" + what)) << what;
        EXPECT_TRUE(fs::is_empty(work)) << what;
        EXPECT_EQ(readfile(dir + "/out.txt"), "earlier report\n") << what;
    }
    std::string bin, work, marker;
};

}  // namespace

TEST_F(CompanionStop, AStopEndsEveryKindOfCompanionWithEverythingItStarted) {
    const std::string data = "Data =\n" + kelvor::test::kTwoByTwoData;
    const struct {
        std::string companion;  // the stand-in's name
        std::string lines;      // what the specification asks for
    } cases[] = {
        {"statport", "Scorefile = sc.sav\n" + data},
        {"sheetlink", "Scorefile = sc.xlsx\n" + data},
        {"R", "Residualfile = res.rda\n" + data},
        {"kelinput", "Data = d.sav\n"},
    };
    writefile(dir + "/d.sav", "stand-in SPSS data");
    for (const auto& c : cases) {
        standin(c.companion);
        writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + c.lines);
        writefile(dir + "/out.txt", "earlier report\n");
        const std::string started = dir + "/" + c.companion + ".started";
        bool signalled = false;
        const auto run = stoppedrun(
            {"spec.txt", "out.txt", "BATCH=Y"}, [&] { return fs::exists(started); }, signalled);
        ASSERT_TRUE(signalled) << c.companion << run.out << run.err;
        expectclean(run, c.companion);
        fs::remove(started);
        fs::remove(bin + "/" + c.companion);
    }
}

// The real statport, stopped while it writes a large SPSS residual file.
TEST_F(CompanionStop, AStopEndsTheRealStatport) {
    const std::string real = fs::path(MINIKEL_PATH).parent_path().string() + "/statport";
    if (!fs::exists(real)) GTEST_SKIP() << "statport not built";
    fs::copy_file(real, bin + "/statport");
    // 1,500 persons on 40 items: some 60,000 residual records.
    std::string spec = "Facets = 2\nLabels =\n1,Persons\n1-1500\n*\n2,Items\n1-40\n*\nResidualfile = res.sav\nData =\n";
    for (int p = 1; p <= 1500; ++p) {
        spec += std::to_string(p) + ",1-40";
        for (int i = 1; i <= 40; ++i) spec += (p * 7 + i * 3) % 5 < 2 + p % 2 ? ",1" : ",0";
        spec += "\n";
    }
    writefile(dir + "/spec.txt", spec);
    writefile(dir + "/out.txt", "earlier report\n");
    bool signalled = false;
    const auto run = stoppedrun(
        {"spec.txt", "out.txt", "BATCH=Y"}, [&] { return !markedprocesses(marker, "statport").empty(); }, signalled);
    if (!signalled) GTEST_SKIP() << "statport ended before it could be stopped";
    expectclean(run, "statport");
    EXPECT_FALSE(fs::exists(dir + "/res.sav"));
}

// Two stop signals close together while a companion runs: the second ends
// the run at once, and with it every companion's process group; one line on
// standard error says so and names the outputs not written.
TEST_F(CompanionStop, ASecondSignalEndsEveryCompanionAtOnce) {
    const std::string data = "Data =\n" + kelvor::test::kTwoByTwoData;
    const struct {
        std::string companion;
        std::string lines;
    } cases[] = {
        {"statport", "Scorefile = sc.sav\n" + data},
        {"sheetlink", "Scorefile = sc.xlsx\n" + data},
        {"R", "Residualfile = res.rda\n" + data},
    };
    for (const auto& c : cases) {
        standin(c.companion);
        writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + c.lines);
        const std::string started = dir + "/" + c.companion + ".started";
        for (int gap : {0, 5, 10}) {
            SCOPED_TRACE(c.companion + ", " + std::to_string(gap) + " ms apart");
            writefile(dir + "/out.txt", "earlier report\n");
            bool signalled = false;
            const auto run = rununtil(
                {"spec.txt", "out.txt", "BATCH=Y"}, [&] { return fs::exists(started); },
                [gap](pid_t child) {
                    ::kill(child, SIGINT);
                    std::this_thread::sleep_for(std::chrono::milliseconds(gap));
                    ::kill(child, SIGTERM);
                },
                signalled);
            ASSERT_TRUE(signalled) << run.out << run.err;
            expectclean(run, c.companion);
            EXPECT_NE(run.err.find("Stopped at once."), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(dir + "/out.txt"), std::string::npos) << run.err;
            fs::remove(started);
        }
        fs::remove(bin + "/" + c.companion);
    }
}

// Minikel killed while a companion runs: the companion is told (SIGTERM
// from the kernel) and ends with what it started, removing its own
// temporary file; the next run of the same specification removes what the
// killed run left itself (the hidden file beside the output, the work
// folder) and leaves the folder clean.
TEST_F(CompanionStop, AKilledRunsCompanionEndsAndTheNextRunClearsWhatWasLeft) {
    const std::string data = "Data =\n" + kelvor::test::kTwoByTwoData;
    const struct {
        std::string companion;
        std::string output;   // the score file asked for
        std::string written;  // a file the companion writes for it
        int workarg;          // the argument that names its work file
    } cases[] = {
        {"statport", "sc.sav", "sc.sav", 1}, {"sheetlink", "sc.xlsx", "sc.1.xlsx", 3},  // a workbook for each facet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.companion);
        tidystandin(c.companion);
        writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Scorefile = " + c.output + "\n" + data);
        writefile(dir + "/out.txt", "earlier report\n");
        writefile(dir + "/" + c.written, "earlier output");
        const std::string started = dir + "/" + c.companion + ".started";
        bool killed = false;
        const auto run = rununtil(
            {"spec.txt", "out.txt", "BATCH=Y"}, [&] { return fs::exists(started); },
            [](pid_t child) { ::kill(child, SIGKILL); }, killed);
        ASSERT_TRUE(killed) << run.out << run.err;
        EXPECT_TRUE(noprocessleft()) << "processes left";
        EXPECT_FALSE(fs::exists(dir + "/.own.kelvor-" + c.companion));
        EXPECT_FALSE(fs::exists(dir + "/.late.kelvor-" + c.companion));
        EXPECT_EQ(readfile(dir + "/out.txt"), "earlier report\n");
        EXPECT_EQ(readfile(dir + "/" + c.written), "earlier output");

        writingstandin(c.companion, c.workarg);
        const auto next = kelvor::test::runprogram(
            bin + "/minikel", {"spec.txt", "out.txt", "BATCH=Y"}, dir,
            {"TMPDIR=" + work, std::string("PATH=") + bin + ":" + std::getenv("PATH"), marker});
        EXPECT_EQ(next.status, 0) << next.out << next.err;
        EXPECT_FALSE(kelvor::test::hastemporary(dir));
        EXPECT_TRUE(fs::is_empty(work));
        EXPECT_EQ(readfile(dir + "/" + c.written), "new output");
        EXPECT_NE(readfile(dir + "/out.txt"), "earlier report\n");
        fs::remove(started);
        fs::remove(bin + "/" + c.companion);
    }
}

// The real R stopped while it starts (its user profile waits), by one
// signal and by two: R's own session folder, which R stopped by a signal
// does not remove, goes with the run's work folder.
TEST_F(CompanionStop, AStoppedRLeavesNoSessionFolder) {
    if (kelvor::platform::findProgram("R").empty()) GTEST_SKIP() << "R not installed";
    writefile(dir + "/profile.R", "Sys.sleep(30)\n");
    writefile(dir + "/spec.txt",
              kelvor::test::kTwoByTwoSpec + "Residualfile = res.rda\nData =\n" + kelvor::test::kTwoByTwoData);
    // R has made its session folder ("Rtmp" and six characters) somewhere
    // in TMPDIR.
    auto sessionfolder = [&] {
        std::error_code ec;
        // Files come and go meanwhile: every step takes its error code.
        for (fs::recursive_directory_iterator e(work, ec), end; !ec && e != end; e.increment(ec))
            if (e->path().filename().string().rfind("Rtmp", 0) == 0) return true;
        return false;
    };
    const struct {
        const char* name;
        std::vector<int> signals;
    } cases[] = {{"one signal", {SIGTERM}}, {"two signals", {SIGINT, SIGTERM}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writefile(dir + "/out.txt", "earlier report\n");
        bool signalled = false;
        const auto run = rununtil({"spec.txt", "out.txt", "BATCH=Y"}, sessionfolder,
                                  [&](pid_t child) {
                                      for (int s : c.signals) ::kill(child, s);
                                  },
                                  signalled, {"R_PROFILE_USER=" + dir + "/profile.R"});
        ASSERT_TRUE(signalled) << run.out << run.err;
        expectclean(run, "R");
        EXPECT_FALSE(fs::exists(dir + "/res.rda"));
    }
}

// Runs that share TMPDIR and an output folder, one of them in a PID
// namespace of its own (a container), where the process numbers of the
// others mean nothing: its sweep keeps a live run's work folder and hidden
// file, which that run holds locked, and removes a killed run's, which
// nobody holds.
TEST_F(CompanionStop, ARunInAnotherPidNamespaceSparesALiveRunAndClearsAKilledOne) {
    const std::string unshare = kelvor::platform::findProgram("unshare");
    const std::vector<std::string> isolated = {"--pid", "--fork", "--map-root-user"};
    std::vector<std::string> probe = isolated;
    probe.push_back("/bin/true");
    const kelvor::platform::ProcessResult allowed =
        unshare.empty() ? kelvor::platform::ProcessResult{} : kelvor::platform::runAndWait(unshare, probe);
    if (!allowed.started || allowed.exitStatus != 0) GTEST_SKIP() << "no PID namespace may be made here";
    // A statport that, told to hold, says it has started and waits for "go"
    // before it writes the output named in its work file.
    writefile(bin + "/statport", "#!/bin/sh\nif [ -n \"$KELVOR_HOLD\" ]; then : > \"" + dir +
                                     "/$KELVOR_HOLD.started\"\n  while [ ! -e \"" + dir +
                                     "/go\" ]; do sleep 0.02; done\nfi\nprintf 'new output' > \"$(head -n 1 \"$1\" | "
                                     "tr -d '\\r')\"\n");
    ::chmod((bin + "/statport").c_str(), 0755);
    writefile(dir + "/spec.txt",
              kelvor::test::kTwoByTwoSpec + "Scorefile = sc.sav\nData =\n" + kelvor::test::kTwoByTwoData);
    writefile(dir + "/sc.sav", "earlier output");
    // What a run of id `id` has in `folder`: names that start so.
    auto has = [](const std::string& folder, const std::string& start) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().filename().string().rfind(start, 0) == 0) return true;
        return false;
    };
    auto workof = [](pid_t run) { return "kelvor-" + std::to_string(run) + "-"; };
    // Beside the score file (a companion's) and the report (its own).
    auto hiddenof = [](pid_t run, const std::string& output) {
        return "." + output + ".kelvor-" + std::to_string(run) + "-";
    };

    // A run killed while its companion writes leaves its work folder and hidden files.
    pid_t killed = 0;
    bool stopped = false;
    rununtil(
        {"spec.txt", "out.txt", "BATCH=Y"}, [&] { return fs::exists(dir + "/killed.started"); },
        [&](pid_t run) {
            killed = run;
            ::kill(run, SIGKILL);
        },
        stopped, {"KELVOR_HOLD=killed"});
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(noprocessleft());
    ASSERT_TRUE(has(work, workof(killed)));
    ASSERT_TRUE(has(dir, hiddenof(killed, "sc.sav")));
    ASSERT_TRUE(has(dir, hiddenof(killed, "out.txt")));

    // A live run waits in its companion while the isolated run goes through.
    kelvor::test::ProgramRun isolatedrun;
    pid_t live = 0;
    const auto liverun = rununtil(
        {"spec.txt", "out.txt", "BATCH=Y"}, [&] { return fs::exists(dir + "/live.started"); },
        [&](pid_t run) {
            live = run;
            std::vector<std::string> args = isolated;
            for (const std::string& a :
                 {bin + "/minikel", std::string("spec.txt"), std::string("isolated.txt"), std::string("BATCH=Y")})
                args.push_back(a);
            isolatedrun = kelvor::test::runprogram(
                unshare, args, dir, {"TMPDIR=" + work, std::string("PATH=") + bin + ":" + std::getenv("PATH"), marker});
            EXPECT_TRUE(has(work, workof(live))) << "the live run's work folder";
            for (const char* output : {"sc.sav", "out.txt"}) {
                EXPECT_TRUE(has(dir, hiddenof(live, output))) << "the live run's hidden file for " << output;
                EXPECT_FALSE(has(dir, hiddenof(killed, output))) << "the killed run's hidden file for " << output;
            }
            EXPECT_FALSE(has(work, workof(killed))) << "the killed run's work folder";
            writefile(dir + "/go", "");
        },
        stopped, {"KELVOR_HOLD=live"});
    ASSERT_TRUE(stopped);
    EXPECT_EQ(isolatedrun.status, 0) << isolatedrun.out << isolatedrun.err;
    EXPECT_EQ(liverun.status, 0) << liverun.out << liverun.err;
    EXPECT_EQ(readfile(dir + "/sc.sav"), "new output");
    EXPECT_TRUE(noprocessleft());
    EXPECT_FALSE(kelvor::test::hastemporary(dir));
    EXPECT_TRUE(fs::is_empty(work));
}
