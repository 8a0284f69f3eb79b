// The main window's menus: the tables of their items (caption, shortcut,
// command), the menu bar built from them, what each item does, and the
// lists that change during a run (recent files, Edit, Graphs, output items).
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextEdit>
#include <filesystem>

#include "analysis/app/menulogic.h"
#include "analysis/app/recentfiles.h"
#include "analysis/app/window/mainwindow.h"
#include "analysis/core/banner.h"
#include "common/platform/helplauncher.h"
#include "common/platform/process.h"
#include "common/textutil.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A path or other user text as a menu caption: "&" is not a mnemonic there.
QString literal(const std::string& s) { return q(s).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// A caption as shown: each "&" that marks an Alt+letter key dropped, "&&"
// one "&".
QString plaincaption(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the character after it, so "E&xit" gives "Exit" and "Q&&A"
        // gives "Q&A". A "&" at the very end has nothing after it and is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

// The desktops' calculators that Help > Calculator looks for, in this order.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "xcalc"};

}  // namespace

// What a menu item does.
enum class MenuCommand {
    // Becomes a line in the menu and gets no action, so the other fields of such an entry stay
    // unread.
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
    // Null where menuCaption builds the text itself (kelform, about) and for separators.
    const char* caption;
    const char* shortcut;
    MenuCommand command;
    // Read only when the command is MenuCommand::request; in the other entries the default value
    // has no meaning.
    RequestCommand request = RequestCommand::unexpectedtable;  // of MenuCommand::request
};

namespace {

using Command = MenuCommand;
using Request = RequestCommand;

// The closing separator belongs here: rebuildFilesTail appends the recent files after the last
// fixed item, so it sets them off from the commands above.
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
// Ctrl+F is bound by the Files menu's item and only shown here after the tab. Binding it a second
// time in the same window would make the key ambiguous, and Qt then triggers neither item.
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
// The request value tells requestDialog what was asked for; it also goes into requestItems_,
// through which enableOutputMenus later enables the item.
const MenuEntry kTablesMenu[] = {
    {"Table &4: Unexpected Observations", nullptr, Command::request, Request::unexpectedtable},
    {"Table &5: Measurable Data Summary", nullptr, Command::request, Request::datasummarytable},
    {"Table &6: Vertical Rulers", nullptr, Command::request, Request::rulerstable},
    {"Table &7: Measures", nullptr, Command::request, Request::measurestable},
    {"Table &8: Rating (or partial credit) scale Structures", nullptr, Command::request, Request::scalestructurestable},
    {"Tables &12-13-14: Bias/Interaction Reports and Plots", nullptr, Command::request, Request::biastables},
    {nullptr, nullptr, Command::separator},
    {"&Modify specifications", nullptr, Command::request, Request::modifyspecifications},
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

// Needs programname_ and programfolder_ set, since captions and the kelform check use them. It
// must run before rebuildFilesTail, rebuildEditMenu, specificationKnown and enableGraphs, which
// use the menus and actions stored here without a null check. The Edit menu stays empty until
// rebuildEditMenu fills it.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    files_ = bar->addMenu(QStringLiteral("&Files"));
    addMenuEntries(files_, kFilesMenu);
    edit_ = bar->addMenu(QStringLiteral("&Edit"));
    // An action placed directly on the bar, with no menu below it: a click runs the command at
    // once.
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
    // Standard and Enhanced are still empty; enableGraphs fills them and turns the whole menu on,
    // "Original" included.
    graphs_->setEnabled(false);
    help_ = bar->addMenu(QStringLiteral("&Help"));
    addMenuEntries(help_, kHelpMenu);
}

// Only the three captions that contain "%1" go through arg(). With a programname_ of "minikel",
// "Start another %1" becomes "Start another minikel". The kelform and about entries have a null
// caption, so their cases must not fall through to the default.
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

// Besides adding the items, this stores the actions that other methods change later. A new entry
// that must be hidden, disabled or ticked during a run needs a case in the switch below.
void MainWindow::addMenuEntries(QMenu* menu, std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.command == MenuCommand::separator) {
            menu->addSeparator();
            continue;
        }
        // The lambda keeps a reference to the table's own element, so the entries passed in must
        // live as long as the menu. The constant tables at namespace scope do; a temporary or
        // local array would leave the click with a dangling reference.
        QAction* item = menu->addAction(menuCaption(entry), this, [this, &entry] { runMenuCommand(entry); });
        if (entry.shortcut != nullptr) item->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // The items that change later, and those that wait for a run.
        switch (entry.command) {
            case MenuCommand::specificationfile: spec_ = item; break;
            // Decided once, when the menu is built; the click looks the path up again.
            case MenuCommand::kelform: item->setEnabled(!kelformpath(programfolder_).empty()); break;
            case MenuCommand::restart:
                restartAction_ = item;
                // Hidden until specificationKnown gives it a caption with the path; before that
                // restartItem has no specification to start with and returns.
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
                // A checkable item flips its tick on each click before the handler runs, so
                // openNewtonDialog sets the tick back to match the current value.
                item->setCheckable(true);
                break;
            case MenuCommand::request:
                // Specification settings can be requested from the start; the other requests wait
                // for enableOutputMenus.
                item->setEnabled(entry.request == RequestCommand::specificationsettings);
                requestItems_.emplace_back(entry.request, item);
                break;
            default: break;
        }
    }
}

