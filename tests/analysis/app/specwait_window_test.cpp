// The wait for a specification file, offscreen: after "Extra Specifications?"
// is cancelled, or when Minikel starts without a file, "Specification File
// Name?", Ctrl+O and the recent list name the file for the run in this window
// (no second Minikel), and the run then goes to its end.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "analysis/app/recentfiles.h"
#include "analysis/app/window/dialogs.h"
#include "analysis/app/window/guihost.h"
#include "analysis/app/window/mainwindow.h"
#include "analysis/app/window/services.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace kelvor {
namespace {

// Records the programs started, starts the text editor (/bin/true) but no
// second Minikel, and answers the file dialog with `answer`.
class AnsweringServices : public WindowServices {
public:
    pid_t startProgram(const std::string& program, const std::vector<std::string>& args) override {
        started.push_back(program);
        if (program == QCoreApplication::applicationFilePath().toStdString()) return -1;
        return WindowServices::startProgram(program, args);
    }
    bool openDocument(const std::string&) override { return true; }
    std::string openFileName(QWidget*, const std::string&, const std::string&, const std::string&,
                             const std::string&) override {
        ++dialogs;
        return answer;
    }
    std::vector<std::string> started;
    std::string answer;
    int dialogs = 0;
};

enum class Way { menuitem, ctrlo, recent };

struct WaitCase {
    const char* name;
    bool startwithfile;  // started with the file, whose prompt is then cancelled
    Way way;
    int filedialogs;
};

class SpecWaitTest : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        test::offscreenapp().setQuitOnLastWindowClosed(false);
        ScratchFolderTest::SetUp();
        home.emplace(dir + "/config");
        fs::create_directories(dir + "/config/kelvor");
        // The prompt for extra specifications is asked for.
        test::writefile(dir + "/config/kelvor/kelvor.ini",
                        "Xtraask = Y\r\nOutputask = N\r\nEditor = /bin/true\r\nCloseonexit = N\r\n");
        spec = dir + "/spec.txt";
        test::writefile(spec, "Facets = 2\nLabels=\n1,Persons\n1-4\n*\n2,Items\n1-3\n*\nData=data.txt\n");
        test::writefile(dir + "/data.txt",
                        "1,1,1\n1,2,0\n1,3,1\n2,1,0\n2,2,1\n2,3,1\n3,1,1\n3,2,0\n3,3,0\n"
                        "4,1,0\n4,2,1\n4,3,0\n");
    }
    void TearDown() override {
        home.reset();
        ScratchFolderTest::TearDown();
    }
    std::string spec;
    std::optional<test::SettingsHome> home;
};

// Names the file the way the case says, as the user would.
void namefile(MainWindow& window, Way way, const std::string& spec) {
    switch (way) {
        case Way::menuitem: window.findAction(QStringLiteral("Specification File Name?"))->trigger(); return;
        case Way::ctrlo:
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(window.report(), Qt::Key_O, Qt::ControlModifier);
            return;
        case Way::recent: {
            QAction* item = window.findAction(QString::fromStdString(spec));
            ASSERT_NE(item, nullptr) << "not in the recent list";
            item->trigger();
            return;
        }
    }
}

TEST_F(SpecWaitTest, TheWaitingRunTakesTheFileNamedInItsOwnWindow) {
    const WaitCase cases[] = {
        {"cancelled, then the menu item", true, Way::menuitem, 1},
        {"cancelled, then Ctrl+O", true, Way::ctrlo, 1},
        {"cancelled, then the recent list", true, Way::recent, 0},
        {"no file given, then the menu item", false, Way::menuitem, 1},
        {"no file given, then Ctrl+O", false, Way::ctrlo, 1},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir + "/spec.out.txt");
        AnsweringServices services;
        services.answer = spec;
        int prompts = 0, waitingticks = 0;
        bool named = false;
        std::vector<std::string> args;
        if (c.startwithfile) args.push_back(spec);
        const int status = runwindow(args, services, [&](MainWindow& window) {
            auto* watch = new QTimer(&window);
            QObject::connect(watch, &QTimer::timeout, &window, [&, watch] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    auto* prompt = dynamic_cast<ExtraSpecDialog*>(modal);
                    if (prompt == nullptr) return;
                    // The first prompt of a file given at the start is cancelled.
                    ++prompts;
                    if (c.startwithfile && prompts == 1)
                        QTest::keyClick(prompt->text(), Qt::Key_Escape);
                    else
                        QTest::keyClick(prompt->text(), Qt::Key_Return);
                    return;
                }
                Analysis* a = window.analysis();
                if (!window.driverRunning()) {
                    watch->stop();
                    window.close();
                    return;
                }
                if (named || a == nullptr || !a->spec.specfile.empty()) return;
                if (!window.report()->toPlainText().contains(QStringLiteral("Use Files pull-down menu"))) return;
                // The item comes on while the run waits; a window that never
                // offers it fails the test rather than hanging it.
                if (!window.findAction(QStringLiteral("Specification File Name?"))->isEnabled()) {
                    if (++waitingticks > 2000) window.close();
                    return;
                }
                named = true;
                namefile(window, c.way, spec);
            });
            watch->start(5);
        });
        home->restorefolder();
        ASSERT_TRUE(named) << "\"Specification File Name?\" stayed off while the run waited";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(prompts, c.startwithfile ? 2 : 1);
        EXPECT_EQ(services.dialogs, c.filedialogs);
        // The run went on in this process: no second Minikel was started.
        for (const std::string& program : services.started)
            EXPECT_NE(program, QCoreApplication::applicationFilePath().toStdString());
        EXPECT_NE(test::readfile(dir + "/spec.out.txt").find("Table 7"), std::string::npos);
    }
}

}  // namespace
}  // namespace kelvor
