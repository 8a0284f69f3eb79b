#include "common/widgets/dialogkeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "common/widgets/focusframe.h"

namespace kelvor::widgets {

namespace {

bool pressable(const QAbstractButton* b) { return b != nullptr && b->isVisible() && b->isEnabled(); }

// Watches the window's keys before its own handler: a dialog's own Escape
// would reject even where Cancel means more, and buttons that are not auto
// default leave Enter unanswered. Each action says whether it took the key.
class DialogKeys : public QObject {
public:
    DialogKeys(QWidget* window, std::function<bool()> enter, std::function<bool()> escape)
        : QObject(window), window_(window), enter_(std::move(enter)), escape_(std::move(escape)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || watched != window_) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier) return false;
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: return enter_();
            case Qt::Key_Escape: return escape_();
            default: return false;
        }
    }

private:
    QWidget* window_;
    std::function<bool()> enter_, escape_;
};

// Enter: the focused push button, else the default one.
bool pressdefault(QWidget* window, const QPointer<QAbstractButton>& accept) {
    auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
    if (focused != nullptr && focused->window() == window && pressable(focused)) {
        focused->click();
        return true;
    }
    if (!pressable(accept)) return false;
    accept->click();
    return true;
}

// Escape: Cancel, else what the close box does.
bool presscancel(QWidget* window, const QPointer<QAbstractButton>& cancel) {
    if (pressable(cancel)) {
        cancel->click();
        return true;
    }
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    return true;
}

void collect(const QLayout* layout, std::vector<QWidget*>& into);

// A radio button stays in the chain when Tab passes it by: it takes the stop
// once it is checked.
bool inchain(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) != 0 || qobject_cast<const QRadioButton*>(w) != nullptr;
}

void collectwidget(QWidget* w, std::vector<QWidget*>& into) {
    if (w->isWindow()) return;
    if (inchain(w)) into.push_back(w);
    // A group box or a panel holds its controls in a layout of its own.
    if (w->layout() != nullptr) collect(w->layout(), into);
}

void collect(const QLayout* layout, std::vector<QWidget*>& into) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() != nullptr)
            collectwidget(item->widget(), into);
        else if (item->layout() != nullptr)
            collect(item->layout(), into);
    }
}

// The radio buttons of which one is checked with `b`: its exclusive button
// group, else the radio buttons outside a group that share its parent.
std::vector<QAbstractButton*> radioset(QAbstractButton* b) {
    if (const QButtonGroup* group = b->group()) {
        if (!group->exclusive()) return {};
        const QList<QAbstractButton*> buttons = group->buttons();
        return {buttons.begin(), buttons.end()};
    }
    if (qobject_cast<QRadioButton*>(b) == nullptr || !b->autoExclusive() || b->parentWidget() == nullptr) return {};
    std::vector<QAbstractButton*> set;
    for (QRadioButton* r : b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (r->group() == nullptr && r->autoExclusive()) set.push_back(r);
    return set;
}

// Tab reaches a radio group at its checked button (the arrow keys move
// within it); with none checked, at each as before.
void tabtochecked(const std::vector<QAbstractButton*>& set) {
    const bool anychecked =
        std::any_of(set.begin(), set.end(), [](const QAbstractButton* b) { return b->isChecked(); });
    for (QAbstractButton* b : set) b->setFocusPolicy(!anychecked || b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void radiostops(const QWidget* window) {
    for (QRadioButton* r : window->findChildren<QRadioButton*>()) {
        tabtochecked(radioset(r));
        if (r->property("kelvorRadioStop").toBool()) continue;
        r->setProperty("kelvorRadioStop", true);
        QObject::connect(r, &QAbstractButton::toggled, r, [r] { tabtochecked(radioset(r)); });
    }
}

}  // namespace

void taborderfromlayout(QWidget* window, QAbstractButton* accept) {
    if (window->layout() == nullptr) return;
    std::vector<QWidget*> chain;
    collect(window->layout(), chain);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    radiostops(window);
    // The first input above or before the default button, else the button.
    QWidget* first = nullptr;
    for (QWidget* w : chain) {
        if (w == accept) break;
        if (qobject_cast<QPushButton*>(w) == nullptr && (w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() &&
            !w->isHidden()) {
            first = w;
            break;
        }
    }
    if (first == nullptr) first = accept;
    if (first == nullptr && !chain.empty()) first = chain.front();
    if (first != nullptr) first->setFocus(Qt::OtherFocusReason);
}

void setdialogkeys(QWidget* window, QAbstractButton* accept, QAbstractButton* cancel) {
    const QPointer<QAbstractButton> yes(accept), no(cancel);
    window->installEventFilter(new DialogKeys(
        window, [window, yes] { return pressdefault(window, yes); }, [window, no] { return presscancel(window, no); }));
    if (auto* button = qobject_cast<QPushButton*>(accept)) button->setDefault(true);
    taborderfromlayout(window, accept);
    markfocus(window);
}

void setwindowkeys(QWidget* window, std::function<void()> enter, std::function<void()> escape) {
    window->installEventFilter(new DialogKeys(
        window,
        [enter] {
            if (enter) enter();
            return true;
        },
        [escape] {
            if (escape) escape();
            return true;
        }));
}

void centreover(QWidget* window, const QWidget* owner) {
    if (owner == nullptr) return;
    owner = owner->window();
    // A window that was never sized takes its layout's size first.
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    // The owner's frame when it has one on the screen, else its own rectangle.
    const QRect over = owner->isVisible() ? owner->frameGeometry() : owner->geometry();
    // A window not yet shown has no frame: it will get one like its owner's.
    const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size()
                                            : owner->frameGeometry().size() - owner->size();
    QRect placed(QPoint(0, 0), window->size() + frame);
    placed.moveCenter(over.center());
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height())));
    }
    window->move(placed.topLeft());
}

}  // namespace kelvor::widgets
