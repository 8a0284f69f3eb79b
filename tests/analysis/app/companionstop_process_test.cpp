// A stop signal while a companion program runs for the run (statport,
// sheetlink, R, kelinput): the program and whatever it started end with the
// run, and neither a hidden file beside an output nor the work folder is
// left. Stand-in companions that start a grandchild and wait show that the
// whole process group is ended; the real statport shows it once for real.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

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
    // Runs the copy of minikel and stops it with SIGTERM once `started` says
    // the companion runs (a file appears, or `ready` is true).
    kelvor::test::ProgramRun stoppedrun(const std::vector<std::string>& args, const std::function<bool()>& ready,
                                        bool& signalled) {
        signalled = false;
        const std::string path = std::string("PATH=") + bin + ":" + std::getenv("PATH");
        return kelvor::test::runprogram(bin + "/minikel", args, dir, {"TMPDIR=" + work, path, marker},
                                        [&](pid_t child, const std::string&) {
                                            for (int i = 0; i < 30000 && !signalled; ++i) {
                                                if (ready()) {
                                                    ::kill(child, SIGTERM);
                                                    signalled = true;
                                                } else {
                                                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                                }
                                            }
                                        });
    }
    // What a stopped run must leave: status 2, no process of its own, no
    // hidden file in its folder, an empty TMPDIR, the earlier output kept.
    void expectclean(const kelvor::test::ProgramRun& run, const std::string& what) {
        EXPECT_EQ(run.status, 2) << what << run.err;
        // The wait is for slow machines: a process ended is gone at once.
        std::vector<int> left = markedprocesses(marker);
        for (int i = 0; i < 100 && !left.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            left = markedprocesses(marker);
        }
        EXPECT_TRUE(left.empty()) << what << ": " << left.size() << " processes left";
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
