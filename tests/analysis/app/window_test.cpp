// The main window and its dialogs, offscreen: captions, enabling, the message
// box, the closing question, the prompts and the settings editor.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/app/window/dialogs.h"
#include "analysis/app/window/guihost.h"
#include "analysis/app/window/mainwindow.h"
#include "analysis/app/window/settingseditor.h"
#include "analysis/app/window/templateeditor.h"
#include "analysis/app/window/windowrules.h"
#include "analysis/core/formutils.h"
#include "analysis/core/keypoll.h"
#include "analysis/state/analysis.h"
#include "common/platform/process.h"
#include "common/platform/settingsfolder.h"
#include "common/widgets/focusframe.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/support/scratch.h"

namespace kelvor {
namespace {

using test::whenModal;

QApplication& app() { return test::offscreenapp(); }

// Records what the window asks of the desktop instead of doing it, so no editor, viewer or file
// dialog appears. A test sets answer first when a file name will be asked for, and reads the lists
// afterwards.
class FakeServices : public WindowServices {
public:
    pid_t startProgram(const std::string& program, const std::vector<std::string>& args) override {
        // Program and arguments go flat into one list, so a single comparison checks both what was
        // started and how the arguments were split: a path with a space must be one entry, not
        // two.
        started.push_back(program);
        for (const std::string& a : args) started.push_back(a);
        // No process exists, so there is no pid to hand back. To the window this is a start that
        // failed, which AnEditorThatCannotStartIsNamedInTheWindow relies on.
        return -1;
    }
    bool openDocument(const std::string& what) override {
        opened.push_back(what);
        return true;
    }
    std::string openFileName(QWidget*, const std::string& title, const std::string&, const std::string&,
                             const std::string&) override {
        titles.push_back(title);
        // The same answer is returned for open and save requests, whatever filter or folder was
        // passed, and it stays set until the test changes it.
        return answer;
    }
    std::string saveFileName(QWidget*, const std::string& title, const std::string&, const std::string& folder,
                             const std::string& file) override {
        titles.push_back(title);
        // Joins folder and name again so a test can compare one path: folder "/t" with file
        // "a.txt" is kept as "/t/a.txt", and with no file name just "/t".
        savedAt.push_back(file.empty() ? folder : folder + "/" + file);
        return answer;
    }
    std::vector<std::string> started, opened, titles, savedAt;
    std::string answer;
};

// Children of this process that have ended and were not reaped.
int defunctchildren() {
    int count = 0;
    // Walks /proc, where each process has a numbered folder. Entries that are not processes give
    // no text with a closing parenthesis and are passed over below.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string stat = test::readfile(entry.path().string() + "/stat");
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // fields are counted from the last closing one.
        const std::size_t close = stat.rfind(')');
        // Makes sure that both the state letter and the first digit of the parent's pid lie inside
        // the text before they are read.
        if (close == std::string::npos || close + 4 >= stat.size()) continue;
        // In "12 (a b) Z 7" the parenthesis is at index 7, the state Z at 9 and the parent's pid 7
        // at 11, hence the offsets 2 and 4.
        char state = stat[close + 2];
        const int parent = std::atoi(stat.c_str() + close + 4);
        // Z marks a process that has ended but still waits for its parent to collect its status.
        // Children of other processes do not count.
        if (parent == ::getpid() && state == 'Z') ++count;
    }
    return count;
}

// Gives each test its own window, host and analysis with settings kept in a scratch folder. The
// window is not shown here; a test that needs focus or an active window calls show itself.
class WindowTest : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        app();
        ScratchFolderTest::SetUp();
        // Comes before the window is built, so that the settings and recent files of a test lie
        // under the scratch folder rather than in the user's own.
        home.emplace(dir + "/config");
        // The window uses services, the host uses the window and the analysis uses the host, so
        // they are built in this order. The path given here is what the restart and recent items
        // are expected to start.
        window = std::make_unique<MainWindow>(services, dir + "/minikel");
        host = std::make_unique<GuiHost>(*window);
        analysis = std::make_unique<Analysis>(*host);
        // The closing question can only appear while this is ask, and the editor is a known
        // program, so the tests do not hang on default settings.
        analysis->settings.closeonexit = YesNoAsk::ask;
        analysis->settings.editor = "/bin/true";
        window->attach(analysis.get());
    }
    // Takes things down in the reverse of their building order. The settings folder gets its write
    // permission back before the scratch folder is cleared, because the settings editor test
    // removes it and files cannot be deleted from a folder without it.
    void TearDown() override {
        // Detached first, so the window holds no pointer to the analysis that the next line
        // destroys.
        window->attach(nullptr);
        analysis.reset();
        host.reset();
        window.reset();
        home.reset();
        ::chmod((dir + "/config/kelvor").c_str(), 0700);
        ScratchFolderTest::TearDown();
    }
    // Texts of the visible items of a menu in order, mnemonics included and separators left out.
    // An unknown menu gives an empty list, so a comparison fails instead of the test crashing.
    std::vector<std::string> captions(const QString& menu) {
        std::vector<std::string> out;
        QMenu* m = window->menuNamed(menu);
        if (m == nullptr) return out;
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->isVisible()) out.push_back(a->text().toStdString());
        return out;
    }
    // Declared before the window, so it is destroyed after it: members go in reverse order, and
    // the window works on this very object.
    FakeServices services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<GuiHost> host;
    std::unique_ptr<Analysis> analysis;
    std::optional<test::SettingsHome> home;
};

