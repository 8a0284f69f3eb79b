// Output and input files by number, the run's output files, temporary names
// and the small services around them.
#include "analysis/core/files.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/core/filerequests.h"
#include "analysis/core/reportlines.h"
#include "tests/analysis/core/reportfixture.h"

namespace fs = std::filesystem;
using namespace kelvor;
using test::readfile;
using test::writefile;

// The folder in the path does not exist, so the open fails with system error 2. For an output the
// second message names the file number, here 1, where an input failure names the path instead.
TEST(OutputFiles, OpenFailureLeavesError50AndNoReport) {
    test::ReportFixture f;
    const std::string bad = f.path("nofolder/r.txt");
    RunFiles(f.a).open(bad, 1);
    EXPECT_EQ(f.a.run.errornumber, 50);
    EXPECT_TRUE(f.a.report.reportfilename.empty());
    EXPECT_TRUE(f.host.shows("Failure opening output file: " + bad));
    EXPECT_TRUE(f.host.shows("Kelvor: Error reported is: 2 for 1"));
    // The failed open left no report behind, so the line is dropped, and it must not turn up on
    // the screen in place of the report either.
    RunReport(f.a).line("lost");
    EXPECT_FALSE(f.host.shows("lost"));
}

TEST(InputFiles, OpenFailureNamesTheFileAndCreatesNothing) {
    test::ReportFixture f;
    const std::string missing = f.path("missing.txt");
    // Reading must not create a file: an open mode that makes a missing file would hide the error
    // and leave an empty file in the user's folder, which the last check rules out.
    openinput(f.a, missing, 3);
    EXPECT_EQ(f.a.run.errornumber, 50);
    EXPECT_TRUE(f.host.shows("Failure opening input file: " + missing));
    EXPECT_TRUE(f.host.shows("Kelvor: Error reported is: 2 for " + missing));
    EXPECT_FALSE(fs::exists(missing));
}

TEST(InputFiles, AnInputThatIsAnOpenOutputIsRefused) {
    test::ReportFixture f;
    // Output 5 is still open when its path is asked for as input 3. The clash is found by path,
    // since the two numbers differ, and it has an error of its own, 37 instead of the 50 of a
    // failed open.
    RunFiles(f.a).open(f.path("out.txt"), 5);
    openinput(f.a, f.path("out.txt"), 3);
    EXPECT_EQ(f.a.run.errornumber, 37);
    EXPECT_FALSE(f.a.textfiles.isopen(3));
}

TEST(OutputFiles, LinesByNumberEndWithCrLf) {
    test::ReportFixture f;
    RunFiles(f.a).open(f.path("anchor.txt"), 4);
    RunFiles(f.a).print(4, "; anchor");
    RunFiles(f.a).print(4, "1,Examinees,A");
    // The close comes before the reading, so that the whole text is in the file. The lines were
    // passed without line ends, so both CR LF pairs come from print.
    RunFiles(f.a).close(4);
    EXPECT_EQ(readfile(f.path("anchor.txt")), "; anchor\r\n1,Examinees,A\r\n");
    EXPECT_EQ(f.a.run.runstate, RunState::running);
    RunFiles(f.a).print(4, "closed");  // a writer's fault: the run stops
    EXPECT_EQ(f.a.run.runstate, RunState::stopping);
}

