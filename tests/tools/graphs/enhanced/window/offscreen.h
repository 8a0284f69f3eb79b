#pragma once
// The window tests' application, on the offscreen platform, made once.
#include <QApplication>
#include <cstdlib>

namespace kelvor::graphtest {

inline QApplication& offscreen() {
    static int argc = 1;
    static char name[] = "plotmill64_window_tests";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace kelvor::graphtest
