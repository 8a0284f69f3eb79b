/*
 * Builds the two modal windows in which curves are marked for drawing, on a shared base that lays
 * out a grid over a row of drawn buttons. Opening one looks for it by object name among the graph
 * window's children and constructs it only when none is found; construction fills the engine's
 * selection model, shows it in the grid and widens the window to its columns. A cell click changes
 * the model first and the grid afterwards. A drawn button goes through buttonaction to the engine,
 * and follow turns the outcome into hiding, help or a refreshed grid.
 */
#include "tools/graphs/enhanced/window/selectionwindows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "tools/graphs/chart/fittext.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/selectiongrid.h"
#include "tools/graphs/enhanced/window/graphwindow.h"
#include "tools/graphs/model/guards.h"

namespace kelvor::plotmill64 {

using graphmodel::Counted;

namespace {

constexpr Qt::WindowFlags kSelectionFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                            Qt::WindowCloseButtonHint;

// The window that exists among the graph window's children, or a new one.
template <typename Window, typename Make>
Window* single(GraphWindow& owner, const char* name, Make make) {
    // The name must equal the layout's name, which the constructor sets as the object name; with
    // two different names every opening would build another window.
    Window* window = dynamic_cast<Window*>(owner.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly));
    if (window == nullptr) window = make();
    window->show();
    // A platform without windows has no front.
    if (QGuiApplication::platformName() != "offscreen") window->raise();
    window->activateWindow();
    return window;
}

// Centred across the main screen, 1 / `part` of the free height above it;
// made smaller where the screen has not the room.
void placeonscreen(QWidget* window, int part) {
    // Without a screen the window keeps its size and position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // Shrink before moving, because the centring below uses the final width and height.
        window->resize(window->size().boundedTo(free.size() - graphs::frameallowance(*window)));
        // With 1040 free pixels of height, a window 374 high and `part` 3, the top lands (1040 -
        // 374) / 3 = 222 pixels down; `part` 2 centres it. The lower bound of 0 keeps the top left
        // corner inside the free area.
        window->move(free.left() + std::max((free.width() - window->width()) / 2, 0),
                     free.top() + std::max((free.height() - window->height()) / part, 0));
    }
}

}  // namespace

// Keeps its own copy of the layout, because the width may grow here and in fitcolumns, and
// resizeEvent measures every change against that copy. The model is held by reference and must
// outlive the window.
SelectionWindow::SelectionWindow(GraphWindow& owner, SelectionGrid& model, const Layout& layout,
                                 SelectionGridView::Background background)
    : QWidget(&owner, kSelectionFlags), owner_(owner), model_(model), layout_(layout) {
    setObjectName(layout.name);
    setWindowTitle(layout.title);
    setAttribute(Qt::WA_DeleteOnClose);
    // While it is shown the graph window takes no input.
    setWindowModality(Qt::ApplicationModal);
    resize(layout.width, layout.height);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    grid_ = new SelectionGridView(model, std::move(background), this);
    // Fixed colours keep the cells black on white whatever palette the desktop's theme supplies.
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    grid_->setPalette(palette);

    // The callback reaches a pure virtual method, so it must not run until the derived window has
    // been constructed.
    row_ = std::make_unique<DrawnButtonRow>(layout.buttons, this, owner.engine().s.xabsolutebutton,
                                            [this](int index) { buttonaction(index); });
    // Never narrower than its row of buttons.
    row_->place(layout.buttonleft, layout.buttonstep, layout.buttontop);
    // Leaves the same margin to the right of the buttons as to their left. Only the window's
    // reference width grows, so the grid keeps its own.
    layout_.width = std::max(layout_.width, row_->right() + layout.buttonleft);
    resize(layout_.width, layout_.height);
    // Qt holds back the resize event of a widget that is not yet shown, so the children are placed
    // by a direct call; null marks it as one without an event.
    resizeEvent(nullptr);
}

SelectionWindow::~SelectionWindow() = default;

// Measures what the grid holds at the moment, so the model must be shown and the headings set
// beforehand.
void SelectionWindow::fitcolumns(int least) {
    QHeaderView* header = grid_->horizontalHeader();
    // The scroll bar's width is reserved even while it is hidden, so that its appearance does not
    // cover part of the last column.
    int total = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid_->columnCount(); ++c) {
        // The cast is needed because QTableView makes sizeHintForColumn protected, while it is
        // public in QAbstractItemView.
        const int width = std::max({least, static_cast<const QAbstractItemView*>(grid_)->sizeHintForColumn(c),
                                    header->isHidden() ? 0 : header->sectionSizeHint(c)});
        grid_->setColumnWidth(c, width);
        total += width;
    }
    header->setStretchLastSection(true);
    if (total <= layout_.gridwidth) return;
    // Window and grid grow by the same amount, so the margins stay. A total of 1019 for a grid of
    // 893 in a window of 915 adds 126, giving 1041 and 1019.
    layout_.width += total - layout_.gridwidth;
    layout_.gridwidth = total;
    resize(layout_.width, height());
    resizeEvent(nullptr);
}