// While a run holds its outputs, a closed output and a name reserved for
// another program wait for one another: settled complete, all replace their
// earlier files; settled after a stop, none does, and none is left behind.
TEST(OutputFiles, HeldOutputsAreSettledTogether) {
    // Both outcomes run through the same steps in a fresh folder, so the only difference is what
    // settleoutputs is told to keep.
    for (RunOutputs keep : {RunOutputs::all, RunOutputs::none}) {
        test::ReportFixture f;
        // Earlier files under both names make a replacement visible, and also a loss: after a stop
        // they must still be there with their old text.
        for (const char* name : {"anchor.txt", "scores.sav"}) writefile(f.path(name), "earlier");
        // The hold has to be on before the first output is closed, because the close is where the
        // new file would otherwise take its final name.
        f.a.report.outputfiles.hold(true);
        RunFiles(f.a).open(f.path("anchor.txt"), 4);
        RunFiles(f.a).print(4, "new anchor");
        RunFiles(f.a).close(4);
        // The other program is given a different name to write to. The test plays that program by
        // writing the file itself, then reports it as finished with settlechildoutput.
        const std::string writing = reserveoutput(f.a, f.path("scores.sav"), ".sav");
        writefile(writing, "new scores");
        EXPECT_TRUE(settlechildoutput(f.a, writing, true, "F64"));
        // Closed and settled, both outputs still wait: the earlier texts stay readable under the
        // final names until settleoutputs decides for the two together.
        EXPECT_EQ(readfile(f.path("anchor.txt")), "earlier");
        EXPECT_EQ(readfile(f.path("scores.sav")), "earlier");
        settleoutputs(f.a, keep);
        const bool all = keep == RunOutputs::all;
        EXPECT_EQ(readfile(f.path("anchor.txt")), all ? "new anchor\r\n" : "earlier");
        EXPECT_EQ(readfile(f.path("scores.sav")), all ? "new scores" : "earlier");
        EXPECT_FALSE(f.a.report.outputfiles.holding());
        // The message is expected only after a stop, and it lists the kept files in the order in
        // which the outputs were opened or reserved.
        EXPECT_EQ(f.host.shows("Output files not written, the earlier files kept: " + f.path("anchor.txt") + ", " +
                               f.path("scores.sav")),
                  !all);
        // Names with ".kelvor-" in them belong to outputs in waiting. None may remain, whether the
        // new files were taken over or thrown away.
        for (const auto& e : fs::directory_iterator(f.path("")))
            EXPECT_EQ(e.path().filename().string().find(".kelvor-"), std::string::npos) << e.path();
    }
}

TEST(OutputFiles, AWriteThatFailsAtCloseStopsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    test::ReportFixture f;
    f.a.run.batch = true;
    // On Linux /dev/full can be opened, but writes to it fail as on a full disk. A short line can
    // sit in a buffer, so the failure may come to light only when the close writes it out.
    RunFiles(f.a).open("/dev/full", 5);
    RunFiles(f.a).print(5, "residual line");
    RunFiles(f.a).close(5);
    EXPECT_EQ(f.a.run.runstate, RunState::stopping);
    EXPECT_TRUE(f.showsPart("Failure writing output file: /dev/full"));

    // While the program closes the loss of the report is still shown.
    test::ReportFixture g;
    // File number 1 is the report. The state is set to stopping after the line is printed and
    // before the files are closed, so the failure meets a run that is already ending and must
    // still be told to the user.
    RunFiles(g.a).open("/dev/full", 1);
    RunFiles(g.a).print(1, "report line");
    g.a.run.runstate = RunState::stopping;
    closeallfiles(g.a);
    EXPECT_TRUE(g.showsPart("Kelvor: Failure writing output file: /dev/full"));
}

