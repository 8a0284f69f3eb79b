/*
 * Finds or creates the form that belongs to a menu request. forms() ties each RequestCommand to an
 * object name and a maker function, and openrequestform walks that table. A form that is still
 * loaded is recognised by its object name among the parent's direct children and shown again;
 * otherwise the maker builds a new one. New forms delete themselves on closing, so a later request
 * starts afresh.
 */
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

// Makes the maker for a form whose constructor takes a DialogContext and a parent. Nothing is
// built until the maker is called, and each call gives a new form with its own context.
template <class Form>
FormMaker request() {
    return [](Analysis& a, DialogState& d, DialogServices& s, QWidget* p) -> QWidget* {
        return new Form(DialogContext{a, s, d, {}}, p);
    };
}

// Each request's form and the name it is found by while loaded.
struct RequestFormEntry {
    // Both `request` and `name` must be unique in the table: the first matching request is taken,
    // and a shared name would bring up another request's form.
    RequestCommand request;
    const char* name;
    FormMaker make;
};

const std::vector<RequestFormEntry>& forms() {
    static const std::vector<RequestFormEntry> table = {
        {RequestCommand::unexpectedtable, "Table 4", request<UnexpectedTableForm>()},
        {RequestCommand::datasummarytable, "Table 5", request<DataSummaryForm>()},
        {RequestCommand::rulerstable, "Table 6", request<RulersForm>()},
        {RequestCommand::measurestable, "Table 7", request<MeasurementReportsForm>()},
        {RequestCommand::scalestructurestable, "Table 8", request<ScaleStatisticsForm>()},
        {RequestCommand::biastables, "Tables 12-13-14", request<BiasForm>()},
        {RequestCommand::anchorfile, "Anchor output file", request<AnchorFileForm>()},
        {RequestCommand::graphfile, "Graph output file", request<GraphForm>()},
        {RequestCommand::residualfile, "Residuals/Responses file", request<ResidualFileForm>()},
        {RequestCommand::scorefile, "Score and Measure files", request<ScoreFileForm>()},
        {RequestCommand::simulatedfile, "Simulated data file", request<SimulatedFileForm>()},
        {RequestCommand::subsetfile, "Subset group-anchor file", request<SubsetForm>()},
        {RequestCommand::quillmarfiles, "Quillmar control", request<QuillmarForm>()},
        {RequestCommand::specificationsettings, "Specification settings", request<SpecificationFileForm>()},
        {RequestCommand::modifyspecifications, "Modify specifications",
         [](Analysis& a, DialogState&, DialogServices& s, QWidget* p) -> QWidget* {
             // SpecForm takes parts of the analysis instead of a DialogContext, so request<Form>()
             // does not fit it.
             return new SpecForm(a.settings, a.report, a.arrays, s, p);
         }},
    };
    return table;
}

}  // namespace

bool openrequestform(RequestCommand request, Analysis& a, DialogState& state, DialogServices& services,
                     QWidget* parent) {
    for (const auto& [command, name, make] : forms()) {
        if (command != request) continue;
        const QString key = QString::fromUtf8(name);
        // A form still loaded (shown, or hidden after an early stop) comes
        // back as it was.
        if (parent != nullptr) {
            // Only direct children are searched, so a form has to pass `parent` on to its QWidget
            // base to be found again. With a null parent there is no search and each call makes a
            // new form.
            for (QWidget* open : parent->findChildren<QWidget*>(key, Qt::FindDirectChildrenOnly)) {
                open->show();
                open->raise();
                open->activateWindow();
                return true;
            }
        }
        QWidget* form = make(a, state, services, parent);
        // This is the name the search above looks for: the form for measurestable is found again
        // as "Table 7".
        form->setObjectName(key);
        // Closing frees the form, while hiding keeps it and its choices for the next call.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return true;
    }
    return false;
}

}  // namespace kelvor
