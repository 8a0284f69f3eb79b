// The run's side of a bias/interaction analysis: the chart builder started
// among the run's programs, and the stop of an analysis the run cannot key.
#include "analysis/output/biasrun.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "tests/analysis/core/reportfixture.h"
#include "tests/support/scratch.h"

namespace kelvor {
namespace {

// The run's programs: a stand-in chart builder that writes its arguments,
// one per line, beside itself.
struct RunChart : test::ReportFixture, ::testing::Test {
    RunChart() {
        a.programfolder = path("program folder");
        std::filesystem::create_directories(a.programfolder);
        plot = path("work \"x\" $HOME dir/plot.txt");
        std::filesystem::create_directories(path("work \"x\" $HOME dir"));
        test::writefile(plot, "Bias/Interaction\r\n");
    }
    void installbuilder() {
        const std::string program = a.programfolder + "/sheetlink";
        test::writefile(program,
                        "#!/bin/sh\n"
                        "out=\"$(dirname \"$0\")/args\"\n"
                        "for x in \"$@\"; do printf '%s\\n' \"$x\"; done > \"$out.tmp\"\n"
                        "mv \"$out.tmp\" \"$out.txt\"\n");
        chmod(program.c_str(), 0755);
    }
    // What the stand-in received (it runs on its own; wait for its file).
    std::string received() {
        const std::string file = a.programfolder + "/args.txt";
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return test::readfile(file);
    }
    std::string plot;
};

TEST_F(RunChart, TheBuilderGetsCodeVariantAndPathAsArguments) {
    installbuilder();
    RunBiasServices(a).startchart(plot);
    EXPECT_EQ(received(), "9\n4\n" + plot + "\n");
    EXPECT_EQ(a.startedprocesses.size(), 1u);
    EXPECT_TRUE(host.shows("Launching Excel ...."));
}

TEST_F(RunChart, AMissingBuilderIsReported) {
    RunBiasServices(a).startchart(plot);
    EXPECT_TRUE(
        host.shows("F63 Module " + a.programfolder + "/sheetlink not found. Kelvor is not installed correctly."));
    EXPECT_EQ(a.startedprocesses.size(), 0u);
    EXPECT_FALSE(stopping(a));
}

TEST_F(RunChart, TooManyCombinationsForAKeyStopTheRun) {
    ModelArrays& m = a.arrays;
    // Five facets of 2^13 elements: 2^65 combinations.
    m.facetlow = {0, 1, 1, 1, 1, 1};
    m.facethigh = {0, 8192, 8192, 8192, 8192, 8192};
    m.facetlabel.assign(6, "F");
    BiasSelection selection;
    selection.facets = {1, 2, 3, 4, 5};
    runbiasinteraction(a, selection, "");
    EXPECT_TRUE(stopping(a));
}

}  // namespace
}  // namespace kelvor
