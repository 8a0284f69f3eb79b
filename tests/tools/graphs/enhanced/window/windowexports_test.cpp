// Buttons 14, 15 and 16 pressed in the window, offscreen: the data text and
// the last drawing on the clipboard, and the files for R written (unattended,
// nothing started) into a folder that ends with the window.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "common/rtext.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/enhanced/engine/reading.h"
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
            const std::string said = ": the files for R are in ";
            const std::size_t at = err.find(said);
            ASSERT_NE(at, std::string::npos) << err;
            folder = err.substr(at + said.size(), err.find('\n', at) - at - said.size());
            EXPECT_TRUE(std::filesystem::exists(folder + "/.Rprofile")) << folder;
        }
    }
    if (!folder.empty()) EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder ends with the window";
}

}  // namespace
