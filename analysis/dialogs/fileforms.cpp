/*
 * Builds the dialogs that ask for output files and turns their widgets into choices for the
 * request functions. A form's constructor fills its widgets from the settings and stores a
 * `request` callable; that callable, or an extra destination button, reads the widgets again when
 * it runs, so edits made meanwhile count. The extra buttons pass the resulting state to finish().
 * The two field selections are separate non-modal dialogs that never write the settings they are
 * given: they show a copy and post their result to the host's command queue. The position of a
 * check box in `fields` is the position of its field in the stored selection text.
 */
#include "analysis/dialogs/fileforms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/state/hostcommands.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "common/widgets/dialogkeys.h"

namespace kelvor {

namespace {

// Shows a field selection, or brings the one already shown to the front.
// It belongs to the request form's owner: it may outlive the form.
template <class Form>
void showselection(QPointer<Form>& held, QWidget* form, DialogContext& context) {
    // `held` is a QPointer, so it turns null by itself once the selection is destroyed. A visible
    // selection is reused rather than built again, which keeps ticks not yet confirmed with OK.
    if (held && held->isVisible()) {
        held->raise();
        held->activateWindow();
        return;
    }
    // This test stands after the one for a visible selection, so while the run is stopping an open
    // selection can still be brought forward but no new one appears.
    if (stopping(context.run)) return;
    if (!held) {
        // The parent is the form's own parent, not the form; with the form as parent, closing and
        // destroying the form would take the selection with it. The selection therefore gets
        // references from the context and no pointer to the form. The `true` offers "Make this the
        // default".
        held = new Form(context.settings, context.commands, context.services, true, form->parentWidget());
        // Closing deletes the dialog, which clears `held`; the next request then builds a new one
        // from the settings as they are at that time.
        held->setAttribute(Qt::WA_DeleteOnClose);
    }
    held->show();
}

// Returns its argument so that a button can be created, coloured and connected in one expression.
QPushButton* green(QPushButton* b) {
    colourbutton(b, outputcolour);
    return b;
}

// The font is copied from the label before it is changed, so the family and other attributes of
// the application's font stay; only weight and size differ.
QLabel* heading(QWidget* owner, const QString& text) {
    auto* label = new QLabel(text, owner);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(14);
    label->setFont(f);
    return label;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
// whichever of them Qt picks. Turning that off leaves the dialog keys to setdialogkeys in
// addselectionbuttons.
QPushButton* selectionbutton(QWidget* owner, QLayout* into, const QString& caption, const char* colour) {
    auto* b = new QPushButton(caption, owner);
    b->setAutoDefault(false);
    colourbutton(b, colour);
    into->addWidget(b);
    return b;
}

}  // namespace

SimulatedFileForm::SimulatedFileForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Simulation data file= Request", "Simulation data file=", 307, parent) {
    // `context` has been moved into the base class by now, so this body and its lambdas must use
    // the member `context_`. The same holds in the other request forms.
    auto* group = new QButtonGroup(this);
    matching = new QRadioButton("match existing data structure", this);
    crossed = new QRadioButton("fully crossed \"complete\" data", this);
    group->addButton(matching);
    group->addButton(crossed);
    matching->setChecked(true);
    // Complete data are not offered: the simulation always keeps the design.
    crossed->setVisible(false);
    // The button stays a member of the group but can be neither seen nor used, so `matching`
    // remains the checked one.
    crossed->setEnabled(false);
    body()->addWidget(matching);
    body()->addWidget(crossed);
    // The radio buttons are not passed on: simulrequest receives the context and the destination
    // alone.
    request = [this](Destination d) { return simulrequest(context_, d); };
}

SpecificationFileForm::SpecificationFileForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Specification Settings file= Request", "Specfile= output file", 304, parent) {
    request = [this](Destination d) { return specoutrequest(context_, d); };
}

