#pragma once
// R handed a graph in tests: the script's lines, the folder named on
// standard error, recording stand-ins on PATH for R and the terminal, and a $TMPDIR with a blank, quotes, "\\", "$" and
// a non-ASCII letter in it.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/platform/process.h"
#include "tests/support/scratch.h"

namespace kelvor::graphtest {

// The lines of a text whose every line ends CR LF ("" at the end when the
// last one does not).
inline std::vector<std::string> crlflines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    if (from != text.size()) lines.push_back("");
    return lines;
}

// The folder an unattended hand-over to R named on standard error; "" when
// none was named.
inline std::string namedfolder(const std::string& err) {
    const std::string said = ": the files for R are in ";
    const std::size_t at = err.find(said);
    if (at == std::string::npos) return {};
    return err.substr(at + said.size(), err.find('\n', at) - at - said.size());
}

// Recording stand-ins on PATH: R, and a terminal that writes what it was
// given (folder, R_PROFILE_USER, its own id, arguments) and then runs the
// command after "-e" as a terminal does: in a session of its own, hung up
// when the terminal is ended. The R stand-in writes where it runs, its
// R_PROFILE_USER and arguments, and runs until the test says "go".
class RStart : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        bin = dir + "/bin";
        tmp = dir + "/t m\"p\\$caf\xC3\xA9";
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(tmp);
        oldpath = std::getenv("PATH");
        const char* oldtmpdir = std::getenv("TMPDIR");
        oldtmp = oldtmpdir != nullptr ? oldtmpdir : "";
        ::setenv("PATH", bin.c_str(), 1);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::setenv("KELVOR_TEST_RECORD", (dir + "/record").c_str(), 1);
    }
    void TearDown() override {
        go();  // no R stand-in outlives its test
        ::setenv("PATH", oldpath.c_str(), 1);
        if (oldtmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldtmp.c_str(), 1);
        ScratchFolderTest::TearDown();
    }
    void program(const std::string& name, const std::string& script) {
        test::writefile(bin + "/" + name, "#!/bin/sh\n" + script);
        ::chmod((bin + "/" + name).c_str(), 0700);
    }
    // Each record is written whole and then renamed into place, so that a
    // test on a busy machine never reads one half written.
    static constexpr const char* kRecordArguments =
        "{ pwd; printf '%s\\n' \"$R_PROFILE_USER\" $$ \"$@\"; } > \"$KELVOR_TEST_RECORD.part\"\n"
        "/bin/mv -f \"$KELVOR_TEST_RECORD.part\" \"$KELVOR_TEST_RECORD\"\nshift\n";
    void terminal(const std::string& name = "x-terminal-emulator") {
        program(name, std::string(kRecordArguments) +
                          "/usr/bin/setsid \"$@\" &\nsession=$!\n"
                          "trap 'kill -s HUP -- -$session; exit 0' TERM\nwait $session\n");
    }
    // A terminal that hands the command to a program of its own and ends at
    // once, as some desktops' terminals do: R runs on without it.
    void launcher() {
        program("x-terminal-emulator",
                std::string(kRecordArguments) + "/usr/bin/setsid \"$@\" > /dev/null 2>&1 &\nexit 0\n");
    }
    // R that records itself and runs until go(); with `save`, it leaves a
    // file of its own in its folder, as a user's saved plot.
    void rprogram(bool save = false) {
        program("R", std::string("printf '%s\\n' \"$PWD\" \"$R_PROFILE_USER\" \"$@\" > \"$KELVOR_TEST_RECORD.rpart\"\n"
                                 "/bin/mv -f \"$KELVOR_TEST_RECORD.rpart\" \"$KELVOR_TEST_RECORD.r\"\n") +
                         (save ? ": > myplot.pdf\n" : "") +
                         "while [ ! -e \"$KELVOR_TEST_RECORD.go\" ] && [ -e \"$KELVOR_TEST_RECORD.r\" ]; do /bin/sleep "
                         "0.02; done\n");
    }
    // R ends.
    void go() { test::writefile(dir + "/record.go", ""); }
    // What R recorded: its folder, R_PROFILE_USER and arguments.
    std::vector<std::string> rrecord() {
        for (int i = 0; i < 500 && !std::filesystem::exists(dir + "/record.r"); ++i) ::usleep(10000);
        ::usleep(20000);
        return test::readlines(dir + "/record.r");
    }
    // Whether `path` is gone within a few seconds.
    static bool gone(const std::string& path) {
        for (int i = 0; i < 500 && std::filesystem::exists(path); ++i) ::usleep(10000);
        return !std::filesystem::exists(path);
    }
    std::vector<std::string> record() {
        for (int i = 0; i < 200 && !std::filesystem::exists(dir + "/record"); ++i) ::usleep(10000);
        ::usleep(20000);
        return test::readlines(dir + "/record");
    }
    // R (the recording stand-in) started by a terminal's "-e" in `folder`,
    // a private folder (mode 0700), with R_PROFILE_USER naming its .Rprofile
    // and without the user's workspace: the terminal's id, 0 when the
    // records say otherwise (the failures are reported).
    pid_t startedin(const std::string& folder) {
        struct stat info {};
        EXPECT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // The records of this start: an earlier start's may be there still.
        const auto here = [&](const std::vector<std::string>& lines) {
            std::error_code ec;
            return lines.size() >= 3u && std::filesystem::equivalent(lines[0], folder, ec);
        };
        std::vector<std::string> seen = record(), r = rrecord();
        for (int i = 0; i < 500 && !(here(seen) && here(r)); ++i) {
            ::usleep(10000);
            seen = test::readlines(dir + "/record");
            r = test::readlines(dir + "/record.r");
        }
        EXPECT_TRUE(here(seen) && here(r));
        if (!here(seen) || !here(r) || seen.size() < 4u) return 0;
        EXPECT_EQ(seen[1], folder + "/.Rprofile");
        EXPECT_EQ(seen[3], "-e");
        EXPECT_EQ(r, (std::vector<std::string>{r[0], folder + "/.Rprofile", "--no-restore"}));
        return std::stoi(seen[2]);
    }
    // The real Rscript on the PATH we started with, when it and the
    // packages the script loads are installed; else "" and why not.
    std::string realrscript(std::string& why) {
        ::setenv("PATH", oldpath.c_str(), 1);
        const std::string rscript = platform::findProgram("Rscript");
        if (rscript.empty()) {
            why = "R is not installed";
            return {};
        }
        const platform::ProcessResult packages =
            platform::runAndWait(rscript, {"-e",
                                           "for (p in c('ggplot2','ggthemes','RColorBrewer','svglite','scales')) "
                                           "if (!requireNamespace(p, quietly = TRUE)) quit(status = 3)"});
        if (packages.exitStatus != 0) {
            why = "an R package is missing";
            return {};
        }
        return rscript;
    }
    // Runs `rscript -e expression` in `folder` (which reads the folder's
    // .Rprofile first), offline and without the user's libraries, its
    // output into `out`; the exit status, -1 when it did not exit.
    int runr(const std::string& rscript, const std::string& folder, const std::string& expression,
             const std::string& out) {
        const pid_t child = platform::startProcessIn(
            "/bin/sh", {"-c", "exec \"$0\" -e \"$1\" > \"$2\" 2>&1", rscript, expression, out},
            // R's own session folder goes elsewhere: R removes it through a shell.
            folder, {"HOME=" + dir, "R_LIBS_USER=" + dir + "/nolibs", "LANG=C.UTF-8", "TMPDIR=" + dir});
        if (child <= 0) return -1;
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    std::string bin, tmp, oldpath, oldtmp;
};

}  // namespace kelvor::graphtest
