/*
 * Lets the user choose which curves the graph draws, through two grid dialogs that edit the
 * selection models kept in the graph state. Showing a dialog loads its grid from the model, a
 * click or a typed label changes the model first or at once, and OK hides the dialog and may ask
 * the engine's host for a replot. Cancel hides without undoing the marks, while the close box
 * unloads the model and empties the grid. Grid rows count from 0 and model rows from 1, so each
 * access shifts by one.
 */
#include "tools/graphs/standard/window/selectiondialogs.h"

#include <QBrush>
#include <QCloseEvent>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <type_traits>

#include "common/widgets/dialogkeys.h"
#include "tools/graphs/chart/fittext.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/selection.h"
#include "tools/graphs/standard/window/graphwindow.h"
#include "tools/graphs/standard/window/messageform.h"
#include "tools/graphs/standard/window/windowlayout.h"

namespace kelvor::plotmill32 {

namespace {

// Takes 0xRRGGBB: 0xFF8080 gives red 255, green 128 and blue 128.
QColor rgbcolor(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

const QColor kMarkGreen(0, 255, 0), kEmptyWhite(255, 255, 255), kHeadingYellow(255, 255, 0);

// Makes the item on first use, since a new grid has none and item() then returns null. The grid
// owns it from setItem on. It is enabled only, so it takes clicks but no editing; label cells get
// wider flags in their own load.
QTableWidgetItem* cell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, column, item);
    }
    return item;
}

void headings(QTableWidget* grid, const QStringList& texts) {
    // The columns must exist first: the grid ignores a heading set beyond its column count.
    grid->setColumnCount(static_cast<int>(texts.size()));
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        item->setBackground(kHeadingYellow);
        grid->setHorizontalHeaderItem(c, item);
    }
}

}  // namespace

// Host and state are kept as references and must outlive the dialog.
SelectionDialog::SelectionDialog(EngineHost& host, GraphState& s, int helpcontext, Help help, QWidget* owner)
    : QDialog(owner),
      host_(host),
      s_(s),
      grid_(new QTableWidget(this)),
      helpcontext_(helpcontext),
      help_(std::move(help)) {
    grid_->setObjectName(QStringLiteral("itGrid1"));
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The heading row stays in view; the design's yellow marks it.
    grid_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(255, 255, 0); }"));
}

QPushButton* SelectionDialog::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// All buttons share one top, 3840 twips, so a caller gives only the left edge and the size. The
// caption is drawn by a child label because a push button does not wrap its text; the button's own
// text stays empty, and the "caption" property carries the wording.
QPushButton* SelectionDialog::addbutton(const char* name, const char* caption, std::uint32_t rgb, int left, int width,
                                        int height) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twipstopixels(left), twipstopixels(3840), twipstopixels(width), twipstopixels(height));
    // Without this, Enter would press whichever button has the focus; the keys are assigned
    // through setdialogkeys instead.
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("background-color: %1; color: black;").arg(rgbcolor(rgb).name()));
    b->setProperty("caption", QString::fromUtf8(caption));
    // The longer captions wrap within the button.
    auto* text = new QLabel(QString::fromUtf8(caption), b);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont small = text->font();
    small.setPointSizeF(7.5);
    text->setFont(small);
    // The label covers nearly the whole button, so clicks must pass through it to reach the
    // button.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setGeometry(2, 1, b->width() - 4, b->height() - 2);
    return b;
}

// Only ever widens. The total adds up the frame, the vertical scroll bar and each column at the
// largest of default, value and heading width. With a grid of 600 pixels and a total of 660, 60
// are wanted; if the screen has room for 40 more, grid and dialog both grow by 40.
void SelectionDialog::fitcolumns() {
    const QHeaderView* header = grid_->horizontalHeader();
    int total = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid_->columnCount(); ++c) {
        // The cast is needed because the table view declares sizeHintForColumn protected, while
        // its base class has it public.
        const int width =
            std::max({header->defaultSectionSize(), static_cast<const QAbstractItemView*>(grid_)->sizeHintForColumn(c),
                      header->sectionSizeHint(c)});
        // The last column counts towards the total but gets no width here, as it stretches over
        // what is left.
        if (c + 1 < grid_->columnCount()) grid_->setColumnWidth(c, width);
        total += width;
    }
    int more = total - grid_->width();
    // Within the screen: a grid wider still scrolls.
    if (const QScreen* free = screen())
        more = std::min(more, free->availableGeometry().width() - graphs::frameallowance(*this).width() - width());
    if (more <= 0) return;
    grid_->resize(grid_->width() + more, grid_->height());
    setFixedSize(width() + more, height());
}

