// kelinput: converts one statistics-package data file, named in the work
// file that Minikel writes, into text that Minikel reads as its data.
#include <QApplication>
#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "common/platform/stopsignals.h"
#include "common/widgets/focusframe.h"
#include "tools/converters/kelinput/msgform.h"
#include "tools/converters/kelinput/startup.h"

int main(int argc, char** argv) {
    // A stop signal ends the program at once: its temporary files go, and
    // every earlier output stays, since none is replaced before it is complete.
    kelvor::platform::installstopsignals(kelvor::platform::StopMode::immediate);
    namespace fs = std::filesystem;
    kelvor::kelinput::KelinputState s;
    if (argc > 0 && argv[0] != nullptr && *argv[0] != '\0') s.programname = fs::path(argv[0]).stem().string();
    s.programfolder = kelvor::platform::ownfolder();
    // The window's application starts only when a message must be shown.
    std::unique_ptr<QApplication> app;
    s.window = [&](kelvor::kelinput::KelinputState& state, const std::string& text, int flags) {
        if (!app) {
            app = std::make_unique<QApplication>(argc, argv);
            kelvor::widgets::markfocusinallwindows();
            std::setlocale(LC_NUMERIC, "C");
        }
        kelvor::kelinput::showmessagewindow(state, text, flags);
    };
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return kelvor::kelinput::guardedmain(s, [&]() { return kelvor::kelinput::Main(s, args); });
}
