// The message window offscreen: caption, text, the buttons the flags offer,
// the abort flag, and help at the window's context.
#include "tools/converters/kelinput/msgform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

#include "common/widgets/titlewidth.h"
#include "tests/support/scratch.h"
#include "tools/converters/kelinput/messages.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {
namespace {

// Suite fixture: one QApplication serves all the tests, while gtest builds a new fixture object,
// and so a new state, for each test. A dialog works on the state it was constructed with, so tests
// change the state first where the form has to see it.
class MsgFormTest : public test::ScratchFolderTest {
protected:
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    static void SetUpTestSuite() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication takes argc by reference and keeps using argv, so these must outlive this
        // function; hence static.
        static int argc = 1;
        static char name[] = "msgform_tests";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    // The base runs first because the help path is built on its folder. The help file is really
    // written, since the Help button is offered only when the file exists.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        s.package = "SPSS";
        s.datafile = "/d/x.sav";
        s.helpfile = dir + "/help.html";
        s.worksheet = "1";
        test::writefile(s.helpfile, "<html></html>");
    }
    static QApplication* app;
    KelinputState s;
};
QApplication* MsgFormTest::app = nullptr;

TEST_F(MsgFormTest, CaptionAndText) {
    ConverterMessageDialog form(s);
    form.prepare("kelinput - Something failed", 2);
    // The caption joins program and version, package, data file, help file and worksheet with " :
    // ", in that order.
    EXPECT_EQ(form.windowTitle().toStdString(), "kelinput 3.87.0 : SPSS : /d/x.sav : " + s.helpfile + " : 1");
    EXPECT_EQ(form.messagetext->text().toStdString(), "kelinput - Something failed");
    EXPECT_EQ(form.continuebutton->text().toStdString(), "Continue?");
    EXPECT_EQ(form.cancelbutton->text().toStdString(), "Cancel");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

// The title names the program, the package, the file, the help and the
// sheet: the window is wide enough for all of it.
TEST_F(MsgFormTest, TheWholeTitleShows) {
    // With so long a file name the title, not the short message, decides the width needed.
    s.datafile = dir + "/a-data-file-with-a-rather-long-name-from-the-statistics-package.sav";
    ConverterMessageDialog form(s);
    form.prepare("kelinput - Something failed", 1);
    form.show();
    // Pending show and resize events are handled here, so that the width read next is the final
    // one.
    QApplication::processEvents();
    EXPECT_GE(form.width(), kelvor::widgets::titlewidth(form));
}

// Continue follows bit 1 of the flags and Cancel bit 2: 3 offers both, while 21 (16 + 4 + 1)
// offers Continue alone. Help depends on the file, not on the flags.
TEST_F(MsgFormTest, FlagsChooseTheButtons) {
    struct Case {
        int flags;
        bool helpfile;
        bool yes, no, help;
    };
    const Case cases[] = {
        {1, true, true, false, true},    {2, true, false, true, true},  {3, true, true, true, true},
        {21, true, true, false, true},   {0, true, false, false, true}, {2, false, false, true, false},
        {21, false, true, false, false},
    };
    for (const Case& c : cases) {
        // The missing path stays in the state for later passes, so the cases without a help file
        // must come last.
        if (!c.helpfile) s.helpfile = dir + "/none.html";
        ConverterMessageDialog form(s);
        form.prepare("m", c.flags);
        // The form is never shown here, so isVisible would be false for every button; isHidden
        // tells only whether a button was hidden itself.
        EXPECT_EQ(!form.continuebutton->isHidden(), c.yes) << c.flags;
        EXPECT_EQ(!form.cancelbutton->isHidden(), c.no) << c.flags;
        EXPECT_EQ(!form.helpbutton->isHidden(), c.help) << c.flags;
    }
}

TEST_F(MsgFormTest, EnterContinuesAndEscapeCancels) {
    for (const auto& [key, abort] :
         {std::pair{Qt::Key_Return, 0}, std::pair{Qt::Key_Enter, 0}, std::pair{Qt::Key_Escape, -1}}) {
        ConverterMessageDialog form(s);
        form.prepare("m", 3);
        form.show();
        // Neither key produces 5, so finding 0 or -1 afterwards proves that the key press wrote
        // the flag.
        s.abort = 5;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers at once and needs no keyboard focus, so the result can be checked on
        // the next line.
        QApplication::sendEvent(&form, &press);
        EXPECT_EQ(s.abort, abort) << key;
        EXPECT_FALSE(form.isVisible()) << key;
    }
}

TEST_F(MsgFormTest, ButtonsSetAndClearTheAbortFlag) {
    ConverterMessageDialog form(s);
    form.prepare("m", 3);
    form.continuebutton->click();
    EXPECT_EQ(s.abort, 0);
    form.cancelbutton->click();
    EXPECT_EQ(s.abort, -1);
    // Continuing after a cancel must bring the flag back from -1 to 0, not merely leave a 0 alone.
    form.continuebutton->click();
    EXPECT_EQ(s.abort, 0);
}

TEST_F(MsgFormTest, CancelIsSetBeforeTheWindowShows) {
    const char* display = std::getenv("DISPLAY");
    // Copied, because setenv may invalidate the pointer from getenv. An unset and an empty
    // variable both end as unset.
    const std::string saved = display != nullptr ? display : "";
    ::unsetenv("KELVOR_UNATTENDED");
    ::setenv("DISPLAY", ":99", 1);  // someone to answer: the window is used
    // A start value of 1 would remain if the window were never called.
    int abortwhenshown = 1;
    std::string shown;
    s.window = [&](KelinputState& state, const std::string& text, int) {
        abortwhenshown = state.abort;
        shown = text;
    };
    fatalmessage(s, "Please start kelinput from Minikel");
    EXPECT_EQ(abortwhenshown, -1);
    EXPECT_EQ(shown, "kelinput - Please start kelinput from Minikel");
    if (saved.empty())
        ::unsetenv("DISPLAY");
    else
        ::setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(MsgFormTest, TheWindowIsModalUntilAButtonHidesIt) {
    // The call below blocks in the window's own event loop, so the click is queued beforehand and
    // runs once that loop starts.
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<ConverterMessageDialog*>(QApplication::activeModalWidget());
        if (form != nullptr) form->cancelbutton->click();
    });
    s.abort = 0;
    showmessagewindow(s, "kelinput - x", 2);
    EXPECT_EQ(s.abort, -1);
}

