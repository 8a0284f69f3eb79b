#pragma once
// The one-letter codes of QM= and CSV=, their characters and their names.
#include <string>

namespace kelvor {

// QM= setting to the quote character ("" for none).
std::string quotechar(const std::string& setting);
// Quote character to its name ("Double-quotes" ...).
std::string quotename(const std::string& quote);
// CSV= setting to the field separator (" " for fixed fields).
std::string separatorchar(const std::string& setting);
// Separator to its name ("Tabs" ...).
std::string separatorname(const std::string& separator);

}  // namespace kelvor
