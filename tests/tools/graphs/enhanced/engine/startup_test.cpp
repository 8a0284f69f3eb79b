// plotmill64's start-up without its window: version texts, command line,
// display flags, messages and the help page; plotdump as a script runs it.
#include "tools/graphs/enhanced/engine/startup.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"

using namespace kelvor::plotmill64;
namespace fs = std::filesystem;

namespace {

// Keeps each message as "title: text" instead of showing it, so a test can compare both parts, and
// the number of boxes, in one go.
class RecordingBoxes : public StartupHost {
public:
    void message(const std::string& text, const std::string& title) override { boxes.push_back(title + ": " + text); }
    std::vector<std::string> boxes;
};

}  // namespace

// The program's name is the last part of the path, without ".exe" in any mix of cases, followed by
// the version.
TEST(Startup, VersionTexts) {
    for (const char* path : {"/opt/kelvor/plotmill64", "plotmill64.exe", "/x/plotmill64.EXE"}) {
        DisplayState s;
        programtexts(path, s);
        EXPECT_EQ(s.ExeNameVersion, "plotmill64 5.4.1") << path;
        EXPECT_EQ(s.appversion, "5.4.1-24");
    }
    DisplayState s;
    programtexts("/opt/kelvor/plotmill64.bin", s);
    EXPECT_EQ(s.ExeNameVersion, "plotmill64.bin 5.4.1");  // only ".exe" is dropped
    // The folder is kept without a trailing slash.
    EXPECT_EQ(s.appPath, "/opt/kelvor");
}

// The first argument is the graph code; the rest are joined with single blanks into one path, so
// an unquoted path with blanks survives being split.
TEST(Startup, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool empty;
        std::int64_t code;
        std::string path;
    };
    // A code with decimals is cut towards zero, so 7.9 gives 7 and -7.9 gives -7, and text without
    // a number gives 0. Quotes around the path are removed. A code alone is not an empty command
    // line: its path is simply empty.
    const Case cases[] = {
        {{}, true, 0, ""},
        {{"1", "/tmp/g.txt"}, false, 1, "/tmp/g.txt"},
        {{"2", "\"C:\\my files\\g.txt\""}, false, 2, "C:\\my files\\g.txt"},
        {{"1", "my", "graphs/a", "b.txt"}, false, 1, "my graphs/a b.txt"},
        {{"7.9", "g.txt"}, false, 7, "g.txt"},
        {{"-7.9", "g.txt"}, false, -7, "g.txt"},
        {{"x", "g.txt"}, false, 0, "g.txt"},
        {{"12"}, false, 12, ""},
    };
    for (const Case& c : cases) {
        const CommandLine got = parsecommandline(c.args);
        EXPECT_EQ(got.empty, c.empty) << c.path;
        EXPECT_EQ(got.code, c.code) << c.path;
        EXPECT_EQ(got.path, c.path);
    }
}

