// Graphs > "Original" after the essays example, for scripts/graphshots.sh:
// the example analysed in process, the built-in graph window shown on the
// display, and a picture of the screen's window saved, then one after each
// graph button named before a path.
//   originalshot <picture.png> [<button> <picture.png>] ...
// ORIGINALSHOT_SPEC=<specification> analyses that file in place of the example;
// ORIGINALSHOT_HOLD=<seconds> keeps the window shown that long before the
// first picture, for a script to look at its frame.
#include <QApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/app/window/builtingraphwindow.h"
#include "analysis/output/empiricalpass.h"
#include "analysis/output/graphdata.h"
#include "analysis/run/rundriver.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"
#include "tests/support/scratch.h"
#include "tools/graphs/standard/window/graphwindow.h"

namespace fs = std::filesystem;
using namespace kelvor;

namespace {

class WindowHost : public test::RecordingHost {
public:
    bool interactive() const override { return true; }
};

// Outside an event loop, what the chart deletes later (its old axes' items)
// goes only when asked for.
void settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(50);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: originalshot picture.png [button picture.png] ...\n");
        return 2;
    }
    QApplication app(argc, argv);
    // The run moves into the example's folder: the pictures' paths are fixed first.
    std::vector<std::string> args(argv, argv + argc);
    for (int i = 1; i < argc; i += 2)
        args[static_cast<std::size_t>(i)] = fs::absolute(args[static_cast<std::size_t>(i)]).string();
    const std::string dir = test::scratchfolder();
    fs::create_directories(dir + "/config/kelvor");
    test::writefile(dir + "/config/kelvor/kelvor.ini", "Editor = /bin/true\r\n");
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    // ORIGINALSHOT_SPEC names another specification to analyse in its place.
    const char* other = std::getenv("ORIGINALSHOT_SPEC");
    fs::copy_file(other != nullptr ? fs::absolute(other).string() : std::string(KELVOR_EXAMPLES) + "/essays.txt",
                  dir + "/essays.txt");
    int status = 0;
    {
        WindowHost host;
        Analysis a{host};
        a.programfolder = dir;
        runanalysis(a, {dir + "/essays.txt", dir + "/out.txt", "Xtraask=N"});
        GraphData g;
        fillempirical(a, g, 0);
        QWidget owner;
        plotmill32::GraphWindow* w = showoriginalgraphs(&owner, a, g, {});
        if (w == nullptr) {
            std::fprintf(stderr, "no built-in graph window\n");
            status = 1;
        } else {
            auto save = [&](const std::string& picture) {
                settle();
                if (!QGuiApplication::primaryScreen()->grabWindow(w->winId()).save(QString::fromStdString(picture)))
                    status = 1;
                else
                    std::printf("Saved %s\n", picture.c_str());
            };
            if (const char* hold = std::getenv("ORIGINALSHOT_HOLD")) {
                const QDeadlineTimer until(std::chrono::seconds(std::atoi(hold)));
                while (!until.hasExpired()) {
                    QApplication::processEvents(QEventLoop::AllEvents, 50);
                    QThread::msleep(20);
                }
            }
            save(args[1]);
            for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
                w->act(args[i]);
                save(args[i + 1]);
            }
            w->close();
        }
        a.temp.removeAll();
    }
    fs::remove_all(dir);
    return status;
}
