#pragma once
// Element identification of a data line: the element of every entered data
// position by number, label or range, the Dvalues= positions derived from
// another position's element label, and the elements missing from Labels=.
#include <cstdint>
#include <functional>
#include <string>

namespace kelvor {

class PassControl;
struct DataState;
struct LabelsState;
struct ModelArrays;
struct Settings;
struct SpecState;

// What element identification reads and writes, and the run's side of it.
struct ElementParts {
    ModelArrays& arrays;
    DataState& data;
    SpecState& spec;  // `fields`: the split line; a Dvalues= identifier is written there
    const Settings& settings;
    const LabelsState& labels;
    std::string& outputline;                       // the run's current line ("Check (1)?")
    std::int16_t& errornumber;                     // the run's pending error
    PassControl& control;                          // warnings and the stop
    std::function<void(const std::string&)> show;  // the screen lines of the label sort
};

// The most elements a range may stand for: a range needs one response per
// element, and a data line holds at most this many fields.
inline constexpr std::int64_t kLargestRange = 32000;

// Identifies the current split line (`fields`): per active position
// `positionelement` and `currentelements` (above 0 an element, 0 the null
// element, -1 not in Labels=, -2 not a number where labels are not allowed,
// -4 a Dvalues= source position not entered), the line's range, and
// `rangedvalues`. Leaves `errornumber` 0 or 29, 68, 77, 231.
void dataelements(const ElementParts& parts);

// The Dvalues= element of data position `p` from the element (slot
// `srcindex`) at its source position: a character range of its label, or its
// group number ("$G"). Writes the identifier into `fields`(p) and `text`.
void dvalueselement(const ElementParts& parts, std::int16_t p, std::int32_t srcindex, std::int16_t& facet,
                    std::string& text, std::int32_t& elem, std::int32_t& index, std::int32_t& count);

// b - a of a field "a-b" of two numbers at a position that is not
// identified, else 0.
std::int32_t numrange(const std::string& text);

}  // namespace kelvor