// Captions are compared with their ampersands: one marks the Alt letter, and a doubled one stands
// for a printed ampersand, as in "Tables && Plots".
TEST_F(WindowTest, MenuBarAndFilesCaptions) {
    std::vector<std::string> bar;
    for (QAction* a : window->menuBar()->actions()) bar.push_back(a->text().toStdString());
    // Every menu has its own mnemonic: Alt+F opens Files.
    EXPECT_EQ(bar, (std::vector<std::string>{"&Files", "&Edit", "Fo&nt", "E&stimation", "Output &Tables && Plots",
                                             "&Output Files", "&Graphs", "&Help"}));
    EXPECT_EQ(window->windowTitle().toStdString(), "Kelvor");
    EXPECT_EQ(captions("&Files"),
              (std::vector<std::string>{"Specification File Name?", "E&xit", "&Finish iterating or the current action",
                                        "Save this window", "Start another Minikel", "Exit then restart Minikel",
                                        "kelform not in same folder as Minikel"}));
    // The window was told that its program lies in the scratch folder, where there is no kelform,
    // so the item gives the reason in its caption and cannot be chosen.
    EXPECT_FALSE(window->findAction("kelform not in same folder as Minikel")->isEnabled());
    EXPECT_EQ(window->findAction("Specification File Name?")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(window->findAction("Save this window")->shortcut(), QKeySequence("Ctrl+S"));
}

TEST_F(WindowTest, EditEstimationAndHelpCaptions) {
    const std::vector<std::string> edit = captions("&Edit");
    const std::vector<std::string> fixed = {"Edit from template",    "Edit initial settings", "Copy .... Ctrl+C",
                                            "Cut .... Ctrl+X",       "Delete .... Del",       "Paste .... Ctrl+V",
                                            "Select All .... Ctrl+A"};
    // Has to stop the test when it fails: the next line steps back seven entries from the end,
    // which in a shorter list would run before its beginning.
    ASSERT_GE(edit.size(), fixed.size());
    // Only the tail of the Edit menu is fixed. The entries before it depend on which files can be
    // edited, so their number is left open.
    EXPECT_EQ(std::vector<std::string>(edit.end() - static_cast<long>(fixed.size()), edit.end()), fixed);
    EXPECT_EQ(captions("E&stimation"),
              (std::vector<std::string>{"Help\tF1", "&Finish iterating or current action\tCtrl+F",
                                        "&Bigger changes between iterations", "&Reduce changes between iterations",
                                        "Query: &Show next Match", "Query=&No: quit data display",
                                        "&Query=Yes: activate data display", "Newton-Raphson = 0"}));
    // These captions do not mention their keys, so the shortcut is checked on the action itself.
    EXPECT_EQ(window->findAction("&Bigger changes between iterations")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(window->findAction("Newton-Raphson = 0")->shortcut(), QKeySequence(Qt::Key_F7));
    const std::vector<std::string> help = captions("&Help");
    // Guards the index below. Separators are already left out, so 2 means the third visible entry.
    ASSERT_GE(help.size(), 3u);
    EXPECT_EQ(help[2], "&About Kelvor 3.87.0");
}

TEST_F(WindowTest, OutputMenusDisabledUntilTheRunEnds) {
    // Each table's item is reached with Alt and its number, as the menu's own.
    const std::vector<std::string> tables = captions("Output &Tables && Plots");
    EXPECT_EQ(tables,
              (std::vector<std::string>{
                  "Table &4: Unexpected Observations", "Table &5: Measurable Data Summary", "Table &6: Vertical Rulers",
                  "Table &7: Measures", "Table &8: Rating (or partial credit) scale Structures",
                  "Tables &12-13-14: Bias/Interaction Reports and Plots", "&Modify specifications"}));
    EXPECT_EQ(captions("&Output Files"),
              (std::vector<std::string>{"&Specification settings", "Anchor output file", "Graph output file",
                                        "Residuals/Responses file", "Score and Measure files", "Simulated data file",
                                        "Subset group-anchor file", "Quillmar control, data && anchor file"}));
    // The name is given without its ampersand although the caption is "Table &7: Measures":
    // findAction finds an item with the mnemonic left out as well as with it.
    EXPECT_FALSE(window->findAction("Table 7: Measures")->isEnabled());
    EXPECT_FALSE(window->findAction("Modify specifications")->isEnabled());
    EXPECT_FALSE(window->menuNamed("&Graphs")->isEnabled());
    // The menus open in two stages. Stage 1 enables the tables and the anchor file but leaves the
    // subset group-anchor file closed, and stage 2 opens that too.
    window->enableOutputMenus(1);
    EXPECT_TRUE(window->findAction("Table 7: Measures")->isEnabled());
    EXPECT_TRUE(window->findAction("Anchor output file")->isEnabled());
    EXPECT_FALSE(window->findAction("Subset group-anchor file")->isEnabled());
    window->enableOutputMenus(2);
    EXPECT_TRUE(window->findAction("Subset group-anchor file")->isEnabled());
    // Each pair is a facet's number and its caption. The captions appear in both graph submenus,
    // after the fixed "Scales" entry.
    window->enableGraphs({{1, "1. Persons (2)"}, {2, "2. Items (2)"}});
    EXPECT_TRUE(window->menuNamed("&Graphs")->isEnabled());
    EXPECT_EQ(captions("Standard"), (std::vector<std::string>{"Scales", "1. Persons (2)", "2. Items (2)"}));
    // The line before proved that Standard is not empty, so equality here also proves that
    // Enhanced exists and was filled.
    EXPECT_EQ(captions("Enhanced"), captions("Standard"));
}

TEST_F(WindowTest, SpecificationKnownSetsCaptionRestartItemsAndRecentList) {
    test::writefile(dir + "/b.txt", "Facets=2\n");
    ASSERT_EQ(window->findAction("Specification File Name?")->isEnabled(), true);
    // From here on the window belongs to one specification: the item for choosing a file closes,
    // and the restart items carry the path.
    window->specificationKnown(dir + "/b.txt");
    EXPECT_EQ(window->windowTitle().toStdString(), "b.txt");
    EXPECT_FALSE(window->findAction("Specification File Name?")->isEnabled());
    const std::string restart = "Restart: Minikel " + dir + "/b.txt";
    const std::vector<std::string> files = captions("&Files");
    EXPECT_NE(std::find(files.begin(), files.end(), restart), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "Exit, then " + restart), files.end());
    // One specification makes two entries, the file first and then its folder with a trailing
    // slash. The file on disk numbers them from 0 in the same order.
    EXPECT_EQ(window->recentEntries(), (std::vector<std::string>{dir + "/b.txt", dir + "/"}));
    const std::string recent = test::readfile(platform::recentFilesPath());
    EXPECT_EQ(recent, "0=" + dir + "/b.txt\n1=" + dir + "/\n");
    // The restart item keeps the path as it is and starts it as one argument.
    window->restartItem(2);
    EXPECT_EQ(services.started, (std::vector<std::string>{dir + "/minikel", dir + "/b.txt"}));
}

// The same click has two meanings. While the run has no specification it supplies the name, and
// once a name is set it starts another program and leaves the running one alone.
TEST_F(WindowTest, RecentEntryWhileWaitingNamesTheSpecificationElseStartsAnother) {
    window->recentClicked("/x/y.txt");
    takecommands(*analysis);  // the run's next key poll takes what the window posted
    EXPECT_EQ(analysis->spec.specfile, "/x/y.txt");
    // Checked before the second click, so the start seen further down can only come from that one.
    EXPECT_TRUE(services.started.empty());
    window->recentClicked("/x/z.txt");  // the name is already set: another instance
    EXPECT_EQ(services.started, (std::vector<std::string>{dir + "/minikel", "/x/z.txt"}));
}

// One row of the button table: the flags and help number given to the box, and which of its three
// buttons should then show.
struct BoxCase {
    int flags, help;
    bool yes, no, helpshown;
};

TEST_F(WindowTest, MessageBoxButtonsByFlags) {
    // Flag 1 leaves only Continue and flag 2 only Cancel, while 3 and 0 show both. The Help button
    // depends on the help number alone: 5 and 1 show it, 0 hides it.
    for (const BoxCase& c : {BoxCase{1, 5, true, false, true}, BoxCase{2, 0, false, true, false},
                             BoxCase{3, 1, true, true, true}, BoxCase{0, 0, true, true, false}}) {
        MessageDialog box("text", c.flags, "Kelvor", c.help, nullptr);
        // The box is never shown here, so isVisible would be false for every button. isVisibleTo
        // tells whether the button would appear once the box does.
        EXPECT_EQ(box.continueButton()->isVisibleTo(&box), c.yes) << c.flags;
        EXPECT_EQ(box.cancelButton()->isVisibleTo(&box), c.no) << c.flags;
        EXPECT_EQ(box.helpButton()->isVisibleTo(&box), c.helpshown) << c.flags;
        EXPECT_EQ(box.windowTitle().toStdString(), "Kelvor: F1 for Help");
    }
    // The hint about F1 is added unless the caption already has it. The test for that minds upper
    // and lower case, so "f1 here" still gets the hint.
    MessageDialog f1("t", 1, "Press F1", 0, nullptr);
    EXPECT_EQ(f1.windowTitle().toStdString(), "Press F1");
    MessageDialog lower("t", 1, "f1 here", 0, nullptr);
    EXPECT_EQ(lower.windowTitle().toStdString(), "f1 here: F1 for Help");
}

// Follows one answer from the button to the run state. Continue and the close box leave the run
// alone, and Cancel sets only the cancelled mark.
TEST_F(WindowTest, CancelInTheMessageBoxCancelsTheRunAndContinueDoesNot) {
    std::string text = "Something", caption = "Kelvor";
    whenModal([](QWidget* w) { static_cast<MessageDialog*>(w)->continueButton()->click(); });
    showmessagebox(*analysis, text, 0, caption, 0);
    EXPECT_FALSE(analysis->run.cancelled);
    EXPECT_NE(analysis->run.runstate, RunState::stopping);
    whenModal([](QWidget* w) { w->close(); });  // the close box acts as "Continue?"
    showmessagebox(*analysis, text, 0, caption, 0);
    EXPECT_FALSE(analysis->run.cancelled);
    whenModal([](QWidget* w) { static_cast<MessageDialog*>(w)->cancelButton()->click(); });
    showmessagebox(*analysis, text, 0, caption, 0);
    EXPECT_TRUE(analysis->run.cancelled);
    EXPECT_NE(analysis->run.runstate, RunState::stopping);  // the box only records: the next poll stops
    // A cancelled run closes without the question about started programs.
    EXPECT_TRUE(window->closeonexitask());
    // The answer is still ask, since the question was skipped rather than answered.
    EXPECT_EQ(lettertext(analysis->settings.closeonexit), "A");
}

TEST_F(WindowTest, CloseQuestionOnlyWithALiveChild) {
    // With no started program alive there is nothing to ask, so the call returns at once with
    // leave to close and no dialog handler is needed.
    EXPECT_TRUE(window->closeonexitask());
    // The window posts the answer; the run takes it at its next poll.
    EXPECT_EQ(lettertext(analysis->settings.closeonexit), "A");
    takecommands(*analysis);
    EXPECT_EQ(lettertext(analysis->settings.closeonexit), "N");

    // The first part left the setting at N, which would suppress the question, so it is put back
    // to ask.
    analysis->settings.closeonexit = YesNoAsk::ask;
    // Sleeps for longer than the test needs, so the child is still alive when the question comes.
    const pid_t child = platform::startProcess("sleep", {"30"});
    // Must stop the test on failure: to kill, 0 or -1 means a whole set of processes and not one
    // child.
    ASSERT_GT(child, 0);
    analysis->startedprocesses.add(child);
    std::string title;
    whenModal([&title](QWidget* w) {
        title = w->windowTitle().toStdString();
        w->close();  // the close box: no answer
    });
    // False means the window stays open. Closing the question without an answer also leaves the
    // setting at ask.
    EXPECT_FALSE(window->closeonexitask());
    EXPECT_EQ(title, "Minikel Closing ...: F1 for Help");
    EXPECT_EQ(lettertext(analysis->settings.closeonexit), "A");

    whenModal([](QWidget* w) {
        auto* d = static_cast<CloseDialog*>(w);
        // With the always box ticked, Yes is remembered: it goes into the settings file as well as
        // to the run.
        d->alwaysBox()->setChecked(true);
        d->yesButton()->click();
    });
    EXPECT_TRUE(window->closeonexitask());
    takecommands(*analysis);
    EXPECT_EQ(lettertext(analysis->settings.closeonexit), "Y");
    const std::string ini = test::readfile(platform::settingsFilePath());
    EXPECT_NE(ini.find("Closeonexit = Y\r\n"), std::string::npos);
    // Closing ends the child: SIGTERM, and it is gone.
    analysis->startedprocesses.closeAll(2000);
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // has collected would still be found, so this proves that it was reaped too.
    EXPECT_EQ(::kill(child, 0), -1);
}

// The two ways of accepting differ. The OK button checks the text, marks it and keeps the dialog
// open, while Return takes the text without that check and keeps its outer spaces.
TEST_F(WindowTest, ExtraSpecPromptMarksInvalidTextAndEnterTakesItAsTyped) {
    ExtraSpecDialog prompt("", nullptr, nullptr);
    prompt.text()->setText("iter=1  arrange=m");
    prompt.okButton()->click();
    EXPECT_TRUE(prompt.markedInvalid());
    // The dialog is never run with exec, so its result stays at the initial Rejected until
    // something accepts it.
    EXPECT_NE(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.windowTitle().toStdString(), "Extra Specifications?: F1 for Help");
    prompt.text()->setText(" iter=1  arrange=m ");
    QTest::keyClick(prompt.text(), Qt::Key_Return);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.items(), " iter=1  arrange=m ");

    ExtraSpecDialog cancelled("", nullptr, nullptr);
    cancelled.cancelButton()->click();
    EXPECT_TRUE(cancelled.cancelledAnalysis());
}

