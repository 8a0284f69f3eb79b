#pragma once
// The entries a drawn chart's legend has laid out, read from its items: each
// one's rectangle in the legend's own coordinates (its box is legend.rect())
// and the name it shows.
#include <QGraphicsItemGroup>
#include <QGraphicsTextItem>
#include <QRectF>
#include <QString>
#include <QtCharts/QLegend>
#include <vector>

namespace kelvor::graphtest {

struct LegendEntry {
    QRectF rect;
    QString name;
};

inline std::vector<LegendEntry> legendentries(QLegend& legend) {
    std::vector<LegendEntry> entries;
    for (QGraphicsItem* child : legend.childItems()) {
        auto* group = qgraphicsitem_cast<QGraphicsItemGroup*>(child);
        if (group == nullptr) continue;
        for (QGraphicsItem* entry : group->childItems()) {
            if (!entry->isVisible()) continue;
            LegendEntry e{legend.mapRectFromItem(entry, entry->boundingRect()), {}};
            for (QGraphicsItem* part : entry->childItems())
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(part)) e.name += text->toPlainText();
            entries.push_back(e);
        }
    }
    return entries;
}

}  // namespace kelvor::graphtest
