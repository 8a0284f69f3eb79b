#pragma once
// The requests of every form: its options checked, then an output request
// built from its choices and carried out (`carryout`, outputrequest.h)
// through the request frame or, for the R, spreadsheet, SPSS and webpage
// kinds, after the save dialog. The Qt forms call these with their controls'
// choices; tests call them with choices of their own.
#include <cstdint>
#include <string>

#include "analysis/dialogs/biaschoices.h"
#include "analysis/dialogs/filechoices.h"
#include "analysis/dialogs/requestframe.h"
#include "analysis/dialogs/specchoices.h"
#include "analysis/dialogs/tablechoices.h"

namespace kelvor {

struct Analysis;
struct DialogState;
class HostCommands;
struct ModelArrays;
struct ModelTables;
struct RunControl;
struct Settings;
struct SubsetTable;

// What every request needs: the run, the main window's services, the
// dialogs' own memory and how to hide the asking form.
struct DialogContext {
    DialogContext(Analysis& run, DialogServices& services, DialogState& state, std::function<void()> hide);
    // The run a request is carried out on: its writers write through the
    // run's report and files (carryout).
    Analysis& a;
    DialogServices& services;
    DialogState& state;
    std::function<void()> hide;
    // The run's parts the forms show first, and the host's queue that the
    // field selections post their changes to.
    Settings& settings;
    HostCommands& commands;
    const ModelArrays& arrays;
    const ModelTables& models;
    const SubsetTable& subsets;
    const RunControl& run;
};

// Shows an option routine's message; true when there was none.
bool nomessage(DialogServices& services, const OptionMessage& m);

FormState t4request(DialogContext& c, const UnexpectedTableChoices& choices, Destination where);
FormState t5request(DialogContext& c, Destination where);
FormState t6request(DialogContext& c, const RulersChoices& choices, Destination where);
FormState t7request(DialogContext& c, const MeasurementReportsChoices& choices, Destination where);
FormState t8request(DialogContext& c, const ScaleStatisticsChoices& choices, Destination where);
// Counts the run's own bias analyses once, so that the dialog's tables
// carry the next numbers.
void biascountstart(const Settings& s, const ModelArrays& m, DialogState& d);
FormState biasrequest(DialogContext& c, const BiasChoices& choices, Destination where);

FormState anchorrequest(DialogContext& c, const AnchorChoices& choices, Destination where);
FormState simulrequest(DialogContext& c, Destination where);
FormState specoutrequest(DialogContext& c, Destination where);
FormState subsetrequest(DialogContext& c, Destination where);
FormState quillmarrequest(DialogContext& c, const QuillmarChoices& choices, Destination where);
FormState graphrequest(DialogContext& c, const LayoutChoices& choices, Destination where);
FormState graphrrequest(DialogContext& c, const LayoutChoices& choices);
FormState graphexcelrequest(DialogContext& c);
FormState graphspssrequest(DialogContext& c, const LayoutChoices& choices);
FormState graphwebrequest(DialogContext& c, const LayoutChoices& choices);

// Score files: one file per chosen facet.
FormState scorerequest(DialogContext& c, ScoreChoices& choices, Destination where);
FormState scorerrequest(DialogContext& c, ScoreChoices& choices);
FormState scoreexcelrequest(DialogContext& c, ScoreChoices& choices);
FormState scorespssrequest(DialogContext& c, ScoreChoices& choices);
FormState scorewebrequest(DialogContext& c, ScoreChoices& choices);

// Residual file.
struct ResidualChoices {
    LayoutChoices layout;
    bool used = true, unused = false;
};
ResidualChoices residualload(const Settings& s);
FormState residualrequest(DialogContext& c, const ResidualChoices& choices, Destination where);
FormState residualrrequest(DialogContext& c, const ResidualChoices& choices);
FormState residualexcelrequest(DialogContext& c);
FormState residualspssrequest(DialogContext& c, const ResidualChoices& choices);
FormState residualwebrequest(DialogContext& c, const ResidualChoices& choices);

}  // namespace kelvor