// Opening the dialog pauses the run, and closing it by either button lets the run go on. Yes takes
// the value without its sign, so -0.3 becomes 0.3, and text that is no number becomes 0. Cancel
// changes nothing.
TEST_F(WindowTest, NewtonDialogPausesTheRunAndSetsTheValue) {
    window->openNewtonDialog();
    ASSERT_NE(window->newtonDialog(), nullptr);
    takecommands(*analysis);  // the run's next key poll takes what the window posted
    EXPECT_TRUE(analysis->run.paused);
    EXPECT_EQ(window->newtonDialog()->valueBox()->text().toStdString(), "0");
    window->newtonDialog()->valueBox()->setText("-0.3");
    window->newtonDialog()->yesButton()->click();
    takecommands(*analysis);
    EXPECT_FALSE(analysis->run.paused);
    EXPECT_FLOAT_EQ(analysis->run.newton, 0.3f);
    // The item is looked up by its new caption, which carries the value without the leading zero.
    // Finding it at all shows that the caption was updated.
    QAction* item = window->findAction("Newton-Raphson = .3");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());

    window->openNewtonDialog();
    EXPECT_EQ(window->newtonDialog()->valueBox()->text().toStdString(), ".3");
    window->newtonDialog()->valueBox()->setText("abc");
    window->newtonDialog()->cancelButton()->click();  // Cancel keeps the value
    takecommands(*analysis);
    EXPECT_FLOAT_EQ(analysis->run.newton, 0.3f);
    EXPECT_FALSE(analysis->run.paused);

    window->openNewtonDialog();
    window->newtonDialog()->valueBox()->setText("abc");
    window->newtonDialog()->yesButton()->click();
    takecommands(*analysis);
    EXPECT_EQ(analysis->run.newton, 0.0f);
    item = window->findAction("Newton-Raphson = 0");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
}

