/*
 * Maps quote and separator settings to their characters, and those characters to names for
 * display. Only the first letter of a setting is looked at, in either case.
 */
#include "analysis/spec/quotecodes.h"

#include "common/utf8text.h"

namespace kelvor {

std::string quotechar(const std::string& setting) {
    // This must come before setting[0] is read, and it means no quote character.
    if (setting.empty()) return {};
    switch (asciiupper(setting[0])) {
        case 'D':
        case 'Q': return "\"";
        case 'A': return "'";
        case 'C': return ",";
        case 'S': return ";";
        case 'B': return " ";
        case 'N': return {};
        // With an unlisted first letter the whole setting stands for itself, even if it is longer
        // than one character.
        default: return setting;
    }
}

std::string quotename(const std::string& quote) {
    if (quote == "\"") return "Double-quotes";
    if (quote == "'") return "Apostrophes";
    if (quote == ",") return "Commas";
    if (quote == ";") return "Semicolons";
    if (quote == " ") return "Blanks";
    return quote;
}

std::string separatorchar(const std::string& setting) {
    // Here an empty setting means fixed fields, not the absence of a separator.
    if (setting.empty()) return " ";
    switch (asciiupper(setting[0])) {
        case 'T': return "\t";
        case 'Y':
        case 'C': return ",";
        case 'S': return ";";
        case 'N':
        case 'B':
        case 'F': return " ";
        default: return setting;
    }
}

std::string separatorname(const std::string& separator) {
    if (separator == "\t") return "Tabs";
    if (separator == ",") return "Commas";
    if (separator == ";") return "Semicolons";
    // Blank and empty share one name, so the name alone does not tell them apart.
    if (separator == " " || separator.empty()) return "Fixed";
    return separator;
}

}  // namespace kelvor
