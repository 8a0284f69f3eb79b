#include "analysis/dialogs/requestmenu.h"

#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "analysis/dialogs/fileforms.h"
#include "analysis/dialogs/requestform.h"
#include "analysis/dialogs/specform.h"
#include "analysis/dialogs/tableforms.h"
#include "analysis/state/analysis.h"

namespace kelvor {

namespace {

using FormMaker = std::function<QWidget*(Analysis&, DialogState&, DialogServices&, QWidget*)>;

template <class Form>
FormMaker request() {
    return [](Analysis& a, DialogState& d, DialogServices& s, QWidget* p) -> QWidget* {
        return new Form(DialogContext{a, s, d, {}}, p);
    };
}

// Menu caption prefixes and their forms.
const std::vector<std::pair<std::string, FormMaker>>& forms() {
    static const std::vector<std::pair<std::string, FormMaker>> table = {
        {"Table 4", request<UnexpectedTableForm>()},
        {"Table 5", request<DataSummaryForm>()},
        {"Table 6", request<RulersForm>()},
        {"Table 7", request<MeasurementReportsForm>()},
        {"Table 8", request<ScaleStatisticsForm>()},
        {"Tables 12-13-14", request<BiasForm>()},
        {"Anchor output file", request<AncForm>()},
        {"Graph output file", request<GraphForm>()},
        {"Residuals/Responses file", request<ResidualFileForm>()},
        {"Score and Measure files", request<ScoreFileForm>()},
        {"Simulated data file", request<SimulatedFileForm>()},
        {"Subset group-anchor file", request<SubsetForm>()},
        {"Quillmar control", request<QuillmarForm>()},
        {"Specification settings", request<SpecOutForm>()},
        {"Modify specifications",
         [](Analysis& a, DialogState&, DialogServices& s, QWidget* p) -> QWidget* {
             return new SpecForm(a.settings, a.report, a.arrays, s, p);
         }},
    };
    return table;
}

// The caption as shown: "&&" is one ampersand, a single "&" marks a mnemonic.
std::string shown(const std::string& caption) {
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            text += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            text += '&';
            ++i;
        }
    }
    return text;
}

}  // namespace

bool openrequestform(const std::string& caption, Analysis& a, DialogState& state, DialogServices& services,
                     QWidget* parent) {
    const std::string wanted = shown(caption);
    // The menu captions carry more than the form's name: match by prefix.
    for (const auto& [name, make] : forms()) {
        if (wanted.rfind(name, 0) != 0) continue;
        const QString key = QString::fromStdString(name);
        // A form still loaded (shown, or hidden after an early stop) comes
        // back as it was.
        if (parent != nullptr) {
            for (QWidget* open : parent->findChildren<QWidget*>(key, Qt::FindDirectChildrenOnly)) {
                open->show();
                open->raise();
                open->activateWindow();
                return true;
            }
        }
        QWidget* form = make(a, state, services, parent);
        form->setObjectName(key);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return true;
    }
    return false;
}

}  // namespace kelvor