// Commands for the run go through post(), which does nothing while no analysis is attached. They
// are queued, not carried out here, so the click returns before the run has acted on them.
void MainWindow::runMenuCommand(const MenuEntry& entry) {
    // showhelp takes its context by reference and may change it, so it needs a variable rather
    // than a literal.
    int context = 0;
    switch (entry.command) {
        case MenuCommand::separator: break;
        case MenuCommand::specificationfile:
            // Also false when a specification command is already queued, so a second click before
            // the run takes the first posts nothing more.
            if (waitingForSpecification()) post({HostCommandKind::specfile, "*"});
            break;
        case MenuCommand::exit: close(); break;
        case MenuCommand::finish: fastforwardClicked(); break;
        case MenuCommand::savewindow: saveWindow(); break;
        case MenuCommand::startanother: services_.startProgram(programpath_, {}); break;
        case MenuCommand::exitrestart:
            // Posted before close(), so that the restart is already in the queue if closing goes
            // on to shut the run down.
            post({HostCommandKind::restart, programpath_});
            close();
            break;
        case MenuCommand::kelform:
            // The path is looked up afresh, as the program may have gone since the menu was built;
            // an empty result starts nothing.
            if (const std::string path = kelformpath(programfolder_); !path.empty()) services_.startProgram(path, {});
            break;
        // Index 2 starts a second program with the same specification and leaves this one running;
        // index 3 queues a restart and closes this window.
        case MenuCommand::restart: restartItem(2); break;
        case MenuCommand::exitthen: restartItem(3); break;
        case MenuCommand::font: chooseReportFont(); break;
        case MenuCommand::estimationhelp:
            context = 115;
            showhelp(context);
            break;
        case MenuCommand::stepbigger: post({HostCommandKind::stepbigger}); break;
        case MenuCommand::stepsmaller: post({HostCommandKind::stepsmaller}); break;
        // 'A' only records the answer for takeQueryAnswer. 'Q' and 'Y' also post a query command,
        // and they disable or enable the Show and No items.
        case MenuCommand::queryshow: queryItem('A'); break;
        case MenuCommand::queryno: queryItem('Q'); break;
        case MenuCommand::queryyes: queryItem('Y'); break;
        case MenuCommand::newton: openNewtonDialog(); break;
        case MenuCommand::request:
            if (requestDialog) requestDialog(entry.request, entry.caption);
            break;
        case MenuCommand::graphoriginal:
            // The first argument is the graph program: enableGraphs passes 0 for Standard and 1
            // for Enhanced, and -1 stands for this item.
            if (graphChoice) graphChoice(-1, 0);
            break;
        case MenuCommand::help:
            // showhelp turns a negative context into 1 before it looks up the page.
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

// With text selected, the new font goes to that text alone; otherwise it becomes the font of the
// whole report widget.
void MainWindow::chooseReportFont() {
    QTextCursor c = report_->textCursor();
    QFont font = c.hasSelection() ? c.charFormat().font() : report_->font();
    if (!services_.chooseFont(this, font)) return;
    if (c.hasSelection()) {
        // The format holds nothing but the font, and merging changes only the properties it holds,
        // so the selected lines keep the colours appendText gave them.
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
    // A missing page falls back to the index: "forum" tries forum.html, then index.html. If that
    // is missing too, nothing opens. The error_code overload keeps a failing file check from
    // throwing inside a menu handler.
    if (!fs::is_regular_file(path, ec)) path = helpfolder_ + "/index.html";
    if (fs::is_regular_file(path, ec)) services_.openDocument(path);
}

// Starts the first program found and looks no further; the message below appears only when none of
// the names is found.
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

// Removes just the actions it added itself; clearing files_ would also delete the fixed items,
// among them spec_ and restartAction_, to which the window keeps pointers.
void MainWindow::rebuildFilesTail() {
    for (QAction* act : recentActions_) {
        files_->removeAction(act);
        // removeAction takes the item off the menu without deleting it. The deletion waits for the
        // event loop, so an action whose click is still being handled is not destroyed under its
        // own handler.
        act->deleteLater();
    }
    recentActions_.clear();
    for (const std::string& entry : recent_) {
        // The entry is captured by value because specificationKnown replaces recent_ while actions
        // made from the old list may still exist.
        QAction* act = files_->addAction(literal(entry), this, [this, entry] { recentClicked(entry); });
        // The path without doubled "&", by which findAction can also find the item.
        act->setData(q(entry));
        recentActions_.push_back(act);
    }
}

// Rebuilds the entire menu, fixed items included. clear() deletes the menu's own actions, so no
// pointer to an Edit item may be kept across a call.
void MainWindow::rebuildEditMenu() {
    edit_->clear();
    auto open = [this](const std::string& caption) {
        QAction* act = edit_->addAction(literal(caption), this, [this, caption] { openEditItem(caption); });
        act->setData(q(caption));
    };
    for (const std::string& c : editItems_) open(c);
    // Each list brings its own separator, so an empty list leaves no stray line.
    if (!editItems_.empty()) edit_->addSeparator();
    for (const std::string& c : editOld_) open(c);
    if (!editOld_.empty()) edit_->addSeparator();
    edit_->addAction(QStringLiteral("Edit from template"), this, [this] { openTemplate(); });
    edit_->addAction(QStringLiteral("Edit initial settings"), this, [this] { showSettingsEditor(); });
    edit_->addSeparator();
    // The key names in these captions are plain text; no shortcut is bound here.
    edit_->addAction(QStringLiteral("Copy .... Ctrl+C"), this, [this] { report_->copy(); });
    edit_->addAction(QStringLiteral("Cut .... Ctrl+X"), this, [this] { report_->cut(); });
    edit_->addAction(QStringLiteral("Delete .... Del"), this, [this] {
        QTextCursor c = report_->textCursor();
        // Without a selection this deletes the character after the cursor, as the Del key does. At
        // the end of the text the cursor cannot move, so nothing is removed.
        if (!c.hasSelection()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        // textCursor() returned a copy, so the moved cursor has to be handed back to the report.
        report_->setTextCursor(c);
    });
    edit_->addAction(QStringLiteral("Paste .... Ctrl+V"), this, [this] { report_->paste(); });
    edit_->addAction(QStringLiteral("Select All .... Ctrl+A"), this, [this] { report_->selectAll(); });
}

// Returns the first match. Text after a tab counts as part of the caption, so "Help" alone does
// not find "Help\tF1". Captions that occur twice, such as "Scales" under Standard and Enhanced,
// cannot be told apart here; take the submenu from menuNamed first.
QAction* MainWindow::findAction(const QString& text) const {
    // A caption is found with or without its Alt+letter marks.
    const auto named = [&text](const QAction* act) {
        return act->text() == text || act->data().toString() == text || plaincaption(act->text()) == text;
    };
    for (QAction* act : findChildren<QAction*>()) {
        if (named(act)) return act;
    }
    // A menu can show actions that are not children of this window, which the first search would
    // miss.
    for (QMenu* menu : findChildren<QMenu*>()) {
        for (QAction* act : menu->actions())
            if (named(act)) return act;
    }
    return nullptr;
}

// Unlike findAction, this wants the title exactly as set, marks included: "&Files", not "Files".
// The bar is searched first, then submenus such as "Standard". The Font item on the bar has no
// menu, so its caption gives null.
QMenu* MainWindow::menuNamed(const QString& title) const {
    for (QAction* act : menuBar()->actions())
        if (act->text() == title) return act->menu();
    for (QMenu* menu : findChildren<QMenu*>())
        if (menu->title() == title) return menu;
    return nullptr;
}

void MainWindow::specificationKnown(const std::string& path) {
    specpath_ = path;
    setWindowTitle(q(fs::path(path).filename().string()));
    spec_->setEnabled(false);
    // Stored before the list is loaded again, so that the new path can appear in recent_ and from
    // there in both rebuilt menus.
    storerecentspec(path);
    recent_ = loadrecent();
    for (const std::string& entry : recent_) addeditcaption(editOld_, entry, "", false);
    rebuildFilesTail();
    rebuildEditMenu();
    const std::string item2 = "Restart: " + programname_ + " " + path;
    // The path may contain "&", which must show as itself: "a&b.txt" is set as "a&&b.txt".
    restartAction_->setText(literal(item2));
    exitThenAction_->setText(literal("Exit, then " + item2));
    restartAction_->setVisible(true);
    exitThenAction_->setVisible(true);
}

void MainWindow::enableGraphs(const std::vector<std::pair<std::int16_t, std::string>>& items) {
    for (QMenu* menu : {standard_, enhanced_}) {
        // Emptied first, so a repeated call replaces the items instead of adding them twice.
        menu->clear();
        const int program = menu == standard_ ? 0 : 1;
        menu->addAction(QStringLiteral("Scales"), this, [this, program] {
            if (graphChoice) graphChoice(program, 0);
        });
        for (const auto& [facet, caption] : items) {
            // The lambda holds its own copy, since items belongs to the caller and may be gone by
            // the time of the click.
            const int f = facet;
            menu->addAction(literal(caption), this, [this, program, f] {
                if (graphChoice) graphChoice(program, f);
            });
        }
    }
    graphs_->setEnabled(true);
}

// Covers the requests of both the Tables and the Output Files menu. With nsubsets 1 everything but
// the subset file is enabled; with 2 that is enabled too. A later call with 1 turns it off again.
void MainWindow::enableOutputMenus(int nsubsets) {
    // Subsets to anchor exist only when the data fall apart.
    for (const auto& [request, item] : requestItems_)
        item->setEnabled(request != RequestCommand::subsetfile || nsubsets > 1);
}

}  // namespace kelvor
