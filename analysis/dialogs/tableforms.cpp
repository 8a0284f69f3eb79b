/*
 * Builds four request forms on the RequestForm frame. Each constructor loads its choices from the
 * context, creates controls in body() that show them, and sets request to a function that calls
 * choices() when it is run, so a request uses what the controls show at that moment. In the forms
 * with check lists, a change handler passes the state after the click to a click rule and writes
 * the corrected checks back with showchecks.
 */
#include "analysis/dialogs/tableforms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/dialogs/formwidgets.h"
#include "analysis/state/subsetstate.h"

namespace kelvor {

namespace {

std::string text(const QLineEdit* box) { return box->text().toStdString(); }

// The context is captured by reference, so callers must pass the form's context_ and not the
// constructor's parameter, which is gone by the time of the first click. Using the button as
// receiver ends the connection with the button.
void helpbutton(QPushButton* b, DialogContext& c, int context) {
    QObject::connect(b, &QPushButton::clicked, b, [&c, context] { c.services.showHelp(context); });
}

}  // namespace

// The parameter is moved into the base class, so the body has to use context_; the parameter is in
// a moved-from state by then.
UnexpectedTableForm::UnexpectedTableForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Table 4 Request", "Table 4: Unexpected Observations", 311, parent) {
    // The frame's Help button gets a fuller text because three more help buttons stand beside the
    // boxes.
    button("Help")->setText("Help: Table 4");
    const UnexpectedTableChoices c = loadunexpectedchoices(context_.settings);
    auto* unhelp = new QPushButton("Help: Unexpected=", this);
    auto* ushelp = new QPushButton("Help: Usort=", this);
    auto* umhelp = new QPushButton("Help: T4max=", this);
    for (QPushButton* b : {unhelp, ushelp, umhelp}) {
        // Keeps Enter in one of the text boxes from pressing a help button.
        b->setAutoDefault(false);
        colourbutton(b, helpcolour);
    }
    // The three rows share one grid, which lines up their boxes and help buttons.
    QGridLayout* rows = addtextcolumn(body());
    unexpected = addtextrow(this, rows, "Unexpected standardized residuals to report=", c.unexpected, unhelp);
    usort = addtextrow(this, rows, "Usort: sort order for unexpected residuals =", c.usort, ushelp);
    limit = addtextrow(this, rows, "T4maximum: maximum number of residuals to report =", c.limit, umhelp);
    helpbutton(unhelp, context_, 182);
    helpbutton(ushelp, context_, 183);
    helpbutton(umhelp, context_, 296);
    request = [this](Destination d) { return t4request(context_, choices(), d); };
}

// The order must follow the fields of UnexpectedTableChoices. All three are strings, so a swap
// would still compile.
UnexpectedTableChoices UnexpectedTableForm::choices() const { return {text(unexpected), text(usort), text(limit)}; }

