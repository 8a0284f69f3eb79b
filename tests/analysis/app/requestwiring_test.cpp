// The main window's output menus and Graphs menu joined to the request forms
// and the graph programs, offscreen, after a real run of a small example.
#include "analysis/app/window/requestwiring.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/app/graphmenu.h"
#include "analysis/app/window/builtingraphwindow.h"
#include "analysis/app/window/dialogs.h"
#include "analysis/app/window/guihost.h"
#include "analysis/app/window/mainwindow.h"
#include "analysis/app/window/settingseditor.h"
#include "analysis/app/window/windowrules.h"
#include "analysis/core/keypoll.h"
#include "analysis/dialogs/fileforms.h"
#include "analysis/dialogs/requestform.h"
#include "analysis/output/residualfile.h"
#include "analysis/output/runwriters.h"
#include "analysis/run/rundriver.h"
#include "analysis/state/analysis.h"
#include "common/platform/process.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tools/graphs/standard/chart/chartwidget.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/window/graphwindow.h"

namespace kelvor {
namespace {

using test::whenModal;

// The main window's close asks the application to leave its loop; with none
// running the request stays and would end a later dialog at once. The
// application's own loop, entered and left, spends it.
void spendexit() {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

namespace fs = std::filesystem;

QApplication& app() { return test::offscreenapp(); }

// Records every start and really starts it, so that a recorded start has a
// live process id; documents and dialogs are only recorded.
class RecordingServices : public WindowServices {
public:
    pid_t startProgram(const std::string& program, const std::vector<std::string>& args) override {
        starts.push_back({program, args});
        return platform::startProcess(program, args);
    }
    bool openDocument(const std::string& what) override {
        opened.push_back(what);
        return true;
    }
    std::string saveFileName(QWidget*, const std::string& title, const std::string& filter, const std::string&,
                             const std::string&) override {
        titles.push_back(title);
        filters.push_back(filter);
        return saveanswer;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> starts;
    std::vector<std::string> opened, titles, filters;
    std::string saveanswer;  // what the save dialogs answer; "" cancels
};

// The file a fake program leaves, once it is complete (bounded wait).
std::string waitforfile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        const std::string text = fs::exists(path) ? test::readfile(path) : std::string();
        if (text.find("end\n") != std::string::npos) return text;
        ::usleep(50000);
    }
    return {};
}

class RequestWiringTest : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        app();
        ScratchFolderTest::SetUp();
        home.emplace(dir + "/config");
        fs::create_directories(dir + "/prog");
        window = std::make_unique<MainWindow>(services, dir + "/prog/minikel");
        dialogs = std::make_unique<WindowDialogServices>(*window);
        wirerequests(*window, *dialogs);
        host = std::make_unique<GuiHost>(*window);
        analysis = std::make_unique<Analysis>(*host);
        window->attach(analysis.get());
        fs::copy_file(std::string(KELVOR_FIXTURES) + "/symmetric10x5.txt", dir + "/spec.txt");
    }
    void TearDown() override {
        if (analysis) analysis->startedprocesses.closeAll(2000);
        window->attach(nullptr);
        analysis.reset();
        host.reset();
        dialogs.reset();
        window.reset();
        // The run made the specification's folder current.
        home.reset();
        ScratchFolderTest::TearDown();
    }
    // 300 persons answering 20 items: 6,000 observations, more than one page
    // of the observation store. Person p is right where (7i + 3p) mod 20 is
    // below 5 + p mod 11, so no person or item scores at an extreme.
    void largespec() {
        std::string text =
            "Title = Six thousand\nFacets = 2\nModels = ?,?,D\nLabels =\n1,Persons\n1-300\n*\n"
            "2,Items\n1-20\n*\nData =\n";
        for (int p = 1; p <= 300; ++p) {
            text += std::to_string(p) + ",1-20";
            for (int i = 1; i <= 20; ++i) text += (7 * i + 3 * p) % 20 < 5 + p % 11 ? ",1" : ",0";
            text += "\n";
        }
        test::writefile(dir + "/spec.txt", text);
    }
    // The example run as the windowed program runs it; the report opens in
    // the editor (here /bin/true) at its end.
    void run() {
        fs::create_directories(dir + "/config/kelvor");
        test::writefile(dir + "/config/kelvor/kelvor.ini", "Editor = /bin/true\r\n");
        analysis->programfolder = dir + "/prog";
        window->setDriverRunning(true);
        std::vector<std::string> args = {dir + "/spec.txt", dir + "/out.txt", "Xtraask=N"};
        args.insert(args.end(), extraspecs.begin(), extraspecs.end());
        runanalysis(*analysis, args);
        window->setDriverRunning(false);
        ASSERT_FALSE(stopping(*analysis));
        ASSERT_TRUE(window->findAction("Table 7: Measures")->isEnabled());
        services.starts.clear();
        analysis->startedprocesses.reapFinished();
        analysis->startedprocesses.clear();
    }
    // After the run, the main window shown as Minikel shows it (its close does
    // not end the application) and Graphs > "Original" chosen: the graph window.
    plotmill32::GraphWindow* shownoriginal() {
        run();
        QApplication::setQuitOnLastWindowClosed(false);
        window->show();
        window->findAction("Original")->trigger();
        return builtinwindow(window.get());
    }
    template <typename Form>
    Form* openform(const QString& title) {
        for (Form* f : window->findChildren<Form*>())
            if (f->isVisible() && f->windowTitle() == title) return f;
        return nullptr;
    }
    RecordingServices services;
    std::vector<std::string> extraspecs;  // further specifications of the run
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowDialogServices> dialogs;
    std::unique_ptr<GuiHost> host;
    std::unique_ptr<Analysis> analysis;
    std::optional<test::SettingsHome> home;
};

