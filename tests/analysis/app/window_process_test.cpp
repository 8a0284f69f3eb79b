// minikel with its main window (offscreen): the run goes through, the report
// is opened in the text editor at the end, and a stop signal closes the window.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "tests/analysis/app/runminikel.h"
#include "tests/support/scratch.h"

namespace kelvor {
namespace {

using WindowProcessTest = test::ScratchFolderTest;

// Waits (bounded) until `path` exists and is not empty.
bool waitforfile(const std::string& path) {
    for (int i = 0; i < 600; ++i) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST_F(WindowProcessTest, RunEndsWithTheReportInTheEditorAndAStopSignalCloses) {
    std::filesystem::create_directories(dir + "/.config/kelvor");
    // The "editor" notes its arguments, one per line.
    test::writefile(dir + "/editor.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + dir + "/edited\"\n");
    ::chmod((dir + "/editor.sh").c_str(), 0755);
    test::writefile(dir + "/.config/kelvor/kelvor.ini",
                    "Xtraask = N\r\nEditor = " + dir + "/editor.sh\r\nCloseonexit = N\r\n");
    test::writefile(dir + "/spec.txt", test::kTwoByTwoSpec + "Data=data.txt\n");
    test::writefile(dir + "/data.txt", test::kTwoByTwoData);
    bool edited = false;
    const test::ProgramRun run = test::runminikel({"spec.txt", "out report.txt"}, dir,
                                                  {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + dir + "/.config"},
                                                  [&](pid_t child, const std::string&) {
                                                      edited = waitforfile(dir + "/edited");
                                                      ::kill(child, SIGTERM);
                                                  });
    ASSERT_TRUE(edited);
    EXPECT_EQ(test::readfile(dir + "/edited"), dir + "/out report.txt\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(test::readfile(dir + "/out report.txt").find("Table 7"), std::string::npos);
    // The recent list now holds the specification and its folder.
    EXPECT_EQ(test::readfile(dir + "/.config/kelvor/recent.ini"), "0=" + dir + "/spec.txt\n1=" + dir + "/\n");
}

// A stop signal while a dialog is open (here the extra-specifications
// prompt) ends the dialog and the run, and the program with status 2.
TEST_F(WindowProcessTest, AStopSignalEndsAnOpenDialogAndTheProgram) {
    std::filesystem::create_directories(dir + "/.config/kelvor");
    test::writefile(dir + "/.config/kelvor/kelvor.ini", "Xtraask = Y\r\nCloseonexit = N\r\n");
    test::writefile(dir + "/spec.txt", test::kTwoByTwoSpec + "Data=data.txt\n");
    test::writefile(dir + "/data.txt", test::kTwoByTwoData);
    bool asked = false;
    const test::ProgramRun run = test::runminikel(
        {"spec.txt", "out.txt"}, dir, {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + dir + "/.config"},
        [&](pid_t child, const std::string&) {
            // The recent list is written as the specification becomes known,
            // just before the prompt opens.
            asked = waitforfile(dir + "/.config/kelvor/recent.ini");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the prompt is up
            ::kill(child, SIGTERM);
            // Still running after thirty seconds: it did not take the signal.
            const std::string stat = "/proc/" + std::to_string(child) + "/stat";
            for (int i = 0; i < 300; ++i) {
                const std::string state = test::readfile(stat);
                const std::size_t close = state.rfind(')');
                if (close == std::string::npos || state.compare(close + 2, 1, "Z") == 0) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ::kill(child, SIGKILL);
        });
    ASSERT_TRUE(asked);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.txt"));
}

TEST_F(WindowProcessTest, BatchRunNeedsNoDisplayAndReadsTheSettingsFile) {
    std::filesystem::create_directories(dir + "/.config/kelvor");
    test::writefile(dir + "/.config/kelvor/kelvor.ini",
                    "Editor = /opt/some editor\r\nno equals sign here\r\n\x01\xff\r\n");
    test::writefile(dir + "/spec.txt", test::kTwoByTwoSpec + "Data=data.txt\n");
    test::writefile(dir + "/data.txt", test::kTwoByTwoData);
    const test::ProgramRun run =
        test::runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir, {"XDG_CONFIG_HOME=" + dir + "/.config"}, nullptr);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Editor = \"/opt/some editor\""), std::string::npos) << run.out;
}

TEST_F(WindowProcessTest, UnusableFolderFallsBackAndIsNoted) {
    std::filesystem::create_directories(dir + "/.config/kelvor");
    test::writefile(dir + "/.config/kelvor/kelvor.ini", "Folder = /no/such/folder/\r\n");
    test::writefile(dir + "/spec.txt", test::kTwoByTwoSpec + "Data=data.txt\n");
    test::writefile(dir + "/data.txt", test::kTwoByTwoData);
    const test::ProgramRun run =
        test::runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir, {"XDG_CONFIG_HOME=" + dir + "/.config"}, nullptr);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string ini = test::readfile(dir + "/.config/kelvor/kelvor.ini");
    EXPECT_NE(ini.find("\r\nFolder = /"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Folder = /no/such/folder/\r\nFolder = /no/such"), std::string::npos);
}

}  // namespace
}  // namespace kelvor
