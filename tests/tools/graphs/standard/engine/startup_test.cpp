// plotmill32's start-up: the command line, the curve flags, the program
// title, the start-up chain with its messages and exit statuses, and the
// program and plotdump run as scripts run them.
#include "tools/graphs/standard/engine/startup.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/graphstate.h"

using namespace kelvor::plotmill32;
using namespace kelvor::graphtest;
using kelvor::plotmill32::test::RecordingHost;
namespace fs = std::filesystem;

TEST(Startup, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool empty;
        std::int32_t code;
        std::string path;
    };
    const Case cases[] = {
        {{}, true, 0, ""},
        {{" ", ""}, true, 0, ""},
        {{"1", "my graphs/a b.txt"}, false, 1, "my graphs/a b.txt"},
        {{"1", "\"my graphs/a b.txt\""}, false, 1, "my graphs/a b.txt"},
        {{"1", "my", "graphs/a", "b.txt"}, false, 1, "my graphs/a b.txt"},
        {{"2", " ' g\"x.txt ' "}, false, 2, "g\"x.txt"},
        {{"abc", "g.txt"}, false, 0, "g.txt"},
        {{"2.5", "g.txt"}, false, 2, "g.txt"},
        {{"3.5", "g.txt"}, false, 4, "g.txt"},
        {{"- 7", "g.txt"}, false, -7, "g.txt"},
        {{"1e20", "g.txt"}, false, 0, "g.txt"},
        {{"12"}, false, 12, ""},
    };
    for (const Case& c : cases) {
        const CommandLine got = parsecommandline(c.args);
        EXPECT_EQ(got.empty, c.empty) << c.path;
        EXPECT_EQ(got.code, c.code) << c.path;
        EXPECT_EQ(got.path, c.path);
    }
}

TEST(Startup, FlagsOfEachCode) {
    struct Case {
        std::int32_t code, first;
        bool empirical, bands;
    };
    const Case cases[] = {{1, 1, false, false},  {2, 2, true, true},   {12, 2, true, true},
                          {13, 13, true, false}, {0, 0, false, false}, {99, 99, false, false}};
    for (const Case& c : cases) {
        GraphState s;
        s.zones = s.optioncurve = true;
        s.xabsolutebutton = 1;
        EXPECT_EQ(initialflags(c.code, s), c.first) << c.code;
        EXPECT_TRUE(s.expectedcurve) << c.code;
        EXPECT_EQ(s.empiricalcurve, c.empirical) << c.code;
        EXPECT_EQ(s.bands, c.bands) << c.code;
        EXPECT_FALSE(s.zones || s.optioncurve) << c.code;
        EXPECT_EQ(s.xabsolutebutton, 0) << c.code;
    }
}

TEST(Startup, ProgramTitleAndName) {
    EXPECT_EQ(programtitle("/tmp/kelvor/Graph12.txt"), "Graphs aph");
    EXPECT_EQ(programtitle("abcdefghi"), "Graphs abc");
    EXPECT_EQ(programtitle("abcdefgh"), "Graphs ab");  // under 9 characters: what exists
    EXPECT_EQ(programtitle("a.txt"), "Graphs ");
    EXPECT_EQ(exenamefrom("/opt/kelvor/plotmill32"), "plotmill32");
    EXPECT_EQ(exenamefrom("C:/kelvor/plotmill32.exe"), "plotmill32");
    EXPECT_EQ(exenameversion("plotmill32"), "plotmill32 5.3.3");
}

class StartupChain : public kelvor::test::ScratchFolderTest {
protected:
    std::optional<int> run(const std::vector<std::string>& args) {
        s = GraphState();
        host = RecordingHost();
        host.carryon = carryon;
        return Main(args, host, s);
    }
    std::string write(const std::string& name, const Lines& lines) {
        const std::string path = dir + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        writehandover(path, lines);
        return path;
    }
    GraphState s;
    RecordingHost host;
    bool carryon = true;
};

TEST_F(StartupChain, RefusedStarts) {
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(host.boxes,
              std::vector<std::string>{"plotmill32: Please start this from the Graphs menu in Quillmar or Lomaren"});
    EXPECT_EQ(run({"1", dir + "/none.txt"}), 1);
    EXPECT_EQ(host.boxes, std::vector<std::string>{"plotmill32: Graphs: File not found: " + dir + "/none.txt"});
    EXPECT_EQ(run({"1", dir}), 1);
    EXPECT_EQ(run({"1"}), 1);
    EXPECT_EQ(host.boxes, std::vector<std::string>{"plotmill32: Graphs: File not found: "});
    const Lines lines = onescale();
    EXPECT_EQ(run({"1", write("bad.txt", replaced(lines, markerline(lines, "4*"), "4 *"))}), 1);
    EXPECT_EQ(host.boxes, std::vector<std::string>{"plotmill32 5.3.3: Mismatch at 4* l$=4 *"});
    EXPECT_TRUE(host.replots.empty());
}

