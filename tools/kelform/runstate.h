#pragma once
// Everything one kelform run keeps from the keyword file to the counts: what
// parse time built, the label table, the current elements and the counters.
#include <cstdint>
#include <string>

#include "tools/kelform/controlvalues.h"
#include "tools/kelform/keywords.h"
#include "tools/kelform/labels.h"
#include "tools/kelform/mergeline.h"

namespace kelvor::kelform {

struct RunState {
    KeywordFile keys;
    ControlValues controlvalues = startcontrolvalues();
    std::string variablelist;
    LabelTable labels;
    FacetArray current{};  // -1: no current element
    bool labelpass = true;
    std::int32_t ratings = 0;
    std::int32_t totalrecords = 0;  // found by the counting pass
    PendingLine pending;            // its lineswritten counts the data lines
    std::string record;             // the current record
    std::string entry;              // the format-program entry being run
    int entryline = 0;              // its keyword-file line
    bool models = false;            // a written header line began with M
    bool stopped = false;           // the window was closed during a pass
};

}  // namespace kelvor::kelform