TEST_F(RequestWiringTest, Table7ItemOpensTheTable7Form) {
    run();
    window->findAction("Table 7: Measures")->trigger();
    MeasurementReportsForm* form = openform<MeasurementReportsForm>("Table 7 Request: F1 for Help");
    ASSERT_NE(form, nullptr);
    // Facets 1 and 2 besides "All".
    EXPECT_EQ(form->list->count(), 3);
    // F1 in the form opens its topic, as its Help button does.
    installwindowrules(*window);
    services.opened.clear();
    QTest::keyClick(form, Qt::Key_F1);
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_NE(services.opened[0].find("/docs/help/"), std::string::npos);
}

TEST_F(RequestWiringTest, SettingsEditorOpensTheFieldSelectionsWithoutMakeDefault) {
    run();
    window->showSettingsEditor();
    SettingsEditor* editor = window->settingsEditor();
    ASSERT_NE(editor, nullptr);
    const struct {
        const char* button;
        const char* title;
    } cases[] = {{"Score file output fields", "Score Output File Field Selection: F1 for Help"},
                 {"Response file output fields", "Response Output File Field Selection: F1 for Help"}};
    for (const auto& c : cases) {
        QPushButton* button = nullptr;
        for (QPushButton* b : editor->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(c.button)) button = b;
        ASSERT_NE(button, nullptr) << c.button;
        ASSERT_TRUE(button->isEnabled());
        button->click();
        button->click();  // the open one comes to the front, no second one
        std::vector<QDialog*> shown;
        for (QDialog* d : editor->findChildren<QDialog*>())
            if (d->isVisible() && d->windowTitle() == QString::fromUtf8(c.title)) shown.push_back(d);
        ASSERT_EQ(shown.size(), 1u) << c.title;
        for (QPushButton* b : shown[0]->findChildren<QPushButton*>())
            EXPECT_FALSE(b->text() == QStringLiteral("Make this the default") && b->isVisibleTo(shown[0]));
    }
    // Its OK changes the settings that the editor's OK then saves.
    auto* score = editor->findChildren<ScoreFieldsForm*>().front();
    score->uncheckall->click();
    score->done->click();
    takecommands(*analysis);  // the run's next key poll takes what the form posted
    EXPECT_EQ(analysis->settings.scorefields.find_first_not_of('N'), std::string::npos)
        << analysis->settings.scorefields;
}