// Changing the item makes the grid emit cellChanged, which is why the DIF dialog sets filling_
// around its calls.
void SelectionDialog::showmark(int row, int column, bool marked) {
    QTableWidgetItem* item = cell(grid_, row, column);
    item->setText(marked ? QStringLiteral("x") : QString());
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(marked ? kMarkGreen : kEmptyWhite);
}

void SelectionDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // F1 is used up here even when no help function was given.
        if (help_) help_(helpcontext_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void SelectionDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The graph window comes back to its normal state beside the dialog.
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    // Only the minimized and maximized bits are cleared, so other window states of the owner stay.
    // A minimized dialog leaves its owner alone.
    if (!isMinimized() && owner != nullptr)
        owner->setWindowState(owner->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void SelectionDialog::showEvent(QShowEvent* event) {
    // Loading comes before the base class handles the event, so that a widened dialog already has
    // its size. It runs on each show event; both load functions therefore return early when the
    // grid still holds the model's rows.
    load();
    QDialog::showEvent(event);
}

void SelectionDialog::closeEvent(QCloseEvent* event) {
    // Hiding does not come through here, so OK and Cancel keep model and grid. Emptying the grid
    // after the unload makes the row counts differ at the next load, which then fills it again.
    drop();
    grid_->setRowCount(0);
    QDialog::closeEvent(event);
}

// ---- MultipleItemsDialog ----

MultipleItemsDialog::MultipleItemsDialog(EngineHost& host, GraphState& s, Help help, QWidget* owner)
    : SelectionDialog(host, s, kMultIccHelp, std::move(help), owner) {
    // hookselectiondialogs finds the dialog by this name; a different one would make it build
    // another dialog at each click.
    setObjectName(QStringLiteral("MultICC"));
    setWindowTitle(QString::fromStdString(withhelpcaption("Multiple ICCs")));
    setFixedSize(twipstopixels(10305), twipstopixels(4440));
    grid_->setGeometry(twipstopixels(15), 0, twipstopixels(9360), twipstopixels(3615));
    headings(grid_, {QStringLiteral("Model"), QStringLiteral("Empirical"), QStringLiteral("Information"),
                     QStringLiteral("<= Click on blank cell to select")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    connect(grid_, &QTableWidget::cellClicked, this, &MultipleItemsDialog::cellclicked);
    connect(addbutton("OK", "OK", 0x80FF80, 96, 1212, 492), &QPushButton::clicked, this, &MultipleItemsDialog::ok);
    connect(addbutton("Cancel", "Cancel", 0xFF8080, 1452, 1212, 492), &QPushButton::clicked, this, &QDialog::hide);
    connect(addbutton("Help", "Help", 0xFFFF80, 2808, 1212, 492), &QPushButton::clicked, this, [this] {
        if (help_) help_(helpcontext_);
    });
    connect(addbutton("Clear", "Clear", 0x80FFFF, 4140, 1212, 492), &QPushButton::clicked, this, [this] {
        s_.multiccmarks.clear();
        refresh();
    });
    connect(addbutton("SelectModel", "Select All Model ICCs", 0xFFC0FF, 5436, 1212, 492), &QPushButton::clicked, this,
            [this] { selectall(kModelMark); });
    connect(addbutton("SelectEmpirical", "Select All Empirical ICCs", 0xFF80FF, 6744, 1212, 492), &QPushButton::clicked,
            this, [this] { selectall(kEmpiricalMark); });
    connect(addbutton("SelectInfo", "Select All IIFs", 0xFF80FF, 8040, 1212, 492), &QPushButton::clicked, this,
            [this] { selectall(kInformationMark); });
    // The buttons are looked up by name, so this must follow the addbutton calls for both.
    widgets::setdialogkeys(this, button("OK"), button("Cancel"));
}

void MultipleItemsDialog::load() {
    ItemMarks& marks = s_.multiccmarks;
    // Marks already loaded are kept; loading them again would lose what the user chose before a
    // Cancel or OK.
    if (!marks.loaded()) marks.load(static_cast<std::int32_t>(s_.descriptions.bound()));
    if (grid_->rowCount() == marks.items()) return;
    grid_->setRowCount(marks.items());
    for (std::int32_t i = 1; i <= marks.items(); ++i)
        cell(grid_, static_cast<int>(i - 1), 3)->setText(QString::fromStdString(s_.descriptions[i]));
    fitcolumns();
    refresh();
}

void MultipleItemsDialog::refresh() {
    const ItemMarks& marks = s_.multiccmarks;
    for (std::int32_t i = 1; i <= marks.items(); ++i)
        for (int c = 0; c < kMarkColumns; ++c) showmark(static_cast<int>(i - 1), c, marks.marked(i, c));
}

// Grid row r shows item r + 1; the heading row is the grid's header.
void MultipleItemsDialog::cellclicked(int row, int column) {
    // Clicks to the right of the mark columns, as on the description, change nothing.
    if (column < 0 || column >= kMarkColumns) return;
    s_.multiccmarks.toggle(row + 1, column);
    // The mark is read back from the model, so the cell shows what toggle() really left there.
    showmark(row, column, s_.multiccmarks.marked(row + 1, column));
}

void MultipleItemsDialog::selectall(int column) {
    s_.multiccmarks.selectall(column);
    refresh();
}

// Nothing marked: the graph stays as it was, its curves, flags and type.
void MultipleItemsDialog::ok() {
    hide();
    if (!s_.multiccmarks.any()) return;
    // The drawn selection is a copy: later clicks in the dialog do not reach the graph until the
    // next OK.
    s_.multiccshown = s_.multiccmarks;
    // The other curve flags must be off and the type set before the redraw, which works from the
    // state it is given.
    s_.bands = s_.empiricalcurve = s_.expectedcurve = s_.optioncurve = s_.zones = false;
    s_.ytype = typenumber(GraphType::multipleitems);
    host_.redrawgraph(s_, 0);
}

// Closed, not hidden: the next opening starts without marks.
void MultipleItemsDialog::drop() { s_.multiccmarks.unload(); }

// ---- NonUniformDifDialog ----

NonUniformDifDialog::NonUniformDifDialog(EngineHost& host, GraphState& s, Help help, QWidget* owner)
    : SelectionDialog(host, s, kNudifHelp, std::move(help), owner) {
    setObjectName(QStringLiteral("NUDIFForm"));
    setWindowTitle(QString::fromStdString(withhelpcaption("Non-Uniform DIF") + " = " + s.pdif));
    setFixedSize(twipstopixels(8085), twipstopixels(4440));
    grid_->setGeometry(twipstopixels(15), 0, twipstopixels(8055), twipstopixels(3615));
    headings(grid_, {QStringLiteral("Classification"), QStringLiteral("x = display"),
                     QStringLiteral("Label: type in what will display")});
    // The mark column's heading is green (the middle of the three sections).
    grid_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(255, 255, 0); }"
                       "QHeaderView::section:middle { background-color: rgb(0, 255, 0); }"));
    grid_->horizontalHeader()->setStretchLastSection(true);  // the label column fills the rest
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Overrides the base class's ban on editing. Still, only cells flagged editable open an
    // editor, and load() flags just the label column.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    connect(grid_, &QTableWidget::cellClicked, this, &NonUniformDifDialog::cellclicked);
    // The grid emits this for changes made by code as well as by the user; labeledited tells them
    // apart by filling_.
    connect(grid_, &QTableWidget::cellChanged, this, &NonUniformDifDialog::labeledited);
    connect(addbutton("OK", "OK", 0x80FF80, 360, 1215, 495), &QPushButton::clicked, this, &NonUniformDifDialog::ok);
    connect(addbutton("Cancel", "Cancel", 0xFF8080, 1800, 1215, 495), &QPushButton::clicked, this, &QDialog::hide);
    connect(addbutton("Help", "Help", 0xFFFF80, 3240, 1215, 495), &QPushButton::clicked, this, [this] {
        if (help_) help_(helpcontext_);
    });
    connect(addbutton("Clear", "Clear", 0x80FFFF, 4680, 1215, 495), &QPushButton::clicked, this, [this] {
        s_.difrows.clear();
        refresh();
    });
    connect(addbutton("SelectAll", "Select All", 0x80FFFF, 6120, 1215, 495), &QPushButton::clicked, this, [this] {
        s_.difrows.selectall();
        refresh();
    });
    widgets::setdialogkeys(this, button("OK"), button("Cancel"));
}

void NonUniformDifDialog::load() {
    DifRows& rows = s_.difrows;
    // Both tests matter. Loaded rows with a matching grid are left with the user's marks and
    // labels; loaded rows with a grid of another size only refill the grid, without reading the
    // graph data again.
    if (rows.loaded() && grid_->rowCount() == rows.size()) return;
    if (!rows.loaded()) rows.load(s_);
    // Keeps labeledited from writing the labels back into the model while they are being filled
    // in.
    filling_ = true;
    grid_->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const DifRow& row = rows.row(r + 1);
        cell(grid_, r, 0)->setText(QString::fromStdString(row.code));
        QTableWidgetItem* label = cell(grid_, r, 2);
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable);
        label->setText(QString::fromStdString(row.label));
    }
    filling_ = false;
    fitcolumns();
    // Called only after the fill has ended, because refresh() itself leaves filling_ false and
    // would lift the guard too early.
    refresh();
}

