#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "common/platform/process.h"
#include "common/platform/settingsfolder.h"
#include "common/platform/stopsignals.h"
#include "common/platform/tempfolder.h"
#include "common/platform/userlocale.h"

namespace fs = std::filesystem;
using namespace kelvor::platform;

TEST(TempFolder, IsPrivateAndDeletesOnlyWhatItRecorded) {
    std::string folder;
    std::string stranger;
    {
        TempFolder t;
        ASSERT_TRUE(t.create());
        folder = t.path();
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        std::string a = t.newFile("tab", ".txt");
        std::string b = t.newFile("tab", ".txt");
        EXPECT_NE(a, b);
        EXPECT_TRUE(fs::exists(a));
        EXPECT_EQ(fs::path(a).extension(), ".txt");
        // A file the run did not record is never deleted, so the folder stays.
        stranger = folder + "/not-ours.txt";
        std::ofstream(stranger) << "x";
    }
    EXPECT_TRUE(fs::exists(stranger));
    fs::remove_all(folder);
}

TEST(TempFolder, FallsBackWhenTheBaseIsUnusable) {
    TempFolder t;
    ASSERT_TRUE(t.create("/nonexistent/folder/for/kelvor"));
    EXPECT_TRUE(fs::is_directory(t.path()));
    t.removeAll();
    EXPECT_FALSE(t.ready());
}

TEST(Process, ArgumentsReachTheChildUnchangedAndNoShellRuns) {
    TempFolder t;
    ASSERT_TRUE(t.create());
    std::string marker = t.path() + "/marker";
    // Were this run through a shell, the ";" would run touch.
    ProcessResult r = runAndWait("/bin/sh", {"-c", "exit 3", "; touch " + marker});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_FALSE(fs::exists(marker));
    ProcessResult missing = runAndWait("/no/such/program", {});
    EXPECT_FALSE(missing.started && missing.exitStatus == 0);
}

TEST(Process, PollCanAbandonAndClosingEndsChildren) {
    int polls = 0;
    ProcessResult r = runAndWait(
        "sleep", {"30"}, [&] { return ++polls < 3; }, 10);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.signal, SIGTERM);

    StartedProcesses list;
    list.add(startProcess("sleep", {"30"}));
    list.add(startProcess("sleep", {"30"}));
    EXPECT_EQ(list.size(), 2u);
    list.closeAll(200);
    EXPECT_EQ(list.size(), 0u);
}

// A stop signal ends a program that does not poll with status 2, and with 0
// once it has said its new file is in place.
TEST(StopSignals, AnImmediateStopEndsWithTheStatusSetLast) {
    for (const int status : {-1, 0, 2}) {
        const pid_t child = ::fork();
        if (child == 0) {
            installstopsignals(StopMode::immediate);
            if (status >= 0) setstopstatus(status);
            ::raise(SIGTERM);
            ::_exit(7);  // never reached
        }
        int wait = 0;
        ASSERT_EQ(::waitpid(child, &wait, 0), child);
        ASSERT_TRUE(WIFEXITED(wait)) << status;
        EXPECT_EQ(WEXITSTATUS(wait), status < 0 ? 2 : status);
    }
}

// A stop signal is taken on the main thread only: one that another thread
// gets while the main thread holds them back waits for the main thread's
// hold to end, so that nothing made within a hold is ever left unrecorded.
TEST(StopSignals, OnlyTheMainThreadTakesThem) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        installstopsignals(StopMode::immediate);
        std::atomic<bool> asked{false}, answered{false};
        // A thread that lets the signals through and comes back to its own
        // code after the signal was sent: a signal it takes is handled first.
        std::thread other([&] {
            while (!asked.load()) std::this_thread::yield();
            answered.store(true);
            for (;;) ::pause();
        });
        {
            StopSignalsHeld held;
            ::kill(::getpid(), SIGTERM);
            asked.store(true);
            while (!answered.load()) std::this_thread::yield();
            (void)!::write(report[1], "held", 4);
        }
        ::_exit(7);  // never reached: the signal is taken as the hold ends
    }
    ::close(report[1]);
    char said[8] = {};
    const ssize_t got = ::read(report[0], said, sizeof said);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(std::string(said, got > 0 ? std::size_t(got) : 0u), "held");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// A child's standard error is held in bounded memory however much it writes:
