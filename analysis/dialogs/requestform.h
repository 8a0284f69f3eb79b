#pragma once
// The Qt frame of every request form: caption, heading, the six frame
// buttons and the form's own controls above them. A button runs the form's
// request and hides, keeps or closes the form as the request left it.
#include <QDialog>
#include <functional>
#include <string>

#include "analysis/dialogs/requests.h"

class QPushButton;
class QVBoxLayout;
class QCheckBox;
class QRadioButton;
class QListWidget;

namespace kelvor {

class RequestForm : public QDialog {
public:
    RequestForm(DialogContext context, const QString& caption, const QString& heading, int helpcontext,
                QWidget* parent = nullptr);
    QPushButton* button(const QString& caption) const;
    // Where the form's own controls go.
    QVBoxLayout* body() const { return body_; }
    // Runs the form's request for a destination.
    std::function<FormState(Destination)> request;

protected:
    void finish(FormState state);
    QPushButton* addbutton(const QString& caption);
    // Each showing starts at the first input, the Tab order following the
    // controls the form added to the frame.
    void showEvent(QShowEvent* event) override;
    DialogContext context_;

private:
    QVBoxLayout* body_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
    int helpcontext_ = 0;
    QPushButton* main_ = nullptr;  // the default button: Output to Screen
};

// Table 5: no options.
class DataSummaryForm : public RequestForm {
public:
    DataSummaryForm(DialogContext context, QWidget* parent = nullptr);
};

// Table 7: facet list, arrangement options and the unobserved box.
class MeasurementReportsForm : public RequestForm {
public:
    MeasurementReportsForm(DialogContext context, QWidget* parent = nullptr);
    MeasurementReportsChoices choices() const;
    QListWidget* list = nullptr;
    QRadioButton *ascend = nullptr, *descend = nullptr;
    QRadioButton *measure = nullptr, *number = nullptr, *label = nullptr, *fit = nullptr;
    QCheckBox* showbox = nullptr;

private:
    bool busy_ = false;
};

// The anchor file.
class AnchorFileForm : public RequestForm {
public:
    AnchorFileForm(DialogContext context, QWidget* parent = nullptr);
    QCheckBox *anchorflags = nullptr, *currentsetting = nullptr, *withdata = nullptr;
};

// "Compute empirical curves?": modal; answer() is "N" until a button says more.
class EmpiricalCurvesDialog : public QDialog {
public:
    EmpiricalCurvesDialog(Settings& settings, DialogServices& services, QWidget* parent = nullptr);
    const std::string& answer() const { return answer_; }
    QRadioButton *yes = nullptr, *no = nullptr;
    QCheckBox* always = nullptr;
    QPushButton *dograph = nullptr, *cancelgraph = nullptr;

private:
    std::string answer_ = "N";
};

}  // namespace kelvor
