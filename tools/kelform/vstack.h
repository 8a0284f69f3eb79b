#pragma once
// The variable list: one text holding every assigned variable as
// code 1, name, code 2, value, code 2, in the order of first assignment.
#include <string>
#include <vector>

namespace kelvor::kelform {

inline constexpr char kVstackName = '\x01';
inline constexpr char kVstackValue = '\x02';

// Adds the variable, or replaces its value in place. Returns an empty text, or
// "Vstack format failure: " + name when the entry lacks its closing marker
// (the list is then left as it was).
std::string vstackset(std::string& vstack, const std::string& name, const std::string& value);

enum class VstackLookup { found, missing, damaged };
// Looks the name up exactly as given (the evaluator passes it in upper case).
VstackLookup vstackfind(const std::string& vstack, const std::string& name, std::string& value);

struct VstackEntry {
    std::string name;
    std::string value;
};
// The entries as the error report lists them; a damaged tail ends the walk.
std::vector<VstackEntry> vstackentries(const std::string& vstack);

}  // namespace kelvor::kelform