RulersForm::RulersForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Table 6 Request", "Table 6.0: All Facet Vertical Measure Rulers", 312, parent) {
    const RulersChoices c = loadrulerschoices(context_.settings, context_.subsets.nsubsets);
    QPushButton *verticalhelp = nullptr, *yardstickhelp = nullptr;
    // addtextrow creates the help button and hands it back through verticalhelp, so the connection
    // further down has to come after this call.
    vertical = addtextrow(this, body(), "Columns are: (Vertical=)", c.vertical, &verticalhelp, "Vertical= Help");
    vertical->setPlaceholderText("e.g., (2A, 1N, 3*, #S) ");
    // Built by hand because this row has a caption and a help button but no text box; the four
    // sizes follow in rows of their own.
    auto* sizerow = new QHBoxLayout;
    sizerow->addWidget(new QLabel("Size is: (Yardstick=)", this), 1);
    yardstickhelp = new QPushButton("Yardstick= Help", this);
    yardstickhelp->setAutoDefault(false);
    colourbutton(yardstickhelp, helpcolour);
    sizerow->addWidget(yardstickhelp);
    body()->addLayout(sizerow);
    helpbutton(verticalhelp, context_, 184);
    helpbutton(yardstickhelp, context_, 188);
    width = addtextrow(this, body(), "Width: horizontal columns for facet element display", c.width);
    height = addtextrow(this, body(), "Height: vertical lines (rows) per logit or user unit", c.height);
    lowest = addtextrow(this, body(), "Lowest number on vertical ruler", c.lowest);
    highest = addtextrow(this, body(), "Highest number on vertical ruler", c.highest);
    body()->addWidget(new QLabel("Blank or 0 = default values", this));
    body()->addWidget(new QLabel("Placement of extreme scores:", this));
    // Holds the two placements together as one exclusive choice, so reading bymeasure alone is
    // enough in choices().
    auto* extremes = new QButtonGroup(this);
    atends = new QRadioButton("At ends", this);
    bymeasure = new QRadioButton("By measure", this);
    extremes->addButton(atends);
    extremes->addButton(bymeasure);
    body()->addWidget(atends);
    body()->addWidget(bymeasure);
    (c.bymeasure ? bymeasure : atends)->setChecked(true);
    body()->addWidget(new QLabel("Options:", this));
    barchart = new QCheckBox("Output summary barcharts", this);
    // A separate box rather than a third state: a stored bar chart value of 2 checks both this and
    // the one above, and t6options ignores this one while the other is off.
    barchartall = new QCheckBox("All", this);
    showbox = new QCheckBox("Show unobserved anchored elements", this);
    subsetreport = new QCheckBox("Subsets reported", this);
    for (QCheckBox* b : {barchart, barchartall, showbox, subsetreport}) body()->addWidget(b);
    barchart->setChecked(c.barchart);
    barchartall->setChecked(c.barchartall);
    showbox->setChecked(c.showunobserved);
    subsetreport->setChecked(c.subsetreport);
    subsetreport->setVisible(c.subsetsvisible);
    // Records whether the subset option applies. isVisible() could not serve for this, because it
    // is also false while the form itself is not on screen.
    subsetreport->setProperty("offered", c.subsetsvisible);
    request = [this](Destination d) { return t6request(context_, choices(), d); };
}

RulersChoices RulersForm::choices() const {
    RulersChoices c;
    c.showunobserved = showbox->isChecked();
    // Without the recorded flag, a hidden box could not be told from one on a form that has not
    // been shown yet, and the subset choice would be lost.
    c.subsetsvisible = subsetreport->property("offered").toBool();
    c.subsetreport = c.subsetsvisible && subsetreport->isChecked();
    c.barchart = barchart->isChecked();
    c.barchartall = barchartall->isChecked();
    c.vertical = text(vertical);
    c.width = text(width);
    c.height = text(height);
    c.lowest = text(lowest);
    c.highest = text(highest);
    c.bymeasure = bymeasure->isChecked();
    return c;
}

ScaleStatisticsForm::ScaleStatisticsForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Table 8 Request", "Table 8: Rating Scale Structure Report", 981, parent) {
    const ScaleStatisticsChoices c = loadscalechoices(context_.settings, context_.arrays, context_.models);
    body()->addWidget(new QLabel("Select Facet:", this));
    list = new QListWidget(this);
    // Filled before the handler is connected, so setting the first checks does not run the click
    // rule.
    fillchecklist(list, c.structures.items, c.structures.checked);
    body()->addWidget(list);
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        // Writing checks back changes items and raises itemChanged again. The flag makes those
        // nested calls return at once; otherwise the rule would treat its own corrections as
        // clicks.
        if (busy_) return;
        busy_ = true;
        // The list already holds the toggled state here, which is what tablelistclick expects.
        // Rows and check list indexes agree because both start with "All".
        CheckList l = choices().structures;
        tablelistclick(l, static_cast<std::size_t>(list->row(changed)));
        showchecks(list, l.checked);
        busy_ = false;
    });
    body()->addWidget(new QLabel("Select Subtables:", this));
    numbers = new QCheckBox("Numbers", this);
    barcharts = new QCheckBox("Barcharts for rating scales", this);
    curves = new QCheckBox("Line-printer curves for rating scales", this);
    numbers->setChecked(c.numbers);
    barcharts->setChecked(c.barcharts);
    curves->setChecked(c.curves);
    for (QCheckBox* b : {numbers, barcharts, curves}) body()->addWidget(b);
    request = [this](Destination d) { return t8request(context_, choices(), d); };
}

