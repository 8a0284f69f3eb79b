#pragma once
// The variable list: one text holding every assigned variable as
// code 1, name, code 2, value, code 2, in the order of first assignment.
#include <string>
#include <vector>

namespace kelvor::kelform {

inline constexpr char kVariableNameMark = '\x01';
inline constexpr char kVariableValueMark = '\x02';

// Adds the variable, or replaces its value in place. Returns an empty text, or
// "Vstack format failure: " + name when the entry lacks its closing marker
// (the list is then left as it was).
std::string setvariable(std::string& variablelist, const std::string& name, const std::string& value);

enum class VariableLookup { found, missing, damaged };
// Looks the name up exactly as given (the evaluator passes it in upper case).
VariableLookup findvariable(const std::string& variablelist, const std::string& name, std::string& value);

struct VariableEntry {
    std::string name;
    std::string value;
};
// The entries as the error report lists them; a damaged tail ends the walk.
std::vector<VariableEntry> variableentries(const std::string& variablelist);

}  // namespace kelvor::kelform