TEST_F(WindowTest, TemplateSavedAsIsListedInTheEditMenu) {
    window->openTemplate();
    ASSERT_NE(window->templateEditor(), nullptr);
    EXPECT_FALSE(window->templateEditor()->box()->toPlainText().isEmpty());
    // Has to be set before saveAs, which asks the services for the file name and saves to whatever
    // they answer.
    services.answer = dir + "/new.htm";
    ASSERT_TRUE(window->templateEditor()->saveAs());
    EXPECT_EQ(test::readfile(dir + "/new.htm"), window->templateEditor()->box()->toPlainText().toStdString());
    EXPECT_EQ(window->templateEditor()->windowTitle().toStdString(), dir + "/new.htm");
    const std::vector<std::string>& items = window->editItems();
    // Must stop the test when the list is empty, since back is called on it next.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back(), "Edit Edited template file = " + dir + "/new.htm");
    // Opening it: an .htm file goes to the desktop's program, not the editor.
    window->openEditItem(items.back());
    EXPECT_EQ(services.opened.back(), dir + "/new.htm");
}

// The entry has nothing after its equals sign, so the editor must get no argument at all, not an
// empty one. An empty one would show as a second entry in started.
TEST_F(WindowTest, EditNewFileStartsTheEditorAlone) {
    ASSERT_FALSE(window->editOld().empty());
    EXPECT_EQ(window->editOld().back(), "Edit new file = ");
    window->openEditItem(window->editOld().back());
    EXPECT_EQ(services.started, (std::vector<std::string>{"/bin/true"}));
}

TEST_F(WindowTest, EditItemStartsTheEditorWithThePathAsOneArgument) {
    window->openEditItem("Edit = /a b/c.txt");
    EXPECT_EQ(services.started, (std::vector<std::string>{"/bin/true", "/a b/c.txt"}));
}