SubsetForm::SubsetForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Subsetfile= Request", "Subset group-anchor file=", 308, parent) {
    auto* note = new QLabel(
        "Copy-and-paste the relevant piece of this file into your specification file to resolve element "
        "subsetting.",
        this);
    // Without wrapping, the long sentence would set the minimum width of the whole form.
    note->setWordWrap(true);
    body()->addWidget(note);
    request = [this](Destination d) { return subsetrequest(context_, d); };
}

QuillmarForm::QuillmarForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Quillmar Control, Data & Anchor File Creation",
                  "Quillmar Control, Data & Anchor File Creation", 284, parent) {
    const QuillmarChoices c = quillmarload(context_.settings, context_.arrays, context_.models);
    // The list widgets hold captions and ticks but no facet numbers, so the numbers are kept here
    // for choices(). Entry i belongs to row i of both lists, which holds as long as no list row is
    // added, removed or moved after this point.
    facets_ = c.facets;
    body()->addWidget(new QLabel("Select facets for rows:", this));
    rows = new QListWidget(this);
    fillchecklist(rows, c.items, c.rows);
    body()->addWidget(rows);
    body()->addWidget(new QLabel("Select facets for columns:", this));
    columns = new QListWidget(this);
    fillchecklist(columns, c.items, c.columns);
    body()->addWidget(columns);
    auto* lower = new QHBoxLayout;
    auto* anchoring = new QVBoxLayout;
    auto* data = new QVBoxLayout;
    lower->addLayout(anchoring);
    lower->addLayout(data);
    body()->addLayout(lower);
    anchoring->addWidget(new QLabel("Select Anchoring:", this));
    rowanchor = new QCheckBox("Row anchor values", this);
    columnanchor = new QCheckBox("Column anchor values", this);
    structureanchor = new QCheckBox("Scale structure anchor values", this);
    // The enabled state also carries `structureenabled`: choices() reads it back from the check
    // box instead of from a separate member.
    structureanchor->setEnabled(c.structureenabled);
    for (QCheckBox* b : {rowanchor, columnanchor, structureanchor}) anchoring->addWidget(b);
    data->addWidget(new QLabel("Select Data:", this));
    // The group makes these four buttons exclusive among themselves, apart from other radio
    // buttons that share the form as parent.
    auto* group = new QButtonGroup(this);
    first = new QRadioButton("Use first datapoint", this);
    last = new QRadioButton("Use last datapoint", this);
    sum = new QRadioButton("Sum of datapoints", this);
    nodata = new QRadioButton("No data output", this);
    for (QRadioButton* b : {first, last, sum, nodata}) {
        group->addButton(b);
        data->addWidget(b);
    }
    // The load's default for `data` is 1. With another value no button starts checked, and
    // choices() returns 0 until the user picks one.
    first->setChecked(c.data == 1);
    request = [this](Destination d) { return quillmarrequest(context_, choices(), d); };
}

// Rebuilds the structure quillmarload produced, from the present state of the widgets. `items`,
// `facets`, `rows` and `columns` run parallel, so a ticked row 2 in the row list means the facet
// in facets[2].
QuillmarChoices QuillmarForm::choices() const {
    QuillmarChoices c;
    c.items = itemsof(rows);
    c.facets = facets_;
    c.rows = checkedof(rows);
    c.columns = checkedof(columns);
    c.rowanchor = rowanchor->isChecked();
    c.columnanchor = columnanchor->isChecked();
    // Qt also reports a widget as disabled while its parent is, so this must be read while the
    // form is enabled. Structure anchoring counts only when it is both available and ticked.
    c.structureenabled = structureanchor->isEnabled();
    c.structureanchor = c.structureenabled && structureanchor->isChecked();
    // Codes the buttons as 1 to 4 in their order on the form. With "Sum of datapoints" checked the
    // first two tests fail and the third gives 3; with none checked the result is 0.
    c.data = first->isChecked() ? 1 : last->isChecked() ? 2 : sum->isChecked() ? 3 : nodata->isChecked() ? 4 : 0;
    return c;
}

// Field selections.

