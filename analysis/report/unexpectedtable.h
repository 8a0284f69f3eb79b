#pragma once
// Table 4: the list of unexpected responses, once per Usort= group, each
// group its own sub-table 4.1, 4.2, ...
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;
class FailureSink;

// Writes Table 4 to the current report destination. Refills the list first
// when Unexpected= or T4MAX differ from the values it was filled with.
void unexpectedresponses(Analysis& a);

// Takes the next (innermost, first-closing) parenthesised group off `text`:
// `grouptext` as written, `codes` its 3-character sort codes ("u..", "Z..",
// "2.." ...) with every position 1..npositions appended and repeats dropped.
// Without a "(" in `text` nothing changes.
void usortgroup(std::string& text, std::string& codes, std::string& grouptext, std::int32_t npositions);

// One observation line filled into `picture` (the Table 4 line picture),
// with the sequence number after the last frame bar; a field the picture
// lacks goes to `failures`.
std::string unexpectedline(FailureSink& failures, const std::string& utf8encoded, const std::string& picture,
                           bool lefthand, const std::string& elementtext, std::int16_t cat, std::int16_t score,
                           float expected, float residual, float stres, std::int32_t seq);

}  // namespace kelvor
