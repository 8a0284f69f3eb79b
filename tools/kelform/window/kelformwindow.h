#pragma once
// kelform's one window: the log box in which the run writes every line, the
// Files menu with About and the Items entries, and Help. It is the run's host
// while the run works inside the event loop's thread.
#include <QMainWindow>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "tools/kelform/launch.h"
#include "tools/kelform/runhost.h"

class QMenu;
class QMessageBox;
class QPlainTextEdit;

namespace kelvor::kelform {

// The log box's size for a window's inner size, both in twips: the window's
// width less the smaller of 100 and half of it, its height less the smaller of
// 700 and half of it (halves rounded to the nearest whole number).
int logboxwidth(int window);
int logboxheight(int window);

class KelformWindow : public QMainWindow, public RunHost {
public:
    explicit KelformWindow(HelpLauncher* help = nullptr, QWidget* parent = nullptr);
    ~KelformWindow() override;

    // The run's host.
    void appendline(const std::string& text) override;
    void appendtext(const std::string& text) override;
    void processevents() override;
    void errorbegin() override;
    void errorend() override;
    bool closed() const override { return closed_; }
    bool visible() const override { return isVisible(); }
    std::string askfile(const std::string& title, const std::string& folder, bool forwriting) override;
    void additem(const std::string& caption, const LaunchCommand& command) override;
    void setbatch() override;

    // What the window shows, for those who look at it.
    QString log() const;
    QPlainTextEdit* logbox() const { return logbox_; }
    std::vector<std::string> itemcaptions() const;
    // The About box, shown without waiting; its last one stays readable.
    void showabout();
    QMessageBox* aboutbox() const { return about_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placelogbox();

    HelpLauncher* help_;
    QPlainTextEdit* logbox_;
    QMenu* files_;
    std::vector<std::string> captions_;
    QMessageBox* about_ = nullptr;
    bool closed_ = false;
    std::optional<ConsoleEcho> echo_;
    // Collects the programs started from the window once they end.
    QTimer reaper_;
};

}  // namespace kelvor::kelform
