#pragma once
// The title block of a table written without its own status line (a
// sub-table under a heading already shown).
#include <string>

namespace kelvor {

class ReportSink;
struct ReportState;

// `head` becomes the table heading of `state`; then an empty line, the title
// (a "^" starts a new page), the heading and ".", an empty line.
void titleblock(ReportSink& report, const std::string& title, ReportState& state, const std::string& head);

}  // namespace kelvor
