/*
 * Builds a non-modal dialog from the SpecChoices that specload returns and reads the same widgets
 * back in choices(). OK passes that result to specapply along with the settings, report and arrays
 * given to the constructor, then closes; Cancel closes with nothing written. The click handlers
 * keep references to those objects, so they must outlive the form. The controls are filled once,
 * in the constructor, so a form left open does not follow later changes of the settings.
 */
#include "analysis/dialogs/specform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/dialogs/dialogservices.h"
#include "analysis/dialogs/formwidgets.h"
#include "common/widgets/dialogkeys.h"

namespace kelvor {

namespace {

// An option row: its label and two or three exclusive choices.
void optionrow(QWidget* owner, QVBoxLayout* into, const QString& caption,
               std::initializer_list<QRadioButton*> options) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, owner));
    // The group is what limits the exclusion to this row. All radio buttons of the form share one
    // parent, and Qt makes ungrouped siblings exclude each other, so checking "Real" would
    // otherwise clear the ASCII choice.
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* b : options) {
        group->addButton(b);
        row->addWidget(b);
    }
    // Takes up the spare width, so the buttons stay next to their caption instead of spreading
    // over the row.
    row->addStretch();
    into->addLayout(row);
}

// toStdString encodes as UTF-8, so an accented letter in the title comes back as two or more
// bytes.
std::string text(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

SpecForm::SpecForm(Settings& s, ReportState& report, ModelArrays& m, DialogServices& services, QWidget* parent)
    : QDialog(parent) {
    setModal(false);
    setWindowTitle("Modify Output Specifications: F1 for Help");
    // Numbers such as Umean and Udecim arrive as text and are edited as text; what the user types
    // goes back to specapply unchecked.
    const SpecChoices c = specload(s, m);
    auto* top = new QVBoxLayout(this);
    title = addtextrow(this, top, "Title: heading line on each output table:", c.title);
    juxtapose = addtextrow(
        this, top, "Juxtapose: Column headings after this many lines, or 0 for no intermediate headings", c.juxtapose);
    umean = addtextrow(this, top, "Umean: mean of centered measures", c.umean);
    uscale = addtextrow(this, top, "Uscale: number of user-scaled units per logit", c.uscale);
    udecimals = addtextrow(this, top, "Udecim: number of decimal places for measures", c.udecimals);
    lefthand = new QCheckBox("Left-hand placement of row labels = Yes", this);
    totalscore = new QCheckBox("Total score (includes extreme responses) = Yes", this);
    lefthand->setChecked(c.lefthand);
    totalscore->setChecked(c.totalscore);
    top->addWidget(lefthand);
    top->addWidget(totalscore);
    asciino = new QRadioButton("No", this);
    asciiyes = new QRadioButton("Yes +", this);
    asciiweb = new QRadioButton("Webpage", this);
    // A loaded code other than 'N' or 'W' checks "Yes +", and choices() falls back to 'Y' in the
    // same way, so the two mappings must be changed together.
    optionrow(this, top, "Table format: ASCII=", {asciino, asciiyes, asciiweb});
    (c.ascii == 'N' ? asciino : c.ascii == 'W' ? asciiweb : asciiyes)->setChecked(true);
    real = new QRadioButton("Real", this);
    model = new QRadioButton("Model", this);
    optionrow(this, top, "Standard errors:", {real, model});
    (c.realerrors ? real : model)->setChecked(true);
    boxyes = new QRadioButton("Show boxes", this);
    boxno = new QRadioButton("Hide boxes", this);
    optionrow(this, top, "Boxes around Tables:", {boxyes, boxno});
    (c.boxes ? boxyes : boxno)->setChecked(true);
    positive = addtextrow(this, top, "Positively-oriented facets", c.positive);
    negative = addtextrow(this, top, "Negatively-oriented facets", c.negative);
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton("OK", this);
    cancel = new QPushButton("Cancel", this);
    help = new QPushButton("Help", this);
    colourbutton(ok, outputcolour);
    colourbutton(cancel, cancelcolour);
    colourbutton(help, helpcolour);
    for (QPushButton* b : {ok, cancel, help}) {
        // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of
        // them unless this is turned off.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    // The choices are read at the click, not when the form is built. The write-back has to come
    // before close(), since the widgets are its source.
    connect(ok, &QPushButton::clicked, this, [this, &s, &report, &m] {
        specapply(s, report, m, choices());
        close();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    // No help topic of its own: the general one.
    connect(help, &QPushButton::clicked, this, [&services] { services.showHelp(1); });
    widgets::setdialogkeys(this, ok, cancel);
}

// Takes a snapshot of the controls without changing a setting, so it can be called at any time
// while the form exists.
SpecChoices SpecForm::choices() const {
    SpecChoices c;
    c.title = text(title);
    c.juxtapose = text(juxtapose);
    c.umean = text(umean);
    c.uscale = text(uscale);
    c.udecimals = text(udecimals);
    c.lefthand = lefthand->isChecked();
    c.totalscore = totalscore->isChecked();
    c.ascii = asciino->isChecked() ? 'N' : asciiweb->isChecked() ? 'W' : 'Y';
    // One button of each pair is enough to read, because the group keeps the other in the opposite
    // state.
    c.realerrors = real->isChecked();
    c.boxes = boxyes->isChecked();
    c.positive = text(positive);
    c.negative = text(negative);
    return c;
}

}  // namespace kelvor
