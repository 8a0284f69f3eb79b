/*
 * Stores and finds variables inside one marked text by plain string search. All three functions
 * rely on the same layout and escape nothing, so neither names nor values may contain the two mark
 * codes.
 */
#include "tools/kelform/variablelist.h"

namespace kelvor::kelform {

namespace {
// With a mark on both sides, a search for B does not stop at AB or BC.
std::string variablekey(const std::string& name) { return kVariableNameMark + name + kVariableValueMark; }
}  // namespace

std::string setvariable(std::string& variablelist, const std::string& name, const std::string& value) {
    const std::size_t p = variablelist.find(variablekey(name));
    if (p == std::string::npos) {
        variablelist += variablekey(name) + value + kVariableValueMark;
        return {};
    }
    // The offset skips the name and its two marks: for AB at position 0 the value starts at 4.
    const std::size_t q = variablelist.find(kVariableValueMark, p + name.size() + 2);
    if (q == std::string::npos) return "Vstack format failure: " + name;
    // The tail from q includes the closing mark and all later entries, so their order stays the
    // same.
    variablelist = variablelist.substr(0, p + 1) + name + kVariableValueMark + value + variablelist.substr(q);
    return {};
}

VariableLookup findvariable(const std::string& variablelist, const std::string& name, std::string& value) {
    const std::string key = variablekey(name);
    const std::size_t p = variablelist.find(key);
    if (p == std::string::npos) return VariableLookup::missing;
    const std::size_t start = p + key.size();
    const std::size_t q = variablelist.find(kVariableValueMark, start);
    // On missing or damaged, value is left untouched.
    if (q == std::string::npos) return VariableLookup::damaged;
    value = variablelist.substr(start, q - start);
    return VariableLookup::found;
}

std::vector<VariableEntry> variableentries(const std::string& variablelist) {
    std::vector<VariableEntry> entries;
    std::size_t p = variablelist.find(kVariableNameMark);
    while (p != std::string::npos) {
        const std::size_t n = variablelist.find(kVariableValueMark, p + 1);
        if (n == std::string::npos) break;
        const std::size_t v = variablelist.find(kVariableValueMark, n + 1);
        if (v == std::string::npos) break;
        entries.push_back({variablelist.substr(p + 1, n - p - 1), variablelist.substr(n + 1, v - n - 1)});
        // The search resumes past the closing mark, so an entry's own marks are not read twice.
        p = variablelist.find(kVariableNameMark, v + 1);
    }
    return entries;
}

}  // namespace kelvor::kelform
