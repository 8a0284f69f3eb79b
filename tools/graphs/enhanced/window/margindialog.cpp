/*
 * Builds a dialog of two exclusive radio lists whose button ids are list positions, so checkedId()
 * is directly the position handed to the engine. preselect() copies the engine's stored positions
 * into the lists when the dialog is built, shown or activated. accept() is the one path back: it
 * passes both positions to acceptmargins(). Until then a pick lives only in the buttons.
 */
#include "tools/graphs/enhanced/window/margindialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/margins.h"
#include "tools/graphs/enhanced/window/dialogframe.h"

namespace kelvor::plotmill64 {

namespace {

// One list's frame: its items stacked from the top, ids their positions.
QWidget* radiolist(QWidget* parent, const char* name, const QRect& place,
                   const std::array<std::int64_t, kMarginChoices>& values, QButtonGroup*& group) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    frame->setGeometry(place);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The group goes back to the caller through the reference parameter, while the frame owns it
    // along with the buttons.
    group = new QButtonGroup(frame);
    group->setExclusive(true);
    for (int k = 0; k < kMarginChoices; ++k) {
        auto* item = new QRadioButton(QString::number(values[std::size_t(k)]), frame);
        layout->addWidget(item);
        group->addButton(item, k);
    }
    frame->setFocusPolicy(Qt::TabFocus);
    // As wide as its longest item needs: this platform's default face is
    // wider than the one the lists were laid out for.
    frame->resize(std::max(place.width(), frame->sizeHint().width()), place.height());
    return frame;
}

QLabel* heading(QWidget* parent, const char* name, const char* text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// An id that no button has, such as -1, finds nothing and leaves the present selection as it is.
// Checking a button unchecks the others, because the group is exclusive.
void selectposition(QButtonGroup* group, int position) {
    if (QAbstractButton* item = group->button(position)) item->setChecked(true);
}

}  // namespace

MarginDialog::MarginDialog(GraphEngine& engine, QWidget* owner) : QWidget(owner, dialogflags()), engine_(engine) {
    dialogframe(this, "MarginDialog", kMarginTitle, kMarginWidth, kMarginHeight);

    leftframe_ = radiolist(this, "LeftGroup", QRect(62, 38, 39, 331), kLeftMargins, left_);
    bottomframe_ = radiolist(this, "BottomGroup", QRect(155, 38, 41, 324), kLegendHeights, bottom_);
    leftmarginlabel_ = heading(this, "Label1", kLeftMarginLabel, QRect(42, 9, 59, 31));
    legendheightlabel_ = heading(this, "Label2", kLegendHeightLabel, QRect(137, 9, 59, 31));
    ok_ = okbutton(this, [this] { accept(); });
    // The width has to be final before the centring below, which works from rect().
    widenfortitle(this);

    // Both radio groups must exist by now, since preselect() uses them without a null check.
    preselect();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MarginDialog::preselect() {
    const MarginPositions stored = storedmargins(engine_.s);
    selectposition(bottom_, stored.bottom);
    selectposition(left_, stored.left);
}

// Both ids are read before anything else happens, because preselect() can run on later window
// events and would put the stored positions over the new pick. checkedId() gives -1 for a list
// with nothing selected.
void MarginDialog::accept() {
    const int leftposition = left_->checkedId(), bottomposition = bottom_->checkedId();
    hide();
    acceptmargins(engine_, leftposition, bottomposition);
}

// ActivationChange arrives on losing activation as well as on gaining it, so isActiveWindow()
// picks out the return. A pick not confirmed with OK is therefore dropped when the user switches
// to another window and back.
void MarginDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming back to the dialog restores the stored choice.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) preselect();
}

void MarginDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    preselect();
}

}  // namespace kelvor::plotmill64
