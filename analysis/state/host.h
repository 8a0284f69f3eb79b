#pragma once
// What a run needs of the program that hosts it: the console in batch mode,
// the main window otherwise. The run driver only talks to this interface.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "analysis/state/hostcommands.h"
#include "common/scopedcount.h"

namespace kelvor {

struct Analysis;

enum class ScreenLine {
    status,  // black status line
    red,     // red bold line: warnings and errors
    colour,  // coloured progress line
    mark,    // a progress mark without a new line
};

class Host {
public:
    virtual ~Host() = default;
    // Shows one line (or mark) on the screen.
    virtual void screenLine(ScreenLine kind, const std::string& text) = 0;
    // Appends text to the report box in `colour` (red in the low byte, as the
    // settings store colours), bold or not. Every kind but `mark` ends with a
    // line end; a window box puts one blank after it. Hosts without colours
    // keep the default.
    virtual void screenText(ScreenLine kind, const std::string& text, std::uint32_t colour, bool bold) {
        (void)colour;
        (void)bold;
        screenLine(kind, text);
    }
    // Shows the fast-forward button (hiding its twin) when it is hidden.
    virtual void offerFastForward() {}
    // Adds a file to the Edit menu's list of files ("top" or "bottom").
    virtual void addEditMenu(const std::string& path, const std::string& kind, const std::string& position) {
        (void)path;
        (void)kind;
        (void)position;
    }
    // The system's message beep.
    virtual void beep() {}
    // Waits up to `seconds`; true when window input arrived before the time
    // was up. A console has no input to wait for and simply sleeps.
    virtual bool waitForInput(double seconds) {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return false;
    }
    // Dispatches pending window events once; a console has none.
    virtual void pumpMessages() {}
    // Whether the user or the system asked the run to stop (a stop signal to
    // the console); the key poll then stops the run like the stop key.
    virtual bool stopRequested() { return false; }
    // Asks the main window to close (the run then stops at its next poll).
    virtual void postClose() { closeRequested_ = true; }
    bool closeRequested() const { return closeRequested_; }
    // A modal message in an interactive run; returns false when the user chose
    // "Cancel". Never called in batch mode.
    virtual bool modalMessage(const std::string& text, int flags, const std::string& caption, int helpcontext) {
        (void)text;
        (void)flags;
        (void)caption;
        (void)helpcontext;
        return true;
    }
    // Asks the user for a file name; "" when cancelled or when no dialog can be
    // shown. A Save dialog starts with `suggested` when it is not empty.
    virtual std::string requestFile(const std::string& title, const std::string& filter, bool save,
                                    const std::string& suggested) {
        (void)title;
        (void)filter;
        (void)save;
        (void)suggested;
        return {};
    }
    // The answer of the Query menu while the data display waits: "A" show the
    // next match, "Q" quit the display, "Y" display on; "" while none was
    // given. A host without that menu answers "A" at once, so nothing waits.
    virtual std::string queryAnswer() { return "A"; }
    // Whether the host can show a main window at all.
    virtual bool interactive() const { return false; }
    // The commands the window or console posts for the run's next key poll.
    HostCommands& commands() { return commands_; }
    // While above zero the host is handling window events (a pump, a wait,
    // a modal dialog): code called from an event handler then runs, and a
    // stop must not be thrown through the handler (see raisestop).
    int dispatching() const { return dispatching_; }
    class Dispatch : ScopedCount<int> {
    public:
        explicit Dispatch(Host& h) : ScopedCount(h.dispatching_) {}
    };

    // Steps of an interactive run; a console has no window and does nothing.
    // The driver shows the main window (not in batch mode).
    virtual void showWindow() {}
    // The specification file is known: caption, menus and the recent list.
    virtual void specificationKnown(const std::string& path) { (void)path; }
    // The extra-specification prompt, filled with and filling `extraspecs`;
    // false when the user cancelled the analysis.
    virtual bool extraSpecPrompt(std::string& extraspecs, const std::string& specfile) {
        (void)extraspecs;
        (void)specfile;
        return true;
    }
    // Shows the settings editor (modeless) so that the user can change a setting
    // that failed; returns at once.
    virtual void showInitialSettings() {}
    // The fit pass's graph items: enables the Graphs menu with one item per facet.
    virtual void enableGraphs(const Analysis& a) { (void)a; }
    // The estimation has ended: the output menus become usable.
    virtual void enableOutputMenus(const Analysis& a) { (void)a; }
    // The end of an interactive run: opens the report (when not empty) in the
    // text editor; the window stays open.
    virtual void runEnded(Analysis& a, const std::string& reportpath) {
        (void)a;
        (void)reportpath;
    }

private:
    bool closeRequested_ = false;
    HostCommands commands_;
    int dispatching_ = 0;
};

}  // namespace kelvor
