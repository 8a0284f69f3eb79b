#pragma once
// Minikel's main window: the report box, the run-control buttons, the timer
// and every menu. It never writes the running analysis: step commands, pause,
// finish, close, the Newton value, Query and the specification file name are
// posted to the host's command queue, which the run's key poll takes.
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analysis/app/window/services.h"
#include "analysis/dialogs/requestmenu.h"
#include "analysis/state/hostcommands.h"

class QAction;
class QMenu;
class QTextEdit;
class QToolButton;

namespace kelvor {

struct Analysis;
struct MenuEntry;
class SettingsEditor;
class TemplateEditor;
class NewtonDialog;

class MainWindow : public QMainWindow {
public:
    MainWindow(WindowServices& services, const std::string& programpath, QWidget* parent = nullptr);
    ~MainWindow() override;

    // A new run (or none): the built-in graph window of the run before ends first.
    void attach(Analysis* analysis);
    Analysis* analysis() const { return a_; }
    // The run's folder, where file dialogs start; the current folder without a run.
    std::string runFolder() const;
    WindowServices& services() { return services_; }
    const std::string& programpath() const { return programpath_; }

    // The run driver's state, so that a close during a run stops the driver
    // and the window goes only after it has returned.
    void setDriverRunning(bool running) { driverRunning_ = running; }
    bool driverRunning() const { return driverRunning_; }
    void setExitStatus(int status) { exitStatus_ = status; }
    int exitStatus() const { return exitStatus_; }
    // A close (close box, Files > Exit) asked for while the driver runs: the
    // run stops as after a stop signal.
    bool closeAskedDuringRun() const { return closeAskedDuringRun_; }

    // Host services.
    void appendText(bool mark, const std::string& text, unsigned colour, bool bold);
    void showFastForward(bool on);
    void specificationKnown(const std::string& path);
    void enableGraphs(const std::vector<std::pair<std::int16_t, std::string>>& items);
    void enableOutputMenus(int nsubsets);
    void addEditItem(const std::string& path, const std::string& kind, bool top);
    void addEditOld(const std::string& path, const std::string& kind, bool top);
    bool modalMessage(const std::string& text, int flags, const std::string& caption, int helpcontext);
    std::string requestFile(const std::string& title, const std::string& filter, bool save,
                            const std::string& suggested);
    std::string takeQueryAnswer();
    bool extraSpecPrompt(std::string& items, const std::string& specfile);
    void showSettingsEditor();
    // Opens the report in the text editor at the end of a run; when the
    // editor cannot be started the settings editor is shown and, after it has
    // closed, the start is tried once more.
    void openReport(const std::string& path);
    // An editor started for `path` (`child` -1: it could not be started). A
    // start that fails, or an editor that ends with an error at once, shows
    // one line naming the file and the editor tried.
    void watchEditor(pid_t child, const std::string& program, const std::string& path);

    // Commands (menu items and buttons), public for tests.
    void showhelp(int& context);
    void openEditItem(const std::string& caption);
    void openTemplate();
    void recentClicked(const std::string& entry);
    void restartItem(int index);  // Files items 2 ("Restart: ...") and 3 ("Exit, then ...")
    void pauseClicked();
    void playClicked();
    void openNewtonDialog();
    void setNewton(float value);
    void saveWindow();
    // The query-unload: false when the close must be cancelled.
    bool closeonexitask();

    // Seams for the request dialogs, the graph programs and the hand-overs
    // that are built elsewhere: called with the item's request and caption.
    std::function<void(RequestCommand request, const std::string& caption)> requestDialog;
    std::function<void(int program, int item)> graphChoice;
    // The settings editor's score (true) and response field selections.
    std::function<void(QWidget* parent, bool score)> fieldSelection;

    // Read access for tests and the host.
    QTextEdit* report() const { return report_; }
    QAction* findAction(const QString& text) const;
    QMenu* menuNamed(const QString& title) const;
    std::vector<std::string> recentEntries() const { return recent_; }
    const std::vector<std::string>& editItems() const { return editItems_; }
    const std::vector<std::string>& editOld() const { return editOld_; }
    QToolButton* pauseButton() const { return pause_; }
    QToolButton* playButton() const { return play_; }
    QToolButton* fastForwardButton() const { return ff_; }
    QToolButton* finishButton() const { return finish_; }
    SettingsEditor* settingsEditor() const { return settingsEditor_; }
    TemplateEditor* templateEditor() const { return templateEditor_; }
    NewtonDialog* newtonDialog() const { return newton_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // The items of one menu, from its table.
    void addMenuEntries(QMenu* menu, std::span<const MenuEntry> entries);
    QString menuCaption(const MenuEntry& entry) const;
    void runMenuCommand(const MenuEntry& entry);
    void chooseReportFont();
    void openHelpPage(const char* page);
    void startCalculator();
    void rebuildFilesTail();
    void rebuildEditMenu();
    void timerTick();
    void reapChildren();
    // The window a message of the run opens over: the window of ours the
    // user is in, else this one.
    QWidget* messageOwner();
    // Waits, briefly, for the window manager to place the window just shown.
    void awaitPlacement();
    void fastforwardClicked();
    void startEditor(const std::string& path, bool record);
    pid_t startRecorded(const std::string& program, const std::vector<std::string>& args, bool record);
    void queryItem(char which);
    void mailcompose();
    void aboutBox();

    // Posts a command for the run's next key poll; nothing without a run.
    void post(HostCommand command);
    // Whether the run waits for a specification file nobody has named yet
    // (none given, or the one given was cancelled).
    bool waitingForSpecification() const;

    WindowServices& services_;
    std::string programpath_, programfolder_, programname_, helpfolder_;
    Analysis* a_ = nullptr;
    bool driverRunning_ = false;
    bool closeAskedDuringRun_ = false;
    int exitStatus_ = 0;

    QTextEdit* report_ = nullptr;
    QToolButton *pause_ = nullptr, *play_ = nullptr, *ff_ = nullptr, *finish_ = nullptr;
    QTimer timer_;
    QMenu *files_ = nullptr, *edit_ = nullptr, *estimation_ = nullptr, *tables_ = nullptr, *ofiles_ = nullptr,
          *graphs_ = nullptr, *help_ = nullptr;
    QMenu *standard_ = nullptr, *enhanced_ = nullptr;
    QAction *spec_ = nullptr, *restartAction_ = nullptr, *exitThenAction_ = nullptr, *newtonAction_ = nullptr;
    QAction *queryShow_ = nullptr, *queryNo_ = nullptr;
    // The Output Tables and Output Files items, which wait for a run.
    std::vector<std::pair<RequestCommand, QAction*>> requestItems_;
    std::vector<QAction*> recentActions_;
    std::string specpath_;
    std::string queryTag_;
    std::vector<std::string> recent_, editItems_, editOld_;
    struct EditorStart {
        pid_t child;
        std::string program, path;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<EditorStart> editorStarts_;
    SettingsEditor* settingsEditor_ = nullptr;
    TemplateEditor* templateEditor_ = nullptr;
    NewtonDialog* newton_ = nullptr;
};

}  // namespace kelvor