// Shows what initialflags derives from the code and what it clears.
TEST(Startup, FlagsOfEachCode) {
    struct Case {
        std::int64_t code, action;
        bool empirical, bands;
    };
    // Code 12 is turned into action 2 and gets the same flags as code 2. Code 13 keeps its number
    // and has the empirical curve without the bands.
    const Case cases[] = {{1, 1, false, false},  {2, 2, true, true},   {12, 2, true, true},
                          {13, 13, true, false}, {7, 7, false, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        DisplayState s;
        // Raised beforehand, so that finding them down afterwards proves initialflags clears them
        // rather than relying on a new state.
        s.zones = s.optioncurve = true;
        s.xabsolutebutton = 1;
        initialflags(c.code, s);
        EXPECT_EQ(s.actiontype, c.action) << c.code;
        EXPECT_TRUE(s.expectedcurve) << c.code;
        EXPECT_EQ(s.empiricalcurve, c.empirical) << c.code;
        EXPECT_EQ(s.bands, c.bands) << c.code;
        EXPECT_FALSE(s.zones || s.optioncurve) << c.code;
        EXPECT_EQ(s.xabsolutebutton, 0) << c.code;
    }
}

// Runs startup with each kind of argument: either it returns true without a box, or it returns
// false after exactly one.
TEST(Startup, MessagesBeforeTheWindow) {
    const std::string dir = kelvor::test::scratchfolder();
    kelvor::graphtest::writehandover(dir + "/g.txt", kelvor::graphtest::onescale());
    // The same data with one entry replaced, so that entry alone causes the mismatch.
    kelvor::graphtest::writehandover(dir + "/bad.txt",
                                     kelvor::graphtest::replaced(kelvor::graphtest::onescale(), 8, "3 *"));
    struct Case {
        std::vector<std::string> args;
        bool opens;
        std::string box;
    };
    // A folder is reported in the same words as a file that does not exist. The last path is
    // wrapped in apostrophes, which are removed before the file is opened.
    const Case cases[] = {
        {{}, false, "plotmill64 5.4.1: Please start this from the Graphs menu in Quillmar, Lomaren, Kelvor or Minikel"},
        {{"1", dir + "/none.txt"}, false, "plotmill64 5.4.1: Graphs 5.4.1-24: File not found: " + dir + "/none.txt"},
        {{"1", dir}, false, "plotmill64 5.4.1: Graphs 5.4.1-24: File not found: " + dir},
        {{"1", dir + "/bad.txt"}, false, "plotmill64 5.4.1: Mismatch at 3* l$=3 *"},
        {{"13", "'" + dir + "/g.txt'"}, true, ""},
    };
    for (const Case& c : cases) {
        DisplayState s;
        GraphData g;
        // Must come before startup, because the box titles and the "Graphs" messages use the
        // version texts it fills in.
        programtexts("/opt/plotmill64", s);
        RecordingBoxes host;
        EXPECT_EQ(startup(c.args, host, s, g), c.opens) << c.box;
        // Compares the whole list, so a second box after the first would fail the test as well.
        EXPECT_EQ(host.boxes, c.opens ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        EXPECT_EQ(s.subactive, 0);
        // The guard stays up even after a successful start, which keeps the sliders from acting
        // before the first curve has been computed.
        EXPECT_TRUE(s.busypointerprocess);
        if (c.opens) {
            EXPECT_EQ(s.actiontype, 13);
            // The stored name is the path without its apostrophes.
            EXPECT_EQ(g.bignamef, dir + "/g.txt");
            EXPECT_EQ(g.topcategories[1], 2);
        }
    }
    fs::remove_all(dir);
}

TEST(Startup, WindowTitleAndHelpPage) {
    // Only an extension in the last part of the path is dropped: the point in the folder name
    // "a.b" is left alone, and "g.x.txt" loses just ".txt".
    EXPECT_EQ(graphcaption("/tmp/kelvor/Graph12.txt"), "Graphs /tmp/kelvor/Graph12");
    EXPECT_EQ(graphcaption("/tmp/a.b/graph"), "Graphs /tmp/a.b/graph");
    EXPECT_EQ(graphcaption("g.x.txt"), "Graphs g.x");
    DisplayState s;
    programtexts("/nowhere/plotmill64", s);
    // Found in the source tree's help folder when nothing is installed.
    EXPECT_TRUE(s.helppagepath.ends_with("/docs/help/Graph_Window.html")) << s.helppagepath;
    // The check above looks only at the text of the path; this one makes sure the page exists.
    EXPECT_TRUE(fs::is_regular_file(s.helppagepath));
}

// Runs plotdump with code 12, whose printed action is 2 with bands, and looks for single lines, so
// the rest of the output may change freely.
TEST(Startup, PlotdumpPrintsTheGraphData) {
    const std::string dir = kelvor::test::scratchfolder();
    kelvor::graphtest::writehandover(dir + "/g.txt", kelvor::graphtest::twoelements());
    const auto run = kelvor::test::runprogram(PLOTDUMP_PATH, {"12", dir + "/g.txt"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* line : {"actiontype = 2", "bands = true", "byitem = \"Y\"", "dlogit[2] = 0 0.5 -1.25",
                             "descCj[2] = \"\" \"7. Élément 7\" \"8.  Zed\"", "catlogitSj(1) = 0 -1 1"})
        EXPECT_NE(run.out.find(std::string(line) + "\n"), std::string::npos) << line;
    const auto missing = kelvor::test::runprogram(PLOTDUMP_PATH, {"1", dir + "/none.txt"}, dir);
    EXPECT_EQ(missing.status, 1);
    // On the error stream the message stands alone, without the title that the window's box would
    // carry.
    EXPECT_EQ(missing.err, "Graphs 5.4.1-24: File not found: " + dir + "/none.txt\n");
    fs::remove_all(dir);
}
