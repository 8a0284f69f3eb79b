#include "analysis/app/window/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QWindow>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "analysis/app/menulogic.h"
#include "analysis/app/recentfiles.h"
#include "analysis/app/window/builtingraphwindow.h"
#include "analysis/app/window/dialogs.h"
#include "analysis/app/window/settingseditor.h"
#include "analysis/app/window/templateeditor.h"
#include "analysis/app/window/windowrules.h"
#include "analysis/core/banner.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/runfolder.h"
#include "analysis/run/settingsfile.h"
#include "analysis/state/analysis.h"
#include "common/platform/helplauncher.h"
#include "common/platform/pendingfile.h"
#include "common/platform/process.h"
#include "common/platform/settingsfolder.h"
#include "common/textutil.h"
#include "common/widgets/dialogkeys.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A path or other user text as a menu caption: "&" is not a mnemonic there.
QString literal(const std::string& s) { return q(s).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// The desktops' calculators that Help > Calculator looks for, in this order.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "xcalc"};

}  // namespace

// What a menu item does.
enum class MenuCommand {
    separator,
    specificationfile,
    exit,
    finish,
    savewindow,
    startanother,
    exitrestart,
    kelform,
    restart,
    exitthen,
    font,
    estimationhelp,
    stepbigger,
    stepsmaller,
    queryshow,
    queryno,
    queryyes,
    newton,
    request,
    graphoriginal,
    help,
    shortcutkeyshelp,
    about,
    updatespage,
    bugreport,
    homepage,
    forumpage,
    waitingimporthelp,
    installationpage,
    calculator,
    healthpage,
};

// One menu item: its caption ("%1" stands for the program's name, "\t" sets
// off a key shown but not bound), its shortcut and its command.
struct MenuEntry {
    const char* caption;
    const char* shortcut;
    MenuCommand command;
    RequestCommand request = RequestCommand::unexpectedtable;  // of MenuCommand::request
};

namespace {

using Command = MenuCommand;
using Request = RequestCommand;

const MenuEntry kFilesMenu[] = {
    {"Specification File Name?", "Ctrl+O", Command::specificationfile},
    {"E&xit", nullptr, Command::exit},
    {"&Finish iterating or the current action", "Ctrl+F", Command::finish},
    {"Save this window", "Ctrl+S", Command::savewindow},
    {"Start another %1", nullptr, Command::startanother},
    {"Exit then restart %1", nullptr, Command::exitrestart},
    {nullptr, nullptr, Command::kelform},  // the caption says whether it is there
    {"Restart: %1", nullptr, Command::restart},
    {"Exit, then", nullptr, Command::exitthen},
    {nullptr, nullptr, Command::separator},
};
const MenuEntry kFontItem = {"Fo&nt", nullptr, Command::font};
const MenuEntry kEstimationMenu[] = {
    {"Help\tF1", nullptr, Command::estimationhelp},
    {"&Finish iterating or current action\tCtrl+F", nullptr, Command::finish},
    {"&Bigger changes between iterations", "F2", Command::stepbigger},
    {"&Reduce changes between iterations", "F3", Command::stepsmaller},
    {"Query: &Show next Match", "F4", Command::queryshow},
    {"Query=&No: quit data display", "F5", Command::queryno},
    {"&Query=Yes: activate data display", "F6", Command::queryyes},
    {"Newton-Raphson = 0", "F7", Command::newton},
};
const MenuEntry kTablesMenu[] = {
    {"Table 4: Unexpected Observations", nullptr, Command::request, Request::unexpectedtable},
    {"Table 5: Measurable Data Summary", nullptr, Command::request, Request::datasummarytable},
    {"Table 6: Vertical Rulers", nullptr, Command::request, Request::rulerstable},
    {"Table 7: Measures", nullptr, Command::request, Request::measurestable},
    {"Table 8: Rating (or partial credit) scale Structures", nullptr, Command::request, Request::scalestructurestable},
    {"Tables 12-13-14: Bias/Interaction Reports and Plots", nullptr, Command::request, Request::biastables},
    {nullptr, nullptr, Command::separator},
    {"Modify specifications", nullptr, Command::request, Request::modifyspecifications},
};
const MenuEntry kOutputFilesMenu[] = {
    {"&Specification settings", nullptr, Command::request, Request::specificationsettings},
    {"Anchor output file", nullptr, Command::request, Request::anchorfile},
    {"Graph output file", nullptr, Command::request, Request::graphfile},
    {"Residuals/Responses file", nullptr, Command::request, Request::residualfile},
    {"Score and Measure files", nullptr, Command::request, Request::scorefile},
    {"Simulated data file", nullptr, Command::request, Request::simulatedfile},
    {"Subset group-anchor file", nullptr, Command::request, Request::subsetfile},
    {"Quillmar control, data && anchor file", nullptr, Command::request, Request::quillmarfiles},
};
const MenuEntry kGraphsMenu[] = {
    {"Original", nullptr, Command::graphoriginal},
};
const MenuEntry kHelpMenu[] = {
    {"Help\tF1", nullptr, Command::help},
    {"Text short-cut &keys", nullptr, Command::shortcutkeyshelp},
    {nullptr, nullptr, Command::about},  // with the version
    {"Check for &updates", nullptr, Command::updatespage},
    {"Email &bug report", nullptr, Command::bugreport},
    {"Kelvor on the web", nullptr, Command::homepage},
    {"Rasch &Forum - Kelvor Q&&A", nullptr, Command::forumpage},
    {"&Waiting for imported data file", nullptr, Command::waitingimporthelp},
    {"Installation &problems?", nullptr, Command::installationpage},
    {"&Calculator", nullptr, Command::calculator},
    {nullptr, nullptr, Command::separator},
    {"Health and Wellness", nullptr, Command::healthpage},
};

}  // namespace

