/*
 * Connects a running analysis to the main window and starts both. The run executes on the window's
 * own thread, inside a timer callback, so the window reacts during it only when a host call
 * handles events: a wait, a pump or a dialog. Such calls hold a Dispatch while they last. Stop
 * signals and close requests are only noted when they come, and the run ends when it next polls
 * for them.
 */
#include "analysis/app/window/guihost.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include "analysis/app/window/mainwindow.h"
#include "analysis/app/window/requestwiring.h"
#include "analysis/app/window/windowrules.h"
#include "analysis/core/keypoll.h"
#include "analysis/run/rundriver.h"
#include "analysis/state/analysis.h"
#include "common/platform/stopsignals.h"
#include "common/widgets/focusframe.h"

namespace kelvor {

// The clock has to be running before pumpMessages first reads its elapsed time.
GuiHost::GuiHost(MainWindow& window) : window_(window) { sincePump_.start(); }

// Colours have red in the low byte: 0x0000ff is pure red, and 0x800000 is a dark blue.
void GuiHost::screenLine(ScreenLine kind, const std::string& text) {
    switch (kind) {
        case ScreenLine::red: screenText(kind, text, 0x0000ffu, true); return;
        case ScreenLine::colour: screenText(kind, text, 0x800000u, false); return;
        default: screenText(kind, text, 0, false); return;
    }
}

void GuiHost::screenText(ScreenLine kind, const std::string& text, std::uint32_t colour, bool bold) {
    window_.appendText(kind == ScreenLine::mark, text, colour, bold);
}

void GuiHost::offerFastForward() { window_.showFastForward(true); }

void GuiHost::addEditMenu(const std::string& path, const std::string& kind, const std::string& position) {
    window_.addEditItem(path, kind, position == "top");
}

void GuiHost::beep() { QApplication::beep(); }

bool GuiHost::waitForInput(double seconds) {
    // Sleeps in an event loop of its own: the window's events are handled as
    // they come, and nothing spins while nothing happens.
    const Dispatch dispatch(*this);
    // Whole milliseconds, the fraction cut off: 1.5 seconds give 1500, while 0.0004 gives 0 and so
    // a single pass over the waiting events.
    const int total = seconds > 0 ? static_cast<int>(seconds * 1000) : 0;
    if (total > 0) {
        QEventLoop loop;
        QTimer::singleShot(total, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        QCoreApplication::processEvents();
    }
    // The wait has handled events itself, so a pumpMessages call right after it can return at
    // once.
    sincePump_.restart();
    return false;
}

// Cheap enough to call from tight loops: events are handled only if at least 20 ms have passed
// since the last time, so at most about 50 times a second.
void GuiHost::pumpMessages() {
    if (sincePump_.elapsed() < 20) return;
    const Dispatch dispatch(*this);
    QCoreApplication::processEvents();
    sincePump_.restart();
}

// Handles no events itself: a click on the close box is noticed here only after a wait, pump or
// dialog has delivered it.
bool GuiHost::stopRequested() { return platform::stopsignalcount() > 0 || window_.closeAskedDuringRun(); }

void GuiHost::postClose() {
    Host::postClose();
    // Queued, so the window closes when events are next handled and not inside the caller. With
    // the window as context, the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        &window_, [w = &window_] { w->close(); }, Qt::QueuedConnection);
}

bool GuiHost::modalMessage(const std::string& text, int flags, const std::string& caption, int helpcontext) {
    const Dispatch dispatch(*this);
    return window_.modalMessage(text, flags, caption, helpcontext);
}

std::string GuiHost::requestFile(const std::string& title, const std::string& filter, bool save,
                                 const std::string& suggested) {
    const Dispatch dispatch(*this);
    return window_.requestFile(title, filter, save, suggested);
}

std::string GuiHost::queryAnswer() { return window_.takeQueryAnswer(); }

void GuiHost::showWindow() {
    window_.show();
    window_.raise();
}

void GuiHost::specificationKnown(const std::string& path) { window_.specificationKnown(path); }

bool GuiHost::extraSpecPrompt(std::string& extraspecs, const std::string& specfile) {
    const Dispatch dispatch(*this);
    return window_.extraSpecPrompt(extraspecs, specfile);
}

void GuiHost::showInitialSettings() {
    const Dispatch dispatch(*this);
    window_.showSettingsEditor();
}

void GuiHost::enableGraphs(const Analysis& a) { window_.enableGraphs(a.fit.graphitems); }

void GuiHost::enableOutputMenus(const Analysis& a) { window_.enableOutputMenus(a.estim.subsets.nsubsets); }

void GuiHost::runEnded(Analysis&, const std::string& reportpath) {
    const Dispatch dispatch(*this);
    window_.openReport(reportpath);
}

int runwindow(const std::vector<std::string>& args, WindowServices& services,
              const std::function<void(MainWindow&)>& started) {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    MainWindow window(services, program);
    installwindowrules(window);
    // The output menus' forms and the graph requests, with the dialogs'
    // memory for this run.
    WindowDialogServices dialogservices(window);
    wirerequests(window, dialogservices);
    GuiHost host(window);
    Analysis analysis(host);
    window.attach(&analysis);
    // A stop signal also ends a dialog that is open, whether the run or the
    // user opened it: the run then reaches its next poll and stops there.
    QTimer signalwatch;
    // Rejecting one dialog uncovers the next, so nested ones go in turn. The limit of 16 keeps a
    // window that refuses to close from holding the loop forever; the next tick, 100 ms later,
    // tries again.
    QObject::connect(&signalwatch, &QTimer::timeout, &window, [] {
        if (platform::stopsignalcount() == 0) return;
        for (int i = 0; i < 16; ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) break;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
        }
    });
    signalwatch.start(100);
    // Delayed until exec() below is running, so the whole run takes place inside the event loop.
    // The captured locals stay valid because exec() returns before this function does.
    QTimer::singleShot(0, &window, [&] {
        window.setDriverRunning(true);
        if (started) started(window);
        const RunEnd end = runanalysis(analysis, args);
        window.setDriverRunning(false);
        // Set before the window may close below, so that the status is already in place by then.
        window.setExitStatus(exitstatus(end));
        // A stop, or a close asked for during the run: the window goes now
        // (its close shuts the run down when the driver has not).
        if (stopping(analysis) || analysis.run.closingphase != ClosingPhase::open || window.closeAskedDuringRun())
            window.close();
    });
    const int status = QCoreApplication::exec();
    // The analysis is declared after the window and so is destroyed first; detaching it keeps the
    // window from holding a dangling pointer.
    window.attach(nullptr);
    return status;
}

int runwindowed(int& argc, char** argv, const std::vector<std::string>& args) {
    QApplication app(argc, argv);
    // Without this, closing the last visible window, perhaps just a dialog, would end the event
    // loop by itself.
    app.setQuitOnLastWindowClosed(false);
    widgets::markfocusinallwindows();
    WindowServices services;
    return runwindow(args, services, {});
}

}  // namespace kelvor
