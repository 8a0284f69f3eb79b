/*
 * Builds the request dialogs and turns their buttons into report runs. RequestForm lays out the
 * frame; a derived constructor then adds its controls to body() and sets `request`, which an
 * output button calls with its Destination. The FormState that comes back goes to finish(), which
 * keeps, hides or closes the form. Choices are read from the widgets when an output button is
 * pressed, so the form holds no second copy of them. EmpiricalCurvesDialog stands apart: it is
 * modal and leaves its result in answer_ for the caller.
 */
#include "analysis/dialogs/requestform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "analysis/core/runstop.h"
#include "analysis/dialogs/filechoices.h"
#include "analysis/dialogs/formwidgets.h"
#include "analysis/state/settings.h"
#include "common/widgets/dialogkeys.h"
#include "common/widgets/titlewidth.h"

namespace kelvor {

namespace {

// The three components come as text: "255, 128, 128" gives "background-color: rgb(255, 128, 128)".
void colour(QPushButton* b, const char* rgb) { b->setStyleSheet(QString("background-color: rgb(%1)").arg(rgb)); }

}  // namespace

// The base constructor runs before the derived one, so `request` is still empty here; the output
// buttons look it up at each click. A help context of 0 becomes 1.
RequestForm::RequestForm(DialogContext context, const QString& caption, const QString& heading, int helpcontext,
                         QWidget* parent)
    : QDialog(parent), context_(std::move(context)), helpcontext_(helpcontext == 0 ? 1 : helpcontext) {
    setModal(false);
    setWindowTitle(caption + ": F1 for Help");
    // As wide as its title, shown whole.
    setMinimumWidth(widgets::titlewidth(*this));
    // Lets code that is handed context_ take the form off the screen while the request is still
    // working. The lambda holds `this`, so it must not be called after the form is gone.
    context_.hide = [this] { hide(); };
    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(heading, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(14);
    title->setFont(f);
    top->addWidget(title);
    auto* row = new QHBoxLayout;
    body_ = new QVBoxLayout;
    buttons_ = new QVBoxLayout;
    // Stretch 1 gives the spare width to the form's own controls; the button column gets none.
    row->addLayout(body_, 1);
    row->addLayout(buttons_);
    top->addLayout(row);

    QPushButton* spec = addbutton("Modify Specifications");
    colour(spec, "0, 255, 255");
    connect(spec, &QPushButton::clicked, this, [this] { context_.services.showSpecForm(); });
    QPushButton* help = addbutton("Help");
    colour(help, "255, 255, 128");
    connect(help, &QPushButton::clicked, this, [this] { context_.services.showHelp(helpcontext_); });
    QPushButton* cancel = addbutton("Cancel / End");
    colour(cancel, "255, 128, 128");
    connect(cancel, &QPushButton::clicked, this, [this] { finish(FormState::unloaded); });
    const std::pair<const char*, Destination> outputs[] = {{"Output to Screen", Destination::screen},
                                                           {"Temporary Output File", Destination::temporary},
                                                           {"Permanent Output File", Destination::permanent}};
    for (const auto& [text, where] : outputs) {
        QPushButton* b = addbutton(text);
        colour(b, "128, 255, 128");
        // Before C++20 a lambda cannot capture a structured binding, hence the plain copy.
        const Destination d = where;
        if (where == Destination::screen) main_ = b;
        connect(b, &QPushButton::clicked, this, [this, d] {
            // The request runs the run's work: a stop or failure in it ends here.
            if (!request) return;
            // When the run ends inside catchrunend the assignment is not reached and this start
            // value stands: the form is hidden but still loaded.
            FormState state = FormState::hidden;
            catchrunend(context_.a, [&] { state = request(d); });
            finish(state);
        });
    }
    // Enter shows the output on the screen, the quickest look and one that
    // writes no file; Escape is Cancel / End.
    widgets::setdialogkeys(this, main_, cancel);
}

// Spontaneous show events come from the window system, as when a minimised window is restored.
// They are passed over, so the user's place in the form is not disturbed.
void RequestForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) widgets::taborderfromlayout(this, main_);
}

QPushButton* RequestForm::addbutton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever one has the focus instead of the form's default button.
    b->setAutoDefault(false);
    buttons_->addWidget(b);
    return b;
}

// Compares the whole visible text, so a changed caption also has to be changed where it is looked
// up. Gives null when no button has it.
QPushButton* RequestForm::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Closing deletes a form that has WA_DeleteOnClose, as openrequestform sets it. A hidden form
// stays loaded, and the next call for the same request brings it back with its choices.
void RequestForm::finish(FormState state) {
    switch (state) {
        case FormState::visible: break;
        case FormState::hidden: hide(); break;
        case FormState::unloaded: close(); break;
    }
}

DataSummaryForm::DataSummaryForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Table 5 Request", "Table 5: Measurable Data Summary", 981, parent) {
    request = [this](Destination d) { return t5request(context_, d); };
}

