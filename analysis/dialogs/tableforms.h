#pragma once
// The request forms of Tables 4, 6 and 8 and of the bias/interaction
// analysis: their controls, filled from the settings, and the choices the
// frame's buttons hand to the requests.
#include "analysis/dialogs/requestform.h"

class QLineEdit;
class QLabel;

namespace kelvor {

// Table 4: threshold, sort order and limit, each with its help button.
class T4form : public RequestForm {
public:
    T4form(DialogContext context, QWidget* parent = nullptr);
    T4Choices choices() const;
    QLineEdit *unexpected = nullptr, *usort = nullptr, *limit = nullptr;
};

// Table 6: Vertical=, the four Yardstick= sizes, extremes and options.
class T6Form : public RequestForm {
public:
    T6Form(DialogContext context, QWidget* parent = nullptr);
    T6Choices choices() const;
    QLineEdit* vertical = nullptr;
    QLineEdit *width = nullptr, *height = nullptr, *lowest = nullptr, *highest = nullptr;
    QRadioButton *atends = nullptr, *bymeasure = nullptr;
    QCheckBox *barchart = nullptr, *barchartall = nullptr, *showbox = nullptr, *subsetreport = nullptr;
};

// Table 8: the structure list and the three subtables.
class T8Form : public RequestForm {
public:
    T8Form(DialogContext context, QWidget* parent = nullptr);
    T8Choices choices() const;
    QListWidget* list = nullptr;
    QCheckBox *numbers = nullptr, *barcharts = nullptr, *curves = nullptr;

private:
    bool busy_ = false;
};

// Bias/interaction: the facet pair, arrangements, outputs and limits.
class BiasForm : public RequestForm {
public:
    BiasForm(DialogContext context, QWidget* parent = nullptr);
    BiasChoices choices() const;
    QListWidget *upper = nullptr, *lower = nullptr;
    QCheckBox *ascend = nullptr, *descend = nullptr, *measure = nullptr, *fit = nullptr, *number = nullptr,
              *label = nullptr;
    QCheckBox *barchart = nullptr, *table13 = nullptr, *table14 = nullptr, *excel13 = nullptr, *excel14 = nullptr;
    QRadioButton *ability = nullptr, *difficulty = nullptr;
    QLineEdit *zsize = nullptr, *zsig = nullptr, *iterations = nullptr, *element = nullptr;
    QLabel* facetnumber = nullptr;

private:
    std::int32_t reportfacet_ = 1;
};

}  // namespace kelvor