// Takes the editor through a refused form, an accepted one and a failed save. Only the accepted
// one may change the file or reach the run.
TEST_F(WindowTest, SettingsEditorWritesSeventeenLinesOrKeepsTheOldFile) {
    window->showSettingsEditor();
    SettingsEditor* editor = window->settingsEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle().toStdString(), "Edit Initial Settings: F1 for Help");
    SettingsForm f = editor->form();
    f.editor = "/no/such/editor";
    editor->setForm(f);
    EXPECT_FALSE(editor->ok());
    EXPECT_EQ(editor->errorLabel()->text().toStdString(), "Editor not found ... please re-enter");
    // The refused form must not have created the file, not even with the fields that were in
    // order.
    EXPECT_FALSE(std::filesystem::exists(platform::settingsFilePath()));

    f.editor = "/bin/sh";
    f.closeonexit = 'Y';
    editor->setForm(f);
    ASSERT_TRUE(editor->ok());
    // The editor hands the change to the run, which takes it at its next poll.
    EXPECT_NE(analysis->settings.editor, "/bin/sh");
    takecommands(*analysis);
    EXPECT_EQ(analysis->settings.editor, "/bin/sh");
    EXPECT_EQ(lettertext(analysis->settings.closeonexit), "Y");
    const std::string text = test::readfile(platform::settingsFilePath());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with these two lines.
    EXPECT_EQ(text.rfind("Closeonexit = Y\r\nEditor = /bin/sh\r\n", 0), 0u);

    // The superuser may write whatever the permission bits say, so the failure below could not be
    // brought about.
    if (::geteuid() != 0) {
        ::chmod((dir + "/config/kelvor").c_str(), 0500);
        f.closeonexit = 'N';
        editor->setForm(f);
        EXPECT_FALSE(editor->ok());
        EXPECT_EQ(editor->errorLabel()->text().toStdString().rfind(
                      "Failure opening output file: " + platform::settingsFilePath(), 0),
                  0u);
        // Takes whatever the failed save may have posted. The setting must still be Y afterwards,
        // and the file must hold the same bytes as before.
        takecommands(*analysis);
        EXPECT_EQ(lettertext(analysis->settings.closeonexit), "Y");
        EXPECT_EQ(test::readfile(platform::settingsFilePath()), text);
    }
}

// Show and No leave a letter for the data display, and reading it also clears it, so the second
// read gives nothing. The query setting itself changes only when the run takes the command.
TEST_F(WindowTest, QueryItemsAnswerTheDataDisplay) {
    window->findAction("Query: &Show next Match")->trigger();
    EXPECT_EQ(host->queryAnswer(), "A");
    EXPECT_EQ(host->queryAnswer(), "");
    window->findAction("Query=&No: quit data display")->trigger();
    EXPECT_EQ(host->queryAnswer(), "Q");
    takecommands(*analysis);  // the run's next key poll takes what the window posted
    EXPECT_EQ(analysis->settings.query, 0);
    EXPECT_FALSE(window->findAction("Query: &Show next Match")->isEnabled());
    window->findAction("&Query=Yes: activate data display")->trigger();
    takecommands(*analysis);
    EXPECT_EQ(analysis->settings.query, -1);
    EXPECT_TRUE(window->findAction("Query: &Show next Match")->isEnabled());
}

// The run holds one pending step, and a later command replaces an earlier one that was not used
// yet. Finish sets fast-forward and puts the finish button in place of the fast-forward button.
TEST_F(WindowTest, StepCommandsAndFinish) {
    window->findAction("&Bigger changes between iterations")->trigger();
    takecommands(*analysis);  // the run's next key poll takes what the window posted
    EXPECT_EQ(analysis->run.pendingstep, StepCommand::bigger);
    window->findAction("&Reduce changes between iterations")->trigger();
    takecommands(*analysis);
    EXPECT_EQ(analysis->run.pendingstep, StepCommand::smaller);
    window->findAction("&Finish iterating or the current action")->trigger();
    takecommands(*analysis);
    EXPECT_TRUE(analysis->run.fastforward);
    EXPECT_TRUE(window->finishButton()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->fastForwardButton()->isVisibleTo(window.get()));
}

TEST_F(WindowTest, F1OpensTheWindowsHelpTopic) {
    installwindowrules(*window);
    // The main window: the help contents.
    QTest::keyClick(window->report(), Qt::Key_F1);
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_NE(services.opened[0].find("/docs/help/"), std::string::npos);
    // A message box: its own topic, through its Help button.
    std::vector<int> asked;
    // Set up before exec, which does not return until this handler has clicked Continue. Pressing
    // F1 must leave the box open for that click.
    whenModal([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_F1);
        static_cast<MessageDialog*>(w)->continueButton()->click();
    });
    MessageDialog box(
        "text", 1, "Table 8 Request", 218, [&asked](int c) { asked.push_back(c); }, window.get());
    box.exec();
    // One entry of 218 shows that F1 passed the box's own help number on, and passed it just once.
    EXPECT_EQ(asked, std::vector<int>{218});
    // The settings editor: its Help button's topic.
    window->showSettingsEditor();
    // Earlier steps have opened pages already, so the count is compared with its value just before
    // the key.
    const std::size_t before = services.opened.size();
    QTest::keyClick(window->settingsEditor(), Qt::Key_F1);
    EXPECT_EQ(services.opened.size(), before + 1);
}