namespace {

// The index is the zero-based position of the field's flag, so reordering these captions would
// mislabel the stored selections. The text at index 10 is not shown: ScoreFieldsForm takes that
// caption from pointfieldcaption.
const char* const scorefieldcaptions[29] = {"Raw score",
                                            "Response count",
                                            "Raw average score",
                                            "Fair average score",
                                            "Measure",
                                            "Standard error",
                                            "Infit mean-square",
                                            "Infit standardized - t",
                                            "Outfit mean-square",
                                            "Outfit standardized - t",
                                            "Point-biserial",
                                            "Point-measure-Exp",
                                            "Discrimination",
                                            "Displacement",
                                            "Status code",
                                            "Group number",
                                            "Weight",
                                            "Sign",
                                            "Infit Chi-square",
                                            "Infit d.f.",
                                            "Infit chi-square prob.",
                                            "Outfit chi-square",
                                            "Outfit d.f.",
                                            "Outfit chi-square prob.",
                                            "Element number",
                                            "Element label",
                                            "Facet number",
                                            "Facet label",
                                            "Element number after statistics"};

// The residual fields by position; twelve faces the decimals digit.
const char* const residualfieldcaptions[16] = {
    "Observation",           "Step count", "Expected value",  "Residual",     "Model Variance",
    "Standardized residual", "Weight",     "Log-probability", "Measure",      "Element numbers",
    "Element labels",        "Hidden",     "Status",          "Displacement", "Element measures",
    "Most probable cat."};

// The column of each residual field on the form.
const int residualfieldcolumn[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 2, 1};

// The six buttons of a field selection, kept in the form's own members; the
// ones that act alike on both selections are connected here.
template <class Form>
void addselectionbuttons(Form* form, QVBoxLayout* top, bool withdefault, DialogServices& services, int helptopic) {
    // The form type is a template parameter because the two selections share member names but no
    // common base that declares them. `done` and `makedefault` are created but not connected here,
    // since what they post differs by form.
    auto* upper = new QHBoxLayout;
    auto* lower = new QHBoxLayout;
    upper->addStretch();
    form->checkall = selectionbutton(form, upper, "Check all", selectcolour);
    form->uncheckall = selectionbutton(form, upper, "Uncheck all", selectcolour);
    form->done = selectionbutton(form, lower, "OK", outputcolour);
    form->makedefault = selectionbutton(form, lower, "Make this the default", "255, 128, 255");
    form->cancel = selectionbutton(form, lower, "Cancel / End", cancelcolour);
    form->help = selectionbutton(form, lower, "Help", helpcolour);
    // Disabled as well as hidden, so the button cannot be reached in any way when the default is
    // not offered.
    form->makedefault->setVisible(withdefault);
    form->makedefault->setEnabled(withdefault);
    top->addLayout(upper);
    top->addLayout(lower);
    // The lambda reads `fields` at the click, not now. On the residual form it also ticks the
    // hidden twelfth box, whose place in the selection text belongs to the decimals digit.
    QObject::connect(form->checkall, &QPushButton::clicked, form, [form] {
        for (QCheckBox* box : form->fields) box->setChecked(true);
    });
    QObject::connect(form->uncheckall, &QPushButton::clicked, form, [form] {
        for (QCheckBox* box : form->fields) box->setChecked(false);
    });
    // `services` is captured by reference and must outlive the dialog, while `helptopic` is
    // copied. With `form` as the context object, Qt drops the connection when the form is
    // destroyed.
    QObject::connect(form->help, &QPushButton::clicked, form, [&services, helptopic] { services.showHelp(helptopic); });
    // Closing posts nothing, so ticks changed since the last OK or "Make this the default" are
    // dropped.
    QObject::connect(form->cancel, &QPushButton::clicked, form, [form] { form->close(); });
    // Comes last because it needs both buttons to exist already.
    widgets::setdialogkeys(form, form->done, form->cancel);
}

// The settings as the run will have them once it has taken the changes
// still waiting: a selection reopened at once shows its own OK.
Settings withwaiting(const Settings& s, const HostCommands& commands) {
    // The waiting changes are applied to a copy. The run's own settings stay as they are and take
    // the same changes later, at the poll.
    Settings now = s;
    commands.applywaiting(now);
    return now;
}

// The run takes a selection at its next poll, as it takes the settings editor's OK.
void postselection(HostCommands& commands, std::string Settings::*field, std::string selection) {
    // The command runs after this call has returned, and perhaps after the dialog is gone, so the
    // lambda owns the text and holds no reference to the form. It assigns the one member `field`
    // points to, which leaves other settings changed in the meantime untouched.
    commands.post(
        HostCommand::settingschange([field, selection = std::move(selection)](Settings& s) { s.*field = selection; }));
}

// Keeps the order of `boxes`, and with it the field positions the selection texts rely on.
std::vector<bool> tickedof(const std::vector<QCheckBox*>& boxes) {
    std::vector<bool> on;
    for (const QCheckBox* b : boxes) on.push_back(b->isChecked());
    return on;
}

}  // namespace

