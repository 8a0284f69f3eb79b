#pragma once
// The main window as the run's host. The run driver runs on the window's own
// thread; its key poll lets the window handle its events (at most every
// 20 ms), so that menu handlers and dialogs change the run's control values
// only between the driver's steps.
#include <QElapsedTimer>
#include <functional>
#include <string>
#include <vector>

#include "analysis/state/host.h"

namespace kelvor {

class MainWindow;
class WindowServices;

class GuiHost : public Host {
public:
    explicit GuiHost(MainWindow& window);
    void screenLine(ScreenLine kind, const std::string& text) override;
    void screenText(ScreenLine kind, const std::string& text, std::uint32_t colour, bool bold) override;
    void offerFastForward() override;
    void addEditMenu(const std::string& path, const std::string& kind, const std::string& position) override;
    void beep() override;
    bool waitForInput(double seconds) override;
    void pumpMessages() override;
    bool stopRequested() override;
    void postClose() override;
    bool modalMessage(const std::string& text, int flags, const std::string& caption, int helpcontext) override;
    std::string requestFile(const std::string& title, const std::string& filter, bool save,
                            const std::string& suggested) override;
    std::string queryAnswer() override;
    bool interactive() const override { return true; }
    void showWindow() override;
    void specificationKnown(const std::string& path) override;
    bool extraSpecPrompt(std::string& extraspecs, const std::string& specfile) override;
    void showInitialSettings() override;
    void enableGraphs(const Analysis& a) override;
    void enableOutputMenus(const Analysis& a) override;
    void runEnded(Analysis& a, const std::string& reportpath) override;

private:
    MainWindow& window_;
    QElapsedTimer sincePump_;
};

// Runs minikel with its main window: the driver starts once the event loop
// runs; the window stays open after a normal end. Returns the exit status.
int runwindowed(int& argc, char** argv, const std::vector<std::string>& args);
// The same inside a running application, with the desktop's services given;
// `started` is called once the driver is about to start.
int runwindow(const std::vector<std::string>& args, WindowServices& services,
              const std::function<void(MainWindow&)>& started);

}  // namespace kelvor
