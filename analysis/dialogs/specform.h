/*
 * The constructor fills the controls and choices() collects them again. The controls are public
 * pointers owned by the dialog through Qt parenting, so callers may read or set them but must not
 * delete them or keep them after the dialog is gone.
 */
#pragma once
// "Modify Output Specifications": the reporting settings of a finished run,
// written back by OK.
#include <QDialog>

#include "analysis/dialogs/specchoices.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvor {

class DialogServices;

class SpecForm : public QDialog {
public:
    SpecForm(Settings& s, ReportState& report, ModelArrays& m, DialogServices& services, QWidget* parent = nullptr);
    SpecChoices choices() const;
    QLineEdit *title = nullptr, *juxtapose = nullptr, *umean = nullptr, *uscale = nullptr, *udecimals = nullptr;
    QCheckBox *lefthand = nullptr, *totalscore = nullptr;
    QRadioButton *asciino = nullptr, *asciiyes = nullptr, *asciiweb = nullptr;
    QRadioButton *real = nullptr, *model = nullptr;
    QRadioButton *boxyes = nullptr, *boxno = nullptr;
    QLineEdit *positive = nullptr, *negative = nullptr;
    QPushButton *ok = nullptr, *cancel = nullptr, *help = nullptr;
};

}  // namespace kelvor