ScoreFieldsForm::ScoreFieldsForm(const Settings& settings, HostCommands& commands, DialogServices& services,
                                 bool withdefault, QWidget* parent)
    : QDialog(parent) {
    // The copy is used during construction only. The button handlers keep references to `commands`
    // and `services`, which must therefore live as long as the dialog.
    const Settings s = withwaiting(settings, commands);
    setModal(false);
    setWindowTitle("Score Output File Field Selection: F1 for Help");
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading(this, "Select fields to output to Score Files:"));
    auto* grid = new QGridLayout;
    // Indexed below without a bounds check, so scorefieldticks has to return at least 29 entries,
    // also for a short or empty setting.
    const std::vector<bool> shown = scorefieldticks(s.scorefields);
    for (int i = 0; i < 29; ++i) {
        const QString caption =
            i == 10 ? QString::fromStdString(pointfieldcaption(s.ptbiserial)) : QString(scorefieldcaptions[i]);
        auto* box = new QCheckBox(caption, this);
        box->setChecked(shown[static_cast<std::size_t>(i)]);
        // Fills the grid downwards, ten boxes to a column. Field index 9 goes to row 9 of column
        // 0, index 10 to row 0 of column 1, and index 28 to row 8 of column 2.
        grid->addWidget(box, i % 10, i / 10);
        fields.push_back(box);
    }
    top->addLayout(grid);
    addselectionbuttons(this, top, withdefault, services, 1003);
    // The ticks are read and posted before close(), because closing may lead to the dialog's
    // deletion. The post only queues the change; the settings have not yet changed when the dialog
    // disappears.
    connect(done, &QPushButton::clicked, this, [this, &commands] {
        postselection(commands, &Settings::scorefields, scorefieldsfrom(ticks()));
        close();
    });
    // One call to scoredefault serves both purposes: it stores the default and returns the same
    // selection text, which is posted so the current run uses it too. The dialog stays open, and
    // the new caption confirms the click.
    connect(makedefault, &QPushButton::clicked, this, [this, &commands, &services] {
        postselection(commands, &Settings::scorefields, scoredefault(ticks(), services));
        makedefault->setText("Default done");
    });
}

std::vector<bool> ScoreFieldsForm::ticks() const { return tickedof(fields); }

