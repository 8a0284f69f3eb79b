#pragma once
// Pieces the Qt forms share: the coloured buttons, the check-box lists and
// the field-layout controls of the score, residual and graph forms.
#include <QString>
#include <vector>

#include "analysis/dialogs/filechoices.h"
#include "analysis/dialogs/tablechoices.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace kelvor {

// Button colours of the forms.
extern const char* const outputcolour;  // light green
extern const char* const speccolour;    // cyan
extern const char* const helpcolour;    // light yellow
extern const char* const cancelcolour;  // light red
extern const char* const selectcolour;  // light blue
void colourbutton(QPushButton* b, const char* rgb);

// A list of check boxes: filled, read and set again without raising its
// change signal.
void fillchecklist(QListWidget* list, const std::vector<std::string>& items, const std::vector<bool>& checked);
std::vector<bool> checkedof(const QListWidget* list);
std::vector<std::string> itemsof(const QListWidget* list);
void showchecks(QListWidget* list, const std::vector<bool>& checked);

// The field-layout controls: separator kind, its character, headings and
// the quote mark.
struct LayoutControls {
    QRadioButton *tab = nullptr, *character = nullptr, *fixed = nullptr;
    QLineEdit* separator = nullptr;
    QCheckBox *headings = nullptr, *quote = nullptr;
    QLineEdit* quotechar = nullptr;
    LayoutChoices choices() const;
};
LayoutControls addlayoutcontrols(QWidget* owner, QVBoxLayout* into, const LayoutChoices& shown);

// A label and a text box on one row, with an optional help button after them.
QLineEdit* addtextrow(QWidget* owner, QVBoxLayout* into, const QString& caption, const std::string& text,
                      QPushButton** help = nullptr, const QString& helpcaption = QString());

// Rows of a caption, a text box and what follows it (a help button, a
// note), their boxes lined up in one column.
QGridLayout* addtextcolumn(QVBoxLayout* into);
QLineEdit* addtextrow(QWidget* owner, QGridLayout* into, const QString& caption, const std::string& text,
                      QWidget* after = nullptr);

}  // namespace kelvor
