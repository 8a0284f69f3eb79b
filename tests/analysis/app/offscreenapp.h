#pragma once
// The window tests' application, on the offscreen platform, and a way to
// answer a modal dialog once it shows.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace kelvor::test {

// The screen the windows open on: 1600 x 1200, a common desktop, unless
// KELVOR_TEST_SCREEN gives another ("1280x800"); QT_SCALE_FACTOR=2 halves
// its free area in window pixels, as on a desktop at 200 %.
inline std::string offscreenplatform() {
    const char* asked = std::getenv("KELVOR_TEST_SCREEN");
    std::string size = asked != nullptr && *asked != '\0' ? asked : "1600x1200";
    const std::size_t x = size.find('x');
    if (x == std::string::npos) return "offscreen";
    // The platform's options are split at ':' and '=': a plain folder only.
    const std::string config = "/tmp/kelvor-screen-" + std::to_string(::getpid()) + ".json";
    std::ofstream out(config);
    out << "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " << size.substr(0, x)
        << ", \"height\": " << size.substr(x + 1) << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    return out ? "offscreen:configfile=" + config : "offscreen";
}

inline QApplication& offscreenapp() {
    static int argc = 1;
    static char name[] = "kelvor_window_tests";
    static char* argv[] = {name, nullptr};
    static const std::string platform = offscreenplatform();
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    // Never destroyed: Qt's own statics may be gone by the time a static
    // application object would be torn down at exit.
    static QApplication* instance = new QApplication(argc, argv);
    // The platform has read its screen: the file is no longer needed.
    if (const std::size_t at = platform.find('='); at != std::string::npos) ::unlink(platform.c_str() + at + 1);
    return *instance;
}

// Acts on the next modal dialog once it shows.
inline void whenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr) {
            whenModal(act);
            return;
        }
        act(w);
    });
}

}  // namespace kelvor::test