// The settings editor's OK right after a field selection's, before the run
// has polled: the file holds the selection, and the run takes both in order.
TEST_F(RequestWiringTest, SettingsEditorSavesASelectionTheRunHasNotTakenYet) {
    run();
    window->showSettingsEditor();
    SettingsEditor* editor = window->settingsEditor();
    ASSERT_NE(editor, nullptr);
    window->fieldSelection(editor, false);
    auto* residual = editor->findChildren<ResidualFieldsForm*>().front();
    residual->uncheckall->click();
    residual->decimals->setText("4");
    residual->done->click();
    EXPECT_NE(analysis->settings.residualfields, "NNNNNNNNNNN4NNNN");
    ASSERT_TRUE(editor->ok());
    EXPECT_NE(test::readfile(dir + "/config/kelvor/kelvor.ini").find("yni selection = NNNNNNNNNNN4NNNN\r\n"),
              std::string::npos);
    takecommands(*analysis);
    EXPECT_EQ(analysis->settings.residualfields, "NNNNNNNNNNN4NNNN");
}

TEST_F(RequestWiringTest, TemporaryTableRecordsTheEditorAndAddsOneEditEntry) {
    run();
    const std::size_t before = window->editItems().size();
    window->findAction("Table 7: Measures")->trigger();
    MeasurementReportsForm* form = openform<MeasurementReportsForm>("Table 7 Request: F1 for Help");
    ASSERT_NE(form, nullptr);
    form->button("Temporary Output File")->click();
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].first, "/bin/true");
    ASSERT_EQ(services.starts[0].second.size(), 1u);
    const std::string path = services.starts[0].second[0];
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(fs::path(path).extension(), ".txt");
    EXPECT_EQ(analysis->startedprocesses.size(), 1u);
    ASSERT_EQ(window->editItems().size(), before + 1);
    EXPECT_EQ(window->editItems().back(), "Edit Table 7 (mN) = " + path);
    // The same entry is never listed twice.
    dialogs->addEditEntry(path, "Table 7 (mN)");
    EXPECT_EQ(window->editItems().size(), before + 1);
}

TEST_F(RequestWiringTest, ServicesStartWebpagesOnTheDesktopAndKeepSaveTitles) {
    dialogs->startProgram("/bin/true", {"/x/t.htm"}, true, "/x/t.htm");
    EXPECT_TRUE(services.starts.empty());
    EXPECT_EQ(services.opened, std::vector<std::string>{"/x/t.htm"});
    dialogs->startProgram("/bin/true", {"/x/t.txt"}, false, "/x/t.txt");
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(analysis->startedprocesses.size(), 0u);  // not to be recorded

    SaveRequest save{"Save SpecOuthor File as...", 0, FileFilter::excel, false};
    EXPECT_EQ(dialogs->saveFile(save), "");
    EXPECT_EQ(services.titles, std::vector<std::string>{"Save SpecOuthor File as..."});
    EXPECT_EQ(services.filters, std::vector<std::string>{"Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx"});
    EXPECT_EQ(savefilter({"", 0, FileFilter::table, true}),
              "Webpage Files (*.htm)|*.htm;*.html|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(savefilter({"", 0, FileFilter::table, false}),
              "Text Files (*.txt)|*.txt|Webpage Files (*.htm)|*.htm;*.html|All files (*.*)|*.*");

    dialogs->appendSetting("Graph empirical = N");
    EXPECT_NE(test::readfile(dir + "/config/kelvor/kelvor.ini").find("Graph empirical = N\r\n"), std::string::npos);
}

// Output to Excel from the score form: the Edit menu names the workbooks
// sheetlink writes, and each sheetlink is collected once it ends, while the
// window goes on.
TEST_F(RequestWiringTest, ExcelScoresAreListedAsWrittenAndSheetlinkIsCollected) {
    run();
    const std::string fake = dir + "/prog/sheetlink";
    test::writefile(fake, "#!/bin/sh\nexit 0\n");
    ::chmod(fake.c_str(), 0755);
    services.saveanswer = dir + "/scores";
    window->findAction("Score and Measure files")->trigger();
    ScoreFileForm* form = openform<ScoreFileForm>("Score file Request: F1 for Help");
    ASSERT_NE(form, nullptr);
    form->button("Output to Excel")->click();
    const std::vector<std::string>& items = window->editItems();
    for (const char* facet : {"1", "2"}) {
        const std::string entry =
            std::string("Edit Excel Score ") + facet + " output file = " + dir + "/scores." + facet + ".xlsx";
        EXPECT_NE(std::find(items.begin(), items.end(), entry), items.end()) << entry;
    }
    const std::vector<std::string> left = test::defunctafterwait(::getpid(), "sheetlink", [] { QTest::qWait(50); });
    EXPECT_TRUE(left.empty()) << left.size() << " defunct sheetlink";
}