ScaleStatisticsChoices ScaleStatisticsForm::choices() const {
    ScaleStatisticsChoices c;
    // The item texts are needed along with the checks, since t8options takes the structure number
    // from the start of each text.
    c.structures.items = itemsof(list);
    c.structures.checked = checkedof(list);
    c.numbers = numbers->isChecked();
    c.barcharts = barcharts->isChecked();
    c.curves = curves->isChecked();
    return c;
}

BiasForm::BiasForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Bias/Interaction Request", "Bias/Interaction Reporting", 316, parent) {
    const BiasChoices c = biasload(context_.settings, context_.arrays, context_.state);
    // Has to be set before addDirectionAndLimits runs, because that creates the label showing this
    // number.
    reportfacet_ = c.reportfacet;
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    body()->addLayout(columns);
    // The lists and check boxes go into the two columns, while the last call adds its rows to
    // body() below them. The list handlers use controls created only by the later calls, which
    // works because they are connected after the lists are filled and first run on a click.
    addFacetLists(left, c);
    addArrangementAndOutputs(right, c);
    addDirectionAndLimits(c);
    request = [this](Destination d) { return biasrequest(context_, choices(), d); };
}

void BiasForm::addFacetLists(QVBoxLayout* left, const BiasChoices& c) {
    left->addWidget(new QLabel("Select Facet:", this));
    upper = new QListWidget(this);
    fillchecklist(upper, c.facets, c.upper);
    left->addWidget(upper);
    auto* with = new QLabel("interaction with", this);
    QFont f = with->font();
    f.setBold(true);
    f.setItalic(true);
    with->setFont(f);
    left->addWidget(with);
    left->addWidget(new QLabel("Select Facet:", this));
    lower = new QListWidget(this);
    // Both lists show the same facets in the same order, so choices() takes the item texts from
    // the upper list alone.
    fillchecklist(lower, c.facets, c.lower);
    left->addWidget(lower);
    // One facet per list: the clicked one. The rule gives the same
    // selection again, so the signals it raises itself are kept quiet.
    connect(upper, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        // choices() reads the lists after the toggle; the flag true tells biaslistclick that the
        // click was in the upper list.
        BiasChoices now = choices();
        biaslistclick(now, true, static_cast<std::size_t>(upper->row(changed)));
        showchecks(upper, now.upper);
        // The member is what choices() returns and the label is only its display, so both are
        // updated together. Otherwise the element number would be applied to a facet other than
        // the one shown.
        reportfacet_ = now.reportfacet;
        facetnumber->setText(QString::number(reportfacet_));
    });
    // Unlike the upper list, this one leaves reportfacet_ alone: the facet whose element can be
    // singled out follows the upper list.
    connect(lower, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        BiasChoices now = choices();
        biaslistclick(now, false, static_cast<std::size_t>(lower->row(changed)));
        showchecks(lower, now.lower);
    });
}

