// The main window's CPU use while it waits for the user: for a specification
// (the first screen), paused, and with the Newton-Raphson dialog open. Each
// state is held for five seconds on the offscreen platform; the process's
// CPU time over that span is printed as a share of one core.
//
//     QT_QPA_PLATFORM=offscreen build/bench/idle_bench
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "analysis/app/window/guihost.h"
#include "analysis/app/window/mainwindow.h"
#include "analysis/app/window/services.h"
#include "analysis/state/analysis.h"

namespace {

double cpuseconds() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_utime.tv_sec + use.ru_stime.tv_sec + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

class NoDesktop : public kelvor::WindowServices {
public:
    pid_t startProgram(const std::string&, const std::vector<std::string>&) override { return -1; }
    bool openDocument(const std::string&) override { return true; }
};

// Runs the window with `args`; once `ready` holds, enters the state with
// `enter`, measures five seconds and closes the window.
void measure(const char* name, const std::vector<std::string>& args,
             const std::function<bool(kelvor::MainWindow&)>& ready,
             const std::function<void(kelvor::MainWindow&)>& enter) {
    NoDesktop services;
    kelvor::runwindow(args, services, [&](kelvor::MainWindow& window) {
        auto* watch = new QTimer(&window);
        QObject::connect(watch, &QTimer::timeout, &window, [&, watch] {
            if (!ready(window)) return;
            watch->stop();
            QTimer::singleShot(0, &window, [&] {
                const double start = cpuseconds();
                QTimer::singleShot(5000, &window, [&, start] {
                    std::printf("%-28s %5.2f %% of one core\n", name, (cpuseconds() - start) / 5.0 * 100.0);
                    std::fflush(stdout);
                    window.close();
                });
                enter(window);
            });
        });
        watch->start(10);
    });
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("idle_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config/kelvor");
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::ofstream(dir / "config/kelvor/kelvor.ini") << "Xtraask = N\r\nEditor = /bin/true\r\nCloseonexit = N\r\n";
    // Enough data that the estimation is still going when it is paused.
    {
        std::ofstream spec(dir / "spec.txt");
        spec << "Facets = 2\nIterations = 0\nLabels=\n1,Persons\n1-2000\n*\n2,Items\n1-50\n*\nData=data.txt\n";
        std::ofstream data(dir / "data.txt");
        unsigned seed = 1;
        for (int p = 1; p <= 2000; ++p)
            for (int i = 1; i <= 50; ++i) {
                seed = seed * 1103515245u + 12345u;
                data << p << ',' << i << ',' << ((seed >> 16) % 100 < 50u ? 1 : 0) << '\n';
            }
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const std::string spec = (dir / "spec.txt").string();
    auto always = [](kelvor::MainWindow&) { return true; };
    auto estimating = [](kelvor::MainWindow& w) { return w.analysis() != nullptr && w.analysis()->run.iterating; };
    measure("waiting for a specification", {}, always, [](kelvor::MainWindow&) {});
    measure("paused", {spec, (dir / "out.txt").string()}, estimating, [](kelvor::MainWindow& w) { w.pauseClicked(); });
    measure("Newton-Raphson dialog open", {spec, (dir / "out.txt").string()}, estimating,
            [](kelvor::MainWindow& w) { w.openNewtonDialog(); });
    std::filesystem::remove_all(dir);
    return 0;
}