TEST_F(MsgFormTest, HelpOpensTheTopicAndRecordsEachViewer) {
    // A viewer that writes down the address it was given.
    const std::string viewer = dir + "/viewer.sh";
    // The script appends, so two viewers leave two lines instead of the second replacing the
    // first.
    test::writefile(viewer, "#!/bin/sh\necho \"$1\" >> \"" + dir + "/opened\"\n");
    fs::permissions(viewer, fs::perms::owner_all);
    s.helpviewer = viewer;
    // The context starts at 0, yet the address expected below ends in #1.
    s.helpcontext = 0;
    ConverterMessageDialog form(s);
    form.prepare("m", 21);
    form.helpbutton->click();
    form.helpbutton->click();
    EXPECT_EQ(s.helpprocesses.size(), 2u);
    // Both viewers write their line and end; the wait is bounded.
    auto lines = [&]() {
        // Until the first viewer writes, the file does not exist and counts as no lines.
        const std::string text = fs::exists(dir + "/opened") ? test::readfile(dir + "/opened") : "";
        return std::count(text.begin(), text.end(), '\n');
    };
    // At most 1000 pauses of 10 ms, about ten seconds, ending early once both lines are there.
    for (int i = 0; i < 1000 && lines() < 2; ++i) ::usleep(10000);
    s.helpprocesses.closeAll();
    const std::string address = "file://" + s.helpfile + "#1\n";
    // Both lines are equal, so it does not matter which viewer finishes first.
    EXPECT_EQ(test::readfile(dir + "/opened"), address + address);
}

}  // namespace
}  // namespace kelvor::kelinput