TEST_F(StartupChain, TheFirstGraph) {
    const std::string path = write("my graphs/a b.txt", twoelements());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"12", path}, {"12", "\"" + path + "\""}, {"12", dir + "/my", "graphs/a", "b.txt"}}) {
        EXPECT_EQ(run(args), std::nullopt) << args[1];
        EXPECT_TRUE(host.boxes.empty());
        EXPECT_EQ(s.bignamef, path);
        EXPECT_EQ(s.apptitle, "Graphs s/a");  // "...graphs/a b.txt"
        EXPECT_TRUE(s.bands && s.empiricalcurve && s.expectedcurve);
        EXPECT_EQ(host.replots, std::vector<std::int32_t>{0});
        EXPECT_EQ(host.replottype, 2);
        EXPECT_EQ(s.currentitem, 1);
        EXPECT_EQ(s.igraphrows, 17);  // element 1: categories 0..2
        EXPECT_EQ(s.yhold[1].ycaption, "Category Probability Curves");
        EXPECT_EQ(s.gridsteps, 198);
    }
}

TEST_F(StartupChain, NotEnoughDataAndNoItemsEnd) {
    // "Not enough data" is the last word, wherever the file ends: no failure
    // report and no graph after it. Titled with the 9th to 7th characters
    // from the path's end.
    const Lines lines = twoelements();
    const Lines cuts[] = {firstlines(lines, markerline(lines, "11*") + 1),
                          {"0"},
                          firstlines(lines, 1),
                          firstlines(lines, markerline(lines, "3*") + 1),
                          firstlines(lines, markerline(lines, "5*") + 4)};
    for (const Lines& cut : cuts) {
        const std::string path = write("cut.txt", cut);
        EXPECT_EQ(run({"1", path}), 1) << cut.size();
        EXPECT_EQ(host.boxes, std::vector<std::string>{"Graphs " + path.substr(path.size() - 9, 3) +
                                                       ": Graphs: Not enough data in " + path +
                                                       " - please email your control and data file to the Kelvor "
                                                       "developers"})
            << cut.size();
        EXPECT_TRUE(host.failures.empty()) << cut.size() << ": " << host.failures.front();
        EXPECT_TRUE(host.replots.empty()) << cut.size();
    }

    kelvor::HandoverInput none;
    none.uscale = 1;
    kelvor::GraphData nothing;
    nothing.xaxislow = -1;
    nothing.xaxishigh = 1;
    EXPECT_EQ(run({"1", write("none.txt", written(none, nothing))}), 1);
    EXPECT_EQ(host.boxes, std::vector<std::string>{
                              "Please report this bug to the Kelvor developers: cratemij:0 catmaxij:0 fcountji:1"});
}

TEST_F(StartupChain, FailureReportContinueOrCancel) {
    // A fault of a start-up step is reported; Continue goes on, Cancel ends
    // the program with status 2.
    const std::string report =
        "Quillmar Graphing failed at plotmill32 5.3.3 Starting 4 : 9 "
        "Subscript out of range - Please report this to the Kelvor developers";
    bool after = false;
    host = RecordingHost();
    host.carryon = true;
    trapped(host, s, [] { throw Fault{"Starting", 4, kOutOfRange, "Subscript out of range"}; });
    trapped(host, s, [&] { after = true; });
    EXPECT_EQ(host.failures, std::vector<std::string>{report});
    EXPECT_TRUE(after);
    host = RecordingHost();
    host.carryon = false;
    try {
        trapped(host, s, [] { throw Fault{"Starting", 4, kOutOfRange, "Subscript out of range"}; });
        ADD_FAILURE() << "Cancel goes on";
    } catch (const EndProgram& end) {
        EXPECT_EQ(end.status, 2);
    }
    EXPECT_EQ(host.failures, std::vector<std::string>{report});

    // A block of "13*" with more pairs than its count is a spoilt file, no
    // fault of the program's: refused like any other mismatch.
    Lines lines = twoelements();
    lines[5] = "3";
    const std::string pairs = write("pairs.txt", replaced(lines, markerline(lines, "13*") + 1, "1"));
    carryon = true;
    EXPECT_EQ(run({"1", pairs}), 1);
    EXPECT_TRUE(host.failures.empty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].rfind("plotmill32 5.3.3: Mismatch at 13* l$=", 0), 0u) << host.boxes[0];
    EXPECT_TRUE(host.replots.empty());
    // A user scale of 1e30, which left no whole-number margin for the axes,
    // is refused at reading: no failure report.
    carryon = true;
    EXPECT_EQ(run({"1", write("huge.txt", replaced(onescale(), 1, "1e30"))}), 1);
    EXPECT_TRUE(host.failures.empty());
    EXPECT_EQ(host.boxes, std::vector<std::string>{"plotmill32 5.3.3: Mismatch at header l$=1e30"});
}