ResidualFieldsForm::ResidualFieldsForm(const Settings& settings, HostCommands& commands, DialogServices& services,
                                       bool withdefault, QWidget* parent)
    : QDialog(parent) {
    const Settings s = withwaiting(settings, commands);
    setModal(false);
    setWindowTitle("Response Output File Field Selection: F1 for Help");
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading(this, "Select fields for Response file:"));
    auto* grid = new QGridLayout;
    // Needs at least 16 entries, one for each box, the hidden one included.
    const std::vector<bool> shown = residualfieldticks(s.residualfields);
    // The next free row of each column. Fields are not grouped by column, so a running count
    // avoids gaps: index 12 lands in row 3 of column 2, index 13 in row 4 of column 0, and index
    // 15 in row 4 of column 1.
    int rows[3] = {0, 0, 0};
    for (int i = 0; i < 16; ++i) {
        auto* box = new QCheckBox(residualfieldcaptions[i], this);
        box->setChecked(shown[static_cast<std::size_t>(i)]);
        // Stored before the hidden box is skipped, so ticks() returns 16 values and the fields
        // after the twelfth keep their positions.
        fields.push_back(box);
        // The box gets no grid cell and takes no row, but the dialog still owns it as its parent.
        if (i == 11) {
            box->setVisible(false);  // faces the decimals digit
            continue;
        }
        const int column = residualfieldcolumn[i];
        grid->addWidget(box, rows[column]++, column);
    }
    top->addLayout(grid);
    auto* decimalrow = new QHBoxLayout;
    decimalrow->addWidget(new QLabel("Decimal places:", this));
    // The digit is cut out of the selection text for editing, and residualfieldsfrom puts it back
    // when the selection is posted.
    decimals = new QLineEdit(QString::fromStdString(residualfielddecimals(s.residualfields)), this);
    decimals->setMaximumWidth(40);
    decimalrow->addWidget(decimals);
    decimalrow->addStretch();
    top->addLayout(decimalrow);
    addselectionbuttons(this, top, withdefault, services, 1);
    // The decimals are handed over as typed; residualfieldsfrom reduces them to one digit, so "3"
    // and "35" give the same selection.
    connect(done, &QPushButton::clicked, this, [this, &commands] {
        postselection(commands, &Settings::residualfields, residualfieldsfrom(ticks(), decimals->text().toStdString()));
        close();
    });
    connect(makedefault, &QPushButton::clicked, this, [this, &commands, &services] {
        // The typed decimals go into the stored default as well, so the default file entry and the
        // posted selection agree.
        postselection(commands, &Settings::residualfields,
                      residualdefault(ticks(), decimals->text().toStdString(), services));
        makedefault->setText("Default done");
    });
}

std::vector<bool> ResidualFieldsForm::ticks() const { return tickedof(fields); }

// Score files.

ScoreFileForm::ScoreFileForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Score file Request", "Score and Measure Files", 267, parent) {
    const ScoreChoices c = scoreload(context_.settings, context_.arrays);
    body()->addWidget(new QLabel("Select Facets:", this));
    list = new QListWidget(this);
    fillchecklist(list, c.facets.items, c.facets.checked);
    body()->addWidget(list);
    // Row 0 is "All", and the changed row tells scorelistclick which side of the rule applies. If
    // "All" is ticked and the user ticks row 2, the handler unticks row 0 and keeps row 2.
    // showchecks blocks the list's signals; otherwise its own changes would call this handler
    // again.
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        std::vector<std::string> items = itemsof(list);
        CheckList l{items, checkedof(list)};
        scorelistclick(l, static_cast<std::size_t>(list->row(changed)));
        showchecks(list, l.checked);
    });
    body()->addWidget(new QLabel("Select File Format:", this));
    layout = addlayoutcontrols(this, body(), c.layout);
    showbox = new QCheckBox("Show unobserved elements", this);
    showbox->setChecked(c.showunobserved);
    body()->addWidget(showbox);
    // scorerequest takes the choices by reference and may change them: with no facet ticked it
    // means every facet and ticks "All". Copying the checks back makes the list show what was
    // really asked for.
    request = [this](Destination d) {
        ScoreChoices now = choices();
        const FormState state = scorerequest(context_, now, d);
        showchecks(list, now.facets.checked);
        return state;
    };
    connect(green(addbutton("Output to Webpage")), &QPushButton::clicked, this, [this] { run(scorewebrequest); });
    connect(green(addbutton("Output to SPSS")), &QPushButton::clicked, this, [this] { run(scorespssrequest); });
    connect(green(addbutton("Output to Excel")), &QPushButton::clicked, this, [this] { run(scoreexcelrequest); });
    connect(green(addbutton("Output to R Statistics")), &QPushButton::clicked, this, [this] { run(scorerrequest); });
    QPushButton* fieldsel = addbutton("Select fields to output");
    colourbutton(fieldsel, selectcolour);
    // The button's handler gives `selection` by reference, so showselection can fill it and find
    // the same dialog on the next click.
    connect(fieldsel, &QPushButton::clicked, this, [this] { showselection(selection, this, context_); });
}

