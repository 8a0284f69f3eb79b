/*
 * Turns ReadStat's stream of single values into one output line per case. `writereadstatrows` runs
 * the parse with a `RowPass` as context; `onrowvalue` gathers the fields of the current case and
 * `flushrow` writes them once the next case begins. A pass that ends early leaves its reason in
 * `damaged` or `stopped`.
 */
#include "tools/converters/kelinput/readstatrows.h"

#include <vector>

#include "tools/converters/kelinput/output.h"

namespace kelvor::kelinput {

std::string nonull(const char* text) { return text != nullptr ? text : ""; }

namespace {

struct RowPass {
    KelinputState* s = nullptr;
    const ReadstatValueText* valuetext = nullptr;
    ReadstatRows* rows = nullptr;
    // No case has begun yet at -1, so the first change of case writes nothing and case 0 counts as
    // the next in order.
    long long current = -1;
    std::vector<std::string> values;
};

void flushrow(RowPass& pass) {
    if (pass.current < 0) return;
    writeoutputline(*pass.s, joinfields(pass.values, false));
    ++pass.rows->rowswritten;
    // The strings are emptied but the vector keeps its size, so a variable without a value in the
    // next case gives an empty field and the columns stay aligned.
    for (std::string& v : pass.values) v.clear();
}

int onrowvalue(int obs, readstat_variable_t* variable, readstat_value_t value, void* context) {
    auto* pass = static_cast<RowPass*>(context);
    const int index = readstat_variable_get_index(variable);
    if (pass->s->abort != 0) return READSTAT_HANDLER_ABORT;
    // Cases come in order, each within the count the description line gave.
    if (obs < pass->current || obs >= pass->s->casecount || index < 0 ||
        index >= static_cast<int>(pass->values.size())) {
        pass->rows->damaged = true;
        return READSTAT_HANDLER_ABORT;
    }
    // A new case number completes the row before it. With `current` 4, case 5 writes row 4 and
    // goes on; case 6 also writes row 4, then stops the pass as damaged.
    if (obs != pass->current) {
        flushrow(*pass);
        if (obs != pass->current + 1) {  // a case without values
            pass->rows->damaged = true;
            return READSTAT_HANDLER_ABORT;
        }
        pass->current = obs;
    }
    const auto i = static_cast<std::size_t>(index);
    pass->values[i] = (*pass->valuetext)(i, value);
    return READSTAT_HANDLER_OK;
}

}  // namespace

readstat_error_t writereadstatrows(KelinputState& s, ReadstatParse parse, std::size_t variablecount,
                                   const ReadstatValueText& valuetext, ReadstatRows& rows) {
    RowPass pass;
    pass.s = &s;
    pass.valuetext = &valuetext;
    pass.rows = &rows;
    pass.values.assign(variablecount, std::string());
    readstat_parser_t* parser = readstat_parser_init();
    // ReadStat calls through a missing variable handler, so it gets one that does nothing.
    readstat_set_variable_handler(parser, [](int, readstat_variable_t*, const char*, void*) { return 0; });
    readstat_set_value_handler(parser, onrowvalue);
    const readstat_error_t result = parse(parser, s.datafile.c_str(), &pass);
    readstat_parser_free(parser);
    rows.stopped = s.abort != 0;
    // No later case follows to push the last row out, so it is written here. With no cases
    // `current` is still -1 and nothing is written.
    if (result == READSTAT_OK && !rows.damaged && !rows.stopped) flushrow(pass);
    return result;
}

}  // namespace kelvor::kelinput
