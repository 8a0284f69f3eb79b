// Labels, anchor values, groups, weights and targets from Labels=.
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/spec/labelsanchors.h"
#include "analysis/spec/labelsrecords.h"
#include "tests/analysis/core/keptfailures.h"
#include "tests/analysis/core/recordingprogress.h"
#include "tests/analysis/spec/keptlines.h"
#include "tests/analysis/spec/labelsfixture.h"

using namespace kelvor;
using test::LabelsFixture;

// The text after "=" on the keyword line becomes labelsflag. Code letters are stored in capitals
// with a blank after each, so "a" gives "A ", and an empty field leaves a lone blank.
TEST(LabelsValues, FacetHeadingLabelCodesAndPriority) {
    LabelsFixture f;
    f.run({"Labels=N", "1,Judges,a,2", "1", "*", "2,,,0", "1", "*", "3,Tasks,g x,text", "1", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const ModelArrays& m = f.a.arrays;
    EXPECT_EQ(f.a.labels.labelsflag, "N");
    EXPECT_EQ(m.facetlabel[1], "Judges");
    EXPECT_EQ(m.facetlabel[2], "2");  // no label: the facet number as written
    EXPECT_EQ(m.facetcodes[1], "A ");
    EXPECT_EQ(m.facetcodes[2], " ");
    EXPECT_EQ(m.facetcodes[3], "G X ");
    EXPECT_EQ(m.facetpriority[1], 2);
    EXPECT_EQ(m.facetpriority[2], 0);  // 0 written as 0
    EXPECT_EQ(m.facetpriority[3], 1);  // not a number: kept
}

// Quotes of both kinds and the blanks around a label are dropped before it is stored. The width 10
// is the length of Mary Smith without her quotes; Tom Jones has 9 characters.
TEST(LabelsValues, LabelsWithBlanksAndQuotes) {
    LabelsFixture f;
    f.run({"Labels=", "1", "1 = \"Mary Smith\"", "2 = Tom Jones, , , , 1", "3 = 'Ann'", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.label(1, 1), "Mary Smith");
    EXPECT_EQ(f.label(1, 2), "Tom Jones");
    EXPECT_EQ(f.label(1, 3), "Ann");
    EXPECT_EQ(f.a.labels.labelwidthmax, 10);
}

TEST(LabelsValues, NullElementLabels) {
    LabelsFixture f;
    // With keepzero at 0, a listed element 0 puts its label in nulllabel and raises warning 16.
    // Facet 2 lists no element 0 and gets the text "0" there.
    f.a.settings.keepzero = 0;
    f.run({"Labels=", "1", "0 = Nobody", "1", "*", "2", "1", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.a.arrays.nulllabel[1], "Nobody");
    EXPECT_EQ(f.a.arrays.nulllabel[2], "0");
    EXPECT_TRUE(f.host.shows("Warning (16)! Null element 0 is specified in Labels= for facet 1"));
}

// A value becomes a measure as (value - umean) / uscale, so 50 gives 0 and 60 gives 1. Facet 1
// carries the letter A, which turns a given value into an anchor with status 1. Cy has no value
// and keeps status -1 in the same facet.
TEST(LabelsValues, AnchorValuesInUserUnits) {
    LabelsFixture f;
    f.a.settings.umean = 50;
    f.a.settings.uscale = 10;
    f.run({"Labels=", "1,Judges,A", "1=Ann,50", "2=Bob,60", "3=Cy", "*", "2,Items", "1,,60", "2,,50", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const ModelArrays& m = f.a.arrays;
    const int ann = f.slot(1, 1), bob = f.slot(1, 2), cy = f.slot(1, 3);
    EXPECT_EQ(m.elemstatus[ann], 1);
    EXPECT_EQ(m.elemmeasure[ann], 0.0f);
    EXPECT_EQ(m.elemstats[ann].anchorvalue, 0.0f);
    EXPECT_EQ(m.elemstatus[bob], 1);
    EXPECT_EQ(m.elemmeasure[bob], 1.0f);
    EXPECT_EQ(m.elemstatus[cy], -1);
    // Without code letters the values are preset measures only; a preset of
    // 0 is told apart from none.
    const int one = f.slot(2, 1), two = f.slot(2, 2);
    EXPECT_EQ(m.elemstatus[one], -1);
    EXPECT_EQ(m.elemmeasure[one], 1.0f);
    EXPECT_EQ(m.elemstats[one].anchorvalue, 1.0f);
    EXPECT_EQ(m.elemstatus[two], -1);
    EXPECT_EQ(m.elemstats[two].anchorvalue, f.a.settings.minexp);
    // Were minexp itself 0, the check before this one would not show that a preset of 0 differs
    // from no preset.
    EXPECT_GT(f.a.settings.minexp, 0.0f);
}

TEST(LabelsValues, AnchorBeyondHardwareLimitStopsTheRun) {
    LabelsFixture f;
    f.a.settings.umean = 50;
    f.a.settings.uscale = 10;
    f.a.run.batch = true;  // the problem box goes to the screen lines
    f.run({"Labels=", "1,Judges,A", "7=Ann,900,", "*"});
    EXPECT_EQ(f.a.run.runstate, RunState::stopping);
    // The value is tested after conversion: (900 - 50) / 10 = 85. The message shows that result
    // and then the element's parts, with the text as the user wrote it.
    EXPECT_TRUE(f.showsPart("Failure (20)! Anchor value outside range:  85 ( 7,Ann,900,)"));
}

// The letter D overrides what the list says: Male's 3 is dropped, and Female is anchored although
// she has no value.
TEST(LabelsValues, DummyFacetIsAnchoredAtZero) {
    LabelsFixture f;
    f.run({"Labels=", "2,Sex,D", "1=Male,3", "2=Female", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    for (int n : {1, 2}) {
        EXPECT_EQ(f.a.arrays.elemstatus[f.slot(2, n)], 1);
        EXPECT_EQ(f.a.arrays.elemmeasure[f.slot(2, n)], 0.0f);
    }
}

TEST(LabelsValues, GroupsFromNumbersAndFromLabels) {
    LabelsFixture f;
    // "$3W3" takes the group from the label: three characters from position 3 of AB123 give 123.
    // It is stored as -123, while facetmaxgroup keeps the size without the sign.
    f.run({"Labels=", "1", "1=AB123,,$3W3", "2=Tom,,-7", "3=Ann,,$0", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const ModelArrays& m = f.a.arrays;
    EXPECT_EQ(m.elemgroup[f.slot(1, 1)], -123);
    EXPECT_EQ(m.elemgroup[f.slot(1, 2)], -7);  // the sign is ignored, stored negative
    EXPECT_EQ(m.elemgroup[f.slot(1, 3)], 0);   // a start below 1: no group
    EXPECT_EQ(m.facetmaxgroup[1], 123);
    EXPECT_EQ(m.elemstatus[f.slot(1, 1)], -1);
}

TEST(LabelsValues, GroupThatIsNotANumberIsRefused) {
    LabelsFixture f;
    // Without a W part one character is taken, and position 2 of AB123 is the letter B. This
    // refusal leaves the line number and line text empty, unlike the target errors further down.
    f.run({"Labels=", "1", "1=AB123,2.5,$2", "*"});
    EXPECT_EQ(f.a.run.errornumber, 24);
    EXPECT_TRUE(f.host.shows("Invalid group number: B ( 1,AB123,2.5,$2 )"));
    EXPECT_EQ(f.a.spec.linecount, 0);
    EXPECT_EQ(f.a.spec.specline, "");
}

TEST(LabelsValues, GroupAnchoredFacet) {
    LabelsFixture f;
    f.run({"Labels=", "1", "1", "*", "3,Raters,G", "1=Ann,1.5,3", "2=Bob,2", "3=Cy,,4", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const ModelArrays& m = f.a.arrays;
    EXPECT_EQ(m.elemstatus[f.slot(3, 1)], 1);
    // The group is positive because the facet has the letter G and Ann has both a value and a
    // group. Bob has a value without a group and stays a preset; Cy has a group without a value,
    // so his is stored as -4.
    EXPECT_EQ(m.elemgroup[f.slot(3, 1)], 3);
    EXPECT_EQ(m.elemmeasure[f.slot(3, 1)], 1.5f);
    EXPECT_EQ(m.elemstatus[f.slot(3, 2)], -1);
    EXPECT_EQ(m.elemstats[f.slot(3, 2)].anchorvalue, 2.0f);
    EXPECT_EQ(m.elemgroup[f.slot(3, 3)], -4);
    EXPECT_EQ(f.a.labels.groupwarning, 3);
}

TEST(LabelsValues, Weights) {
    LabelsFixture f;
    // An empty weight field means 1, but a written 0 stays 0 and is not taken for a missing
    // weight. The sign is dropped, so -2 gives 2.
    f.run({"Labels=", "1", "1=a,,,0", "2=b,,,2.5", "3=c,,,-2", "4=d,,,", "5=e,,,1", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const ModelArrays& m = f.a.arrays;
    EXPECT_EQ(m.elemstats[f.slot(1, 1)].weight, 0.0f);
    EXPECT_EQ(m.elemstats[f.slot(1, 2)].weight, 2.5f);
    EXPECT_EQ(m.elemstats[f.slot(1, 3)].weight, 2.0f);
    EXPECT_EQ(m.elemstats[f.slot(1, 4)].weight, 1.0f);
    EXPECT_EQ(m.elemstats[f.slot(1, 5)].weight, 1.0f);
    EXPECT_EQ(f.a.labels.weightsgiven, 1);
}

// A written weight of 1 changes nothing, so the flag that weights were given stays 0.
TEST(LabelsValues, WeightOfOneIsNoWeight) {
    LabelsFixture f;
    f.run({"Labels=", "1", "1=a,,,1", "*"});
    EXPECT_EQ(f.a.labels.weightsgiven, 0);
}

// Links hold element indexes, not element numbers, and skip the steps between. Element 2 names 3,
// which names 4, so the link of 2 goes straight to the slot of 4 and a reader needs a single step.
TEST(LabelsValues, TargetChainsPointAtTheirEnd) {
    LabelsFixture f;
    f.run({"Labels=", "1", "1=a,,,,1", "2=b,,,,3", "3=c,,,,4", "4=d", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const ModelArrays& m = f.a.arrays;
    EXPECT_EQ(m.elemstats[f.slot(1, 1)].targetlink, -1);  // itself: nothing recorded
    EXPECT_EQ(m.elemstats[f.slot(1, 2)].targetlink, f.slot(1, 4));
    EXPECT_EQ(m.elemstats[f.slot(1, 3)].targetlink, f.slot(1, 4));
    EXPECT_EQ(m.elemstats[f.slot(1, 4)].targetlink, -1);
}

TEST(LabelsValues, TargetErrors) {
    {
        LabelsFixture f;
        f.run({"Labels=", "1", "2=b,,,,3", "3=c,,,,2", "*"});
        EXPECT_EQ(f.a.run.errornumber, 75);
        EXPECT_EQ(f.a.report.outputline, "Target element numbers circular or nested too deep: 2 - Specification");
        EXPECT_EQ(f.a.spec.specline, "3=c,,,,2");
        // The keyword line is numbered 10, so the heading is 11 and "3=c" is 13. The error points
        // at the line that closes the circle, while its message names the target 2.
        EXPECT_EQ(f.a.spec.linecount, 13);
    }
    {
        LabelsFixture f;
        // Element 9 exists in facet 2 but not in facet 1. A target must be in the element's own
        // facet.
        f.run({"Labels=", "1", "2=b,,,,9", "*", "2", "9", "*"});
        EXPECT_EQ(f.a.run.errornumber, 74);
        EXPECT_EQ(f.a.report.outputline, "Invalid target element number: 9 - Specification");
        EXPECT_EQ(f.a.spec.specline, "2=b,,,,9");
    }
}

// Calls anchorelement directly, with lines and failures kept apart from the run. The three calls
// work on the same element, so their order matters: two refusals first, then a value that is
// accepted.
TEST(LabelsAnchors, OneElementWithItsPartsAlone) {
    LabelsFixture f;
    f.a.settings.umean = 50;
    f.a.settings.uscale = 10;
    f.run({"Labels=", "1,Judges,A", "7=Ann,60,", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const int ann = f.slot(1, 7);
    ModelArrays& m = f.a.arrays;
    EXPECT_EQ(m.elemmeasure[ann], 1.0f);  // (60 - 50) / 10
    test::KeptLines lines;
    test::KeptFailures failures;
    const auto step = [&](const std::string& group) {
        return anchorelement(f.a.settings, m, f.a.labels, lines, failures, 1, ann, group);
    };
    // anchorelement reads the value from this text, so changing it stands in for a new list line.
    f.a.labels.elemanchortext[ann] = "900";
    EXPECT_EQ(step("B"), AnchorStep::badgroup);
    EXPECT_EQ(lines.warned, std::vector<std::string>{"Invalid group number: B ( 7,Ann,900,B )"});
    EXPECT_EQ(step(""), AnchorStep::failed);  // (900 - 50) / 10 = 85 logits
    // One entry after two calls shows that the bad group was refused before the range of the value
    // was tested, as 900 was out of range in the first call too.
    EXPECT_EQ(failures.seen, std::vector<std::string>{"20 Anchor value outside range:  85 ( 7,Ann,900,)"});
    // A refused value leaves the earlier measure of 1 in place.
    EXPECT_EQ(m.elemmeasure[ann], 1.0f);
    f.a.labels.elemanchortext[ann] = "70";
    EXPECT_EQ(step("3"), AnchorStep::done);
    // (70 - 50) / 10 = 2. The group is stored as -3 because the facet is anchored by A and not by
    // G.
    EXPECT_EQ(m.elemmeasure[ann], 2.0f);
    EXPECT_EQ(m.elemgroup[ann], -3);
    EXPECT_EQ(lines.warned.size(), 1u);
    EXPECT_EQ(failures.seen.size(), 1u);
    EXPECT_EQ(f.a.run.runstate, RunState::running);  // nothing reached the run
}

TEST(LabelsValues, CheckpointTicksPollsAndReturnsOnStopErrorOrFinish) {
    struct Case {
        bool error, finish, stopping, expected;
    };
    for (const Case& c :
         {Case{false, false, false, false}, Case{true, false, false, true}, Case{false, true, false, true},
          Case{false, false, true, true}, Case{true, true, true, true}}) {
        test::RecordingProgress control;
        control.errorpending = c.error;
        control.finishrequest = c.finish;
        control.stopatpoll = c.stopping ? 0 : -1;
        EXPECT_EQ(labelscheckpoint(control), c.expected) << c.error << c.finish << c.stopping;
        // One tick and one poll are expected even when an error is already pending. The checkpoint
        // may not return early, or progress and stop requests would go unserved.
        EXPECT_EQ(control.ticks, 1);
        EXPECT_EQ(control.polled, 1);
    }
}