MainWindow::MainWindow(WindowServices& services, const std::string& programpath, QWidget* parent)
    : QMainWindow(parent), services_(services), programpath_(programpath) {
    programfolder_ = fs::path(programpath).parent_path().string();
    programname_ = programname(fs::path(programpath).filename().string());
    helpfolder_ = platform::helpfolder(programfolder_);
    setWindowTitle(QStringLiteral("Kelvor"));
    report_ = new QTextEdit(this);
    report_->setAcceptRichText(false);
    report_->setStyleSheet(QStringLiteral("QTextEdit { background-color: #00ffff; color: black; }"));
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    report_->setFont(fixed);
    // Tables stay tables at any font size: long lines scroll sideways.
    report_->setLineWrapMode(QTextEdit::NoWrap);
    setCentralWidget(report_);

    auto makebutton = [this](const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setFixedSize(24, 24);
        return b;
    };
    pause_ = makebutton(QStringLiteral("||"), QStringLiteral("Pause"));
    play_ = makebutton(QStringLiteral(">"), QStringLiteral("Play"));
    ff_ = makebutton(QStringLiteral(">>"), QStringLiteral("Finish iterating or the current action"));
    finish_ = makebutton(QStringLiteral(">>|"), QStringLiteral("Finishing"));
    play_->hide();
    finish_->hide();
    connect(pause_, &QToolButton::clicked, this, [this] { pauseClicked(); });
    connect(play_, &QToolButton::clicked, this, [this] { playClicked(); });
    connect(ff_, &QToolButton::clicked, this, [this] { fastforwardClicked(); });
    connect(finish_, &QToolButton::clicked, this, [this] { fastforwardClicked(); });

    buildMenus();
    // The run-control buttons sit in the menu bar's corner, clear of the report.
    auto* controls = new QWidget(this);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(2);
    for (QToolButton* b : {pause_, play_, ff_, finish_}) row->addWidget(b);
    menuBar()->setCornerWidget(controls, Qt::TopRightCorner);
    widgets::markfocus(controls);
    recent_ = loadrecent();
    for (const std::string& entry : recent_) addeditcaption(editOld_, entry, "", false);
    addeditcaption(editOld_, "", "new file", false);  // the text editor alone
    rebuildFilesTail();
    rebuildEditMenu();

    timer_.setInterval(300);
    connect(&timer_, &QTimer::timeout, this, [this] { timerTick(); });
    timer_.start();
    resize(900, 620);
    fitscreen(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::post(HostCommand command) {
    if (a_ != nullptr) a_->host.commands().post(std::move(command));
}

std::string MainWindow::runFolder() const {
    if (a_ != nullptr && !a_->currentfolder.empty()) return a_->currentfolder;
    std::error_code ec;
    return fs::current_path(ec).string();
}

bool MainWindow::waitingForSpecification() const {
    return a_ != nullptr && a_->spec.specfile.empty() && !a_->host.commands().waiting(HostCommandKind::specfile);
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    files_ = bar->addMenu(QStringLiteral("&Files"));
    addMenuEntries(files_, kFilesMenu);
    edit_ = bar->addMenu(QStringLiteral("&Edit"));
    bar->addAction(menuCaption(kFontItem), this, [this] { runMenuCommand(kFontItem); });
    estimation_ = bar->addMenu(QStringLiteral("E&stimation"));
    addMenuEntries(estimation_, kEstimationMenu);
    tables_ = bar->addMenu(QStringLiteral("Output &Tables && Plots"));
    addMenuEntries(tables_, kTablesMenu);
    ofiles_ = bar->addMenu(QStringLiteral("&Output Files"));
    addMenuEntries(ofiles_, kOutputFilesMenu);
    graphs_ = bar->addMenu(QStringLiteral("&Graphs"));
    addMenuEntries(graphs_, kGraphsMenu);
    standard_ = graphs_->addMenu(QStringLiteral("Standard"));
    enhanced_ = graphs_->addMenu(QStringLiteral("Enhanced"));
    graphs_->setEnabled(false);
    help_ = bar->addMenu(QStringLiteral("&Help"));
    addMenuEntries(help_, kHelpMenu);
}

QString MainWindow::menuCaption(const MenuEntry& entry) const {
    switch (entry.command) {
        case MenuCommand::startanother:
        case MenuCommand::exitrestart:
        case MenuCommand::restart: return QString::fromUtf8(entry.caption).arg(q(programname_));
        case MenuCommand::kelform: return q(kelformcaption(programfolder_, programname_));
        case MenuCommand::about: return q("&About " + std::string(kProgramTitle) + " " + trimblanks(versiontext()));
        default: return QString::fromUtf8(entry.caption);
    }
}

void MainWindow::addMenuEntries(QMenu* menu, std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.command == MenuCommand::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(menuCaption(entry), this, [this, &entry] { runMenuCommand(entry); });
        if (entry.shortcut != nullptr) item->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // The items that change later, and those that wait for a run.
        switch (entry.command) {
            case MenuCommand::specificationfile: spec_ = item; break;
            case MenuCommand::kelform: item->setEnabled(!kelformpath(programfolder_).empty()); break;
            case MenuCommand::restart:
                restartAction_ = item;
                item->setVisible(false);
                break;
            case MenuCommand::exitthen:
                exitThenAction_ = item;
                item->setVisible(false);
                break;
            case MenuCommand::queryshow: queryShow_ = item; break;
            case MenuCommand::queryno: queryNo_ = item; break;
            case MenuCommand::newton:
                newtonAction_ = item;
                item->setCheckable(true);
                break;
            case MenuCommand::request:
                item->setEnabled(entry.request == RequestCommand::specificationsettings);
                requestItems_.emplace_back(entry.request, item);
                break;
            default: break;
        }
    }
}

void MainWindow::runMenuCommand(const MenuEntry& entry) {
    int context = 0;
    switch (entry.command) {
        case MenuCommand::separator: break;
        case MenuCommand::specificationfile:
            if (waitingForSpecification()) post({HostCommandKind::specfile, "*"});
            break;
        case MenuCommand::exit: close(); break;
        case MenuCommand::finish: fastforwardClicked(); break;
        case MenuCommand::savewindow: saveWindow(); break;
        case MenuCommand::startanother: services_.startProgram(programpath_, {}); break;
        case MenuCommand::exitrestart:
            post({HostCommandKind::restart, programpath_});
            close();
            break;
        case MenuCommand::kelform:
            if (const std::string path = kelformpath(programfolder_); !path.empty()) services_.startProgram(path, {});
            break;
        case MenuCommand::restart: restartItem(2); break;
        case MenuCommand::exitthen: restartItem(3); break;
        case MenuCommand::font: chooseReportFont(); break;
        case MenuCommand::estimationhelp:
            context = 115;
            showhelp(context);
            break;
        case MenuCommand::stepbigger: post({HostCommandKind::stepbigger}); break;
        case MenuCommand::stepsmaller: post({HostCommandKind::stepsmaller}); break;
        case MenuCommand::queryshow: queryItem('A'); break;
        case MenuCommand::queryno: queryItem('Q'); break;
        case MenuCommand::queryyes: queryItem('Y'); break;
        case MenuCommand::newton: openNewtonDialog(); break;
        case MenuCommand::request:
            if (requestDialog) requestDialog(entry.request, entry.caption);
            break;
        case MenuCommand::graphoriginal:
            if (graphChoice) graphChoice(-1, 0);
            break;
        case MenuCommand::help:
            context = -1;
            showhelp(context);
            break;
        case MenuCommand::shortcutkeyshelp:
            context = 292;
            showhelp(context);
            break;
        case MenuCommand::waitingimporthelp:
            context = 1018;
            showhelp(context);
            break;
        case MenuCommand::about: aboutBox(); break;
        case MenuCommand::bugreport: mailcompose(); break;
        case MenuCommand::updatespage: openHelpPage("updates"); break;
        case MenuCommand::homepage: openHelpPage("index"); break;
        case MenuCommand::forumpage: openHelpPage("forum"); break;
        case MenuCommand::installationpage: openHelpPage("installation"); break;
        case MenuCommand::healthpage: openHelpPage("health"); break;
        case MenuCommand::calculator: startCalculator(); break;
    }
}

void MainWindow::chooseReportFont() {
    QTextCursor c = report_->textCursor();
    QFont font = c.hasSelection() ? c.charFormat().font() : report_->font();
    if (!services_.chooseFont(this, font)) return;
    if (c.hasSelection()) {
        QTextCharFormat f;
        f.setFont(font);
        c.mergeCharFormat(f);
    } else {
        report_->setFont(font);
    }
}

// The web items open the project's own help pages.
void MainWindow::openHelpPage(const char* page) {
    if (helpfolder_.empty()) return;
    std::string path = helpfolder_ + "/" + page + ".html";
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) path = helpfolder_ + "/index.html";
    if (fs::is_regular_file(path, ec)) services_.openDocument(path);
}