void BiasForm::addArrangementAndOutputs(QVBoxLayout* right, const BiasChoices& c) {
    right->addWidget(new QLabel("Select Arrangement:", this));
    right->addWidget(new QLabel("Multiple selections produce multiple Tables", this));
    ascend = new QCheckBox("Ascending", this);
    descend = new QCheckBox("Descending", this);
    measure = new QCheckBox("Bias size order", this);
    fit = new QCheckBox("Bias significance order", this);
    number = new QCheckBox("Element number order", this);
    label = new QCheckBox("Element label order", this);
    // Pairs each box with its loaded flag, so one loop sets and places them. The array order is
    // the order on the form, which is why fit stands before number and label.
    const std::pair<QCheckBox*, bool> arrangement[] = {{ascend, c.ascend}, {descend, c.descend}, {measure, c.measure},
                                                       {fit, c.fit},       {number, c.number},   {label, c.label}};
    for (const auto& [box, on] : arrangement) {
        box->setChecked(on);
        right->addWidget(box);
    }
    right->addWidget(new QLabel("Select Output:", this));
    barchart = new QCheckBox("Table 12. Bar charts", this);
    table13 = new QCheckBox("Table 13. From baseline", this);
    table14 = new QCheckBox("Table 14. Pairwise", this);
    excel13 = new QCheckBox("Table 13 Excel plot", this);
    excel14 = new QCheckBox("Table 14 Excel plot", this);
    const std::pair<QCheckBox*, bool> outputs[] = {
        {barchart, c.barchart}, {table13, c.table13}, {table14, c.table14}, {excel13, c.excel13}, {excel14, c.excel14}};
    // These are independent check boxes without a group, so several outputs can be requested in
    // one go.
    for (const auto& [box, on] : outputs) {
        box->setChecked(on);
        right->addWidget(box);
    }
}

void BiasForm::addDirectionAndLimits(const BiasChoices& c) {
    auto* direction = new QHBoxLayout;
    direction->addWidget(new QLabel("Tables 12, 13: Bias direction =", this));
    // Makes the two directions exclude each other; choices() reads only ability, and false there
    // means difficulty.
    auto* group = new QButtonGroup(this);
    ability = new QRadioButton("(+) Ability", this);
    difficulty = new QRadioButton("(-) Difficulty", this);
    group->addButton(ability);
    group->addButton(difficulty);
    direction->addWidget(ability);
    direction->addWidget(difficulty);
    body()->addLayout(direction);
    (c.ability ? ability : difficulty)->setChecked(true);

    // The limits' boxes and the element's lined up in one column.
    QGridLayout* rows = addtextcolumn(body());
    // The last argument places a short note beside the box, in the position that the Table 4 form
    // uses for its help buttons.
    zsize = addtextrow(this, rows, "Bias reportable size =", c.zsize, new QLabel("0 = all", this));
    zsig = addtextrow(this, rows, "Bias reportable significance =", c.zsig, new QLabel("0 = all, 1.96=5%", this));
    iterations = addtextrow(this, rows, " Iterations stop at =", c.iterations, new QLabel("0 = no limit", this));
    // Assembled by hand because the caption has a changing facet number in its middle, kept as a
    // separate label so that the upper list's handler can update it.
    auto* only = new QHBoxLayout;
    only->addWidget(new QLabel("Only report for facet:", this));
    facetnumber = new QLabel(QString::number(reportfacet_), this);
    only->addWidget(facetnumber);
    only->addWidget(new QLabel("element number:", this));
    only->addStretch();
    // Read once, before anything is added: it is the index of the next free row. After the caption
    // is placed the count is one higher, and asking again would put the box a row below its
    // caption.
    const int last = rows->rowCount();
    rows->addLayout(only, last, 0);
    element = new QLineEdit(this);
    rows->addWidget(element, last, 1);
}

BiasChoices BiasForm::choices() const {
    BiasChoices c;
    c.facets = itemsof(upper);
    c.upper = checkedof(upper);
    c.lower = checkedof(lower);
    // Comes from the member and not from a control, as the facet number is shown in a label the
    // user cannot edit.
    c.reportfacet = reportfacet_;
    c.ascend = ascend->isChecked();
    c.descend = descend->isChecked();
    c.measure = measure->isChecked();
    c.fit = fit->isChecked();
    c.number = number->isChecked();
    c.label = label->isChecked();
    c.barchart = barchart->isChecked();
    c.table13 = table13->isChecked();
    c.table14 = table14->isChecked();
    c.excel13 = excel13->isChecked();
    c.excel14 = excel14->isChecked();
    c.ability = ability->isChecked();
    // The limits and the element number are passed on as typed; no conversion or range check takes
    // place in the form.
    c.zsize = text(zsize);
    c.zsig = text(zsig);
    c.iterations = text(iterations);
    c.element = text(element);
    return c;
}

}  // namespace kelvor
