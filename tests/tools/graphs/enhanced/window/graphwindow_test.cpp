// The graph window offscreen, and plotmill64 run as Minikel runs it: its
// messages on standard error and its exit status.
#include "tools/graphs/enhanced/window/graphwindow.h"

#include <QApplication>
#include <QTimer>
#include <QtCharts/QChart>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/offscreenapp.h"
#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tools/graphs/chart/chartdescription.h"
#include "tools/graphs/enhanced/chart/graphcanvas.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/windowsetup.h"
#include "tools/graphs/enhanced/window/plotmill64app.h"

using namespace kelvor::plotmill64;
namespace fs = std::filesystem;

namespace {

using kelvor::test::offscreenapp;

class Plotmill64Process : public kelvor::test::ScratchFolderTest {
protected:
    // The environment is taken by value so that the unattended setting can be added to whatever a
    // test passes. Output and exit status come back in the result.
    kelvor::test::ProgramRun run(const std::vector<std::string>& args, std::vector<std::string> environment = {}) {
        environment.push_back("KELVOR_UNATTENDED=1");
        return kelvor::test::runprogram(PLOTMILL64_PATH, args, dir, environment);
    }
};

}  // namespace

TEST(GraphWindow, TitledByTheFileWithoutItsExtension) {
    offscreenapp();
    DisplayState s;
    GraphData g;
    g.bignamef = "/tmp/kelvor.x/Graph12.txt";
    GraphWindow window(s, g);
    // The title before any set-up has run; it does not depend on the file name yet.
    EXPECT_EQ(window.windowTitle().toStdString(), "Chart1.title");
    // The set-up's title lasts until the first graph.
    setupstartingchart(window.engine());
    // Only the final .txt is cut off; the dot in the folder name kelvor.x stays.
    EXPECT_EQ(window.windowTitle().toStdString(), "Graphs /tmp/kelvor.x/Graph12");
    EXPECT_NE(window.canvas(), nullptr);
    EXPECT_EQ(s.subactive, 0);
}

TEST(GraphWindow, ClosingTheWindowEndsWithStatusZero) {
    QApplication& app = offscreenapp();
    DisplayState s;
    GraphData g;
    g.bignamef = "g.txt";
    // Queued before the window opens, because showgraphwindow does not return until the window is
    // closed. The timer fires once its event loop runs and closes whatever is visible.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    });
    EXPECT_EQ(showgraphwindow(app, s, g), 0);
}

TEST_F(Plotmill64Process, StartUpMessagesOnStandardErrorWithStatusOne) {
    // A good file with entry 8 replaced by "3 *", the text that the third case's message quotes
    // back.
    kelvor::graphtest::writehandover(dir + "/bad.txt",
                                     kelvor::graphtest::replaced(kelvor::graphtest::onescale(), 8, "3 *"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{}, "Please start this from the Graphs menu in Quillmar, Lomaren, Kelvor or Minikel\n"},
        {{"1", dir + "/none.txt"}, "Graphs 5.4.1-24: File not found: " + dir + "/none.txt\n"},
        {{"1", dir + "/bad.txt"}, "Mismatch at 3* l$=3 *\n"},
    };
    for (const Case& c : cases) {
        // The offscreen platform is passed so that a missing display cannot be the reason for
        // status 1.
        const auto r = run(c.args, {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(r.status, 1) << c.err;
        // The whole of standard error is compared, so one extra line from the program or from Qt
        // fails the case.
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(Plotmill64Process, AGoodFileWithoutADisplay) {
    kelvor::graphtest::writehandover(dir + "/my graphs.txt", kelvor::graphtest::essays("essays-facet1"));
    // The path as two arguments, as a shell without quotes would split it.
    const auto r = run({"2", dir + "/my", "graphs.txt"});
    // No platform is passed here, unlike in the start-up cases, so the run ends for want of a
    // display.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotmill64: no display, the graph window cannot be shown\n");
}

TEST(GraphWindow, TheCanvasDrawsAChartDescription) {
    offscreenapp();
    DisplayState s;
    GraphData g;
    GraphWindow window(s, g);
    kelvor::graphs::ChartDescription d;
    kelvor::graphs::Curve c;
    c.name = "0 Disagree";
    c.x = {-1, 0, 1};
    c.y = {.7, .2, .1};
    d.curves.push_back(c);
    // The description goes straight to the canvas without the engine, so no graph file has to be
    // read first.
    window.canvas()->draw(d);
    EXPECT_FALSE(window.canvas()->chart()->series().isEmpty());
}
