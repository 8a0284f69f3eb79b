/*
 * Routes a message to standard error or a modal box; the test that chooses also does the writing.
 */
#include "tools/graphs/chart/graphmessage.h"

#include <QApplication>
#include <QMessageBox>

#include "common/platform/unattended.h"

namespace kelvor::graphs {

bool unansweredtostderr(const std::string& text) {
    // Qt aborts when a widget is made before the QApplication exists.
    if (!platform::unattended() && QApplication::instance() != nullptr) return false;
    platform::boxtostderr(text);
    return true;
}

void showgraphmessage(const std::string& text, const std::string& title, QWidget* parent) {
    if (unansweredtostderr(text)) return;
    QMessageBox::information(parent, QString::fromStdString(title), QString::fromStdString(text));
}

}  // namespace kelvor::graphs
