// plotmill32's three copy buttons pressed in the window, offscreen: the data
// grid and the panel's picture on the clipboard, and the files for R written
// (unattended, nothing started) into a folder that ends with the window.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "common/rtext.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/lib/recordingr.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/exports/exporttext.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/copies.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/graphtypes.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/standard/window/graphwindow.h"

using namespace kelvor::plotmill32;

namespace {

struct Unattended {
    Unattended() { ::setenv("KELVOR_UNATTENDED", "1", 1); }
    ~Unattended() { ::unsetenv("KELVOR_UNATTENDED"); }
};

// Pressed, with the dialog's text on standard error.
std::string press(GraphWindow& w, const char* button) {
    testing::internal::CaptureStderr();
    w.act(button);
    return testing::internal::GetCapturedStderr();
}

TEST(WindowCopies, TheThreeButtonsCopyAndHandOver) {
    kelvor::test::offscreenapp();
    // Nobody to answer: the dialogs on standard error, R never started.
    Unattended quiet;
    GraphState s;
    test::RecordingHost host;
    ASSERT_EQ(test::readlines(kelvor::graphtest::essays("essays-scales-nocurves"), host, s), 0);
    Starting(s);
    setaxesfromdata(s);
    std::string folder;
    {
        GraphWindow w(s);
        recomputemodelcurves(w, s, initialflags(2, s), 0);
        w.show();
        EXPECT_NE(press(w, "CopyDataToClipBoard").find("Graph Data copied to clipboard.  You may paste it elsewhere."),
                  std::string::npos);
        const std::string data = kelvor::graphs::datatext(ChartGrid(s.chart), chartcurvenames(s.chart));
        EXPECT_EQ(data.rfind("Measure\t", 0), 0u);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), data);

        EXPECT_NE(press(w, "Paste1").find("Graph copied to clipboard.  You may paste it elsewhere."),
                  std::string::npos);
        // (9960 − 200) / 15 pixels wide, down to the chart's bottom (9255 / 15),
        // where its last legend row is.
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(651, 617));

        if (!kelvor::findrprogram().empty()) {
            const std::string err = press(w, "CopyDataToRStatistics");
            folder = kelvor::graphtest::namedfolder(err);
            ASSERT_FALSE(folder.empty()) << err;
            EXPECT_TRUE(std::filesystem::exists(folder + "/.Rprofile")) << folder;
        }
    }
    if (!folder.empty()) {
        EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder ends with the window";
    }
}

}  // namespace
