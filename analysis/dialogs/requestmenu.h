#pragma once
// From an output menu's item to its request form: the main window hands over
// the item's caption and the forms do the rest.
#include <string>

class QWidget;

namespace kelvor {

struct Analysis;
struct DialogState;
class DialogServices;

// Opens the request form of the Output Tables or Output Files item `caption`
// (or "Modify specifications", "Specification settings"), modeless, owned by
// `parent`; a form of the caption still loaded under `parent` is shown and
// brought to the front instead. A single "&" of the caption is a mnemonic,
// "&&" one ampersand. False when no form answers to the caption.
bool openrequestform(const std::string& caption, Analysis& a, DialogState& state, DialogServices& services,
                     QWidget* parent);

}  // namespace kelvor