// Residualfile= and Graphfile= named as workbooks: the Edit menu lists the
// workbooks sheetlink wrote, never the names asked for.
TEST_F(RequestWiringTest, EndOfRunWorkbooksAreListedUnderTheNamesWritten) {
    const std::string fake = dir + "/prog/sheetlink";
    // Writes "x" to the file named in line 1 of its work file, its last argument.
    test::writefile(fake, "#!/bin/sh\neval last=\\${$#}\nprintf x > \"$(head -n 1 \"$last\" | tr -d '\\r')\"\n");
    ::chmod(fake.c_str(), 0755);
    extraspecs = {"Residualfile=resid.xls", "Graphfile=curves.XLS"};
    run();
    EXPECT_EQ(test::readfile(dir + "/resid.xlsx"), "x");
    const std::vector<std::string>& items = window->editItems();
    for (const std::string& entry : {"Edit Excel Residual output file = " + dir + "/resid.xlsx",
                                     "Edit Excel Graph output file = " + dir + "/curves.xlsx"})
        EXPECT_NE(std::find(items.begin(), items.end(), entry), items.end()) << entry;
    for (const std::string& item : items) EXPECT_FALSE(item.ends_with(".xls") || item.ends_with(".XLS")) << item;
}

// An Edit entry opens a workbook, an SPSS or R file with the desktop's
// opener, whether it is there yet or not, and a text file with the editor.
TEST_F(RequestWiringTest, EditEntriesOpenBinaryFilesOnTheDesktopAndTextInTheEditor) {
    run();
    test::writefile(dir + "/scores.1.xlsx", std::string("PK\x03\x04\x14\0\0\0", 8));
    test::writefile(dir + "/report.txt", "Table 7\r\n");
    const struct {
        std::string path, kind;
        bool desktop;
    } cases[] = {
        {dir + "/scores.1.xlsx", "Excel Score 1 output file", true},
        {dir + "/scores.1.rdata", "Score File (1)", true},
        {dir + "/resid.rdata", "Residual output file", true},
        {dir + "/resid.sav", "SPSS Residual file", true},
        {dir + "/report.txt", "Table 7 (mN)", false},
    };
    for (const auto& c : cases) {
        services.starts.clear();
        services.opened.clear();
        window->addEditItem(c.path, c.kind, false);
        QAction* item = window->findAction(QString::fromStdString("Edit " + c.kind + " = " + c.path));
        ASSERT_NE(item, nullptr) << c.path;
        item->trigger();
        EXPECT_EQ(services.opened, c.desktop ? std::vector<std::string>{c.path} : std::vector<std::string>{}) << c.path;
        ASSERT_EQ(services.starts.size(), c.desktop ? 0u : 1u) << c.path;
        if (!c.desktop) {
            EXPECT_EQ(services.starts[0].second, (std::vector<std::string>{c.path}));
        }
    }
}

TEST_F(RequestWiringTest, EnhancedGraphStartsPlotmill64WithOneAndTheFile) {
    run();
    const std::string fake = dir + "/prog/plotmill64";
    test::writefile(fake, "#!/bin/sh\nprintf '%s\\n' \"$@\" end > \"$(dirname \"$0\")/args.txt\"\n");
    ::chmod(fake.c_str(), 0755);
    ASSERT_TRUE(window->menuNamed("&Graphs")->isEnabled());
    // The small example computes its graphs without the empirical-curves question.
    window->findAction("Enhanced")->menu()->actions().at(0)->trigger();
    EXPECT_EQ(analysis->startedprocesses.size(), 1u);
    const std::string args = waitforfile(dir + "/prog/args.txt");
    ASSERT_EQ(args.substr(0, 2), "1\n");
    const std::string file = args.substr(2, args.find('\n', 2) - 2);
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    const std::string handover = test::readfile(file);
    EXPECT_NE(handover.find("\r\nN\r\n"), std::string::npos);  // line 4: the scales entry
    EXPECT_NE(handover.find("3* active items/groups and models\r\n"), std::string::npos);
    EXPECT_EQ(handover.substr(handover.size() - 28), "19* END OF PDIF VALUE LIST\r\n");
}

