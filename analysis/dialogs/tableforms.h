#pragma once
// The request forms of Tables 4, 6 and 8 and of the bias/interaction
// analysis: their controls, filled from the settings, and the choices the
// frame's buttons hand to the requests.
#include "analysis/dialogs/requestform.h"

class QLineEdit;
class QVBoxLayout;
class QLabel;

namespace kelvor {

// Table 4: threshold, sort order and limit, each with its help button.
class UnexpectedTableForm : public RequestForm {
public:
    UnexpectedTableForm(DialogContext context, QWidget* parent = nullptr);
    UnexpectedTableChoices choices() const;
    QLineEdit *unexpected = nullptr, *usort = nullptr, *limit = nullptr;
};

// Table 6: Vertical=, the four Yardstick= sizes, extremes and options.
class RulersForm : public RequestForm {
public:
    RulersForm(DialogContext context, QWidget* parent = nullptr);
    RulersChoices choices() const;
    QLineEdit* vertical = nullptr;
    QLineEdit *width = nullptr, *height = nullptr, *lowest = nullptr, *highest = nullptr;
    QRadioButton *atends = nullptr, *bymeasure = nullptr;
    QCheckBox *barchart = nullptr, *barchartall = nullptr, *showbox = nullptr, *subsetreport = nullptr;
};

// Table 8: the structure list and the three subtables.
class ScaleStatisticsForm : public RequestForm {
public:
    ScaleStatisticsForm(DialogContext context, QWidget* parent = nullptr);
    ScaleStatisticsChoices choices() const;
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
    // The two facet lists, one facet checked in each.
    void addFacetLists(QVBoxLayout* left, const BiasChoices& c);
    // The sort orders and the tables and plots asked for.
    void addArrangementAndOutputs(QVBoxLayout* right, const BiasChoices& c);
    // The bias direction and the limits of what is reported.
    void addDirectionAndLimits(const BiasChoices& c);
    std::int32_t reportfacet_ = 1;
};

}  // namespace kelvor
