#pragma once
// The run driver's steps from a response to a stored observation: the
// rating-scale instance set-up of a model statement, the matching of a
// response to its model statement, the recode and checks of its datum, and
// the data-error report of invalid data.
#include <cstdint>
#include <string>

#include "analysis/kernel/scalekind.h"

namespace kelvor {

struct Analysis;
struct DataState;
struct ModelArrays;
struct ModelTables;
struct Settings;
class MessageSink;
class ReportSink;

// A new rating-scale instance for model statement `m` (of type `scaletype`):
// shares the scale of an earlier instance of the same definition unless the
// definition asks for a scale of its own ("S") or `hashterm` is set; with
// `hashterm` the current elements of the "#" positions are bound to it.
// A table that cannot grow is reported to `lines`.
void scaleinstancesetup(ModelArrays& r, ModelTables& models, DataState& data, MessageSink& lines, std::int32_t m,
                        ScaleKind scaletype, bool hashterm);

// The top category of a scale type code (a letter and an optional number)
// for a model type; `cut` gets the cut value of a "D" binomial code.
std::int16_t scaletopcategory(const std::string& code, ScaleKind scaletype, std::int16_t& cut);

// One present, non-missing response with the elements of its line
// identified: model search, scale instance, recode, checks, and storage of a
// valid observation. `unlisted`: some active position's slot is below 0.
void evaluateresponse(Analysis& a, std::string& datum, bool unlisted);

// Where an invalid datum was met.
struct DataErrorPlace {
    const Settings& settings;
    const ModelArrays& arrays;  // the line's elements
    std::int64_t line = 0;      // the line's number in its source
    bool messagesout = false;   // later checks go to the report
};

// "Check (2)?" for an invalid datum, once per distinct datum text: the first
// three as warnings, later ones to the report when messages are on.
void dataerror(const DataErrorPlace& place, DataState& d, ReportSink& report, const std::string& datum);

// The replication character and weight + "," (weight not 1), the element
// numbers of the active positions and the datum, joined by ",".
std::string datumlocation(const Settings& s, const ModelArrays& r, const DataState& data, const std::string& datum);

}  // namespace kelvor