TEST_F(RequestWiringTest, StoreStaysReadableAfterTheRunForGraphsAndResiduals) {
    largespec();
    run();
    ASSERT_EQ(analysis->store.obscount, 6000);
    const std::string fake = dir + "/prog/plotmill64";
    test::writefile(fake, "#!/bin/sh\nprintf '%s\\n' \"$@\" end > \"$(dirname \"$0\")/args.txt\"\n");
    ::chmod(fake.c_str(), 0755);
    // A failure message would wait for the user: it is noted and closed.
    bool failuremessage = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&failuremessage] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            failuremessage = true;
            w->close();
        }
    });
    watch.start(100);
    // Below 10,000 observations the empirical curves come without a question.
    window->graphChoice(enhancedgraphs, 2);
    EXPECT_FALSE(failuremessage);
    ASSERT_FALSE(stopping(*analysis));
    const std::string args = waitforfile(dir + "/prog/args.txt");
    ASSERT_EQ(args.substr(0, 2), "1\n");
    const std::vector<std::string> lines = test::readlines(args.substr(2, args.find('\n', 2) - 2));
    const auto icc = std::find(lines.begin(), lines.end(), "11* empirical ICC");
    ASSERT_NE(icc, lines.end());
    ASSERT_NE(icc + 1, lines.end());
    EXPECT_GT(std::stoi(*(icc + 1)), 0);
    // A residual request after the run walks the whole store.
    const std::vector<std::string> residuals = residuallines(RunStorePass(*analysis), 3, "txt", "\t");
    ASSERT_FALSE(stopping(*analysis));
    EXPECT_EQ(residuals.size(), analysis->settings.hlines == YesNo::yes ? 6001u : 6000u);
    EXPECT_FALSE(failuremessage);
}

