#pragma once
// The data display of Query=: one screen line per decision about a data line
// or a response, and, for the decisions to be inspected one at a time, a wait
// for the Query menu's answer.
#include <cstdint>
#include <string>

namespace kelvor {

class Host;
class PassControl;

// The line a display type shows for `text` (type 1 to 14).
std::string datumline(std::int16_t type, const std::string& text);
// Whether the display of this type waits for an answer.
bool datumwaits(std::int16_t type);

// Shows the display of type `query` (the caller's `query`, set to the type)
// and, for the waiting types, waits for the Query menu: "Q" turns the display
// off (`query` 0), "Y" on again. Afterwards `query` is -1 unless the menu
// turned it off or the run is stopping; `text` holds the answer after a wait.
// The lines and the key poll go to `control`, the menu's answer comes from `host`.
void datumerror(PassControl& control, Host& host, std::int16_t& query, std::string& text);

}  // namespace kelvor