void MainWindow::startCalculator() {
    for (const char* name : kCalculators) {
        const std::string path = platform::findProgram(name);
        if (!path.empty()) {
            services_.startProgram(path, {});
            return;
        }
    }
    std::string names;
    for (const char* name : kCalculators) names += std::string(names.empty() ? "" : ", ") + name;
    modalMessage("No calculator found (looked for " + names + ")", 1, "Kelvor", 0);
}

void MainWindow::rebuildFilesTail() {
    for (QAction* act : recentActions_) {
        files_->removeAction(act);
        act->deleteLater();
    }
    recentActions_.clear();
    for (const std::string& entry : recent_) {
        QAction* act = files_->addAction(literal(entry), this, [this, entry] { recentClicked(entry); });
        act->setData(q(entry));
        recentActions_.push_back(act);
    }
}

void MainWindow::rebuildEditMenu() {
    edit_->clear();
    auto open = [this](const std::string& caption) {
        QAction* act = edit_->addAction(literal(caption), this, [this, caption] { openEditItem(caption); });
        act->setData(q(caption));
    };
    for (const std::string& c : editItems_) open(c);
    if (!editItems_.empty()) edit_->addSeparator();
    for (const std::string& c : editOld_) open(c);
    if (!editOld_.empty()) edit_->addSeparator();
    edit_->addAction(QStringLiteral("Edit from template"), this, [this] { openTemplate(); });
    edit_->addAction(QStringLiteral("Edit initial settings"), this, [this] { showSettingsEditor(); });
    edit_->addSeparator();
    edit_->addAction(QStringLiteral("Copy .... Ctrl+C"), this, [this] { report_->copy(); });
    edit_->addAction(QStringLiteral("Cut .... Ctrl+X"), this, [this] { report_->cut(); });
    edit_->addAction(QStringLiteral("Delete .... Del"), this, [this] {
        QTextCursor c = report_->textCursor();
        if (!c.hasSelection()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        report_->setTextCursor(c);
    });
    edit_->addAction(QStringLiteral("Paste .... Ctrl+V"), this, [this] { report_->paste(); });
    edit_->addAction(QStringLiteral("Select All .... Ctrl+A"), this, [this] { report_->selectAll(); });
}

QAction* MainWindow::findAction(const QString& text) const {
    for (QAction* act : findChildren<QAction*>()) {
        if (act->text() == text || act->data().toString() == text) return act;
    }
    for (QMenu* menu : findChildren<QMenu*>()) {
        for (QAction* act : menu->actions())
            if (act->text() == text || act->data().toString() == text) return act;
    }
    return nullptr;
}

QMenu* MainWindow::menuNamed(const QString& title) const {
    for (QAction* act : menuBar()->actions())
        if (act->text() == title) return act->menu();
    for (QMenu* menu : findChildren<QMenu*>())
        if (menu->title() == title) return menu;
    return nullptr;
}

void MainWindow::appendText(bool mark, const std::string& text, unsigned colour, bool bold) {
    QTextCursor c(report_->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setForeground(QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff));
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    c.insertText(
        QString::fromUtf8(text.c_str(), static_cast<int>(text.size())) + (mark ? QString() : QStringLiteral("\n")), f);
    report_->setTextCursor(c);
    report_->ensureCursorVisible();
}

void MainWindow::showFastForward(bool on) {
    finish_->setVisible(on);
    ff_->setVisible(!on);
}

void MainWindow::fastforwardClicked() {
    if (a_ == nullptr) return;
    showFastForward(true);
    post({HostCommandKind::finish});
}

void MainWindow::pauseClicked() {
    if (a_ == nullptr) return;
    post({HostCommandKind::pause});
    pause_->hide();
    play_->show();
    report_->setFocus();
}

void MainWindow::playClicked() {
    if (a_ == nullptr) return;
    post({HostCommandKind::resume});
    play_->hide();
    pause_->show();
    report_->setFocus();
}

void MainWindow::watchEditor(pid_t child, const std::string& program, const std::string& path) {
    const auto now = std::chrono::steady_clock::now();
    if (child > 0) {
        editorStarts_.push_back({child, program, path, now});
        return;
    }
    const std::string file = path.empty() ? std::string() : " for " + path;
    appendText(false, "The text editor \"" + program + "\" could not be started" + file, 0x0000ffu, true);
}

void MainWindow::reapChildren() {
    // An editor that ends with an error this soon did not open the file.
    constexpr auto atonce = std::chrono::seconds(3);
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [child, status] : services_.reapFinished()) {
        for (auto it = editorStarts_.begin(); it != editorStarts_.end(); ++it) {
            if (it->child != child) continue;
            if (status != 0 && now - it->at < atonce) {
                const std::string file = it->path.empty() ? std::string() : " for " + it->path;
                const std::string why =
                    status < 0 ? "was ended by a signal" : "ended with exit status " + std::to_string(status);
                appendText(false, "The text editor \"" + it->program + "\" " + why + file, 0x0000ffu, true);
            }
            editorStarts_.erase(it);
            break;
        }
    }
    std::erase_if(editorStarts_, [&](const EditorStart& e) { return now - e.at >= atonce; });
}

