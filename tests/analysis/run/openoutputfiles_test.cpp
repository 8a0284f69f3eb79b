// The run's report and output files: default names, refusals and the
// optional files that are left out.
#include "analysis/run/openoutputfiles.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/core/filerequests.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/reportsink.h"
#include "analysis/run/runparts.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "tests/analysis/core/recordingreport.h"
#include "tests/analysis/core/reportfixture.h"

namespace fs = std::filesystem;
using namespace kelvor;
using test::readfile;
using test::writefile;

namespace {
struct BatchFixture : test::ReportFixture {
    BatchFixture() {
        a.run.batch = true;
        a.spec.specfile = path("spec.txt");
        writefile(a.spec.specfile, "Facets = 2\n");
    }
};
}  // namespace

TEST(OutputFiles, DefaultReportName) {
    struct Case {
        std::string spec, ascii, expected;
    };
    const Case cases[] = {
        {"/d/spec.txt", "Y", "/d/spec.out.txt"}, {"/d/spec", "Y", "/d/spec.out.txt"},
        {"/d.x/spec", "N", "/d.x/spec.out.txt"}, {"/d/spec.txt", "W", "/d/spec.out.htm"},
        {"/d/a.b.c", "Y", "/d/a.b.out.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(defaultreportname(c.spec, choiceof<TextForm>(c.ascii)), c.expected);
}

TEST(OutputFiles, ReportBesideTheSpecification) {
    BatchFixture f;
    runopenoutputfiles(f.a, true);
    EXPECT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.a.spec.outputfile, f.path("spec.out.txt"));
    EXPECT_EQ(f.a.report.reportfilename, f.path("spec.out.txt"));
    EXPECT_TRUE(f.host.shows("Writing specifications to output file: \"" + f.path("spec.out.txt") + "\""));
    RunReport(f.a).line("first");
    RunFiles(f.a).close(1);
    EXPECT_EQ(readfile(f.path("spec.out.txt")), "first\r\n");
    EXPECT_EQ(readfile(f.path("spec.txt")), "Facets = 2\n");
}

TEST(OutputFiles, WebPageTablesFromTheAsciiSetting) {
    BatchFixture f;
    f.a.settings.ascii = TextForm::web;
    runopenoutputfiles(f.a, true);
    EXPECT_EQ(f.a.spec.outputfile, f.path("spec.out.htm"));
    EXPECT_EQ(lettertext(f.a.settings.tableformat), "W");
}

TEST(OutputFiles, NoDataSourceIsError40) {
    BatchFixture f;
    runopenoutputfiles(f.a, false);
    EXPECT_EQ(f.a.run.errornumber, 40);
    EXPECT_FALSE(fs::exists(f.path("spec.out.txt")));
}

TEST(OutputFiles, AReportThatIsAnInputIsRefused) {
    // The report named as the specification, a data file, an included file,
    // and the specification under another name.
    struct Case {
        std::string report;
        bool symlink;
    };
    const Case cases[] = {{"spec.txt", false}, {"data.txt", false}, {"inc.txt", false}, {"link.txt", true}};
    for (const Case& c : cases) {
        BatchFixture f;
        writefile(f.path("data.txt"), "1,1,3\n");
        writefile(f.path("inc.txt"), "Title = x\n");
        f.a.spec.datafiles = "\"data.txt\"+other.txt";
        opencheck(f.a, f.path("inc.txt"), "% include file", 30, "in");
        f.a.textfiles.utf8close(30);
        if (c.symlink) fs::create_symlink(f.path("spec.txt"), f.path("link.txt"));
        f.a.spec.outputfile = c.report;
        runopenoutputfiles(f.a, false);
        EXPECT_EQ(f.a.run.errornumber, 37) << c.report;
        EXPECT_EQ(f.a.report.outputline, c.report);
        EXPECT_TRUE(f.a.spec.outputfile.empty());
        EXPECT_TRUE(f.showsPart(" 37 Incompatible file usage: Report Output Output file name = " + c.report));
        EXPECT_EQ(readfile(f.path("spec.txt")), "Facets = 2\n");
        EXPECT_EQ(readfile(f.path("data.txt")), "1,1,3\n");
        EXPECT_EQ(readfile(f.path("inc.txt")), "Title = x\n");
    }
}

// Every output must be had: a graph file in a missing folder ends the run
// before the estimation instead of being left out. The residual and graph
// files are only checked here, their writers start them afresh; the
// simulated-data file stays open for its writer.
TEST(OutputFiles, EveryOutputMustBeHad) {
    const auto open = [](BatchFixture& x, const std::string& residual, const std::string& graph) {
        writefile(x.path("data.txt"), "1,1,3\n");
        x.a.spec.datafiles = "data.txt";
        x.a.spec.residualfile = residual;
        x.a.spec.graphfile = graph;
        x.a.spec.simulatedfile = "\"sim.txt\"";
        runopenoutputfiles(x.a, false);
    };
    BatchFixture f;
    open(f, "res", "graph.txt");
    EXPECT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.a.spec.residualfile, "res.txt");
    EXPECT_FALSE(f.a.report.outputfiles.isopen(5));
    EXPECT_FALSE(f.a.report.outputfiles.isopen(13));
    EXPECT_EQ(f.a.spec.simulatedfile, "sim.txt");
    EXPECT_TRUE(f.a.report.outputfiles.isopen(16));
    EXPECT_TRUE(f.host.shows("Opening residual output file: \"res.txt\""));
    EXPECT_TRUE(f.host.shows("Validating simulated data file=sim.txt"));

    BatchFixture g;
    open(g, "", "nofolder/graph.txt");
    EXPECT_NE(g.a.run.errornumber, 0);
    EXPECT_EQ(g.a.report.outputline, "nofolder/graph.txt - No such file or directory");
    EXPECT_TRUE(g.host.shows("Validating graphing output file=nofolder/graph.txt"));
    EXPECT_TRUE(g.showsPart("Graph Output file name = nofolder/graph.txt"));
    EXPECT_FALSE(g.host.shows("Validating simulated data file=sim.txt"));
    EXPECT_EQ(readfile(g.path("data.txt")), "1,1,3\n");
}

