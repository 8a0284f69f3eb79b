#pragma once
// From an output menu's item to its request form: the main window hands over
// the item's request and the forms do the rest.
#include <string>

class QWidget;

namespace kelvor {

struct Analysis;
struct DialogState;
class DialogServices;

// The requests of the Output Tables and Output Files menus, one form each.
enum class RequestCommand {
    unexpectedtable,       // Table 4
    datasummarytable,      // Table 5
    rulerstable,           // Table 6
    measurestable,         // Table 7
    scalestructurestable,  // Table 8
    biastables,            // Tables 12-13-14
    anchorfile,
    graphfile,
    residualfile,
    scorefile,
    simulatedfile,
    subsetfile,
    quillmarfiles,
    specificationsettings,
    modifyspecifications,
};

// Opens the request form of `request`, modeless, owned by `parent`; a form of
// the request still loaded under `parent` is shown and brought to the front
// instead. False when no form answers to the request.
bool openrequestform(RequestCommand request, Analysis& a, DialogState& state, DialogServices& services,
                     QWidget* parent);

}  // namespace kelvor
