#pragma once
// Headings of the tables laid out around the five numbers of one observation
// (Table 4 lines, the Mean and S.D. rows of Tables 5 and 11), and the
// repeated-heading check before a listed line.
#include <string>

namespace kelvor {

struct ModelArrays;
struct Settings;
struct TableLayout;

// Builds `columnhead`, `elementwidth`, `columnpicture`, `summarypicture` and
// heading slot 1. An empty `tag` (Table 4) gives one element column per listed
// facet and the " Sequence" heading; any other tag an element part of blanks.
void observationheading(const Settings& s, const ModelArrays& m, TableLayout& t, const std::string& tag);

}  // namespace kelvor
