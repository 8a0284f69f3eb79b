/*
 * Shows the chart's layers in an editable grid and hands the edited cells back on OK. The
 * constructor builds the grid and the colour list, connects the edit signals and calls fill, which
 * loads both tables from the engine. A typed colour number passes through colouredited, which only
 * updates the preview in the grid. accept first commits an open edit, then lets acceptcustomize
 * read the grid through cell, and closes. The flag filling_ separates changes made by code from
 * those typed. The engine is held by reference and must outlive the dialog.
 */
#include "tools/graphs/enhanced/window/customizedialog.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>

#include "tools/graphs/chart/chartlooks.h"
#include "tools/graphs/enhanced/engine/customize.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/window/dialogframe.h"
#include "tools/graphs/enhanced/window/selectiongridview.h"
#include "tools/graphs/model/guards.h"

namespace kelvor::plotmill64 {

using graphmodel::Counted;

namespace {

// The new item has no owner until it is passed to setItem, after which the table deletes it. Cells
// that are not editable can still be selected.
QTableWidgetItem* textcell(const std::string& text, bool editable, bool centred) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (centred) item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Column widths as shares of the grid's inner width; the last column takes
// the rest.
void sharewidths(QTableWidget* grid, std::initializer_list<int> percents) {
    // The widths are taken from the grid's present size, so its geometry and column count must be
    // set before this is called.
    const int inner = grid->width() - 2 * grid->frameWidth();
    // Lowers the header's minimum so that it does not widen the narrow columns.
    grid->horizontalHeader()->setMinimumSectionSize(8);
    int column = 0, used = 0;
    for (int percent : percents) {
        grid->setColumnWidth(column++, inner * percent / 100);
        // Adds up the widths as rounded down, so the last column also takes the lost fractions. An
        // inner width of 450 with shares 10, 15, 10 and 60 gives 45, 67, 45 and 270, which leaves
        // 23.
        used += inner * percent / 100;
    }
    grid->setColumnWidth(column, std::max(inner - used, 8));
}

// Headings drawn by the grid itself, with room for short words in narrow
// columns.
void heading(QTableWidget* grid, const char* look) {
    // The given look is added to the section rule; an empty one changes the padding alone.
    grid->horizontalHeader()->setStyleSheet(QString("QHeaderView::section { padding: 0px; %1 }").arg(look));
}

}  // namespace

CustomizeDialog::CustomizeDialog(GraphEngine& engine, QWidget* owner) : QWidget(owner, dialogflags()), engine_(engine) {
    dialogframe(this, "CustomizeDialog", kCustomizeTitle, kCustomizeWidth, kCustomizeHeight);

    ok_ = okbutton(this, [this] { accept(); });

    grid_ = new QTableWidget(this);
    grid_->setObjectName("itGrid1");
    grid_->setGeometry(20, 12, 454, 358);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setShowGrid(true);
    // The selector matches the object name set above, so the two must change together.
    grid_->setStyleSheet("QTableWidget#itGrid1 { gridline-color: #000000; border: 1px solid #444444; }");
    // The table opens no editor by its own triggers; the click handler below does it through
    // editItem.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A heading press never sorts: row r stays layer r + 1.
    grid_->setSortingEnabled(false);
    grid_->horizontalHeader()->setSectionsMovable(false);
    heading(grid_, "background-color: rgba(136, 136, 136, 30); color: #FFFFFF;");
    installgridkeys(grid_);

    colours_ = new QTableWidget(this);
    colours_->setObjectName("ColorListBox");
    colours_->setGeometry(492, 12, 100, 358);
    colours_->verticalHeader()->hide();
    colours_->verticalHeader()->setDefaultSectionSize(22);
    colours_->setFrameShape(QFrame::NoFrame);
    // The colour list is there to look at: it takes no focus and its cells cannot be edited.
    colours_->setFocusPolicy(Qt::NoFocus);
    colours_->setSelectionBehavior(QAbstractItemView::SelectRows);
    colours_->setSelectionMode(QAbstractItemView::MultiSelection);
    colours_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    colours_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heading(colours_, "");
    colours_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // A click opens the cell's editor from column 1 on; column 4 has none.
    QObject::connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column >= kDisplayColumn) grid_->editItem(grid_->item(row, column));
    });
    // itemChanged also fires for changes made by code, and fill runs after this connection, so the
    // handler relies on filling_ to ignore them.
    QObject::connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { colouredited(item); });

    fill();
    // Centred across the screen, a third of the free height above it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(free.left() + (free.width() - width()) / 2, free.top() + (free.height() - height()) / 3);
    }
}

