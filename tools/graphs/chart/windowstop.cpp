#include "tools/graphs/chart/windowstop.h"

#include <QCoreApplication>
#include <QTimer>

#include "common/platform/stopsignals.h"

namespace kelvor::graphs {

QObject* endwindowonstopsignals() {
    platform::installstopsignals(platform::StopMode::polled);
    // The handler only counts; the loops are left from the event thread.
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [] {
        if (platform::stopsignalcount() > 0) QCoreApplication::exit(2);
    });
    poll->start(100);
    return poll;
}

}  // namespace kelvor::graphs
