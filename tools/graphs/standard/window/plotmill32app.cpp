#include "tools/graphs/standard/window/plotmill32app.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/unattended.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/chart/graphmessage.h"

namespace kelvor::plotmill32 {

namespace {

class BoxHost : public EngineHost {
public:
    void message(const std::string& text, const std::string& title) override {
        graphs::showgraphmessage(text, title);
    }
    bool failure(const std::string& text) override {
        // Nobody to answer: the default, "Continue?".
        if (platform::unattended() || QApplication::instance() == nullptr) {
            platform::boxtostderr(text);
            return true;
        }
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Graphing..."), QString::fromStdString(text));
        QPushButton* carryon = box.addButton(QStringLiteral("Continue?"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(carryon);
        box.exec();
        return box.clickedButton() == carryon;
    }
    // The replot fills the chart model; the window that draws it is to come.
    void recharj(GraphState& s, std::int32_t keepseries) override { Recharj(*this, s, keepseries); }
};

std::string ownpath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0 != nullptr ? argv0 : "plotmill32") : self.string();
}

}  // namespace

int plotmill32main(int argc, char** argv) {
    GraphState state;
    try {
        state.exename = exenamefrom(ownpath(argc > 0 ? argv[0] : nullptr));
        // Boxes need the application; nobody to answer them needs none.
        std::unique_ptr<QApplication> app;
        if (!platform::unattended()) app = std::make_unique<QApplication>(argc, argv);
        BoxHost host;
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return Main(args, host, state).value_or(0);
    } catch (const std::exception& e) {
        std::cerr << exenameversion(state.exename) << ": " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "plotmill32: the start-up failed\n";
        return 1;
    }
}

}  // namespace kelvor::plotmill32
