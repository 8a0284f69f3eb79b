#pragma once
// The anchor step of the labels processing: group numbers, anchor values and
// preset measures of one element, as its facet's code letters say.
#include <cstdint>
#include <string>

namespace kelvor {

struct LabelsState;
struct ModelArrays;
struct Settings;
class FailureSink;
class MessageSink;

// How an element's anchor step ended.
enum class AnchorStep {
    done,
    badgroup,  // a group that is not a whole number up to 32760: warned; the caller refuses the line (error 24)
    failed,    // an anchor value beyond the Hardware= limit: Failure (20) went to the failures
};

// Element `index` of `facet`, whose group field reads `groupfield` (as
// written in Labels=).
AnchorStep anchorelement(const Settings& s, ModelArrays& m, LabelsState& l, MessageSink& lines, FailureSink& failures,
                         std::int16_t facet, std::int32_t index, const std::string& groupfield);

// The group text a "$" group field takes from the label: "$s" or "$sWw" is
// the part of the label from position s (1-based), w characters (default 1).
// Other group fields are returned as they are; a start below 1 gives "".
std::string grouptext(const std::string& groupfield, const std::string& label);

}  // namespace kelvor
