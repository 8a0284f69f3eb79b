#pragma once
// Elements that the data name and Labels= does not list: each is kept once,
// sorted for Table 2's ready-made Labels= list, and the first of a run gets
// the warning "Check (1)?" with the data line as read and as processed.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/state/datastate.h"
#include "analysis/state/labelsstate.h"

namespace kelvor {

class PassControl;
struct ModelArrays;
struct Settings;
struct SpecState;

// What the warning "Check (1)?" reads and where it goes: the data line as read
// (`spec.specline`) and as split (`spec.fields`), the run's warning lines.
struct UnlistedCheck {
    const ModelArrays& arrays;
    const SpecState& spec;
    const Settings& settings;
    const LabelsState& labels;
    DataState& data;
    std::string& outputline;  // the warning's last line, kept as the run's current line
    PassControl& control;
};

// Adds the element of entered position `k` of `facet` (number `elem`, or -1
// with only a `label`) to the list, once. Gives "Check (1)?" while it is due.
void addunlisted(const UnlistedCheck& c, std::int16_t k, std::int16_t facet, std::int32_t elem,
                 const std::string& label);
// The warning "Check (1)?" for the element of entered position `k`.
void labelcheck(const UnlistedCheck& c, std::int16_t k, std::int32_t elem, const std::string& label);
// The list ordered by facet, then label, then element number.
std::vector<UnlistedElement> unlistedsort(const DataState& d);

}  // namespace kelvor
