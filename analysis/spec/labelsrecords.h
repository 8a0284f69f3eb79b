#pragma once
// Reading the Labels= scratch file back, shared by the two passes of the
// labels processing.
#include <cstdint>
#include <string>

namespace kelvor {

struct Settings;
struct SpecState;
struct SpecSteps;
class ProgressControl;
class SpecFiles;
class TextFiles;

// Opens the scratch file `path` as file 24 for input; error 50 when it cannot
// be read. False then, or when the run is stopping.
bool labelsopen(const std::string& path, TextFiles& text, SpecFiles& files, const ProgressControl& control);
// Reads the next record: its line number becomes `linecount`, its text
// `specline`, and the text is split into `fields`/`splitlast`. At the end of
// the file the line is "*".
void labelsrecord(SpecState& s, TextFiles& files, const Settings& settings);
// Field k (1..) of the split record ("" beyond the last one).
const std::string& labelsfield(const SpecState& s, std::int32_t k);
// The element numbers field 1 of the record names (one number or a range),
// lowest first; false with the error in `errornumber` when it names none.
bool labelsrange(const SpecState& s, std::int16_t& errornumber, std::int32_t& first, std::int32_t& last);
// Reads records while field 1 is "*" and the file is not at its end.
void labelsskipstars(SpecState& s, TextFiles& files, const Settings& settings);
// Passes over the keyword record just read and the "*" records after it.
void labelsskipkeyword(SpecState& s, TextFiles& files, const Settings& settings);
bool labelsatend(const TextFiles& files);
// A progress tick and a key poll; true when the processing is to return now
// (stop request, pending error or fast-forward).
bool labelscheckpoint(ProgressControl& control);

// The passes after the element index table (second pass; anchor step).
void labelsvalues(SpecSteps& p);

}  // namespace kelvor
