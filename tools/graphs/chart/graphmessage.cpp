#include "tools/graphs/chart/graphmessage.h"

#include <QApplication>
#include <QMessageBox>

#include "common/platform/unattended.h"

namespace kelvor::graphs {

void showgraphmessage(const std::string& text, const std::string& title) {
    if (platform::unattended() || QApplication::instance() == nullptr) {
        platform::boxtostderr(text);
        return;
    }
    QMessageBox::information(nullptr, QString::fromStdString(title), QString::fromStdString(text));
}

}  // namespace kelvor::graphs
