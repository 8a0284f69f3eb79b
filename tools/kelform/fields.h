#pragma once
// Line reading, field splitting and number conversion: the small routines the
// keyword file, the label table and the expression commands rest on.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "common/typednumber.h"

namespace kelvor::kelform {

// Keyword in 0, comma-separated fields from 1: a line carries at most 255 fields.
inline constexpr int kMaxField = 255;
using FieldList = std::array<std::string, kMaxField + 1>;

// Splits a keyword-file line (or, in specification mode, a specification-file
// line) into keyword and fields. `count` comes in as the previous line's field
// count (those fields are cleared) and goes out as the index of the last
// field. The line loses its keyword part. Returns "More than 255 fields" when a
// filled field would not fit; the first 255 are kept.
std::string splitkeyline(int& count, std::string& line, FieldList& fields, bool specification);

// The 1-based number of the first non-empty entry with which `text` begins, 0
// when none does.
int findprefix(const std::string& text, const std::vector<std::string>& list);

// Reads one text line; a line ends at CR LF, CR or LF, and the last one needs
// no line end. False at the end of the stream.
bool readtextline(std::istream& in, std::string& line);

// Reads lines until one has content: `raw` the last line read with tabs
// outside quotes made blanks, `content` its text before a comment, trimmed;
// `counter` grows by one for every line read. Empty content at the end.
void nextkeyline(std::istream& in, std::string& raw, std::string& content, std::int32_t& counter);

// Values are read as the suite reads typed numbers, "&H" and "&O" included.
using kelvor::valuenumber;

// Text to integer, halves away from zero; 0 when out of range or no number.
std::int32_t roundedint32(const std::string& text);
std::int16_t roundedint16(const std::string& text);

// The copy of `line` in which every character between a pair of quotes is
// `mask`. With `closeopen` an unmatched quote masks the rest of the line;
// otherwise it masks nothing.
std::string maskquotes(const std::string& line, char mask, bool closeopen);

// Plain words, as a label written without quotes ("Anne", "Anne Smith"):
// not empty, and no quote, "$", parenthesis or operator character.
bool plainwords(const std::string& text);

}  // namespace kelvor::kelform
