#include "analysis/dialogs/requestmenu.h"

#include <functional>
#include <map>

#include "analysis/dialogs/requestform.h"

namespace kelvor {

namespace {

using FormMaker = std::function<RequestForm*(DialogContext, QWidget*)>;

const std::map<std::string, FormMaker>& forms() {
    static const std::map<std::string, FormMaker> table = {
        {"Table 5", [](DialogContext c, QWidget* p) { return new T5Form(c, p); }},
        {"Table 7", [](DialogContext c, QWidget* p) { return new T7Form(c, p); }},
        {"Anchor output file", [](DialogContext c, QWidget* p) { return new AncForm(c, p); }},
    };
    return table;
}

}  // namespace

bool openrequestform(const std::string& caption, Analysis& a, DialogState& state, DialogServices& services,
                     QWidget* parent) {
    // The menu captions carry more than the form's name: match by prefix.
    for (const auto& [name, make] : forms()) {
        if (caption.rfind(name, 0) != 0) continue;
        RequestForm* form = make(DialogContext{a, services, state, {}}, parent);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return true;
    }
    return false;
}

}  // namespace kelvor