TEST_F(StartupChain, TheProgramAndPlotdumpAsScriptsRunThem) {
    const std::string good = write("g.txt", essays("essays-scales-nocurves"));
    const std::string bad = write("bad.txt", replaced(onescale(), 8, "3b*"));
    // The file of one line: nothing after "Not enough data".
    const std::string zero = dir + "/zero.txt";
    kelvor::test::writefile(zero, "0\r\n");
    // The same file with carriage returns alone, and with "3B*" twice.
    const std::string cr = dir + "/cr.txt";
    writehandover(cr, essays("essays-scales-nocurves"), "\r");
    Lines twice = twoelements();
    twice.insert(twice.begin() + static_cast<std::ptrdiff_t>(markerline(twice, "3B*")),
                 twice[markerline(twice, "3B*")]);
    const std::string doubled = write("doubled.txt", twice);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{}, 1, "Please start this from the Graphs menu in Quillmar or Lomaren\n"},
        {{"1", dir + "/none.txt"}, 1, "Graphs: File not found: " + dir + "/none.txt\n"},
        {{"1", bad}, 1, "Mismatch at 3* l$=3b*\n"},
        {{"2", good}, 1, "plotmill32: no display, the graph window cannot be shown\n"},
        {{"2", cr}, 1, "plotmill32: no display, the graph window cannot be shown\n"},
        {{"1", zero},
         1,
         "Graphs: Not enough data in " + zero +
             " - please email your control and data file to the Kelvor developers\n"},
        {{"1", doubled}, 1, "Mismatch at 3B* l$=" + twice[markerline(twice, "3B*")] + "\n"},
    };
    for (const Case& c : cases) {
        const auto run = kelvor::test::runprogram(PLOTMILL32_PATH, c.args, dir);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
    const auto dump = kelvor::test::runprogram(PLOTDUMP_PATH, {"--standard", "1", good}, dir);
    EXPECT_EQ(dump.status, 0) << dump.err;
    for (const char* line : {"rlowI = -5", "rhighI = 5", "lowvalu = -9", "highvalued = 9", "rrangej = 198",
                             "xhold(1) = 10 -9..9 shown -5..5", "empdivisions = 100", "catmaxIj[1] = 0 4"})
        EXPECT_NE(dump.out.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_NE(dump.out.find("caption = \"Category Probability Curves\"\n"), std::string::npos);
    EXPECT_NE(dump.out.find("curve 1 = \"Category probability: 1\" hidden 0 line 1 markers 0"), std::string::npos);
    EXPECT_NE(dump.out.find("Sliderxl textxl = 0..100 at 22 \"-5\"\n"), std::string::npos);
    // Carriage returns alone end the lines as well, in both graph programs:
    // the same file under the same name (its title comes from the name).
    for (const std::vector<std::string>& program : {std::vector<std::string>{"--standard"}, {}}) {
        std::vector<std::string> args = program;
        const std::string same = dir + "/same.txt";
        args.insert(args.end(), {"1", same});
        writehandover(same, essays("essays-facet1"), "\r\n");
        const auto crlf = kelvor::test::runprogram(PLOTDUMP_PATH, args, dir);
        writehandover(same, essays("essays-facet1"), "\r");
        const auto onlycr = kelvor::test::runprogram(PLOTDUMP_PATH, args, dir);
        EXPECT_EQ(crlf.status, 0) << crlf.err;
        EXPECT_EQ(onlycr.status, 0) << onlycr.err;
        EXPECT_EQ(onlycr.out, crlf.out);
        EXPECT_EQ(onlycr.err, crlf.err);
    }
    const auto pressed =
        kelvor::test::runprogram(PLOTDUMP_PATH, {"--standard", "1", good, "--press", "Command2Ex"}, dir);
    EXPECT_EQ(pressed.status, 0) << pressed.err;
    EXPECT_NE(pressed.out.find("caption = \"Expected Score ICC\"\n"), std::string::npos);
    EXPECT_NE(pressed.out.find("curve 2 = \"Expected 0.5 zones\" hidden 0 line dashed markers 0 colour 000000 width 1"),
              std::string::npos);
    const auto unknown = kelvor::test::runprogram(PLOTDUMP_PATH, {"--standard", "1", good, "--press", "Nothing"}, dir);
    EXPECT_EQ(unknown.status, 2);
    const auto refused = kelvor::test::runprogram(PLOTDUMP_PATH, {"--standard", "1", bad}, dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Mismatch at 3* l$=3b*\n");
}
