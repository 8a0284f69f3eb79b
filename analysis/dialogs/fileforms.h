#pragma once
// The file request forms: simulated data, specification settings, subset
// anchors, Quillmar, score, residual and graph files, and the two field
// selections of the score and residual files.
#include <QDialog>
#include <QPointer>
#include <vector>

#include "analysis/dialogs/formwidgets.h"
#include "analysis/dialogs/requestform.h"

class QLineEdit;

namespace kelvor {

class HostCommands;

class SimulatedFileForm : public RequestForm {
public:
    SimulatedFileForm(DialogContext context, QWidget* parent = nullptr);
    QRadioButton *matching = nullptr, *crossed = nullptr;
};

class SpecificationFileForm : public RequestForm {
public:
    SpecificationFileForm(DialogContext context, QWidget* parent = nullptr);
};

class SubsetForm : public RequestForm {
public:
    SubsetForm(DialogContext context, QWidget* parent = nullptr);
};

// Rows and columns of the Quillmar file, its anchor sections and cell rule.
class QuillmarForm : public RequestForm {
public:
    QuillmarForm(DialogContext context, QWidget* parent = nullptr);
    QuillmarChoices choices() const;
    QListWidget *rows = nullptr, *columns = nullptr;
    QCheckBox *rowanchor = nullptr, *columnanchor = nullptr, *structureanchor = nullptr;
    QRadioButton *first = nullptr, *last = nullptr, *sum = nullptr, *nodata = nullptr;

private:
    std::vector<std::int32_t> facets_;
};

// The 29 score fields. `withdefault` offers "Make this the default". The
// form shows the run's settings with the changes still waiting in the
// host's queue; its OK posts the selection there for the run's next poll.
class ScoreFieldsForm : public QDialog {
public:
    ScoreFieldsForm(const Settings& s, HostCommands& commands, DialogServices& services, bool withdefault,
                    QWidget* parent = nullptr);
    std::vector<QCheckBox*> fields;
    QPushButton *checkall = nullptr, *uncheckall = nullptr, *done = nullptr, *makedefault = nullptr;
    QPushButton *help = nullptr, *cancel = nullptr;

private:
    std::vector<bool> ticks() const;
};

// The 16 residual fields and the decimals digit, shown and posted as the
// score fields are.
class ResidualFieldsForm : public QDialog {
public:
    ResidualFieldsForm(const Settings& s, HostCommands& commands, DialogServices& services, bool withdefault,
                       QWidget* parent = nullptr);
    std::vector<QCheckBox*> fields;
    QLineEdit* decimals = nullptr;
    QPushButton *checkall = nullptr, *uncheckall = nullptr, *done = nullptr, *makedefault = nullptr;
    QPushButton *help = nullptr, *cancel = nullptr;

private:
    std::vector<bool> ticks() const;
};

// Score files: facets, layout and seven destinations.
class ScoreFileForm : public RequestForm {
public:
    ScoreFileForm(DialogContext context, QWidget* parent = nullptr);
    ScoreChoices choices() const;
    QListWidget* list = nullptr;
    LayoutControls layout;
    QCheckBox* showbox = nullptr;
    // The field selection opened by "Select fields to output".
    QPointer<ScoreFieldsForm> selection;

private:
    void run(FormState (*request)(DialogContext&, ScoreChoices&));
};

// Residual file: layout, responses and seven destinations.
class ResidualFileForm : public RequestForm {
public:
    ResidualFileForm(DialogContext context, QWidget* parent = nullptr);
    ResidualChoices choices() const;
    LayoutControls layout;
    QCheckBox *used = nullptr, *unused = nullptr;
    QPointer<ResidualFieldsForm> selection;
};

// Graph output file: layout and seven destinations.
class GraphForm : public RequestForm {
public:
    GraphForm(DialogContext context, QWidget* parent = nullptr);
    LayoutControls layout;
};

}  // namespace kelvor
