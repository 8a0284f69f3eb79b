#pragma once
// The message box both graph programs show, and the rule both follow for
// their own message windows: nobody to answer, no box.
#include <string>

class QWidget;

namespace kelvor::graphs {

// When nobody can answer a box (unattended, or before the application
// exists) the text goes to standard error: true then, and no box is shown.
bool unansweredtostderr(const std::string& text);

// Shows `text` under `title` over `parent` and waits for OK; with nobody to
// answer, the text goes to standard error instead.
void showgraphmessage(const std::string& text, const std::string& title, QWidget* parent = nullptr);

}  // namespace kelvor::graphs
