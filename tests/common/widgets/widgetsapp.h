#pragma once
// The widget tests' application, on the offscreen platform, made once.
#include <QApplication>
#include <cstdlib>

namespace kelvor::widgets::test {

inline QApplication& widgetsapp() {
    static int argc = 1;
    static char name[] = "kelvor_widgets_tests";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: Qt's own statics may be gone before a static object's.
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

}  // namespace kelvor::widgets::test