// Hiding comes first, so the visibility test at the end skips the refresh of a window that has
// just gone.
void SelectionWindow::follow(SelectionOutcome outcome) {
    if (outcome == SelectionOutcome::hide)
        hide();
    else if (outcome == SelectionOutcome::help)
        owner_.help();
    // Clear and the mark buttons changed cells: show them as they are now.
    if (isVisible()) grid_->showmodel();
}

void SelectionWindow::closeEvent(QCloseEvent* event) {
    // The close box takes the marks with the window, which is no longer
    // found for the next showing.
    model_.reset(0);
    // Deletion on close is deferred to the event loop, and until then the window is still a child
    // that a search by name would return.
    setObjectName(QString());
    QWidget::closeEvent(event);
}

void SelectionWindow::resizeEvent(QResizeEvent* event) {
    if (event != nullptr) QWidget::resizeEvent(event);
    // The grid follows every edge; the buttons keep their distance to the
    // lower left corner.
    const int dx = width() - layout_.width, dy = height() - layout_.height;
    // A 915 x 374 window enlarged to 1000 x 400 gives dx 85 and dy 26, so a grid of 893 x 302
    // becomes 978 x 328. At the minimum height of 64, dy is -310 and the grid height is held at 0
    // instead of -8.
    grid_->setGeometry(layout_.gridleft, layout_.gridtop, std::max(layout_.gridwidth + dx, 0),
                       std::max(layout_.gridheight + dy, 0));
    row_->place(layout_.buttonleft, layout_.buttonstep, layout_.buttontop + dy);
}

// --- "Multiple ICCs" ---

MultipleItemsWindow::MultipleItemsWindow(GraphWindow& owner)
    : SelectionWindow(owner, owner.engine().s.multicc,
                      {"multicc", "Multiple ICCs", 915, 374, 13, 10, 893, 302, ButtonRow::multipleitems, 20, 85, 324},
                      [&model = owner.engine().s.multicc](std::int64_t row, std::int64_t column) {
                          return model.CellBackgroundColor(row, column).value_or(kNoBackground);
                      }) {
    row_->clearmarks();

    Counted active(owner.engine().s.subactive);
    fillmultipleitems(model_, owner.engine().g);
    grid_->showmodel();
    QStringList headings;
    for (const std::string& h : multipleitemheadings()) headings << QString::fromStdString(h);
    // Labels are applied only to columns that exist, so this has to follow showmodel.
    grid_->setHorizontalHeaderLabels(headings);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    fitcolumns(100);
    QObject::connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        clickmultipleitems(model_, row, column);
        grid_->InvalidateCell(row, column);
    });

    // Across the main screen, a third of the free height above it.
    placeonscreen(this, 3);
}

MultipleItemsWindow* MultipleItemsWindow::open(GraphWindow& owner) {
    return single<MultipleItemsWindow>(owner, "multicc", [&owner] { return new MultipleItemsWindow(owner); });
}

void MultipleItemsWindow::multipleitemsaction(int action) {
    // OK hides the window before the graph is drawn.
    if (action == kSelectionOk) hide();
    // The qualified name selects the engine's free function; unqualified, it would find this
    // method.
    follow(plotmill64::multipleitemsaction(owner_.engine(), action));
}

// --- "Non-Uniform DIF" ---

DifWindow::DifWindow(GraphWindow& owner)
    : SelectionWindow(owner, owner.engine().s.nudif,
                      {"NUDIFForm", "Non-Uniform DIF", 591, 350, 13, 10, 569, 278, ButtonRow::dif, 30, 90, 304},
                      [&model = owner.engine().s.nudif](std::int64_t row, std::int64_t column) {
                          return difbackground(model, row, column);
                      }) {
    row_->onfocus = false;

    grid_->horizontalHeader()->hide();
    // The rule applies only while the grid's object name is itGrid1.
    grid_->setStyleSheet(
        "QTableWidget#itGrid1 { gridline-color: #000000; border: 1px solid #444444; "
        "selection-background-color: #4444FF; selection-color: #FFFFFF; }");
    // Row 0 is never editable, and below it only the label column is.
    grid_->seteditable([](std::int64_t row, std::int64_t column) { return row >= 1 && column == kDifLabel; });
    filldif(model_, owner.engine().g);
    grid_->showmodel();
    grid_->horizontalHeader()->setMinimumSectionSize(100);
    fitcolumns(100);
    QObject::connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The model decides what a click means: a toggled cell is redrawn, an editable one opens
        // its editor, and any other result leaves the grid alone.
        const DifClick click = clickdif(model_, row, column);
        if (click == DifClick::toggled)
            grid_->InvalidateCell(row, column);
        else if (click == DifClick::edit)
            grid_->keys().EditCell(row, column);
    });

    placeonscreen(this, 2);
}

DifWindow* DifWindow::open(GraphWindow& owner) {
    return single<DifWindow>(owner, "NUDIFForm", [&owner] { return new DifWindow(owner); });
}

void DifWindow::nonuniformdifaction(int action) {
    // Hidden before the engine acts, as in the other window.
    if (action == kSelectionOk) hide();
    follow(plotmill64::nonuniformdifaction(owner_.engine(), action));
}

}  // namespace kelvor::plotmill64
