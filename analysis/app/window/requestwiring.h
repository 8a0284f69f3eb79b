#pragma once
// The main window's output menus joined to the request dialogs and the
// Graphs menu to the graph programs: the dialogs' services on top of the
// window and its desktop services, the dialogs' memory for the run, and
// the graph data the Graphs menu keeps between requests.
#include <memory>
#include <string>
#include <vector>

#include "analysis/dialogs/dialogservices.h"
#include "analysis/dialogs/dialogstate.h"

namespace kelvor {

class MainWindow;
struct GraphData;

class WindowDialogServices : public DialogServices {
public:
    explicit WindowDialogServices(MainWindow& window);
    ~WindowDialogServices() override;

    std::string saveFile(const SaveRequest& request) override;
    void startProgram(const std::string& program, const std::vector<std::string>& args, bool record,
                      const std::string& filepath) override;
    void openWithDesktop(const std::string& path) override;
    void addEditEntry(const std::string& path, const std::string& kind) override;
    void appendSetting(const std::string& line) override;
    bool showMessage(const std::string& text, int flags, const std::string& caption, int helpcontext) override;
    void showHelp(int helpcontext) override;
    void showSpecForm() override;

    DialogState& state() { return state_; }
    GraphData& graphdata() { return *graphdata_; }

private:
    MainWindow& window_;
    DialogState state_;
    std::unique_ptr<GraphData> graphdata_;
};

// The save dialog's filter text for a request.
std::string savefilter(const SaveRequest& request);

// Sets the window's `requestDialog` and `graphChoice` to open the request
// forms and hand graphs over, for the run attached to the window when the
// item is chosen. `services` must live as long as the window.
void wirerequests(MainWindow& window, WindowDialogServices& services);

}  // namespace kelvor
