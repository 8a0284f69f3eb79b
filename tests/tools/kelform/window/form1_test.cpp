// The window offscreen: its caption, the Items entries, About, the log and
// the resize rule.
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tools/kelform/fileprompt.h"
#include "tools/kelform/launch.h"
#include "tools/kelform/window/kelformwindow.h"

using namespace kelvor::kelform;

namespace {

// Sets up what every window test needs once for the suite: the offscreen platform, the unattended
// switch and a single QApplication.
class Form1Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before the QApplication is made, because Qt chooses its platform plugin at
        // that moment.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("KELVOR_UNATTENDED", "1", 1);  // nothing is started for real
        // QApplication keeps a reference to argc and the argv pointer, so these are static and
        // last as long as it does.
        static int argc = 1;
        static char name[] = "kelform_window_tests";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so an existing one is used again. It is
        // left in place for the tests that follow.
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }
};

}  // namespace

TEST_F(Form1Test, CaptionItemsAndAbout) {
    KelformWindow form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "KelForm");
    // The three commands are given as editor, this program and Kelvor, but the entries appear in
    // the order restart, Kelvor, editor.
    startitems(form, {{"gedit", {}}, {"/opt/k/kelform", {}}, {"/opt/k/minikel", {}}});
    additem(form, {{"gedit", {}}, {}, {}}, "/data/in.txt", "Data file");
    EXPECT_EQ(form.itemcaptions(),
              (std::vector<std::string>{"Restart: \"/opt/k/kelform\"", "Kelvor: \"/opt/k/minikel\"",
                                        "Edit new file = ", "Edit Data file = /data/in.txt"}));
    // The entries sit in the Files menu after About.
    QStringList texts;
    for (QAction* action : form.menuBar()->actions()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"&Files", "&Help"}));
    QStringList files;
    for (QAction* action : form.menuBar()->actions().front()->menu()->actions())
        if (!action->isSeparator()) files << action->text();
    EXPECT_EQ(files, (QStringList{"&About", "Restart: \"/opt/k/kelform\"", "Kelvor: \"/opt/k/minikel\"",
                                  "Edit new file = ", "Edit Data file = /data/in.txt"}));

    form.showabout();
    ASSERT_NE(form.aboutbox(), nullptr);
    EXPECT_EQ(form.aboutbox()->text().toStdString(),
              std::string("Welcome!\nThis is Kelform, version  3.87.0, dated ") + kReleaseDate + ".");
    form.aboutbox()->close();
}

TEST_F(Form1Test, LogAppendsAtTheEndWhateverIsSelected) {
    KelformWindow form;
    form.show();
    logtext(form, "Number of facet - number of elements found:");
    logtext(form, " 1-1");
    // Moves the cursor to the start, so text inserted at the cursor would land in front of the
    // lines above. The later calls must still add at the end.
    form.logbox()->moveCursor(QTextCursor::Start);
    logline(form, "");
    errorreport(form, "", {"Oops", 1, "A = 1", 3, "", ""});
    EXPECT_EQ(form.log().toStdString(),
              "Number of facet - number of elements found: 1-1\n(Kelform:) Oops  (in line 3)\nv\nA = 1\n");
    EXPECT_TRUE(form.logbox()->isReadOnly());
    // What the window asks for, whichever font this machine resolves it to.
    const QFont font = form.logbox()->font();
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_EQ(font.styleHint(), QFont::TypeWriter);
    EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

TEST_F(Form1Test, ResizeRule) {
    // In twips: 100 and 700 off a large window, half off a small one.
    EXPECT_EQ(logboxwidth(14400), 14300);
    EXPECT_EQ(logboxheight(14400), 13700);
    EXPECT_EQ(logboxwidth(150), 75);
    EXPECT_EQ(logboxheight(1001), 500);
    KelformWindow form;
    form.show();
    form.resize(800, 600);
    // Lets Qt deliver the pending resize and layout events before any sizes are read.
    QApplication::processEvents();
    const QWidget* area = form.centralWidget();
    // Twips per pixel: an inch has 1440 twips, so at 96 dots per inch a pixel is 15 twips, and the
    // 100 and 700 come to about 6.7 and 46.7 pixels. The tolerance of one pixel covers the
    // rounding.
    const double twips = 1440.0 / form.logicalDpiX();
    EXPECT_NEAR(form.logbox()->width(), area->width() - 100 / twips, 1.0);
    EXPECT_NEAR(form.logbox()->height(), area->height() - 700 / twips, 1.0);
    EXPECT_EQ(form.logbox()->pos(), QPoint(0, 0));
}

TEST_F(Form1Test, ClosingTheWindowStopsARun) {
    KelformWindow form;
    form.show();
    EXPECT_FALSE(form.closed());
    form.close();
    EXPECT_TRUE(form.closed());
}

TEST(KelformHelp, EveryContextOpensAPageThatExists) {
    // The help folder is worked out from the path of the running test program, so the pages must
    // be where that path leads.
    const HelpLauncher help(helpfolderof(ownpath()));
    // Includes a negative number and a high one: those too must lead to a page that exists.
    for (int context : {-1, 0, 1, 2, 3, 25}) {
        const std::string page = help.page(context);
        EXPECT_TRUE(std::filesystem::is_regular_file(page)) << context << ": " << page;
        EXPECT_EQ(help.address(context).rfind("file://", 0), 0u) << context;
    }
    // A folder without pages opens nothing.
    EXPECT_EQ(HelpLauncher("/nonexistent/help").address(2), "");
}

// A program started from the Files menu (a restarted kelform, the editor)
// is collected by the window once it ends, not left defunct.
TEST_F(Form1Test, ItemsStartedAreCollectedOnceTheyEnd) {
    // The suite's unattended switch would keep the program from being started, so it is taken off
    // here and put back at the end for the other tests.
    unsetenv("KELVOR_UNATTENDED");
    setenv("DISPLAY", ":kelvor-offscreen", 1);  // someone to start programs for
    KelformWindow form;
    form.show();
    const std::string program = kelvor::test::scratchfolder() + "/restarted";
    // The script only creates an empty file beside itself, named after its own path with ".ran"
    // added, which proves that it ran.
    kelvor::test::writefile(program, "#!/bin/sh\ntouch \"$0.ran\"\n");
    ::chmod(program.c_str(), 0755);
    form.additem("Restart", {program, {}});
    QAction* item = nullptr;
    for (QAction* a : form.findChildren<QAction*>())
        if (a->text() == "Restart") item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Waits up to 200 times 20 ms, about 4 seconds, for the script's mark. Qt's events are not
    // handled meanwhile, so the start itself can't depend on them.
    for (int i = 0; i < 200 && !std::filesystem::exists(program + ".ran"); ++i) ::usleep(20000);
    ASSERT_TRUE(std::filesystem::exists(program + ".ran"));
    // Runs the event loop while it waits, since the window needs its events handled to notice that
    // the program has ended.
    const std::vector<std::string> left = kelvor::test::defunctafterwait(
        ::getpid(), "restarted", [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); });
    EXPECT_TRUE(left.empty()) << left.size() << " defunct";
    setenv("KELVOR_UNATTENDED", "1", 1);
    std::filesystem::remove_all(std::filesystem::path(program).parent_path());
}