void MainWindow::timerTick() {
    reapChildren();
    // Programs the run started (the graph programs) that have ended are
    // collected now, not left as defunct children until Minikel ends; so are
    // those nobody waits for (a workbook's sheetlink, a document opener).
    if (a_ != nullptr) a_->startedprocesses.reapEnded();
    platform::collectended();
    if (a_ == nullptr || a_->run.closingphase != ClosingPhase::open) return;
    // The run takes the tick at its next key poll; after the run the window
    // polls for it (a stop signal, a close request). The poll is event
    // handling: a handler that catches the run's stops further up (a menu
    // item's modal dialog) never has one thrown through this event.
    a_->host.commands().tick();
    if (!driverRunning_) {
        const Host::Dispatch dispatch(a_->host);
        keypoll(*a_);
    }
}

void MainWindow::queryItem(char which) {
    queryTag_ = std::string(1, which);
    if (which == 'Q') {
        post({HostCommandKind::query, "Q"});
        queryShow_->setEnabled(false);
        queryNo_->setEnabled(false);
    } else if (which == 'Y') {
        post({HostCommandKind::query, "Y"});
        queryShow_->setEnabled(true);
        queryNo_->setEnabled(true);
    }
}

std::string MainWindow::takeQueryAnswer() {
    std::string t;
    t.swap(queryTag_);
    return t;
}

