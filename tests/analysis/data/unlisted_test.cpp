/*
 * Drives addunlisted with elements that Labels= does not name and checks the warning it prints and
 * the list it leaves for unlistedsort. One fixture holds a parsed data line and its settings, and
 * check() ties them together for a call, so a test reads the results back from the fixture's own
 * data, outputline and control. The value of checkonce carries over from call to call and decides
 * whether a call still warns.
 */
#include "analysis/data/unlisted.h"

#include <gtest/gtest.h>

#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "tests/analysis/data/recordingpass.h"

namespace kelvor {
namespace {

// A data line "3,Ann,4" of two element positions and a datum, line 7 of the
// specification, whose second position (facet 2) names an unlisted element.
struct UnlistedFixture {
    ModelArrays arrays;
    SpecState spec;
    Settings settings;
    LabelsState labels;
    DataState data;
    std::string outputline;
    test::RecordingPass control;

    UnlistedFixture() {
        arrays.datafacets = 2;
        arrays.activefacet = {0, 1, 2};
        spec.fields = {"", "3", "Ann", "4"};
        spec.specline = "3,Ann,4";
        spec.linecount = 7;
        settings.delements = "LN";
    }
    UnlistedCheck check() { return {arrays, spec, settings, labels, data, outputline, control}; }
};

TEST(UnlistedElements, TheFirstOneWarnsWithTheLineAsReadAndAsProcessed) {
    UnlistedFixture f;
    // At -1 the next unlisted element warns. That call leaves 0 behind, so the second call adds
    // its element without a further warning.
    f.data.checkonce = -1;
    addunlisted(f.check(), 2, 2, -1, "Ann");
    addunlisted(f.check(), 1, 1, 3, "");
    const std::string line =
        "Check (1)? Element not specified in Labels=: facet: 2 element: label: Ann in line 7 - see Table 2. "
        "Delements = LN";
    EXPECT_EQ(f.control.warnings, (std::vector<std::string>{"", "In data: 3,Ann,4", "Processed: 3, Ann, 4", line}));
    EXPECT_EQ(f.outputline, line);
    EXPECT_EQ(f.data.checkonce, 0);
    // The sorted list starts with facet 1, although facet 2 was added first.
    const std::vector<UnlistedElement> list = unlistedsort(f.data);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].facet, 1);
    EXPECT_EQ(list[0].element, 3);
    EXPECT_EQ(list[1].facet, 2);
    EXPECT_EQ(list[1].label, "Ann");
}

TEST(UnlistedElements, LabelsNoneListsNothingAndSaysHowToBuildTheList) {
    UnlistedFixture f;
    f.labels.labelsflag = "N";
    f.spec.specline = "3, Ann, 4";  // as processed: no "Processed:" line
    f.data.checkonce = -1;
    // This element has a number and an empty label, so the message reads "element: 3" with no
    // label part.
    addunlisted(f.check(), 1, 1, 3, "");
    EXPECT_EQ(f.control.warnings,
              (std::vector<std::string>{"", "In data: 3, Ann, 4",
                                        "Check (1)? Element not specified in Labels=: facet: 1 element: 3 in line 7 - "
                                        "Specify Labels=Build to list in Table 2. Delements = LN"}));
    EXPECT_TRUE(f.data.unlistedlist.empty());
}

}  // namespace
}  // namespace kelvor
