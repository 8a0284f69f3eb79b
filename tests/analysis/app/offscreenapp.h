#pragma once
// The window tests' application, on the offscreen platform, and a way to
// answer a modal dialog once it shows.
#include <cstdlib>
#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace kelvor::test {

inline QApplication& offscreenapp() {
    static int argc = 1;
    static char name[] = "kelvor_window_tests";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: Qt's own statics may be gone by the time a static
    // application object would be torn down at exit.
    static QApplication* instance = new QApplication(argc, argv);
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