// its last lines, and its own marked line from long before them.
TEST(Process, CollectedErrorsKeepTheTailAndTheMarkedLine) {
    const struct {
        const char* what;
        std::string script;
        std::size_t most;
        std::string starts, ends;
    } cases[] = {
        {"a few lines", "printf 'kelinput - the reason\\nthe last line\\n' >&2", 64,
         "kelinput - the reason\nthe last line\n", "the last line\n"},
        {"megabytes after the marked line",
         "printf 'kelinput - the reason\\n' >&2; yes 'a line of the toolkit' | head -n 200000 >&2; "
         "printf 'the last line\\n' >&2",
         64 * 1024 + 32, "kelinput - the reason\na line of the toolkit\n", "the toolkit\nthe last line\n"},
    };
    for (const auto& c : cases) {
        std::string errors;
        const ProcessResult r = runAndCollect("/bin/sh", {"-c", c.script}, {}, 10, errors, "kelinput - ");
        EXPECT_TRUE(r.started) << c.what;
        EXPECT_EQ(r.exitStatus, 0) << c.what;
        EXPECT_LE(errors.size(), c.most) << c.what;
        EXPECT_EQ(errors.rfind(c.starts, 0), 0u) << c.what << ": " << errors.substr(0, 80);
        ASSERT_GE(errors.size(), c.ends.size()) << c.what;
        EXPECT_EQ(errors.substr(errors.size() - c.ends.size()), c.ends) << c.what;
    }
}

// A poll that throws (a stop of the run) ends the child and whatever the
// child started: the whole process group.
TEST(Process, AThrowingPollEndsTheChildsWholeGroup) {
    TempFolder t;
    ASSERT_TRUE(t.create());
    const std::string pidfile = t.path() + "/grandchild";
    bool thrown = false;
    try {
        runAndWait(
            "sh", {"-c", "sleep 30 & echo $! > '" + pidfile + "'; wait"},
            [&]() -> bool {
                if (fs::exists(pidfile) && fs::file_size(pidfile) > 0) throw 1;
                return true;
            },
            10);
    } catch (int) {
        thrown = true;
    }
    ASSERT_TRUE(thrown);
    std::ifstream in(pidfile);
    pid_t grandchild = 0;
    in >> grandchild;
    ASSERT_GT(grandchild, 0);
    // Reparented and ended: gone, or a zombie waiting for its new parent.
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        gone = !stat || text.find(") Z ") != std::string::npos;
        if (!gone) ::usleep(20000);
    }
    EXPECT_TRUE(gone);
    if (!gone) ::kill(grandchild, SIGKILL);
}