// The owner of a message is read as its parent widget while it is open. The graph window lives on
// the stack with the main window as its parent: it goes at the end of the test, before TearDown
// deletes the main window, and so is not deleted twice.
TEST_F(WindowTest, AMessageOpensOverTheWindowOfOursInUse) {
    // A graph window of ours (the built-in one) in use: the run's message
    // over it, not under the main window brought forward.
    QWidget graphs(window.get(), Qt::Window);
    window->show();
    graphs.show();
    graphs.activateWindow();
    QApplication::processEvents();
    // If the graph window did not become active, the check of the owner would say nothing, so the
    // test stops here.
    ASSERT_EQ(QApplication::activeWindow(), &graphs);
    QWidget* owner = nullptr;
    whenModal([&owner](QWidget* w) {
        owner = w->parentWidget();
        w->close();
    });
    window->modalMessage("Graph Data copied to clipboard.  You may paste it elsewhere.", 1, "Graphing ...", 25);
    EXPECT_EQ(owner, &graphs);
    // The main window in use: over it.
    window->activateWindow();
    QApplication::processEvents();
    whenModal([&owner](QWidget* w) {
        owner = w->parentWidget();
        w->close();
    });
    window->modalMessage("Table 8", 1, "Table 8 Request", 218);
    EXPECT_EQ(owner, window.get());
}

TEST_F(WindowTest, WindowsFitTheScreenAndBoxesTheirTitles) {
    // The offscreen screen is smaller than the window's first size.
    const QRect area = window->screen()->availableGeometry();
    EXPECT_LE(window->width(), area.width());
    EXPECT_LE(window->height(), area.height());
    for (const char* caption : {"Table 8 Request", "Minikel Closing ...", "Newton-Raphson Estimation"}) {
        // The message is only two letters, so any width the box needs beyond its buttons has to
        // come from its title.
        MessageDialog box("OK", 1, caption, 1, nullptr);
        QFont bold = box.font();
        bold.setBold(true);
        EXPECT_GE(box.minimumWidth(), QFontMetrics(bold).horizontalAdvance(box.windowTitle())) << caption;
    }
    // The report never wraps: long lines scroll sideways.
    EXPECT_EQ(window->report()->lineWrapMode(), QTextEdit::NoWrap);
    // The run-control buttons sit in the menu bar, not over the report.
    QWidget* corner = window->menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->isAncestorOf(window->pauseButton()));
    EXPECT_TRUE(corner->isAncestorOf(window->fastForwardButton()));
}

// The setting may hold options after the program. The report must name the program alone, without
// "-w", along with the file that was to be opened.
TEST_F(WindowTest, AnEditorThatCannotStartIsNamedInTheWindow) {
    analysis->settings.editor = "/no/such/editor -w";
    window->openEditItem("Edit = /a b/c.txt");
    EXPECT_NE(window->report()->toPlainText().toStdString().find(
                  "The text editor \"/no/such/editor\" could not be started for /a b/c.txt"),
              std::string::npos)
        << window->report()->toPlainText().toStdString();
}

TEST_F(WindowTest, AnEditorThatFailsAtOnceIsNamedAndReaped) {
    // The real services are used, because a process has to start and fail for this. The second
    // window shares the fixture's analysis and has to be detached from it before it goes out of
    // scope.
    WindowServices real;
    MainWindow main(real, dir + "/minikel");
    main.attach(analysis.get());
    analysis->settings.editor = "/bin/false";
    const int before = defunctchildren();  // earlier tests' children
    main.openEditItem("Edit = " + dir + "/r.txt");
    const std::string expected = "The text editor \"/bin/false\" ended with exit status 1 for " + dir + "/r.txt";
    // Waits up to 100 times 50 ms, five seconds, and stops as soon as the text appears. qWait
    // keeps the event loop going, so the window can notice that the editor has ended.
    for (int i = 0; i < 100 && main.report()->toPlainText().toStdString().find(expected) == std::string::npos; ++i)
        QTest::qWait(50);
    EXPECT_NE(main.report()->toPlainText().toStdString().find(expected), std::string::npos);
    // Reaped: it left no defunct child.
    EXPECT_EQ(defunctchildren(), before);
    main.attach(nullptr);
}

TEST_F(WindowTest, SaveThisWindowMakesAFileWithTheUsersPermissions) {
    window->appendText(false, "Table 1", 0, false);
    services.answer = dir + "/saved.txt";
    // Fixes the mask so the result does not depend on the shell that started the test: 0666
    // without 022 is 0644. The mask belongs to the whole process, so the old one is put back right
    // after the save.
    const mode_t mask = ::umask(022);
    window->saveWindow();
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((dir + "/saved.txt").c_str(), &info), 0);
    // Drops the file type bits of the mode and keeps the nine permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(test::readfile(dir + "/saved.txt"), "Table 1\n");
}

// The suggested path must reach the save dialog as a folder and a file name. The fake joins the
// two again, so getting the same path back shows that nothing was lost in the split.
TEST_F(WindowTest, TheSaveDialogStartsWithTheSuggestedName) {
    services.answer = dir + "/new.txt";
    EXPECT_EQ(window->requestFile("What is the Report Output file name?", "Text|*.txt", true, dir + "/essays.out.txt"),
              dir + "/new.txt");
    EXPECT_EQ(services.savedAt.back(), dir + "/essays.out.txt");
}