// The path of the four extra destinations. The parameter hides the member of the same name, which
// takes a destination and is not used here. The list is brought up to date before finish() acts on
// the state.
void ScoreFileForm::run(FormState (*request)(DialogContext&, ScoreChoices&)) {
    ScoreChoices now = choices();
    const FormState state = request(context_, now);
    showchecks(list, now.facets.checked);
    finish(state);
}

// Returns a fresh value at each call, so a request function may alter its copy without touching
// the widgets.
ScoreChoices ScoreFileForm::choices() const {
    ScoreChoices c;
    c.facets.items = itemsof(list);
    c.facets.checked = checkedof(list);
    c.layout = layout.choices();
    c.showunobserved = showbox->isChecked();
    return c;
}

// Residual file.

ResidualFileForm::ResidualFileForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Residual output file Request", "Response-level output  file", 1, parent) {
    const ResidualChoices c = residualload(context_.settings);
    layout = addlayoutcontrols(this, body(), c.layout);
    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel("Status:", this));
    auto* boxes = new QVBoxLayout;
    used = new QCheckBox("Responses used for estimation", this);
    unused = new QCheckBox("Responses not used for estimation", this);
    used->setChecked(c.used);
    unused->setChecked(c.unused);
    boxes->addWidget(used);
    boxes->addWidget(unused);
    status->addLayout(boxes);
    body()->addLayout(status);
    // The two status boxes are independent, so both, one or neither may be ticked; they are passed
    // on as they stand.
    request = [this](Destination d) { return residualrequest(context_, choices(), d); };
    connect(green(addbutton("Output to Webpage")), &QPushButton::clicked, this,
            [this] { finish(residualwebrequest(context_, choices())); });
    connect(green(addbutton("Output to SPSS")), &QPushButton::clicked, this,
            [this] { finish(residualspssrequest(context_, choices())); });
    // Unlike its neighbours this request takes no choices, so the layout and status boxes on the
    // form are not handed to it.
    connect(green(addbutton("Output to Excel")), &QPushButton::clicked, this,
            [this] { finish(residualexcelrequest(context_)); });
    connect(green(addbutton("Output to R Statistics")), &QPushButton::clicked, this,
            [this] { finish(residualrrequest(context_, choices())); });
    QPushButton* fieldsel = addbutton("Select fields to output");
    colourbutton(fieldsel, selectcolour);
    connect(fieldsel, &QPushButton::clicked, this, [this] { showselection(selection, this, context_); });
}

// Starts from the defaults of ResidualChoices and overwrites the layout and the two status flags
// with what the form shows.
ResidualChoices ResidualFileForm::choices() const {
    ResidualChoices c;
    c.layout = layout.choices();
    c.used = used->isChecked();
    c.unused = unused->isChecked();
    return c;
}

// Graph output file.

GraphForm::GraphForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Graph output file Request", "Graph output  file", 305, parent) {
    // This form adds no choices of its own beyond the layout, so it needs no choices() method: the
    // handlers ask `layout` directly at each click.
    layout = addlayoutcontrols(this, body(), layoutload(context_.settings));
    request = [this](Destination d) { return graphrequest(context_, layout.choices(), d); };
    connect(green(addbutton("Output to Webpage")), &QPushButton::clicked, this,
            [this] { finish(graphwebrequest(context_, layout.choices())); });
    connect(green(addbutton("Output to SPSS")), &QPushButton::clicked, this,
            [this] { finish(graphspssrequest(context_, layout.choices())); });
    // The layout is not passed here, since this request takes the context alone.
    connect(green(addbutton("Output to Excel")), &QPushButton::clicked, this,
            [this] { finish(graphexcelrequest(context_)); });
    connect(green(addbutton("Output to R Statistics")), &QPushButton::clicked, this,
            [this] { finish(graphrrequest(context_, layout.choices())); });
}

}  // namespace kelvor
