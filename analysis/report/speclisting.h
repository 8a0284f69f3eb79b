#pragma once
// The specification listing: every current setting as a line of a
// specification file that the program can read again, in keyword order.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;

// Writes the listing to file 4 (or the report in screen mode): the heading,
// the title, the comments (always to the report), the facet counts and then
// one line per setting. Ends at once when the run stops after a line.
void specificationlisting(Analysis& a);

// The Dvalues= block of a value whose entries each end with the character
// of code 1: the keyword line alone when there are none; one line holding
// the single entry; or the keyword line, one line per entry and "*".
// The listing's Umean= line: "Umean (user mean - scale - decimal places)= "
// with the three values and their comment.
std::string umeanline(float umean, float uscale, std::int16_t udecimals);

std::vector<std::string> dvaluesblock(const std::string& dvalues);

// The Glabel= block of records made of code 1, facet, code 2, group, code 3,
// label, code 4: the keyword line alone when there are none; one line for a
// single record (the keyword line alone when its marks are out of order); or
// the keyword line, one line per record and "*".
std::vector<std::string> glabelblock(const std::string& glabel);

}  // namespace kelvor
