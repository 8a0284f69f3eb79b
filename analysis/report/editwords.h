#pragma once
// Edit words: the picture text that lays out one table line, read token by
// token from a 1-based position. Tokens, by their first character:
//   blank   a run of blanks (literal)
//   "!"     text field of width 1
//   "&"     text field of any width (the whole value)
//   "\"     text field from this "\" through the next one (or the end); its
//           width counts both backslashes
//   "#"     number field: "#" and every directly following "#", "." or ",";
//           decimals = characters after its first "."
//   other   literal text up to the next "#", "&", "\", "!" or blank
// Each writer copies literal tokens to the line until a field of its kind,
// then writes its value into that field. The caller starts each line with
// position 1. An edit word with no field left is reported as a failure.
#include <cstdint>
#include <string>

#include "analysis/core/failuresink.h"

namespace kelvor {

// Hands each failure on and notes that one came, so that a line being filled
// stops at its first missing field where the sink does not throw (a routine
// run alone).
class NotedFailures : public FailureSink {
public:
    explicit NotedFailures(FailureSink& to) : to_(to) {}
    void internalerror(const std::string& where) override {
        failed = true;
        to_.internalerror(where);
    }
    void failure(int number, const std::string& text, const std::string& contact) override {
        failed = true;
        to_.failure(number, text, contact);
    }
    bool failed = false;

private:
    FailureSink& to_;
};

// The token at `position` ("" past the end); `position` moves past it.
std::string editfield(const std::string& editword, int& position);

// Text into a text field: "&" the whole value, "!" and "\...\" padded or cut to
// the field's width in display columns as `utf8encoded` (the UTF8encoded= value) counts them.
void edittext(FailureSink& failures, const std::string& utf8encoded, std::string& line, const std::string& editword,
              int& position, const std::string& value);
// Numbers into a number field through the fixed-width routine.
void editsingle(FailureSink& failures, std::string& line, const std::string& editword, int& position, float value);
void editdouble(FailureSink& failures, std::string& line, const std::string& editword, int& position, double value);
// Whole numbers are right-aligned as they are when the field has no "." and
// they fit; otherwise written (and marked) by the fixed-width routine.
void editlong(FailureSink& failures, std::string& line, const std::string& editword, int& position, std::int32_t value);
void editinteger(FailureSink& failures, std::string& line, const std::string& editword, int& position,
                 std::int16_t value);
// A score or count: a whole value without ".0" (zero as "0" where the units
// digit stands); a fraction in a whole-number field gets one decimal where
// the field has room.
void editcount(FailureSink& failures, std::string& line, const std::string& editword, int& position, float value);

}  // namespace kelvor
