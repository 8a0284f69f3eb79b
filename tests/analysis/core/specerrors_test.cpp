// The numbered error messages of specification, model, file and data errors.
#include "analysis/core/specerrors.h"

#include <cstring>
#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

// Checks errorline on the texts errortext gives it. A line number above 0 adds "in line N" and 0
// leaves it out. The numbers from -1 up carry an F, and 0 and -1 share the cancelled text. -13
// stands for a system error: it loses its sign and its F and takes its words from strerror(13).
TEST(SpecErrors, MessageLineForm) {
    ErrorContext c;
    c.facetlimit = 3;
    struct Case {
        int number;
        long long line;
        std::string expected;
    };
    // 4 and 99 get the general text, which quotes the number back; the two spaces after the colon
    // are part of it. The upper bound in the texts of 9, 2 and 71 is the facet limit, so all three
    // show 3.
    const Case cases[] = {
        {8, 12, "Error F8 in line 12: Facets= statement conflicts with prior facet commands"},
        {1, 0, "Error F1: \"Specification=value\" expected"},
        {99, 0, "Error F99:  ... not understood (error code 99)"},
        {4, 7, "Error F4 in line 7:  ... not understood (error code 4)"},
        {9, 0, "Error F9: Facet number out of range: 1-3"},
        {2, 0, "Error F2: Number invalid or greater than 3"},
        {71, 0, "Error F71: Labels= facet number is zero. Must be an integer in the range 1-3"},
        {0, 0, "Error F0: Current operation cancelled"},
        {-1, 0, "Error F-1: Current operation cancelled"},
        {-13, 2, std::string("Error 13 in line 2: ") + std::strerror(13)},
    };
    for (const Case& k : cases) EXPECT_EQ(errorline(k.number, k.line, errortext(k.number, c)), k.expected);
}

// Checks how the context's values are filled into the texts. The fields hold different values, so
// a text that took the wrong field would not match.
TEST(SpecErrors, TextsWithValues) {
    ErrorContext c;
    c.facetlimit = 4;
    c.datafacets = 5;
    c.categorylimit = 255;
    c.lastfield = 6;
    c.activepositions = 3;
    c.labelscount = 12;
    c.weighttext = "x";
    c.incomingplace = "Specification is: Output file = spec.txt";
    // The count brings its own leading space, which gives "deficit: 2" and "excess: 2" with a
    // single space.
    c.rangecounttext = " 2";
    struct Case {
        int number;
        const char* text;
    };
    // Texts are compared in full, so trailing blanks count, as in 54, which ends in "or ". 23 and
    // 231 share one text.
    const Case cases[] = {
        {5, "More than 6 components in Model= statement"},
        {11, "All Model= statements must include 3 facet locations + type [+ weight]"},
        {12, "Category is not an integer in range 0 to 255"},
        {23, "Invalid element number. Must be integers in range 0 - 2147483646"},
        {231, "Invalid element number. Must be integers in range 0 - 2147483646"},
        {27, "Data record does not contain 5 facet references + data. Please start comments with ;"},
        {29, "Only one facet may have a range (-) in a data line"},
        {30, "Not enough responses for the range: deficit: 2"},
        {31, "Too many responses: excess: 2"},
        {35, "No usable data.  Use Query=Y to check Models= and Labels="},
        {37, "Incompatible file usage: Specification is: Output file = spec.txt"},
        {42, "File name contains * or ?, or ends with \\ / or :"},
        {45, "Entered= references do not match 5"},
        {54, "Dvalues= must be facet, value e.g., 3,1-4 or facet, facet, start, length, e.g., 3,2,6,2, or "},
        {60, "Non-numeric weight in Models= specification: \"x\" or wrong number of facets."},
        {73,
         "Too many elements specified in Labels=. Processed = 12. Maximum number of element numbers is usually "
         "about 4000000"},
        {76, "Keepzero= value out of range: -1 to 2147483646"},
    };
    for (const Case& k : cases) EXPECT_EQ(errortext(k.number, c), k.text) << k.number;
    // Set only after the loop, because the table expects the text of 29 without the hint about
    // Dvalues=.
    c.dvaluesgiven = true;
    EXPECT_EQ(errortext(29, c), "Only one facet may have a range (-) in a data line: could be a problem in Dvalues=");
}

// The place goes in as the words before "is:" and comes back holding the finished message, so a
// caller that needs the old place must copy it first. The error number stays set, so the run still
// counts as failed afterwards.
TEST(SpecErrors, ShowsTheLineThenTheMessageAndLeavesTheError) {
    test::RecordingHost host;
    Analysis a(host);
    setdefaults(a);
    a.run.errornumber = 8;
    std::string place = "Specification";
    specerrors(a, place, 3, 3, 255, 12, "Facets = 4");
    ASSERT_EQ(host.lines.size(), 3u);
    EXPECT_EQ(host.lines[0], std::make_pair(ScreenLine::status, std::string(" ")));
    EXPECT_EQ(host.lines[1], std::make_pair(ScreenLine::red, std::string("Specification is: Facets = 4")));
    EXPECT_EQ(
        host.lines[2],
        std::make_pair(ScreenLine::red,
                       std::string("Error F8 in line 12: Facets= statement conflicts with prior facet commands")));
    EXPECT_EQ(place, host.lines[2].second);
    EXPECT_EQ(a.run.errornumber, 8);
    // Held for the report until it opens.
    EXPECT_EQ(a.report.messages.back(), host.lines[2].second);
}

TEST(SpecErrors, WithoutALineOnlyTheMessage) {
    test::RecordingHost host;
    Analysis a(host);
    setdefaults(a);
    a.run.errornumber = 40;
    std::string place = "Specification";
    specerrors(a, place, 0, 0, 255, 0, "");
    ASSERT_EQ(host.lines.size(), 2u);
    EXPECT_EQ(host.lines[1].second, "Error F40: Data= not specified");
}
