// Starting the companion programs of the hand-overs: argument-recording fake
// programs in a scratch program folder, the real statport beside minikel,
// and R when it is installed.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "analysis/app/graphmenu.h"
#include "analysis/output/graphhandoff.h"
#include "analysis/output/rhandoff.h"
#include "analysis/output/sheetlinkstart.h"
#include "analysis/output/statportfile.h"
#include "analysis/state/analysis.h"
#include "common/platform/process.h"
#include "tests/analysis/core/testhost.h"
#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"

using namespace kelvor;
using test::readfile;
using test::writefile;
namespace fs = std::filesystem;

namespace {

// Keeps what the hand-overs tell the user interface: an Edit menu entry is stored as "kind =
// path", and a stop is reported for as long as a test holds `stop` true.
class HandoverHost : public test::RecordingHost {
public:
    void addEditMenu(const std::string& path, const std::string& kind, const std::string&) override {
        edits.push_back(kind + " = " + path);
    }
    bool stopRequested() override { return stop; }
    std::vector<std::string> edits;
    bool stop = false;
};

// Each test gets an Analysis whose program folder starts out empty, so a companion program exists
// only once the test has put a fake or a copy there.
class Handovers : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // The blank in the folder name means that a program path which is split at blanks on its
        // way to the start fails here.
        programs = dir + "/program folder";
        fs::create_directories(programs);
        a.programfolder = programs;
        a.temp.create(dir);
        setenv("KELVOR_UNATTENDED", "1", 1);
    }
    void TearDown() override {
        // Started programs are dealt with first, while the work files and the scratch folder they
        // may be using still exist.
        a.startedprocesses.closeAll();
        a.temp.removeAll();
        ScratchFolderTest::TearDown();
    }
    // A fake program: records its arguments, one a line, then runs `then`.
    void fake(const std::string& name, const std::string& then = "exit 0") {
        const std::string path = programs + "/" + name;
        // The arguments go to a .tmp name and are then renamed, so recorded(), which waits for the
        // .args file to appear, cannot read a half-written list. `then` runs after that, so the
        // arguments are on record even when it fails or sleeps.
        writefile(path,
                  "#!/bin/sh\nfor x in \"$@\"; do printf '%s\\n' \"$x\"; done > \"$0.args.tmp\"\nmv \"$0.args.tmp\" "
                  "\"$0.args\"\n" +
                      then + "\n");
        ::chmod(path.c_str(), 0755);
    }
    // The recorded arguments of a fake, once it has written them.
    std::string recorded(const std::string& name) {
        const std::string path = programs + "/" + name + ".args";
        // Waits at most 200 times 50 ms, about ten seconds. A fake that never ran gives "(not
        // started)", which then shows up in the failed comparison.
        for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(path) ? readfile(path) : std::string("(not started)");
    }
    bool red(const std::string& text) const {
        // The whole line has to match, not a part of it; the kind it was shown with is not
        // compared.
        for (const auto& [kind, line] : host.lines)
            if (line == text) return true;
        return false;
    }
    HandoverHost host;
    // Built on `host`, which therefore has to be declared above it: members are constructed in
    // order of declaration and destroyed in reverse.
    Analysis a{host};
    std::string programs;
};

}  // namespace

TEST_F(Handovers, GraphProgramGetsOneAndThePath) {
    fake("plotmill64");
    // Blanks and double quotes in the path must reach the program as one untouched argument, so
    // the record has exactly two lines.
    const std::string file = dir + "/a \"b\" c.txt";
    startgraphprogram(a, file, 1);
    EXPECT_EQ(recorded("plotmill64"), "1\n" + file + "\n");
    EXPECT_EQ(a.startedprocesses.size(), 1u);
}

TEST_F(Handovers, MissingGraphProgramWarnsAndStartsNothing) {
    // With 0 the program looked for is plotmill32, where 1 in the test above starts plotmill64.
    startgraphprogram(a, dir + "/x.txt", 0);
    EXPECT_TRUE(red("F63 Module " + programs + "/plotmill32 not found. Kelvor is not installed correctly."));
    EXPECT_EQ(a.startedprocesses.size(), 0u);
}

// Writes "x" to the file named in line 1 of the work file (its last
// argument), then exits with $FAKESTATUS.
const char* const kWritesLineOne =
    "eval last=\\${$#}; head -n 1 \"$last\" | tr -d '\\r' | xargs -0 -I{} sh -c 'printf x > \"$(printf %s \"{}\" | tr "
    "-d \"\\n\")\"'\n"
    "exit ${FAKESTATUS:-0}";