void CustomizeDialog::fill() {
    Counted active(engine_.s.subactive);
    filling_ = true;
    const std::vector<CustomizeRow> rows = customizerows(engine_.chart, engine_.s);
    // clear() removes the heading items along with the cells, so the headings are set again on
    // each fill.
    grid_->clear();
    grid_->setColumnCount(5);
    grid_->setRowCount(int(rows.size()));
    QStringList headings;
    for (const char* h : kCustomizeHeadings) headings << h;
    headings << "";
    grid_->setHorizontalHeaderLabels(headings);
    // Four shares for five columns; the fifth gets what is left.
    sharewidths(grid_, {10, 15, 10, 60});
    for (int r = 0; r < int(rows.size()); ++r) {
        const CustomizeRow& row = rows[std::size_t(r)];
        grid_->setItem(r, kLayerColumn, textcell(row.layer, false, true));
        grid_->setItem(r, kDisplayColumn, textcell(row.display, true, true));
        QTableWidgetItem* colour = textcell(row.colour, true, true);
        // The number's text and the swatch use the same colour value, so they agree from the
        // start.
        colour->setForeground(graphs::rgbcolor(row.colourvalue));
        grid_->setItem(r, kColourColumn, colour);
        QTableWidgetItem* swatch = textcell("", false, false);
        swatch->setBackground(graphs::rgbcolor(row.colourvalue));
        grid_->setItem(r, kSwatchColumn, swatch);
        grid_->setItem(r, kLabelColumn, textcell(row.label, true, false));
    }

    colours_->clear();
    colours_->setColumnCount(2);
    colours_->setRowCount(kColourListRows);
    colours_->setHorizontalHeaderLabels({kColourListHeadings[0], kColourListHeadings[1]});
    sharewidths(colours_, {60});
    // Colour numbers count from 1 and rows from 0, so number k stands in row k - 1. Its colour
    // comes from previewcolour, as it does for a typed number, so list and grid show the same
    // colour for the same number.
    for (int k = 1; k <= kColourListRows; ++k) {
        QTableWidgetItem* number = textcell(std::to_string(k), false, true);
        number->setForeground(graphs::rgbcolor(previewcolour(engine_.s, k)));
        colours_->setItem(k - 1, 0, number);
        QTableWidgetItem* swatch = textcell("", false, true);
        swatch->setBackground(graphs::rgbcolor(previewcolour(engine_.s, k)));
        colours_->setItem(k - 1, 1, swatch);
    }
    filling_ = false;
}

std::string CustomizeDialog::cell(std::int64_t row, int column) const {
    // The 64-bit row is checked before it is narrowed to int, so a large number cannot wrap round
    // to a row that exists.
    if (row < 0 || row >= grid_->rowCount() || column < 0 || column >= grid_->columnCount()) return {};
    const QTableWidgetItem* item = grid_->item(int(row), column);
    return item != nullptr ? item->text().toStdString() : std::string();
}

void CustomizeDialog::colouredited(QTableWidgetItem* item) {
    if (filling_ || item == nullptr || item->column() != kColourColumn) return;
    // The cell shows the whole number it read, drawn in that number's colour,
    // and the swatch follows; the layer itself changes only at OK.
    const std::int64_t number = colournumber(item->text().toStdString());
    const QColor preview = graphs::rgbcolor(previewcolour(engine_.s, number));
    // setText and setForeground raise itemChanged for this same cell; without the flag the handler
    // would call itself again.
    filling_ = true;
    item->setText(QString::number(number));
    item->setForeground(preview);
    if (QTableWidgetItem* swatch = grid_->item(item->row(), kSwatchColumn)) swatch->setBackground(preview);
    filling_ = false;
}

void CustomizeDialog::accept() {
    // An edit still open counts as typed: moving the current cell away
    // commits it.
    grid_->setCurrentIndex(QModelIndex());
    acceptcustomize(engine_, [this](std::int64_t row, int column) { return cell(row, column); });
    close();
}

}  // namespace kelvor::plotmill64