// Works on Qt's own file dialog instead of the fake, and checks the name it starts with and the
// extension it adds to a name typed without one.
TEST_F(WindowTest, TheRealSaveDialogOffersTheNameAndAddsTheExtension) {
    WindowServices real;
    std::string offered;
    whenModal([&offered](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // The name field is found by the object name that Qt gives it inside its own dialog.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        offered = name->text().toStdString();
        name->setText(QStringLiteral("new report"));  // a new name, no extension
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::string chosen =
        real.saveFileName(nullptr, "What is the Report Output file name?",
                          "Report Output Text Files (*.txt)|*.txt|All Files (*.*)|*.*", dir, "essays.out.txt");
    EXPECT_EQ(offered, "essays.out.txt");
    // The first filter is *.txt, so "new report" comes back as "new report.txt" in the folder that
    // the dialog was opened on.
    EXPECT_EQ(chosen, dir + "/new report.txt");
}

TEST_F(WindowTest, HelpOpensTheContextPage) {
    // A number without a page of its own. showhelp changes it to 1 through the reference, and
    // exactly one page is opened.
    int context = -5;
    window->showhelp(context);
    EXPECT_EQ(context, 1);
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_NE(services.opened[0].find("/docs/help/"), std::string::npos);
}

// Keys sent where the user's keys go: the focused control of the active window.
void presskey(QWidget* window, Qt::Key key) {
    // Focus counts only in the active window, so the key waits until this one is active.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // A window without a focused child takes the key itself.
    QWidget* focused = window->focusWidget();
    QTest::keyClick(focused != nullptr ? focused : window, key);
}

TEST_F(WindowTest, EnterAnswersAndEscapeCancelsTheMessageBox) {
    // One row per box: its flags, the key pressed, and whether modalMessage should report that the
    // run goes on.
    struct KeyCase {
        int flags;
        Qt::Key key;
        bool continued;
    };
    // Escape is Cancel; a box without Cancel closes as its close box does, going on.
    for (const KeyCase& c :
         {KeyCase{0, Qt::Key_Return, true}, KeyCase{0, Qt::Key_Enter, true}, KeyCase{0, Qt::Key_Escape, false},
          KeyCase{1, Qt::Key_Escape, true}, KeyCase{3, Qt::Key_Return, true}}) {
        std::string focused;
        whenModal([&focused, c](QWidget* w) {
            // Read before the key is pressed, since the key closes the box.
            if (auto* button = qobject_cast<QPushButton*>(w->focusWidget())) focused = button->text().toStdString();
            presskey(w, c.key);
        });
        EXPECT_EQ(window->modalMessage("text", c.flags, "Kelvor", 0), c.continued) << c.flags << " " << c.key;
        // The first focus is the default button, Continue?.
        EXPECT_EQ(focused, "Continue?");
    }
}

TEST_F(WindowTest, EnterIsYesAndEscapeIsNoInTheCloseQuestion) {
    // The question appears only while a started program is alive, so this child has to last
    // through both rounds.
    const pid_t child = platform::startProcess("sleep", {"30"});
    ASSERT_GT(child, 0);
    analysis->startedprocesses.add(child);
    for (const auto& [key, answer] : {std::pair{Qt::Key_Return, "Y"}, std::pair{Qt::Key_Escape, "N"}}) {
        // The answer of the round before has replaced ask, and without this the second question
        // would not come.
        analysis->settings.closeonexit = YesNoAsk::ask;
        whenModal([k = key](QWidget* w) { presskey(w, k); });
        // Both answers allow the window to close. Escape is an answer here, N, unlike the close
        // box, which returns false and keeps the window open.
        EXPECT_TRUE(window->closeonexitask()) << answer;
        takecommands(*analysis);
        EXPECT_EQ(lettertext(analysis->settings.closeonexit), answer);
    }
    analysis->startedprocesses.closeAll(2000);
}

// Checks the dialog on its own first and then through extraSpecPrompt, which returns false when
// the analysis is given up and true with the text in items otherwise.
TEST_F(WindowTest, EscapeCancelsTheExtraSpecificationsAndEnterGoesOn) {
    ExtraSpecDialog escaped("iter=1", nullptr, nullptr);
    escaped.show();
    escaped.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&escaped));
    EXPECT_EQ(escaped.focusWidget(), escaped.text());
    presskey(&escaped, Qt::Key_Escape);
    EXPECT_TRUE(escaped.cancelledAnalysis());
    EXPECT_FALSE(escaped.isVisible());

    // Through the window: Escape ends the analysis, Enter takes the text.
    window->show();
    std::string items;
    whenModal([](QWidget* w) { presskey(w, Qt::Key_Escape); });
    EXPECT_FALSE(window->extraSpecPrompt(items, dir + "/spec.txt"));
    QPoint centre, over;
    whenModal([&](QWidget* w) {
        // Taken while the dialog is still open and before Return closes it. A difference of two
        // pixels is allowed, as halving odd sizes rounds.
        centre = w->frameGeometry().center();
        over = window->frameGeometry().center();
        static_cast<ExtraSpecDialog*>(w)->text()->setText("iter=2");
        presskey(w, Qt::Key_Return);
    });
    EXPECT_TRUE(window->extraSpecPrompt(items, dir + "/spec.txt"));
    EXPECT_EQ(items, "iter=2");
    // Centred over the main window.
    EXPECT_LE((centre - over).manhattanLength(), 2)
        << centre.x() << "," << centre.y() << " " << over.x() << "," << over.y();
}

// The tick has to follow the stored value and not the clicks, through all four pairs of value and
// key.
TEST_F(WindowTest, NewtonRaphsonIsTickedExactlyWhenItsValueIsNotZero) {
    QAction* item = window->findAction("Newton-Raphson = 0");
    ASSERT_NE(item, nullptr);
    auto answer = [this, item](const char* value, Qt::Key key) {
        // Triggering a checkable action flips its tick at once, before anything is answered. After
        // Escape the window therefore has to set the tick back to match the value.
        item->trigger();  // as the menu's click or F7 does
        NewtonDialog* d = window->newtonDialog();
        ASSERT_NE(d, nullptr);
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // The value box has the focus from the start, so a user can type without clicking first.
        EXPECT_EQ(d->focusWidget(), d->valueBox());
        d->valueBox()->setText(value);
        presskey(d, key);
        EXPECT_FALSE(d->isVisible());
        takecommands(*analysis);
    };
    answer(".5", Qt::Key_Escape);  // Escape changes nothing, the tick included
    EXPECT_EQ(analysis->run.newton, 0.0f);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(item->text().toStdString(), "Newton-Raphson = 0");
    answer(".5", Qt::Key_Return);  // Enter is Yes
    EXPECT_FLOAT_EQ(analysis->run.newton, 0.5f);
    EXPECT_TRUE(item->isChecked());
    // The reverse of the first case: 0 was typed but not accepted, so the value .5 and the tick
    // both stay.
    answer("0", Qt::Key_Escape);
    EXPECT_FLOAT_EQ(analysis->run.newton, 0.5f);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(item->text().toStdString(), "Newton-Raphson = .5");
    answer("0", Qt::Key_Return);
    EXPECT_FALSE(item->isChecked());
}

