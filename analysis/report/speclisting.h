#pragma once
// The specification listing: every current setting as a line of a
// specification file that the program can read again, in keyword order.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct ModelArrays;
struct RunControl;
struct Settings;
struct SpecState;

// The listing's own lines: the heading and the title, the facet counts and
// then one line per setting. The specification's comments come after `head`
// and the Esubtotals= block after `upper`; speclines.h writes them all.
struct SpecListing {
    std::vector<std::string> head;   // the specification file and the title
    std::vector<std::string> upper;  // the facet counts, Anchor output file= ... Entry order=
    std::vector<std::string> lower;  // Fair-average= ... Zscore=
};
SpecListing speclistinglines(const Settings& s, const ModelArrays& m, const SpecState& spec, const RunControl& run);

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
