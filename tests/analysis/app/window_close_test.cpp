// Closing the main window during a run: an interrupted run like a stop signal.
// The unfinished report is discarded, the earlier report stays byte for byte,
// the work folder goes and the exit status is 2.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "analysis/app/window/guihost.h"
#include "analysis/app/window/mainwindow.h"
#include "analysis/app/window/services.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace kelvor {
namespace {

// Opens no documents on the desktop.
class NoDesktop : public WindowServices {
public:
    bool openDocument(const std::string&) override { return true; }
};

// Enough persons and items that the run is still going when the close comes.
std::string ratings(int persons, int items) {
    std::string text;
    unsigned seed = 12345;
    for (int p = 1; p <= persons; ++p)
        for (int i = 1; i <= items; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int chance = 30 + 40 * p / persons - 30 * i / items;
            text += std::to_string(p) + "," + std::to_string(i) + "," +
                    ((seed >> 16) % 100 < static_cast<unsigned>(chance) ? "1" : "0") + "\n";
        }
    return text;
}

class WindowCloseTest : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        test::offscreenapp().setQuitOnLastWindowClosed(false);
        ScratchFolderTest::SetUp();
        home.emplace(dir + "/config");
        fs::create_directories(dir + "/config/kelvor");
        test::writefile(dir + "/config/kelvor/kelvor.ini", "Xtraask = N\r\nEditor = /bin/true\r\nCloseonexit = N\r\n");
        test::writefile(dir + "/spec.txt",
                        "Facets = 2\nLabels=\n1,Persons\n1-150\n*\n2,Items\n1-20\n*\nData=data.txt\n");
        test::writefile(dir + "/data.txt", ratings(150, 20));
    }
    void TearDown() override {
        home.reset();
        ScratchFolderTest::TearDown();
    }
    std::optional<test::SettingsHome> home;
};

TEST_F(WindowCloseTest, CloseBoxOrExitDuringTheRunKeepsTheEarlierReport) {
    // Every byte of the earlier report, CR and NUL included, must stay.
    const std::string earlier = std::string("An earlier, complete report\r\n\0Table 7\n", 38);
    for (const bool byExitItem : {false, true}) {
        SCOPED_TRACE(byExitItem ? "Files > Exit" : "close box");
        test::writefile(dir + "/report.txt", earlier);
        NoDesktop services;
        std::string workfolder;
        bool closed = false;
        const int status = runwindow({dir + "/spec.txt", "report.txt"}, services, [&](MainWindow& window) {
            auto* watch = new QTimer(&window);
            QObject::connect(watch, &QTimer::timeout, &window, [&, watch] {
                Analysis* a = window.analysis();
                // A run that ended before the close came fails the test, not hangs it.
                if (!window.driverRunning()) {
                    watch->stop();
                    window.close();
                    return;
                }
                // Once the new report is being written, the user closes.
                if (closed || a == nullptr || !a->report.outputfiles.isopen(1)) return;
                closed = true;
                watch->stop();
                workfolder = a->temp.path();
                if (byExitItem)
                    window.findAction(QStringLiteral("E&xit"))->trigger();
                else
                    window.close();
            });
            watch->start(1);
        });
        home->restorefolder();
        ASSERT_TRUE(closed);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(test::readfile(dir + "/report.txt"), earlier);
        EXPECT_FALSE(workfolder.empty());
        EXPECT_FALSE(fs::exists(workfolder));
        // Nothing else was left beside the report.
        int files = 0;
        for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 3);
    }
}

// Pause is a command the run takes at its next key poll: the estimation holds
// while paused and goes on to a normal end after Play.
TEST_F(WindowCloseTest, PauseHoldsTheEstimationUntilPlay) {
    // Enough data that the iterations outlast the watch's first looks, every
    // person and item labelled so that all of it is estimated.
    test::writefile(dir + "/spec.txt", "Facets = 2\nLabels=\n1,Persons\n1-3000\n*\n2,Items\n1-40\n*\nData=data.txt\n");
    test::writefile(dir + "/data.txt", ratings(3000, 40));
    NoDesktop services;
    int heldfrom = -1, heldto = -1;
    bool played = false;
    const int status = runwindow({dir + "/spec.txt", "report.txt"}, services, [&](MainWindow& window) {
        auto* watch = new QTimer(&window);
        int ticks = 0;
        QObject::connect(watch, &QTimer::timeout, &window, [&, watch] {
            Analysis* a = window.analysis();
            if (!window.driverRunning() || a == nullptr) {
                watch->stop();
                window.close();  // the run has ended: the window stays until closed
                return;
            }
            if (played) return;
            if (heldfrom < 0) {
                if (!a->run.iterating) return;
                window.pauseClicked();
                heldfrom = a->estim.iterationcount;
                return;
            }
            if (++ticks < 100) return;  // half a second paused, or longer
            heldto = a->estim.iterationcount;
            played = true;
            window.playClicked();
        });
        watch->start(5);
    });
    home->restorefolder();
    ASSERT_TRUE(played) << "exit status " << status << ", paused at iteration " << heldfrom;
    EXPECT_EQ(heldto, heldfrom);
    EXPECT_EQ(status, 0);
    EXPECT_NE(test::readfile(dir + "/report.txt").find("Table 7"), std::string::npos);
}

}  // namespace
}  // namespace kelvor
