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
#include "common/widgets/focusframe.h"

namespace fs = std::filesystem;

namespace kelvor {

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
    // Tab goes on to the run's buttons, as in every window of the suite.
    report_->setTabChangesFocus(true);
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
    widgets::markfocus(this);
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
    centreonscreen(this);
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
    // While the run waits for a file, at the start or after a cancel, the
    // item and Ctrl+O name it; otherwise they are off.
    spec_->setEnabled(waitingForSpecification());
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
    if (waitingForSpecification()) {
        post({HostCommandKind::specfile, entry});
        return;
    }
    services_.startProgram(programpath_, {entry});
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
        a_->settings, a_->host.commands(), services_, [this](int c) { showhelp(c); }, this, fieldSelection);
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
    newtonAction_->setText(QString::fromStdString(newtoncaption(value)));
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
