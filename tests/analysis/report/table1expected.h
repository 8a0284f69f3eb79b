/*
 * Builds the closing lines of the table as a new vector that a test appends to its own expected
 * head. The two sections, output description and convergence control, each follow an empty line,
 * and the strings must match the table blank for blank.
 */
#pragma once
// The end of Table 1 when every output and convergence setting is at its
// default, shared by the table's tests.
#include <string>
#include <vector>

namespace kelvor::test {

// Inline, so that several test sources may include the header. The leading empty entry is the line
// that ends the data specification.
inline std::vector<std::string> tableonedefaulttail() {
    return {
        "",
        "; Output description",
        "Arrange tables in order = mN,fN,N",
        "Bias/Interaction direction = plus ; ability, easiness, leniency: higher score = positive logit",
        "Fair score = Mean",
        "Pt-biserial = Measure",
        "Heading lines in output data files = Y",
        "Barchart = Yes",
        "Total score for elements = Yes",
        "T3onscreen show only one line on screen iteration report = Y",
        "T4MAX maximum number of unexpected observations reported in Table 4 = 100",
        "T7LGS show table 7 element list, group details, group summary = LGS",
        "T8NBC show table 8 numbers-barcharts-curves = NBC",
        "Unexpected observations reported if standardized residual >= 3",
        "Usort unexpected observations sort order = u",
        "WHexact - Wilson-Hilferty standardization = Y",
        "",
        "; Convergence control",
        "Convergence = .5, .01, 0, 0",
        "Iterations (maximum) = 0 ; unlimited",
        "Xtreme scores adjusted by = .3, .5  ;(estimation, bias)",
    };
}

}  // namespace kelvor::test
