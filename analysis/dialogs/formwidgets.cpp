/*
 * Supplies the parts the request forms share: coloured buttons, tickable lists, the field-layout
 * controls and captioned text boxes. Lists are exchanged as vectors with one entry per row, and
 * code that sets ticks does so with the list's signals blocked, so a form's change handler hears
 * user clicks and not its own updates. The functions return plain pointers to widgets that their
 * owner widget deletes, so these must not be used after the owner is gone.
 */
#include "analysis/dialogs/formwidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelvor {

namespace {

// A text box that shows a text longer than itself from its start: when it is
// opened and whenever the focus comes to it, which selects the whole text
// (a dialog shown gives its first input the focus that way), the selection
// is kept with the cursor at its start rather than at its end.
class FromStartLineEdit : public QLineEdit {
public:
    // QLineEdit leaves the cursor after the last character of its initial text, which would scroll
    // a long text to its end.
    FromStartLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) { setCursorPosition(0); }

protected:
    void focusInEvent(QFocusEvent* event) override {
        // The base class goes first because it makes the selection that is tested below.
        QLineEdit::focusInEvent(event);
        const int length = static_cast<int>(text().size());
        // A negative length selects backwards: for a text of 12 characters, setSelection(12, -12)
        // selects them all and leaves the cursor at 0. A focus that did not select the whole text,
        // such as a mouse click, keeps its cursor.
        if (length > 0 && selectedText() == text()) setSelection(length, -length);
    }
};

}  // namespace

// The colours are red, green and blue as text, in the form colourbutton puts between the brackets
// of rgb().
const char* const outputcolour = "128, 255, 128";
const char* const speccolour = "0, 255, 255";
const char* const helpcolour = "255, 255, 128";
const char* const cancelcolour = "255, 128, 128";
const char* const selectcolour = "128, 255, 255";

// Replaces the button's whole style sheet, so a style set earlier is lost and a later call changes
// the colour.
void colourbutton(QPushButton* b, const char* rgb) { b->setStyleSheet(QString("background-color: rgb(%1)").arg(rgb)); }

void fillchecklist(QListWidget* list, const std::vector<std::string>& items, const std::vector<bool>& checked) {
    // Without this, setting the check states would emit itemChanged for items while the list is
    // still half filled.
    const QSignalBlocker quiet(list);
    list->clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(items[i]), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Rows beyond the end of `checked` start unticked. A check state has to be set even then,
        // because Qt draws no check box for an item without one.
        item->setCheckState(i < checked.size() && checked[i] ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<bool> checkedof(const QListWidget* list) {
    std::vector<bool> on;
    for (int i = 0; i < list->count(); ++i) on.push_back(list->item(i)->checkState() == Qt::Checked);
    return on;
}

std::vector<std::string> itemsof(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// Changes ticks only and keeps the items, so it can be called from an itemChanged handler that
// still holds an item pointer.
void showchecks(QListWidget* list, const std::vector<bool>& checked) {
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        list->item(i)->setCheckState(at < checked.size() && checked[at] ? Qt::Checked : Qt::Unchecked);
    }
}

LayoutChoices LayoutControls::choices() const {
    LayoutChoices c;
    // Fixed is the fallback, so it also results if no button is checked.
    c.kind = tab->isChecked()         ? LayoutChoices::Kind::tab
             : character->isChecked() ? LayoutChoices::Kind::character
                                      : LayoutChoices::Kind::fixed;
    // Both texts are returned as typed, whatever the kind and even if empty, so a separator
    // survives a switch to another layout and back.
    c.character = separator->text().toStdString();
    c.headings = headings->isChecked();
    c.quote = quote->isChecked();
    c.quotechar = quotechar->text().toStdString();
    return c;
}

namespace {

QLineEdit* onecharacter(QWidget* owner, const std::string& text) {
    auto* box = new FromStartLineEdit(QString::fromStdString(text), owner);
    box->setAlignment(Qt::AlignCenter);
    box->setMaximumWidth(40);
    return box;
}

}  // namespace

LayoutControls addlayoutcontrols(QWidget* owner, QVBoxLayout* into, const LayoutChoices& shown) {
    // A set of pointers that can be copied freely; the copies refer to the same widgets.
    LayoutControls l;
    l.headings = new QCheckBox("Include column headings", owner);
    l.headings->setChecked(shown.headings);
    into->addWidget(l.headings);
    auto* quoterow = new QHBoxLayout;
    l.quote = new QCheckBox("Labels between quotation marks:", owner);
    l.quote->setChecked(shown.quote);
    l.quotechar = onecharacter(owner, shown.quotechar);
    quoterow->addWidget(l.quote);
    quoterow->addWidget(l.quotechar);
    quoterow->addStretch();
    into->addLayout(quoterow);
    // Keeps the three layout buttons exclusive among themselves, so a form can hold other radio
    // buttons under the same owner.
    auto* group = new QButtonGroup(owner);
    l.tab = new QRadioButton("Tab-separated fields", owner);
    l.character = new QRadioButton("Character-separated fields: character is", owner);
    l.fixed = new QRadioButton("Fixed-length fields", owner);
    l.separator = onecharacter(owner, shown.character);
    for (QRadioButton* b : {l.tab, l.character, l.fixed}) group->addButton(b);
    into->addWidget(l.tab);
    auto* charrow = new QHBoxLayout;
    charrow->addWidget(l.character);
    charrow->addWidget(l.separator);
    charrow->addStretch();
    into->addLayout(charrow);
    into->addWidget(l.fixed);
    switch (shown.kind) {
        case LayoutChoices::Kind::tab: l.tab->setChecked(true); break;
        case LayoutChoices::Kind::character: l.character->setChecked(true); break;
        case LayoutChoices::Kind::fixed: l.fixed->setChecked(true); break;
    }
    return l;
}

QLineEdit* addtextrow(QWidget* owner, QVBoxLayout* into, const QString& caption, const std::string& text,
                      QPushButton** help, const QString& helpcaption) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, owner);
    label->setWordWrap(true);
    auto* box = new FromStartLineEdit(QString::fromStdString(text), owner);
    row->addWidget(label, 1);
    row->addWidget(box);
    // `help` is both switch and result: null means no button, otherwise the caller receives the
    // new button and connects it, as no action is attached here.
    if (help != nullptr) {
        *help = new QPushButton(helpcaption, owner);
        (*help)->setAutoDefault(false);
        colourbutton(*help, helpcolour);
        row->addWidget(*help);
    }
    into->addLayout(row);
    return box;
}

QGridLayout* addtextcolumn(QVBoxLayout* into) {
    auto* grid = new QGridLayout;
    // The caption column takes the spare width, so the text boxes of successive rows line up.
    grid->setColumnStretch(0, 1);
    into->addLayout(grid);
    return grid;
}

QLineEdit* addtextrow(QWidget* owner, QGridLayout* into, const QString& caption, const std::string& text,
                      QWidget* after) {
    // An empty QGridLayout already reports one row. The first call thus gives 1 - 1 = 0, and the
    // second, with one row filled, gives 1 - 0 = 1.
    const int row = into->rowCount() - (into->count() == 0 ? 1 : 0);
    auto* label = new QLabel(caption, owner);
    label->setWordWrap(true);
    auto* box = new QLineEdit(QString::fromStdString(text), owner);
    into->addWidget(label, row, 0);
    into->addWidget(box, row, 1);
    if (after != nullptr) into->addWidget(after, row, 2);
    return box;
}

}  // namespace kelvor
