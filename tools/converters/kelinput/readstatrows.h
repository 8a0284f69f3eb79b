#pragma once
// What the ReadStat readers (SPSS, SAS) share: the null-safe text and the
// second pass, which writes one row per case. Only those two readers include
// this header, since it brings in ReadStat's.
#include <cstddef>
#include <functional>
#include <readstat.h>
#include <string>

#include "tools/converters/kelinput/kelinputstate.h"

namespace kelvor::kelinput {

// A text ReadStat gives, "" for none.
std::string nonull(const char* text);

// One file's parse call, such as readstat_parse_sav.
using ReadstatParse = readstat_error_t (*)(readstat_parser_t*, const char*, void*);
// The text of the value of variable `index` of the current case.
using ReadstatValueText = std::function<std::string(std::size_t index, readstat_value_t value)>;

struct ReadstatRows {
    long long rowswritten = 0;
    bool damaged = false;  // cases out of order, beyond the count, or without values
    bool stopped = false;  // the user stopped the conversion during the pass
};

// Reads the data file again and writes each case of the `casecount` the
// state holds as a row of `variablecount` fields. The last row is written
// only when the whole file was read cleanly; returns ReadStat's result.
readstat_error_t writereadstatrows(KelinputState& s, ReadstatParse parse, std::size_t variablecount,
                                   const ReadstatValueText& valuetext, ReadstatRows& rows);

}  // namespace kelvor::kelinput
