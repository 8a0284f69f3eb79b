// The item list of button 18 over the plot canvas: one row per item under a
// heading that closes it; a click on a row shows that item.
#include <QHeaderView>
#include <QTableWidget>

#include "tools/graphs/chart/chartlooks.h"
#include "tools/graphs/enhanced/chart/graphcanvas.h"
#include "tools/graphs/enhanced/engine/itemlist.h"
#include "tools/graphs/enhanced/window/graphwindow.h"

namespace kelvor::plotmill64 {

namespace {

void cellbackground(QTableWidget* list, int row, int column, std::uint32_t colour) {
    if (QTableWidgetItem* item = list->item(row, column)) item->setBackground(graphs::rgbcolor(colour));
}

}  // namespace

void GraphWindow::createitemlist() {
    list_ = new QTableWidget(0, 1, canvas_);
    list_->setObjectName("List1");
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFrameStyle(QFrame::Box | QFrame::Plain);
    list_->setLineWidth(1);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::WindowText, graphs::rgbcolor(kItemListBorder));
    palette.setColor(QPalette::Base, graphs::rgbcolor(kItemListBackground));
    // Light text, to be read on the dark background.
    palette.setColor(QPalette::Text, Qt::white);
    list_->setPalette(palette);
    list_->setHorizontalHeaderItem(0, new QTableWidgetItem(kItemListHeading));
    list_->hide();

    QObject::connect(list_, &QTableWidget::cellClicked, list_, [this](int row, int column) {
        cellbackground(list_, row, column, kItemCellClicked);
        list_->hide();
        engine_.chooseitem(row);
    });
    QObject::connect(list_, &QTableWidget::currentCellChanged, list_,
                     [this](int row, int column, int previousrow, int previouscolumn) {
                         cellbackground(list_, previousrow, previouscolumn, kItemCellLeft);
                         cellbackground(list_, row, column, kItemCellFocus);
                     });
    // The heading closes the list without a choice.
    QObject::connect(list_->horizontalHeader(), &QHeaderView::sectionPressed, list_, [this] { list_->hide(); });
}

void GraphWindow::showitemlist() {
    list_->setRowCount(0);
    // Three quarters of the canvas, centred on a canvas-sized rectangle at
    // the window's own corner: window coordinates, though the list lies on
    // the canvas.
    const ListPlace place = itemlistplace(canvas_->width(), canvas_->height());
    list_->setGeometry(
        QRect(int(place.left), int(place.top), int(place.width), int(place.height)).translated(-canvas_->pos()));
    list_->horizontalHeader()->show();
    list_->horizontalHeaderItem(0)->setText(kItemListHeading);
    const std::vector<std::string> rows = itemlistrows(data_);
    list_->setRowCount(int(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        list_->setItem(int(r), 0, new QTableWidgetItem(QString::fromStdString(rows[r])));
    list_->show();
    list_->raise();
}

}  // namespace kelvor::plotmill64