TEST_F(RequestWiringTest, NoGraphsInTheQuestionStartsNothing) {
    run();
    const std::string fake = dir + "/prog/plotmill32";
    test::writefile(fake, "#!/bin/sh\nexit 0\n");
    ::chmod(fake.c_str(), 0755);
    analysis->store.obscount = 10000;  // large enough to be asked
    analysis->settings.graphempirical = YesNoAsk::ask;
    bool asked = false;
    whenModal([&asked](QWidget* w) {
        auto* question = dynamic_cast<EmpiricalCurvesDialog*>(w);
        if (question == nullptr) return;
        asked = question->yes->isChecked();
        question->cancelgraph->click();
    });
    window->graphChoice(standardgraphs, 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(analysis->startedprocesses.size(), 0u);
}

TEST_F(RequestWiringTest, OriginalOpensOneBuiltInGraphWindowPerRun) {
    run();
    // Answers a message box, should one come; ends with the test, so that it
    // answers no later test's box.
    bool boxed = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxed] {
        if (auto* box = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget())) {
            boxed = true;
            box->continueButton()->click();
        }
    });
    answer.start(10);
    window->findAction("Original")->trigger();
    plotmill32::GraphWindow* graph = builtinwindow(window.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(boxed);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(graph->isWindow());
    EXPECT_NE(graph->windowTitle().toStdString().find("Category Probability Curves"), std::string::npos);
    ASSERT_GE(graph->itemList()->count(), 1);
    EXPECT_EQ(graph->itemList()->item(0)->text().left(8), QStringLiteral("Model = "));
    for (const char* hidden : {"TCCButton", "TIFButton", "MultICCButton", "TRanButton", "Command7", "Command1Opt",
                               "Command1ProbOpt", "XscaleButton"})
        EXPECT_FALSE(graph->button(hidden)->isVisible()) << hidden;
    EXPECT_EQ(graph->button("ThurstoneProb"), nullptr);
    EXPECT_EQ(graph->button("CopyDataToRStatistics"), nullptr);
    EXPECT_EQ(graph->textbox("textxl"), nullptr);
    EXPECT_EQ(analysis->startedprocesses.size(), 0u);

    // A second request redraws the same window.
    window->findAction("Original")->trigger();
    EXPECT_EQ(builtinwindow(window.get()), graph);
    // Closed, it no longer counts (its deletion waits); the next request builds anew.
    graph->close();
    EXPECT_EQ(builtinwindow(window.get()), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->findAction("Original")->trigger();
    EXPECT_NE(builtinwindow(window.get()), nullptr);
}

// A new run replaces the analysis: the old run's window closes before its
// analysis goes, and nothing it still does reaches the analysis.
TEST_F(RequestWiringTest, ANewRunEndsTheOriginalWindowOfTheOldOne) {
    run();
    window->findAction("Original")->trigger();
    QPointer<plotmill32::GraphWindow> graph = builtinwindow(window.get());
    ASSERT_FALSE(graph.isNull());
    auto next = std::make_unique<Analysis>(*host);
    window->attach(next.get());
    EXPECT_EQ(builtinwindow(window.get()), nullptr);
    ASSERT_FALSE(graph.isNull());  // closed, deleted once the event loop runs again
    EXPECT_FALSE(graph->isVisible());
    analysis->startedprocesses.closeAll(2000);
    analysis.reset();
    // Pressed after its analysis has gone (a sanitizer build reports any
    // access): graphs, a failure report and Help.
    for (const char* press : {"Command2", "Command3", "Command4", "Help"}) graph->act(press);
    EXPECT_TRUE(static_cast<plotmill32::EngineHost&>(*graph).failure("after the run"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(graph.isNull());
    window->attach(nullptr);
}

// Closing the main window ends the built-in window first, and only when the
// close goes ahead: a close asked for during the run waits for the run's end.
TEST_F(RequestWiringTest, MainWindowCloseEndsTheOriginalWindowOnlyWhenItGoesAhead) {
    QPointer<plotmill32::GraphWindow> graph = shownoriginal();
    ASSERT_FALSE(graph.isNull());
    // Whether the main window was still shown when the graph window closed.
    struct CloseWatch : QObject {
        QWidget* owner = nullptr;
        int closes = 0;
        bool ownershown = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Close) {
                ++closes;
                ownershown = owner->isVisible();
            }
            return false;
        }
    } watch;
    watch.owner = window.get();
    graph->installEventFilter(&watch);
    window->setDriverRunning(true);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(watch.closes, 0);
    EXPECT_EQ(builtinwindow(window.get()), graph.data());
    EXPECT_TRUE(graph->isVisible());
    window->setDriverRunning(false);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(watch.closes, 1);
    EXPECT_TRUE(watch.ownershown);
    EXPECT_EQ(builtinwindow(window.get()), nullptr);
    graph->removeEventFilter(&watch);
    spendexit();
}

// The built-in window's copies: the picture is the chart's own extent, the
// messages are Minikel's; declining "Continue?" stops the run and closes the
// main window, the graph window first.
TEST_F(RequestWiringTest, OriginalCopiesInMinikelsMessageWindow) {
    QPointer<plotmill32::GraphWindow> graph = shownoriginal();
    ASSERT_FALSE(graph.isNull());
    // Answers Minikel's message boxes while the test runs: "Continue?" or "Cancel".
    std::string shown;
    bool decline = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&shown, &decline] {
        if (auto* box = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget())) {
            shown = box->label()->text().toStdString();
            (decline ? box->cancelButton() : box->continueButton())->click();
        }
    });
    answer.start(10);
    graph->act("Paste1");
    EXPECT_NE(shown.find("Graph copied to clipboard.  You may paste it elsewhere."), std::string::npos) << shown;
    const QRect chart = graph->chartWidget()->geometry();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(),
              QSize(chart.x() + chart.width(), chart.y() + chart.height()));
    EXPECT_FALSE(stopping(*analysis));

    decline = true;
    EXPECT_FALSE(graph->ask("Clipboard operation failed. Continue?", 3, "Graphing ...", 25));
    // The box records the answer; the window's next poll asks for the close,
    // and the close shuts the run down.
    EXPECT_TRUE(analysis->run.cancelled);
    for (int i = 0; i < 100 && window->isVisible(); ++i) {
        QApplication::processEvents();
        ::usleep(20000);
    }
    EXPECT_TRUE(stopping(*analysis));
    EXPECT_EQ(analysis->run.closingphase, ClosingPhase::closed);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(builtinwindow(window.get()), nullptr);
    spendexit();
}

TEST_F(RequestWiringTest, MissingGraphProgramGivesF63AndStartsNothing) {
    run();
    window->graphChoice(standardgraphs, 1);
    EXPECT_EQ(analysis->startedprocesses.size(), 0u);
    const std::string text = window->report()->toPlainText().toStdString();
    EXPECT_NE(text.find("F63 Module " + dir + "/prog/plotmill32 not found. Kelvor is not installed correctly."),
              std::string::npos);
}

}  // namespace
}  // namespace kelvor