void MainWindow::specificationKnown(const std::string& path) {
    specpath_ = path;
    setWindowTitle(q(fs::path(path).filename().string()));
    spec_->setEnabled(false);
    storerecentspec(path);
    recent_ = loadrecent();
    for (const std::string& entry : recent_) addeditcaption(editOld_, entry, "", false);
    rebuildFilesTail();
    rebuildEditMenu();
    const std::string item2 = "Restart: " + programname_ + " " + path;
    restartAction_->setText(literal(item2));
    exitThenAction_->setText(literal("Exit, then " + item2));
    restartAction_->setVisible(true);
    exitThenAction_->setVisible(true);
}

void MainWindow::restartItem(int index) {
    if (specpath_.empty()) return;
    if (index == 3) {
        post({HostCommandKind::restart, programpath_, 0.0f, {specpath_}});
        close();
        return;
    }
    services_.startProgram(programpath_, {specpath_});
}

void MainWindow::recentClicked(const std::string& entry) {
    if (spec_->isEnabled() && waitingForSpecification()) {
        post({HostCommandKind::specfile, entry});
        return;
    }
    services_.startProgram(programpath_, {entry});
}

void MainWindow::enableGraphs(const std::vector<std::pair<std::int16_t, std::string>>& items) {
    for (QMenu* menu : {standard_, enhanced_}) {
        menu->clear();
        const int program = menu == standard_ ? 0 : 1;
        menu->addAction(QStringLiteral("Scales"), this, [this, program] {
            if (graphChoice) graphChoice(program, 0);
        });
        for (const auto& [facet, caption] : items) {
            const int f = facet;
            menu->addAction(literal(caption), this, [this, program, f] {
                if (graphChoice) graphChoice(program, f);
            });
        }
    }
    graphs_->setEnabled(true);
}

