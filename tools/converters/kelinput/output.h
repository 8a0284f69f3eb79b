#pragma once
// The kelinput output: its one line writer, the joining rule of list lines
// and rows, the label cleaner and the texts of its description lines.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/converters/kelinput/kelinputstate.h"

namespace kelvor::kelinput {

// Writes one line, without its trailing blanks, ended by CR LF. A line break
// inside the line becomes a blank, so one call is always one line.
void writeoutputline(KelinputState& s, const std::string& line);
// Blanks and control characters: inner runs become one blank, none at the ends.
void collapseblanks(KelinputState& s, std::string& text);

// Items joined by TAB, trailing blanks of the last one removed; a list line
// gets ";" in front (no items: ";" alone, or an empty row).
std::string joinfields(const std::vector<std::string>& items, bool listline);
// A count after "Cases:" or "Variables:": " 120", "-1".
std::string counttext(std::int64_t count);
// The file's last change as "YYYY-MM-DD HH:MM:SS" in local time ("" when unknown).
std::string filedatetext(const std::string& path);
// The file name without folder and extension ("/d/run.2/panel" gives "panel").
std::string sourcenameof(const std::string& path);

}  // namespace kelvor::kelinput
