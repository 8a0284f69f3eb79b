#pragma once
// The message box both graph programs show.
#include <string>

namespace kelvor::graphs {

// Shows `text` under `title` and waits for OK; unattended, or before the
// application exists, the text goes to standard error instead.
void showgraphmessage(const std::string& text, const std::string& title);

}  // namespace kelvor::graphs