void MainWindow::enableOutputMenus(int nsubsets) {
    // Subsets to anchor exist only when the data fall apart.
    for (const auto& [request, item] : requestItems_)
        item->setEnabled(request != RequestCommand::subsetfile || nsubsets > 1);
}

void MainWindow::addEditItem(const std::string& path, const std::string& kind, bool top) {
    if (addeditcaption(editItems_, path, kind, top)) rebuildEditMenu();
}

void MainWindow::addEditOld(const std::string& path, const std::string& kind, bool top) {
    if (addeditcaption(editOld_, path, kind, top)) rebuildEditMenu();
}

QWidget* MainWindow::messageOwner() {
    // A window of ours the user is working in (the built-in graph window, a
    // form) keeps the message over itself, not under the main window.
    for (QWidget* w = QApplication::activeWindow(); w != nullptr; w = w->parentWidget())
        if (w->parentWidget() == this && w->isWindow() && w->isVisible()) return w;
    return this;
}

void MainWindow::awaitPlacement() {
    // Just shown, the window has no place on the screen until the window
    // manager gives it one: wait for that, briefly.
    QWindow* handle = windowHandle();
    for (int i = 0; i < 50 && isVisible() && handle != nullptr && !handle->isExposed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(10);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

bool MainWindow::modalMessage(const std::string& text, int flags, const std::string& caption, int helpcontext) {
    const bool ticking = timer_.isActive();
    timer_.stop();
    MessageDialog box(
        text, flags, caption, helpcontext, [this](int c) { showhelp(c); }, messageOwner());
    box.exec();
    // Ticking on after a "Cancel": after the run the timer's poll serves it.
    if (ticking) timer_.start();
    return !box.cancelled();
}

std::string MainWindow::requestFile(const std::string& title, const std::string& filter, bool save,
                                    const std::string& suggested) {
    // The dialog centres over the window: a window just shown must first
    // have its place from the window manager, or the dialog goes where the
    // window was before it.
    awaitPlacement();
    if (!save) return services_.openFileName(this, title, filter, runFolder());
    // The suggested name, relative or whole, starts the dialog in its folder.
    std::error_code ec;
    const fs::path start =
        suggested.empty() ? fs::path(runFolder()) : fs::absolute(inrunfolder(runFolder(), suggested), ec);
    return suggested.empty()
               ? services_.saveFileName(this, title, filter, start.string())
               : services_.saveFileName(this, title, filter, start.parent_path().string(), start.filename().string());
}

bool MainWindow::extraSpecPrompt(std::string& items, const std::string& specfile) {
    std::string joined;
    if (a_ != nullptr)
        for (const std::string& item : a_->spec.extraspecs) joined += item + " ";
    ExtraSpecDialog prompt(
        joined, [this, specfile] { startEditor(specfile, false); }, [this](int c) { showhelp(c); }, this);
    awaitPlacement();
    widgets::centreover(&prompt, this);
    const int result = prompt.exec();
    if (prompt.cancelledAnalysis()) return false;
    items = result == QDialog::Accepted ? prompt.items() : joined;
    return true;
}

void MainWindow::showhelp(int& context) {
    if (context < 0) context = 1;
    const std::string page = helppage(helpfolder_, context);
    if (!page.empty()) services_.openDocument(page);
}

pid_t MainWindow::startRecorded(const std::string& program, const std::vector<std::string>& args, bool record) {
    const pid_t child = services_.startProgram(program, args);
    // The window collects its own starts, for their exit status.
    if (child > 0 && record && a_ != nullptr) a_->startedprocesses.addWatched(child);
    return child;
}

void MainWindow::startEditor(const std::string& path, bool record) {
    std::string ext =
        path.substr(std::min(path.size(), path.rfind('.') == std::string::npos ? path.size() : path.rfind('.')));
    if (asciiupper(ext.substr(0, 4)) == ".HTM") {
        services_.openDocument(path);
        return;
    }
    EditorCommand e = parseeditor(a_ != nullptr ? a_->settings.editor : defaulteditor());
    if (e.program.empty()) e = parseeditor(defaulteditor());
    if (e.program.empty()) return;
    std::vector<std::string> args = e.args;
    if (!path.empty()) args.push_back(path);
    watchEditor(startRecorded(e.program, args, record), e.program, path);
}

void MainWindow::openEditItem(const std::string& caption) {
    const std::string path = editmenupath(caption);
    if (editopenswithdesktop(path)) {
        services_.openDocument(path);
        return;
    }
    startEditor(path, true);
}

void MainWindow::openReport(const std::string& report) {
    if (report.empty() || a_ == nullptr) return;
    // The editor may start elsewhere: it gets the whole path.
    std::error_code ec;
    const std::string path = fs::absolute(report, ec).lexically_normal().string();
    std::string ext = fs::path(path).extension().string();
    if (asciiupper(ext.substr(0, 4)) == ".HTM") {
        services_.openDocument(path);
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const EditorCommand e = parseeditor(a_->settings.editor);
        if (!e.program.empty()) {
            std::vector<std::string> args = e.args;
            args.push_back(path);
            const pid_t child = startRecorded(e.program, args, true);
            watchEditor(child, e.program, path);
            if (child > 0) return;
        }
        if (attempt == 1 || stopping(*a_)) return;
        // Let the user correct the editor, then try once more.
        showSettingsEditor();
        if (settingsEditor_ != nullptr) settingsEditor_->exec();
        // The run takes the editor's change now, before the retry.
        takecommands(*a_);
        if (stopping(*a_)) return;
    }
}

void MainWindow::showSettingsEditor() {
    if (a_ == nullptr || stopping(*a_)) return;
    if (settingsEditor_ != nullptr && settingsEditor_->isVisible()) {
        settingsEditor_->raise();
        settingsEditor_->activateWindow();
        return;
    }
    delete settingsEditor_;
    settingsEditor_ = new SettingsEditor(
        a_->settings,
        [this](std::function<void(Settings&)> change) { post(HostCommand::settingschange(std::move(change))); },
        services_, [this](int c) { showhelp(c); }, this, fieldSelection);
    settingsEditor_->show();
}

void MainWindow::openTemplate() {
    if (templateEditor_ != nullptr && templateEditor_->isVisible()) {
        templateEditor_->raise();
        if (a_ != nullptr && stopping(*a_)) return;
    }
    const std::string file = templatefile(programfolder_);
    if (templateEditor_ == nullptr) templateEditor_ = new TemplateEditor(*this, [this](int c) { showhelp(c); });
    if (file.empty()) {
        std::string text = "File missing: " + programfolder_ + "/template.txt";
        if (a_ != nullptr) {
            std::string caption = "Kelvor";
            int context = 132;
            showmessage(*a_, text, 1, caption, context);
            if (a_->run.cancelled) return;
        } else {
            modalMessage(text, 1, "Kelvor", 132);
        }
        templateEditor_->setText({});
    } else {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        templateEditor_->setText(text);
    }
    templateEditor_->showMaximized();
}

void MainWindow::openNewtonDialog() {
    // The value the run has, or the one the last dialog gave and the run has not yet taken.
    const HostCommand* posted = a_ != nullptr ? a_->host.commands().pending(HostCommandKind::newton) : nullptr;
    const float newton = posted != nullptr ? posted->value : a_ != nullptr ? a_->run.newton : 0.0f;
    // The menu's click toggled the tick: only Yes changes it, to the value's.
    newtonAction_->setChecked(newton != 0.0f);
    if (a_ == nullptr) return;
    if (newton_ != nullptr && newton_->isVisible()) {
        newton_->raise();
        return;
    }
    delete newton_;
    timer_.stop();
    post({HostCommandKind::pause});
    newton_ = new NewtonDialog(
        newton,
        [this](bool accepted, float value) {
            if (accepted) setNewton(value);
            post({HostCommandKind::resume});
            if (a_ == nullptr || a_->run.closingphase == ClosingPhase::open) timer_.start();
        },
        [this](int c) { showhelp(c); }, this);
    newton_->show();
}

void MainWindow::setNewton(float value) {
    post({HostCommandKind::newton, {}, value});
    newtonAction_->setChecked(value != 0.0f);
    newtonAction_->setText(q(newtoncaption(value)));
}

void MainWindow::saveWindow() {
    const bool web = a_ != nullptr && a_->settings.ascii == TextForm::web;
    const std::string filter = web ? "Webpage Files (*.htm)|*.htm;*.html|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"
                                   : "Text Files (*.txt)|*.txt|Webpage Files (*.htm)|*.htm;*.html|All files (*.*)|*.*";
    const std::string name = services_.saveFileName(this, "Save your progress report as...", filter, runFolder());
    if (name.empty()) return;
    const QByteArray text = report_->toPlainText().toUtf8();
    std::string error;
    if (!platform::writedocument(name, std::string(text.constData(), static_cast<std::size_t>(text.size())), &error))
        modalMessage("Failure opening output file: " + name + " " + error, 1, "Kelvor", 0);
}

void MainWindow::aboutBox() {
    const std::string text =
        "Welcome!\nThis is " + bannertext() + "\nDated: " + __DATE__ + "\nSee the help pages for more about Kelvor.";
    if (a_ != nullptr && a_->run.closingphase == ClosingPhase::open) {
        std::string t = text, caption = "About Kelvor....";
        int context = 12;
        showmessage(*a_, t, 1, caption, context);
    } else {
        modalMessage(text, 1, "About Kelvor....", 12);
    }
}

void MainWindow::mailcompose() {
    std::string date;
    struct stat info {};
    if (::stat(programpath_.c_str(), &info) == 0) {
        const std::time_t t = info.st_mtime;
        std::tm local{};
        localtime_r(&t, &local);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
        date = buffer;
    }
    const std::string subject = programname_ + " " + trimblanks(versiontext()) + " dated: " + date;
    const std::string body = "Hello,\n" + programname_ + " is a great program, but ...";
    services_.openDocument(mailtolink("", subject, body));
}

bool MainWindow::closeonexitask() {
    if (a_ == nullptr) return true;
    // The answer goes to the run as a command, which it takes at its next
    // poll, at the latest when it closes down; one not yet taken holds.
    const HostCommand* posted = a_->host.commands().pending(HostCommandKind::closeonexit);
    YesNoAsk closeonexit = posted != nullptr ? choiceof<YesNoAsk>(posted->text) : a_->settings.closeonexit;
    if (closeonexit == YesNoAsk::ask) {
        if (stopping(*a_) || a_->run.cancelled) return true;
        // A started program "has windows" while it still runs.
        a_->startedprocesses.reapFinished();
        if (a_->startedprocesses.size() == 0) {
            closeonexit = YesNoAsk::no;
        } else {
            CloseDialog question(
                programname_, [this](int c) { showhelp(c); }, this);
            if (!stopping(*a_)) question.setWindowFlag(Qt::WindowStaysOnTopHint);
            question.exec();
            if (question.answer() != 'A') {
                closeonexit = static_cast<YesNoAsk>(question.answer());
                if (question.always()) appendini("Closeonexit = " + lettertext(closeonexit));
            }
        }
        if (closeonexit != YesNoAsk::ask) post({HostCommandKind::closeonexit, lettertext(closeonexit)});
    }
    return closeonexit != YesNoAsk::ask;
}

void MainWindow::attach(Analysis* analysis) {
    if (analysis != a_) endbuiltinwindow(this);
    a_ = analysis;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (a_ == nullptr) {
        endbuiltinwindow(this);
        event->accept();
        return;
    }
    RunControl& r = a_->run;
    // While closing down, and until the driver has returned with the exit
    // status: the driver closes the window itself once it has returned.
    if (r.closingphase == ClosingPhase::closing || (r.closingphase == ClosingPhase::closed && driverRunning_)) {
        event->ignore();
        return;
    }
    if (r.closingphase == ClosingPhase::open) {
        if (driverRunning_) {
            if (!closeAskedDuringRun_ && !r.cancelled) {
                // The user's close: an interrupted run, like a stop signal.
                // The driver's next key poll stops it and discards its
                // unfinished files; the window goes after it has returned.
                if (closeonexitask()) closeAskedDuringRun_ = true;
            } else {
                // The key poll's close request: the driver stops at its next step.
                post({HostCommandKind::cancel});
            }
            event->ignore();
            return;
        }
        // A close asked for during the run was answered then.
        if (!closeAskedDuringRun_ && !closeonexitask()) {
            event->ignore();
            return;
        }
        closedown(*a_);
    }
    // The close goes ahead: the built-in graph window ends before its run does.
    endbuiltinwindow(this);
    timer_.stop();
    for (QWidget* w : std::initializer_list<QWidget*>{settingsEditor_, templateEditor_, newton_})
        if (w != nullptr) w->hide();
    event->accept();
    QCoreApplication::exit(exitStatus_);
}

}  // namespace kelvor
