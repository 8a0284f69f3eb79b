// Buttons 14, 15 and 16 pressed in the window, offscreen: the data text and
// the last drawing on the clipboard, and the files for R written (unattended,
// nothing started) into a folder that ends with the window.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "common/rtext.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tests/tools/graphs/lib/recordingr.h"
#include "tools/graphs/chart/windowstop.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/exporttext.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/controls.h"
#include "tools/graphs/enhanced/window/graphwindow.h"

using namespace kelvor::plotmill64;

namespace {

struct Unattended {
    Unattended() { ::setenv("KELVOR_UNATTENDED", "1", 1); }
    ~Unattended() { ::unsetenv("KELVOR_UNATTENDED"); }
};

// Pressed, with the box's text on standard error.
std::string press(GraphWindow& w, int button) {
    testing::internal::CaptureStderr();
    QTest::mousePress(w.RightRect(button), Qt::LeftButton);
    return testing::internal::GetCapturedStderr();
}

TEST(WindowExports, TheThreeButtonsCopyAndHandOver) {
    kelvor::test::offscreenapp();
    // Nobody to answer: boxes on standard error, R never started.
    Unattended quiet;
    DisplayState s;
    GraphData g = kelvor::graphtest::readfile(kelvor::graphtest::essays("essays-facet1")).g;
    initialflags(2, s);
    s.busypointerprocess = true;
    std::string folder;
    {
        GraphWindow w(s, g);
        w.show();
        EXPECT_EQ(press(w, 16), "Data on clipboard\n");
        const std::string data = datatext(w.engine().chart);
        EXPECT_EQ(data.rfind("Measure\t", 0), 0u);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), data);

        EXPECT_EQ(press(w, 15), "Plot is on Clipboard! \"Paste Special Bitmap\"\n");
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(650, 600));
        EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
        // Widened by 100 each way, the canvas draws at 750 x 700.
        w.resize(w.width() + 100, w.height() + 100);
        press(w, 15);
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(750, 700));

        if (!kelvor::findrprogram().empty()) {
            const std::string err = press(w, 14);
            folder = kelvor::graphtest::namedfolder(err);
            ASSERT_FALSE(folder.empty()) << err;
            EXPECT_TRUE(std::filesystem::exists(folder + "/.Rprofile")) << folder;
        }
    }
    if (!folder.empty()) {
        EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder ends with the window";
    }
}

using RStart = kelvor::graphtest::RStart;

// A stop signal leaves the window's event loop, the R session started in a
// terminal ends with the window, and R's end takes its folder.
TEST_F(RStart, AStopSignalEndsTheWindowItsRSessionsAndFolders) {
    QApplication& app = kelvor::test::offscreenapp();
    const char* display = std::getenv("DISPLAY");
    const std::string olddisplay = display != nullptr ? display : "";
    ::setenv("DISPLAY", ":0", 1);  // someone to answer: R is started
    rprogram();
    terminal();
    DisplayState s;
    GraphData g = kelvor::graphtest::readfile(kelvor::graphtest::essays("essays-facet1")).g;
    initialflags(1, s);
    s.busypointerprocess = true;
    pid_t session = 0;
    std::string folder;
    {
        GraphWindow w(s, g);
        w.show();
        QTest::mousePress(w.RightRect(14), Qt::LeftButton);
        const std::vector<std::string> seen = record();
        ASSERT_GE(seen.size(), 3u);
        folder = std::filesystem::path(seen[1]).parent_path().string();
        session = std::stoi(seen[2]);
        EXPECT_EQ(::kill(session, 0), 0);
        EXPECT_EQ(rrecord().size(), 3u);  // R runs
        std::unique_ptr<QObject> watch(kelvor::graphs::endwindowonstopsignals());
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        EXPECT_EQ(app.exec(), 2);
    }
    EXPECT_NE(::kill(session, 0), 0);
    EXPECT_TRUE(gone(folder));
    if (olddisplay.empty())
        ::unsetenv("DISPLAY");
    else
        ::setenv("DISPLAY", olddisplay.c_str(), 1);
}

}  // namespace