// An anchor or simulated-data file is what the run is for: one that cannot be
// had (it names an input, or its folder cannot take it) ends the run with
// error 37, the file and the system's reason as its place.
TEST(OutputFiles, AnchorAndSimulatedFilesThatCannotBeHadAreRefused) {
    const struct {
        bool anchor;
        std::string name;
        std::string place;
    } cases[] = {
        {true, "data.txt", "data.txt"},
        {false, "data.txt", "data.txt"},
        {true, "nofolder/a.txt", "nofolder/a.txt - No such file or directory"},
        {false, "nofolder/s.txt", "nofolder/s.txt - No such file or directory"},
        {true, ".", ". - Is a directory"},
    };
    for (const auto& c : cases) {
        BatchFixture f;
        writefile(f.path("data.txt"), "1,1,3\n");
        f.a.spec.datafiles = "data.txt";
        (c.anchor ? f.a.spec.anchorfile : f.a.spec.simulatedfile) = c.name;
        runopenoutputfiles(f.a, false);
        EXPECT_EQ(f.a.run.errornumber, 37) << c.name;
        EXPECT_EQ(f.a.report.outputline, c.place);
        EXPECT_EQ(readfile(f.path("data.txt")), "1,1,3\n");
        EXPECT_FALSE(f.a.report.outputfiles.isopen(c.anchor ? 4 : 16));
    }
}

// Without a run: the report first, then each output in its order, each asked
// for once, up to the first that cannot be had; its error comes back with
// its name as the place. The residual file is only checked (its writer
// starts it afresh) and gets ".txt" when it has no extension.
TEST(OutputFiles, WithoutARunEachFileIsAskedForInItsOrderUpToTheFirstRefused) {
    struct Naming final : OutputNaming {
        std::vector<std::pair<std::string, int>> asked;
        std::int16_t confirm(std::string& name, std::string&, int n, const std::string&, const std::string&, int,
                             const std::string&) override {
            asked.emplace_back(name, n);
            return n == 13 ? std::int16_t{37} : std::int16_t{0};
        }
    } naming;
    struct Files final : FileSink {
        std::vector<int> discarded;
        bool open(const std::string&, int) override { return true; }
        void print(int, const std::string&) override {}
        void close(int) override {}
        void discard(int n) override { discarded.push_back(n); }
        std::string tempname(const std::string&, const std::string&) override { return {}; }
    } files;
    SpecState spec;
    spec.specfile = "/d/spec.txt";
    spec.datafiles = "data.txt";
    spec.residualfile = "\"res\"";
    spec.anchorfile = "a.txt";
    spec.graphfile = "g.txt";
    spec.simulatedfile = "s.txt";
    Settings settings;
    settings.ascii = TextForm::ascii;
    ModelArrays arrays;
    const std::string folder = "/d";
    std::string outputline;
    test::RecordingReport report;
    EXPECT_EQ(openoutputfiles({spec, settings, arrays, folder, outputline}, naming, report, files, false), 37);
    const std::vector<std::pair<std::string, int>> asked = {
        {"/d/spec.out.txt", 1}, {"res.txt", 5}, {"a.txt", 4}, {"g.txt", 13}};
    EXPECT_EQ(naming.asked, asked);
    EXPECT_EQ(files.discarded, std::vector<int>{5});
    EXPECT_EQ(outputline, "g.txt");
    const std::vector<std::string> shown = {
        "Writing specifications to output file: \"/d/spec.out.txt\"", "Opening residual output file: \"res.txt\"",
        "Opening anchor output file: \"a.txt\"", "Validating graphing output file=g.txt"};
    EXPECT_EQ(report.shown, shown);
}