// The main window opens centred in the screen's free area, as the graph
// windows do, wherever the program that started it stands.
TEST_F(WindowTest, OpensCentredOnTheScreen) {
    const QRect area = window->screen()->availableGeometry();
    // Its frame as guessed before the window manager adds it.
    const QRect framed(window->pos(), window->size() + QSize(16, 40));
    EXPECT_LE((framed.center() - area.center()).manhattanLength(), 2)
        << framed.center().x() << "," << framed.center().y();
}

// Compares pictures of the same button with and without focus. If they were equal, someone using
// the keyboard could not see where they are.
TEST_F(WindowTest, RunButtonsShowTheirFocus) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->pauseButton()->setFocus();
    const QImage pausefocused = window->pauseButton()->grab().toImage();
    // Also takes the focus away from the pause button, so each picture shows the one button that
    // was focused when it was made.
    window->fastForwardButton()->setFocus();
    const QImage ffocused = window->fastForwardButton()->grab().toImage();
    window->report()->setFocus();
    EXPECT_NE(window->pauseButton()->grab().toImage(), pausefocused);
    EXPECT_NE(window->fastForwardButton()->grab().toImage(), ffocused);
    // Tab leaves the report for the buttons, and the frame goes with it.
    for (QWidget* next : std::initializer_list<QWidget*>{window->pauseButton(), window->fastForwardButton()}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
        ASSERT_NE(widgets::focusframe(window.get()), nullptr);
        // The frame is a child of the button it surrounds, so its parent tells where it is.
        EXPECT_EQ(widgets::focusframe(window.get())->parentWidget(), next);
    }
    // A text box can take Tab as typed text. None may have ended up in the report.
    EXPECT_TRUE(window->report()->toPlainText().indexOf('\t') < 0);
}

TEST_F(WindowTest, CalculatorSaysWhenNoneIsFound) {
    const char* old = std::getenv("PATH");
    // Copied at once, because the text getenv points to may change when the variable is set below.
    const std::string path = old != nullptr ? old : "";
    ::setenv("PATH", dir.c_str(), 1);  // a folder without programs
    std::string said;
    whenModal([&said](QWidget* w) {
        said = static_cast<MessageDialog*>(w)->label()->text().toStdString();
        presskey(w, Qt::Key_Return);
    });
    QAction* item = window->findAction("&Calculator");
    ASSERT_NE(item, nullptr);
    // Returns only after the handler has closed the message, so PATH can be put back on the next
    // line.
    item->trigger();
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(said, "No calculator found (looked for gnome-calculator, kcalc, galculator, xcalc)");
    // With nothing found, no start may be attempted either.
    EXPECT_TRUE(services.started.empty());
}

TEST_F(WindowTest, EveryHelpEntryOpensAPageThatExists) {
    std::vector<QAction*> entries;
    for (const char* menu : {"&Help", "E&stimation"})
        for (QAction* a : window->menuNamed(menu)->actions()) {
            const std::string text = a->text().toStdString();
            // The web-mail, the version box and the calculator open no page.
            if (a->isSeparator() || text.find("bug") != std::string::npos || text.find("About") != std::string::npos ||
                text.find("Calculator") != std::string::npos || text.find("Newton") != std::string::npos)
                continue;
            // In the Estimation menu only the entries that begin with "Help" open pages, and the
            // others are commands to the run.
            if (menu == std::string("E&stimation") && text.rfind("Help", 0) != 0) continue;
            entries.push_back(a);
        }
    // The template window has a Help menu of its own, and its entries are tested together with
    // those of the main window.
    window->openTemplate();
    ASSERT_NE(window->templateEditor(), nullptr);
    for (QAction* bar : window->templateEditor()->menuBar()->actions())
        if (bar->menu() != nullptr && bar->text() == "&Help")
            for (QAction* a : bar->menu()->actions()) entries.push_back(a);
    // Keeps the loop below from passing with little or nothing to check if the menus or the filter
    // above should change.
    ASSERT_GE(entries.size(), 10u);
    for (QAction* a : entries) {
        // Cleared for each entry, so the one page counted next belongs to this entry.
        services.opened.clear();
        a->trigger();
        ASSERT_EQ(services.opened.size(), 1u) << a->text().toStdString();
        std::string page = services.opened[0];
        if (page.rfind("file://", 0) == 0) page.erase(0, 7);
        page = page.substr(0, page.find('#'));
        EXPECT_TRUE(std::filesystem::is_regular_file(page)) << a->text().toStdString() << ": " << page;
    }
}

// Looks at the actions themselves and not through captions, so hidden items count too, and a
// separator, having no text, would fail the check.
TEST_F(WindowTest, TemplateWindowMenusHaveAltLetters) {
    window->openTemplate();
    ASSERT_NE(window->templateEditor(), nullptr);
    QStringList bar;
    for (QAction* a : window->templateEditor()->menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&Files", "&Edit", "Fo&nt", "&Help"}));
    for (QAction* a : window->templateEditor()->menuBar()->actions()) {
        // An entry of the bar that opens no menu has no items to look at.
        if (a->menu() == nullptr) continue;
        for (QAction* item : a->menu()->actions())
            EXPECT_TRUE(item->text().contains('&')) << item->text().toStdString();
    }
}

}  // namespace
}  // namespace kelvor