void NonUniformDifDialog::refresh() {
    filling_ = true;
    for (int r = 0; r < s_.difrows.size(); ++r) showmark(r, 1, s_.difrows.row(r + 1).marked);
    filling_ = false;
}

void NonUniformDifDialog::cellclicked(int row, int column) {
    // Only the mark column reacts to a click; the label column is changed by editing.
    if (column != 1) return;
    s_.difrows.toggle(row + 1, column);
    filling_ = true;
    showmark(row, 1, s_.difrows.row(row + 1).marked);
    filling_ = false;
}

void NonUniformDifDialog::labeledited(int row, int column) {
    if (filling_ || column != 2) return;
    // An edit in grid row 2 sets the label of model row 3.
    s_.difrows.setlabel(row + 1, grid_->item(row, column)->text().toStdString());
}

void NonUniformDifDialog::ok() {
    hide();
    // The result of apply() decides on the replot: when false, the drawn graph is left as it is.
    if (s_.difrows.apply(s_)) host_.redrawgraph(s_, 0);
}

// Closed, not hidden: the next opening shows the rows of the last OK.
void NonUniformDifDialog::drop() { s_.difrows.unload(); }

void hookselectiondialogs(GraphWindow& window) {
    // The handlers outlive this call: they hold the window and its state by
    // pointer, never through this call's references.
    GraphWindow* owner = &window;
    GraphState* state = &window.state();
    // The dialog is the window's own child, made on first use and kept.
    // (The dialogs have no meta-object of their own: they are found by name.)
    auto open = [owner, state](auto* made, const char* name) {
        using Dialog = std::remove_pointer_t<decltype(made)>;
        // The null pointer passed as `made` only carries the dialog's type. The search stays with
        // direct children, so a widget of that name deeper in the window is not taken for the
        // dialog.
        QDialog* dialog = owner->findChild<QDialog*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (dialog == nullptr)
            dialog = new Dialog(
                *owner, *state, [owner](int context) { owner->help(context); }, owner);
        if (dialog->isVisible()) {
            dialog->raise();
            dialog->activateWindow();
        }
        // For a hidden dialog this triggers showEvent and so load(); for a visible one it changes
        // nothing. The window itself serves as the engine's host for a new dialog.
        dialog->show();
    };
    // The graph, its type and curve flags stay until the dialog's OK: a
    // Cancel leaves them as they were.
    window.sethandler("MultICCButton",
                      [open](std::int32_t) { open(static_cast<MultipleItemsDialog*>(nullptr), "MultICC"); });
    window.sethandler("NonUniformDIF",
                      [open](std::int32_t) { open(static_cast<NonUniformDifDialog*>(nullptr), "NUDIFForm"); });
}

}  // namespace kelvor::plotmill32