TEST_F(Handovers, SheetlinkGetsCodeVariantAndTheWorkFile) {
    fake("sheetlink", kWritesLineOne);
    const std::string workbook = dir + "/my results.2.xls";
    ASSERT_EQ(sheetlinkhandover(a, "97", "Scorefile", workbook, {"Measure\tLabel", "1.5\tSmith"}),
              dir + "/my results.2.xlsx");
    const std::string args = recorded("sheetlink");
    ASSERT_EQ(args.rfind("97\n0\n", 0), 0u) << args;
    // Drops the five characters "97\n0\n" in front and the newline at the end: of "97\n0\n/w\n",
    // eight characters, substr(5, 2) leaves "/w".
    const std::string work = args.substr(5, args.size() - 6);
    // Sheetlink writes a name reserved beside the workbook, which then takes
    // the workbook's own (.xlsx) name.
    const std::string text = readfile(work);
    EXPECT_EQ(text.rfind(dir + "/.my results.2.xlsx.kelvor-", 0), 0u) << text;
    EXPECT_NE(text.find(".xlsx\r\nMeasure\tLabel\r\n1.5\tSmith\r\n"), std::string::npos) << text;
    // The fake wrote its "x" under the reserved name, so finding it here shows that the finished
    // file was moved to the final name before the call returned.
    EXPECT_EQ(readfile(dir + "/my results.2.xlsx"), "x");
    EXPECT_TRUE(host.shows("Launching Excel ...."));
    EXPECT_TRUE(host.shows("Ready ...."));
    EXPECT_EQ(a.startedprocesses.size(), 0u);  // not recorded
    // The facet number goes in before the extension, and a name without one gets .xls. The written
    // name turns .xls, in either case, into .xlsx and leaves an existing .XLSX as it is.
    EXPECT_EQ(workbookname(dir + "/results.xlsx", 2), dir + "/results.2.xlsx");
    EXPECT_EQ(workbookname("results", 2), "results.2.xls");
    EXPECT_EQ(writtenworkbook("results.2.xls"), "results.2.xlsx");
    EXPECT_EQ(writtenworkbook("RESULTS.2.XLS"), "RESULTS.2.xlsx");
    EXPECT_EQ(writtenworkbook("results.2.XLSX"), "results.2.XLSX");
}

// A workbook of its own (code 98): sheetlink goes on alone, the name it
// writes is returned, and once it ends it is collected, never left defunct.
TEST_F(Handovers, SheetlinkOfItsOwnIsCollectedOnceItEnds) {
    fake("sheetlink");
    EXPECT_EQ(sheetlinkhandover(a, "98", "Score", dir + "/scores.1.xls", {"Measure"}), dir + "/scores.1.xlsx");
    // Makes sure sheetlink really ran; otherwise the search for defunct processes below would pass
    // with nothing to find.
    ASSERT_NE(recorded("sheetlink").find("98\n0\n"), std::string::npos);
    // An ended child stays defunct until its parent waits for it. The parent here is the test
    // process itself, so collectended() has to do that.
    const std::vector<std::string> left =
        test::defunctafterwait(::getpid(), "sheetlink", [] { platform::collectended(); });
    EXPECT_TRUE(left.empty()) << left.size();
}

TEST_F(Handovers, StatportSuccessNeedsExitZeroAndTheFile) {
    // Writes the file named in line 1 of the work file, then exits with $STATUS.
    fake("statport", kWritesLineOne);
    const std::string sav = dir + "/scores.sav";
    const std::string work = dir + "/work.txt";
    ASSERT_TRUE(statportworkfile(a, work, sav, {{"Score", "Score", -4}}, {{"3"}}, true));
    // The fake inherits this environment, so its exit status can change between two exports
    // without rewriting the script.
    setenv("FAKESTATUS", "0", 1);
    EXPECT_TRUE(spssexport(a, work, sav, "Score"));
    EXPECT_TRUE(fs::exists(sav));
    EXPECT_TRUE(host.shows("SPSS Score file created: " + sav));
    EXPECT_EQ(host.edits, (std::vector<std::string>{"SPSS Score file = " + sav}));

    setenv("FAKESTATUS", "1", 1);  // the file is there, but statport failed
    ASSERT_TRUE(statportworkfile(a, work, sav, {{"Score", "Score", -4}}, {{"4"}}, true));
    EXPECT_FALSE(spssexport(a, work, sav, "Score"));
    EXPECT_TRUE(red("F64 SPSS Score file creation failed"));
    // Still the one entry of the first export: a failed one adds nothing to the Edit menu.
    EXPECT_EQ(host.edits.size(), 1u);
    unsetenv("FAKESTATUS");
}