TEST(TempFiles, NamesInTheRunsFolderRecordedForDeletion) {
    test::ReportFixture f;
    // The run's own temporary folder is made first, since tempname places its names there and
    // removeAll later clears what was recorded.
    ASSERT_TRUE(f.a.temp.create(f.dir));
    std::string name;
    name = RunFiles(f.a).tempname("Table 7.1", ".txt");
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(fs::path(name).parent_path().string(), f.a.temp.path());
    EXPECT_EQ(fs::path(name).filename().string().rfind("Tab", 0), 0u);
    EXPECT_EQ(fs::path(name).extension().string(), ".txt");
    // Cutting the four characters of ".txt" leaves the stem that the .txt name shares with its
    // .tmp file.
    const std::string stem = name.substr(0, name.size() - 4);
    EXPECT_TRUE(fs::exists(stem + ".tmp"));  // keeps the stem taken
    std::string second;
    // The first .txt file has not been written yet, so only the .tmp file on disk can tell
    // tempname that the stem is in use.
    second = RunFiles(f.a).tempname("Table 7.1", ".txt");
    EXPECT_NE(second, name);
    writefile(name, "table");
    // Both names are recorded when the name is given out, so the caller need not register the file
    // it writes.
    const auto& files = f.a.temp.files();
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), stem + ".tmp"), files.end());
    // A slash in the prefix would point into another folder, so it becomes an underscore.
    name = RunFiles(f.a).tempname("a/b", "");
    EXPECT_EQ(fs::path(name).filename().string().rfind("a_b", 0), 0u);
    f.a.temp.removeAll();
    EXPECT_FALSE(fs::exists(stem + ".tmp"));
    // The second .txt name was never written: removal has to cope with recorded files that do not
    // exist.
    EXPECT_FALSE(fs::exists(second.substr(0, second.size() - 4) + ".tmp"));
}

TEST(SmallServices, AnalysisTime) {
    struct Case {
        float start, now;
        std::string expected;
    };
    // The parts are padded with blanks to two places. 3825.5 - 100 = 3725.5 s is rounded to 3726,
    // 1 h 2 min 6 s, while 3724.5 goes down to 3724: halves round to the even second. A clock that
    // has gone back means midnight was passed: 20 - 86390 + 86400 = 30 s.
    const Case cases[] = {
        {0.0f, 0.0f, "Analyzed in time of  0: 0: 0"},      {100.0f, 3825.5f, "Analyzed in time of  1: 2: 6"},
        {100.0f, 3824.5f, "Analyzed in time of  1: 2: 4"}, {86390.0f, 20.0f, "Analyzed in time of  0: 0:30"},
        {0.0f, 45296.0f, "Analyzed in time of 12:34:56"},
    };
    for (const Case& c : cases) EXPECT_EQ(analysistimetext(c.start, c.now), c.expected);
}

TEST(SmallServices, AnalysisTimeReportedWithWriteIterations) {
    test::ReportFixture f;
    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    RunReport report(f.a);
    const float start = secondsSinceMidnight();
    analysistime(report, start, false);
    analysistime(report, start, true);
    // The report is file number 1, closed here before it is read. Only the start of its text is
    // compared, as the elapsed time depends on the real clock.
    RunFiles(f.a).close(1);
    EXPECT_EQ(readfile(f.path("r.txt")).rfind("Analyzed in time of ", 0), 0u);
    EXPECT_EQ(f.host.lines.size(), 2u);
}

TEST(SmallServices, StripComment) {
    struct Case {
        std::string line, expected;
    };
    // The text ends at the first semicolon, then blanks, tabs and commas are trimmed at the ends.
    // Inside the text a form feed becomes a blank, but a tab stays.
    const Case cases[] = {
        {"  abc ;note", "abc"}, {";all comment", ""}, {" , ,\t ", ""}, {"a\fb", "a b"},
        {"abc", "abc"},         {"a\tb ; x", "a\tb"}, {"", ""},        {"  Facets = 3  ", "Facets = 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(stripcomment(c.line), c.expected) << c.line;
}

TEST(SmallServices, RunFolder) {
    test::ReportFixture f;
    fs::create_directory(f.path("sub"));
    // Only the folder part of the path counts, and spec.txt itself need not exist.
    gotofolder(f.a.currentfolder, f.path("sub") + "/spec.txt");
    EXPECT_EQ(f.a.currentfolder, f.path("sub"));
    // The run's folder only: the process's current folder stays.
    EXPECT_FALSE(fs::equivalent(fs::current_path(), f.path("sub")));
    // A name without a folder part leaves the run's folder as it was and does not empty it.
    gotofolder(f.a.currentfolder, "nofolderpart.txt");
    EXPECT_EQ(f.a.currentfolder, f.path("sub"));
}
