// kelform: turns a raw data file into a specification file and data lines for
// the analysis program, as a keyword file describes. Without anyone to answer
// (or with $B) it runs to its end by itself; otherwise its window stays open.
#include <QApplication>
#include <filesystem>
#include <iostream>

#include "common/platform/stopsignals.h"
#include "common/platform/unattended.h"
#include "common/widgets/focusframe.h"
#include "tools/kelform/kelformrun.h"
#include "tools/kelform/launch.h"
#include "tools/kelform/window/kelformwindow.h"

int main(int argc, char** argv) {
    // A stop signal ends the program at once: its temporary files go, and
    // every earlier output stays, since none is replaced before it is complete.
    kelvor::platform::installstopsignals(kelvor::platform::StopMode::immediate);
    using namespace kelvor::kelform;
    RunSetup setup;
    setup.args.assign(argv + 1, argv + argc);
    std::error_code ec;
    setup.workingfolder = std::filesystem::current_path(ec).string();
    const std::string own = ownpath();
    setup.launchers = {findeditor(), {own, {}}, {kelvorpath(own), {}}};

    if (kelvor::platform::unattended()) {
        setup.headless = true;
        ConsoleHost host(std::cout, std::cerr);
        return kelformrun(host, setup).status;
    }

    QApplication app(argc, argv);
    kelvor::widgets::markfocusinallwindows();
    HelpLauncher help(helpfolderof(own));
    KelformWindow form(&help);
    form.show();
    const RunOutcome outcome = kelformrun(form, setup);
    if (outcome.batch || outcome.stopped || form.closed()) return outcome.status;
    app.exec();
    return outcome.status;
}