MeasurementReportsForm::MeasurementReportsForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Table 7 Request", "Table 7: Facet Measure Report", 97, parent) {
    // The parameter `context` was moved into the base above, so from here on only the member
    // context_ may be read.
    const MeasurementReportsChoices c = loadmeasurementchoices(context_.settings, context_.arrays);
    body()->addWidget(new QLabel("Select Facet:", this));
    list = new QListWidget(this);
    // `items` and `checked` run in parallel: entry i of both makes row i. The rows are filled
    // before itemChanged is connected, so filling does not reach the handler below.
    for (std::size_t i = 0; i < c.facets.items.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(c.facets.items[i]), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.facets.checked[i] ? Qt::Checked : Qt::Unchecked);
    }
    body()->addWidget(list);
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        // setCheckState raises itemChanged again for each row it alters. busy_ turns those nested
        // calls away; without it the handler would call itself for its own changes.
        if (busy_) return;
        busy_ = true;
        // The list already shows the new tick when this reads it. choices() also reads the radio
        // buttons and the box made further down, so no row may change before the constructor has
        // made them.
        CheckList l = choices().facets;
        tablelistclick(l, static_cast<std::size_t>(list->row(changed)));
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(l.checked[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
        busy_ = false;
    });
    body()->addWidget(new QLabel("Select Arrangement:", this));
    // Radio buttons exclude each other within one parent. Two group boxes let a direction and an
    // order be chosen together, such as Descending with Fit order.
    auto* direction = new QGroupBox(this);
    auto* dl = new QVBoxLayout(direction);
    ascend = new QRadioButton("Ascending", direction);
    descend = new QRadioButton("Descending", direction);
    dl->addWidget(ascend);
    dl->addWidget(descend);
    auto* order = new QGroupBox(this);
    auto* ol = new QVBoxLayout(order);
    measure = new QRadioButton("Measure order", order);
    number = new QRadioButton("Element number order", order);
    label = new QRadioButton("Element label order", order);
    fit = new QRadioButton("Fit order", order);
    for (QRadioButton* b : {measure, number, label, fit}) ol->addWidget(b);
    body()->addWidget(direction);
    body()->addWidget(order);
    descend->setChecked(c.descend);
    measure->setChecked(c.measure);
    showbox = new QCheckBox("Show unobserved anchored elements", this);
    showbox->setChecked(c.showunobserved);
    body()->addWidget(showbox);
    request = [this](Destination d) { return t7request(context_, choices(), d); };
}

// Reads the widgets afresh on each call, facets in row order, so index i in the result is row i of
// the list. The click handler relies on this when it writes the ticks back by row.
MeasurementReportsChoices MeasurementReportsForm::choices() const {
    MeasurementReportsChoices c;
    for (int i = 0; i < list->count(); ++i) {
        c.facets.items.push_back(list->item(i)->text().toStdString());
        c.facets.checked.push_back(list->item(i)->checkState() == Qt::Checked);
    }
    c.ascend = ascend->isChecked();
    c.descend = descend->isChecked();
    c.measure = measure->isChecked();
    c.number = number->isChecked();
    c.label = label->isChecked();
    c.fit = fit->isChecked();
    c.showunobserved = showbox->isChecked();
    return c;
}

AnchorFileForm::AnchorFileForm(DialogContext context, QWidget* parent)
    : RequestForm(std::move(context), "Anchorfile= Request", "Anchorfile= output file", 304, parent) {
    // A default-constructed AnchorChoices supplies the starting ticks, so the defaults are kept in
    // that type alone.
    const AnchorChoices designed;
    anchorflags = new QCheckBox("Flag measures as anchor values", this);
    currentsetting = new QCheckBox("Current setting of every specification", this);
    withdata = new QCheckBox("Include data (if any) in specification file", this);
    anchorflags->setChecked(designed.anchorflags);
    currentsetting->setChecked(designed.currentsettings);
    withdata->setChecked(designed.withdata);
    for (QCheckBox* b : {anchorflags, currentsetting, withdata}) body()->addWidget(b);
    request = [this](Destination d) {
        // The three values go in by position; their order here has to follow the order of
        // AnchorChoices.
        const AnchorChoices c{anchorflags->isChecked(), currentsetting->isChecked(), withdata->isChecked()};
        return anchorrequest(context_, c, d);
    };
}

// The button handlers keep references to `settings` and `services`, so both must outlive the
// dialog.
EmpiricalCurvesDialog::EmpiricalCurvesDialog(Settings& settings, DialogServices& services, QWidget* parent)
    : QDialog(parent) {
    setModal(true);
    setWindowTitle("Graph Selection: F1 for Help");
    setMinimumWidth(widgets::titlewidth(*this));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Compute empirical curves?", this));
    // The pair shares the dialog as parent and so excludes each other. A setting of YesNoAsk::no
    // starts on No, any other value on Yes.
    yes = new QRadioButton("Yes", this);
    no = new QRadioButton("No", this);
    row->addWidget(yes);
    row->addWidget(no);
    top->addLayout(row);
    (settings.graphempirical == YesNoAsk::no ? no : yes)->setChecked(true);
    always = new QCheckBox("Always do the same in future", this);
    top->addWidget(always);
    top->addWidget(new QLabel("Reset this on Edit menu: Edit Initial Settings", this));
    auto* buttons = new QHBoxLayout;
    dograph = new QPushButton("Do Graphs", this);
    cancelgraph = new QPushButton("No Graphs", this);
    auto* help = new QPushButton("Help", this);
    colour(dograph, "128, 255, 128");
    colour(cancelgraph, "255, 128, 128");
    colour(help, "255, 255, 128");
    for (QPushButton* b : {dograph, cancelgraph, help}) buttons->addWidget(b);
    top->addLayout(buttons);
    connect(dograph, &QPushButton::clicked, this, [this, &settings, &services] {
        // The answer is stored before accept() ends the dialog, so a caller that waited for it
        // finds answer() ready.
        answer_ = graphselanswer(settings, yes->isChecked(), always->isChecked(), services);
        accept();
    });
    connect(cancelgraph, &QPushButton::clicked, this, [this] {
        answer_ = "N";
        reject();
    });
    connect(help, &QPushButton::clicked, this, [&services] { services.showHelp(1); });
    widgets::setdialogkeys(this, dograph, cancelgraph);
}

}  // namespace kelvor