// The old file stays until statport has made the new one; a statport that
// makes nothing leaves it, and no hidden file.
TEST_F(Handovers, StatportKeepsTheOldFileUntilItsFileIsMade) {
    fake("statport", "exit 0");  // writes nothing
    const std::string sav = dir + "/old.sav";
    writefile(sav, "old");
    ASSERT_TRUE(statportworkfile(a, dir + "/work.txt", sav, {{"Score", "Score", -4}}, {{"3"}}, true));
    // Exit status 0 is not enough for success when no new file was made.
    EXPECT_FALSE(spssexport(a, dir + "/work.txt", sav, "Residual"));
    EXPECT_EQ(readfile(sav), "old");
    EXPECT_TRUE(red("F64 SPSS Residual file creation failed"));
    // The search text begins with a dot, so old.sav itself does not match, only a hidden working
    // name built from it.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".old.sav"), std::string::npos) << e.path();
}

TEST_F(Handovers, AStopEndsTheWaitAndStatport) {
    // `exec` puts sleep in the place of the shell, so ending the started process ends the sleep
    // too and leaves no child behind.
    fake("statport", "exec sleep 30");
    host.stop = true;
    ASSERT_TRUE(statportworkfile(a, dir + "/work.txt", dir + "/x.sav", {{"Score", "Score", -4}}, {{"3"}}, true));
    EXPECT_FALSE(spssexport(a, dir + "/work.txt", dir + "/x.sav", "Score"));
    EXPECT_TRUE(stopping(a));
    // Collects what has ended; a statport still in its 30 seconds of sleep would remain in the
    // list and fail the count.
    a.startedprocesses.reapFinished();
    EXPECT_EQ(a.startedprocesses.size(), 0u);
}

TEST_F(Handovers, MissingStatportWarns) {
    ASSERT_TRUE(statportworkfile(a, dir + "/work.txt", dir + "/x.sav", {{"Score", "Score", -4}}, {{"3"}}, true));
    EXPECT_FALSE(spssexport(a, dir + "/work.txt", dir + "/x.sav", "Graph"));
    EXPECT_TRUE(red("F63 Module " + programs + "/statport not found. Kelvor is not installed correctly."));
}

TEST_F(Handovers, RealStatportWritesTheSavFile) {
    const std::string real = fs::path(MINIKEL_PATH).parent_path().string() + "/statport";
    if (!fs::exists(real)) GTEST_SKIP() << "statport not built";
    // Programs are started from the scratch program folder, so the real one is copied there;
    // copy_file carries the execute permission along.
    fs::copy_file(real, programs + "/statport");
    const std::string sav = dir + "/with blank.sav";
    const std::string work = dir + "/work.txt";
    a.settings.title = "Essays";
    a.rundate = "1.1.2024 10:00";
    ASSERT_TRUE(statportworkfile(a, work, sav, {{"E-Number", "Element Number", 0}, {"E-Label", "Element Label", 5}},
                                 {{"1", "Smith"}, {"2", "Jones"}}, true));
    EXPECT_TRUE(spssexport(a, work, sav, "Score"));
    EXPECT_GT(fs::file_size(sav), 100u);
}

TEST_F(Handovers, RWorkspaceHoldsTheTable) {
    if (findrprogram().empty()) GTEST_SKIP() << "R is not installed";
    // A double quote in the data name and an apostrophe in the target name: either would end an R
    // string early if it were not escaped.
    const std::string data = dir + "/data \"1\".txt";
    writefile(data, "Measure\tLabel\r\n1.5\tSmith\r\n-.25\tJones\r\n");
    const std::string target = dir + "/out put's.rda";
    ASSERT_TRUE(rexport(a, "RESFILE", data, target, "N"));
    EXPECT_TRUE(host.shows(" R processing completed: RESFILE in " + target));
    const std::string rscript = platform::findProgram("Rscript");
    ASSERT_FALSE(rscript.empty());
    // A fresh R process loads the workspace, and a failed stopifnot gives a nonzero exit status.
    // Two rows means that the heading line was not counted as data.
    const platform::ProcessResult r = platform::runAndWait(
        rscript, {"-e", "load(" + rstring(target) + "); stopifnot(nrow(RESFILE) == 2, RESFILE$Label[1] == 'Smith')"});
    EXPECT_EQ(r.exitStatus, 0);
}

TEST_F(Handovers, RFailureAndAbsence) {
    if (!findrprogram().empty()) {
        EXPECT_FALSE(rexport(a, "RESFILE", dir + "/no such file.txt", dir + "/x.rda", "N"));
        // R left nothing, having failed before it saved: how R ended is the reason.
        EXPECT_TRUE(red(" R processing failed: RESFILE, " + dir + "/x.rda not written - R ended with status 1"));
        EXPECT_FALSE(fs::exists(dir + "/x.rda"));
    }
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // PATH is narrowed to the program folder, which holds no R, so this half also runs where R is
    // installed. It is put back right after the call, before the checks.
    setenv("PATH", programs.c_str(), 1);
    const bool done = rexport(a, "GRAPHFILE", dir + "/d.txt", dir + "/y.rda", "N");
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(done);
    EXPECT_TRUE(host.shows(" R Statistics not found"));
}