// Whether `child` is a defunct child of this process, waiting to be collected.
static bool defunct(pid_t child) {
    std::ifstream in("/proc/" + std::to_string(child) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

TEST(Process, EndedChildrenAreCollectedButTheWatchedOnes) {
    StartedProcesses list;
    const pid_t graphs = startProcess("true", {}), editor = startProcess("true", {}),
                running = startProcess("sleep", {"30"});
    list.add(graphs);
    list.addWatched(editor);
    list.add(running);
    for (int i = 0; i < 200 && !(defunct(graphs) && defunct(editor)); ++i) ::usleep(10000);
    ASSERT_TRUE(defunct(graphs));
    list.reapEnded();
    // The ended one is gone; the watched one waits for its own collector.
    EXPECT_FALSE(defunct(graphs));
    EXPECT_EQ(::waitpid(graphs, nullptr, WNOHANG), -1);
    EXPECT_TRUE(defunct(editor));
    EXPECT_EQ(list.size(), 2u);
    int status = 0;
    EXPECT_EQ(::waitpid(editor, &status, 0), editor);
    list.reapEnded();
    list.closeAll(200);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(::waitpid(running, nullptr, WNOHANG), -1);
}

// Children nobody waits for, and those a cleared list forgets but its
// watched ones, are collected once they end; running ones stay.
TEST(Process, UnwatchedAndClearedChildrenAreCollectedOnceEnded) {
    const pid_t opener = startProcess("true", {}), running = startProcess("sleep", {"30"});
    collectwhenended(opener);
    collectwhenended(running);
    StartedProcesses list;
    const pid_t graphs = startProcess("true", {}), editor = startProcess("true", {});
    list.add(graphs);
    list.addWatched(editor);
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    for (int i = 0; i < 200 && !(defunct(opener) && defunct(graphs) && defunct(editor)); ++i) ::usleep(10000);
    ASSERT_TRUE(defunct(opener) && defunct(graphs));
    EXPECT_EQ(collectended(), 1u);
    EXPECT_FALSE(defunct(opener));
    EXPECT_FALSE(defunct(graphs));
    // The watched one is its starter's to collect.
    EXPECT_TRUE(defunct(editor));
    EXPECT_EQ(::waitpid(editor, nullptr, 0), editor);
    ::kill(running, SIGKILL);
    for (int i = 0; i < 200 && !defunct(running); ++i) ::usleep(10000);
    EXPECT_EQ(collectended(), 0u);
    EXPECT_EQ(::waitpid(running, nullptr, WNOHANG), -1);
}

// The one reading of the running program's file: the program itself, links
// resolved, and its folder without a closing slash.
TEST(Process, OwnPathIsTheRunningProgramAndOwnFolderHoldsIt) {
    const std::string self = ownpath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::path(self).is_absolute());
    EXPECT_EQ(fs::path(self).filename(), "kelvor_common_tests");
    EXPECT_FALSE(fs::is_symlink(self));
    EXPECT_EQ(ownfolder(), fs::path(self).parent_path().string());
    EXPECT_NE(ownfolder().back(), '/');
}

TEST(Settings, FolderFollowsXdgAndWritesAtomically) {
    TempFolder t;
    ASSERT_TRUE(t.create());
    ::setenv("XDG_CONFIG_HOME", t.path().c_str(), 1);
    EXPECT_EQ(settingsFolder(), t.path() + "/kelvor");
    EXPECT_EQ(settingsFilePath(), t.path() + "/kelvor/kelvor.ini");
    ASSERT_TRUE(ensureFolder(settingsFolder()));
    std::string ini = settingsFilePath();
    ASSERT_TRUE(writeFileAtomically(ini, "Closeonexit = Y\r\n"));
    ASSERT_TRUE(writeFileAtomically(ini, "Closeonexit = N\r\n"));
    std::ifstream in(ini, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "Closeonexit = N\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(settingsFolder()), fs::directory_iterator{}), 1);
    EXPECT_FALSE(writeFileAtomically("/nonexistent/dir/kelvor.ini", "x"));
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(t.path() + "/kelvor");
}

TEST(Locale, LanguageComesFromTheFirstSetVariable) {
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "", 1);
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(userLanguage(), "ja");
    ::setenv("LC_MESSAGES", "de_DE", 1);
    EXPECT_EQ(userLanguage(), "de");
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(userLanguage(), "");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
    EXPECT_EQ(userLanguage(), "");
}

// R's start script passes TMPDIR through the shell unquoted: a TMPDIR with a
// blank or a quote is replaced for R, a plain one kept.
TEST(REnvironment, ATmpdirRsScriptCannotTakeIsReplaced) {
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before != nullptr ? before : "";
    const std::pair<std::string, std::string> cases[] = {{"/tmp/my work", "TMPDIR=/tmp"},
                                                         {"/tmp/o'brien", "TMPDIR=/tmp"},
                                                         {"/tmp/$(x)", "TMPDIR=/tmp"},
                                                         {"/var/tmp/run-1.2_x", "TMPDIR=/var/tmp/run-1.2_x"}};
    for (const auto& [value, expected] : cases) {
        ::setenv("TMPDIR", value.c_str(), 1);
        int found = 0;
        for (const std::string& e : kelvor::platform::renvironment())
            if (e.rfind("TMPDIR=", 0) == 0) {
                EXPECT_EQ(e, expected) << value;
                ++found;
            }
        EXPECT_EQ(found, 1) << value;
    }
    if (before != nullptr)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(Processes, StartInAFolderWithAddedEnvironment) {
    TempFolder t;
    ASSERT_TRUE(t.create());
    const std::string out = t.path() + "/seen";
    t.record(out);
    ::setenv("KELVOR_TEST_KEPT", "kept", 1);
    ::setenv("KELVOR_TEST_REPLACED", "old", 1);
    const pid_t child = startProcessIn(
        "sh", {"-c", "pwd > seen; echo \"$KELVOR_TEST_KEPT $KELVOR_TEST_REPLACED $KELVOR_TEST_NEW\" >> seen"}, t.path(),
        {"KELVOR_TEST_REPLACED=new", "KELVOR_TEST_NEW=a b"});
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::ifstream seen(out);
    std::string folder, values;
    std::getline(seen, folder);
    std::getline(seen, values);
    EXPECT_EQ(fs::canonical(folder), fs::canonical(t.path()));
    EXPECT_EQ(values, "kept new a b");
    std::string error;
    EXPECT_EQ(startProcessIn("sh", {}, t.path() + "/missing", {}, &error), -1);
    EXPECT_FALSE(error.empty());
    ::unsetenv("KELVOR_TEST_KEPT");
    ::unsetenv("KELVOR_TEST_REPLACED");
}

// A companion started bound ends when the program that started it is killed;
// a program started for the user (unbound) runs on.
TEST(Process, ABoundCompanionEndsWithItsKilledStarter) {
    // Gone, or a zombie waiting for whoever adopted it.
    auto ended = [](pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        return !stat || close == std::string::npos || line.compare(close + 2, 1, "Z") == 0;
    };
    for (const bool bound : {true, false}) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t starter = ::fork();
        if (starter == 0) {
            const pid_t companion = bound ? startCompanion("sleep", {"30"}) : startProcess("sleep", {"30"});
            if (::write(report[1], &companion, sizeof companion) != sizeof companion) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(report[1]);
        pid_t companion = -1;
        ASSERT_EQ(::read(report[0], &companion, sizeof companion), static_cast<ssize_t>(sizeof companion));
        ::close(report[0]);
        ASSERT_GT(companion, 0);
        ::kill(starter, SIGKILL);
        ::waitpid(starter, nullptr, 0);
        // Generous, for a loaded machine: the kernel's signal is at once.
        for (int i = 0; i < 250 && !ended(companion); ++i) ::usleep(20000);
        EXPECT_EQ(ended(companion), bound) << (bound ? "bound" : "unbound");
        ::kill(companion, SIGKILL);
    }
}
