/*
 * Checks the file of group-anchoring lines that puts the elements of disconnected subsets into new
 * groups, for pasting after Labels=. A test sets the elements' groups, subset flags and subset
 * codes in the arrays and marks the subset roots with roots(); groupanchor() then opens the file,
 * runs the writer, ends the progress line and returns the lines. The last test takes the route of
 * an output request instead, where carryout does the ending.
 */
#include "analysis/output/subsetanchor.h"

#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/data/runstore.h"
#include "analysis/data/subsets.h"
#include "analysis/output/outputrequest.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/speclines.h"
#include "tests/analysis/spec/specoutputfixture.h"

using namespace kelvor;
using test::SpecOutputFixture;
using Lines = std::vector<std::string>;

namespace {

Lines groupanchor(SpecOutputFixture& f) {
    const std::string file = f.openfile("groups.txt", kAnchorFile);
    RunReport report(f.a);
    RunFiles files(f.a);
    RunPassControl control(f.a);
    const SpecFileOut out{report, files, false};
    // The file must already be open under its number. The writer closes it, which is why it can be
    // read back below, but leaves the progress line open for closepassbar.
    EXPECT_TRUE(subsetanchorfile(f.a.settings, f.a.arrays, f.a.estim.subsets, f.a.store.passmarks, out, control));
    closepassbar(f.a);  // as the request's dispatch ends the progress line of a complete file
    EXPECT_FALSE(f.a.report.outputfiles.isopen(kAnchorFile));
    return SpecOutputFixture::filelines(file);
}

// Subsets 1..10, those listed roots.
void roots(SpecOutputFixture& f, std::initializer_list<int> numbers) {
    SubsetTable& t = f.a.estim.subsets;
    subsetsize(t, 10);
    // A link of -1 marks a subset as a root. The numbers must stay within the 10 subsets sized
    // above, as the index is not checked.
    for (int n : numbers) t.subsetlinks[static_cast<std::size_t>(n)] = -1;
}

const char* const kPlaced =
    " ; these element specifications can be placed in your Labels= after the existing element specifications for "
    "this facet";

}  // namespace

TEST(SubsetAnchorFile, NoElementInADisconnectedSubset) {
    SpecOutputFixture f;
    const Lines expected = {
        "To resolve subset problems, copy-and-paste after Labels=",
        "Non-center= must reference a facet that is not anchored or group-anchored.",
        " Sorry! Group-anchor file could not be constructed automatically. Please see Table 7 for subset numbers.",
    };
    // The fixture as it starts has no element in a disconnected subset, so the apology takes the
    // place of the facet sections.
    EXPECT_EQ(groupanchor(f), expected);
    EXPECT_TRUE(f.host.shows("Constructing subset-group-anchor file:"));
}

TEST(SubsetAnchorFile, OneNewGroupPerSubsetAfterTheFacetsOwnGroups) {
    SpecOutputFixture f;
    ModelArrays& m = f.a.arrays;
    f.a.settings.umean = 50;
    // Ann and Bob already in groups 1 and 2; Ann in subset 4, Bob in 6 and 4
    // (grouped by his first code). Item 1 (group 2) in subset 6.
    m.elemgroup = {0, 1, -2, -2};
    // Slot 0 is not an element; slots 1 to 3 are Ann, Bob and Item 1. A flag of -1 lets the
    // element take part.
    m.elemsubsetflag = {0, -1, -1, -1};
    roots(f, {4, 6});
    m.elemsubsetcode = {u"", {subsetencode(4)}, {subsetencode(6), subsetencode(4)}, {subsetencode(6)}};
    const Lines expected = {
        "To resolve subset problems, copy-and-paste after Labels=",
        "Non-center= must reference a facet that is not anchored or group-anchored.",
        "",
        "Group anchor this facet and/or the other facets (please experiment to see what works):",
        "",
        "1,Persons, G ; group-anchoring at Umean = 50 with 2 subsets",
        kPlaced,
        "1,Ann,50, 3",
        "2,Bob,50, 4",
        "*",
        "",
        "And/or group anchor this facet:",
        "",
        "2,Items, G ; group-anchoring at Umean = 50 with 1 subsets",
        kPlaced,
        "1,Item 1,50, 3",
        "*",
    };
    // New groups are numbered after the facet's highest group, with the minus signs ignored:
    // Persons has 1 and -2, so subsets 4 and 6 become groups 3 and 4. Numbering starts afresh for
    // Items, whose highest group is also 2, so its one subset becomes 3.
    EXPECT_EQ(groupanchor(f), expected);

    // The progress bar: ">", the marks due after each element, then "<".
    std::string marks;
    for (const auto& l : f.host.lines) marks += l.second;
    const std::size_t open = marks.find('>');
    ASSERT_NE(open, std::string::npos);
    // Counting starts at the > so that an equals sign shown earlier on the screen cannot add to
    // the marks.
    EXPECT_EQ(std::count(marks.begin() + static_cast<long>(open), marks.end(), '='), 59);
    EXPECT_EQ(marks.back(), '<');
}

TEST(SubsetAnchorFile, ElementsWithoutTrackedSubsetsAreLeftOut) {
    SpecOutputFixture f;
    // Bob and Item 1 have codes of a root subset, but their flag of 0 keeps them out.
    f.a.arrays.elemsubsetflag = {0, -1, 0, 0};
    roots(f, {2, 3});
    f.a.arrays.elemsubsetcode = {u"", {subsetencode(2)}, {subsetencode(3)}, {subsetencode(3)}};
    const Lines lines = groupanchor(f);
    // Five opening lines, then heading, note, Ann and the closing star. Items has no element left
    // and gets no section at all.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "1,Persons, G ; group-anchoring at Umean = 0 with 1 subsets");
    // No group exists yet, so numbering starts at 1; the 0 before it is Umean.
    EXPECT_EQ(lines[7], "1,Ann,0, 1");
    EXPECT_EQ(lines[8], "*");
}

TEST(SubsetAnchorFile, TheRequestWritesTheFileAndEndsItsProgressLine) {
    SpecOutputFixture f;
    const std::string file = f.openfile("groups.txt", kAnchorFile);
    OutputRequest r;
    r.what = RequestWhat::subsets;
    r.path = file;
    // An empty result is success. The request finds the file already open, as groupanchor() has it
    // for the writer.
    EXPECT_TRUE(carryout(f.a, r).empty());
    EXPECT_FALSE(f.a.report.outputfiles.isopen(kAnchorFile));
    EXPECT_EQ(SpecOutputFixture::filelines(file).size(), 3u);

    // ">", the bar's width in marks, then "<" once the file is complete.
    std::string marks;
    for (const auto& l : f.host.lines) marks += l.second;
    const std::size_t open = marks.find('>');
    ASSERT_NE(open, std::string::npos);
    // Even with no element to write, the bar is filled to its full width before it is closed.
    EXPECT_EQ(std::count(marks.begin() + static_cast<long>(open), marks.end(), '='), f.a.settings.progresswidth);
    EXPECT_EQ(marks.back(), '<');
}
