// The element index table built from Labels=, and the lookups by number.
#include "analysis/spec/elementindex.h"

#include <gtest/gtest.h>
#include <ostream>

#include "analysis/spec/modelterm.h"
#include "tests/analysis/spec/labelsfixture.h"

using namespace kelvor;
using test::LabelsFixture;

TEST(ElementIndex, FacetsTakeConsecutiveIndexesInFacetOrder) {
    LabelsFixture f;
    // Facet 2's block first: facet 1 still gets the lower indexes.
    f.run({"Labels=", "2,Items", "7=seven", "3=three", "*", "1,Judges", "1-3 = Rater", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const ModelArrays& m = f.a.arrays;
    EXPECT_EQ(m.elemslots, 5);
    // The table is ordered by facet, then by number: 1, 2, 3 of facet 1 take indexes 1 to 3, and
    // 3, 7 of facet 2 take 4 and 5, although 7 was listed before 3. Index 0 is not counted in
    // elemslots.
    EXPECT_EQ(f.numbers(), (std::vector<std::int32_t>{1, 2, 3, 3, 7}));
    EXPECT_EQ(m.facetlow[1], 1);
    EXPECT_EQ(m.facethigh[1], 3);
    EXPECT_EQ(m.facetlow[2], 4);
    EXPECT_EQ(m.facethigh[2], 5);
    EXPECT_EQ(m.facetminnumber[2], 3);
    EXPECT_EQ(m.facetmaxnumber[2], 7);
    EXPECT_EQ(m.facetcount[1], 3);
    EXPECT_EQ(m.facetcount[2], 2);
    // -1 marks numbers that run without a gap (1, 2, 3), 0 numbers with one (3, 7). Lookups in a
    // facet marked -1 can subtract instead of searching.
    EXPECT_EQ(m.facetdense[1], -1);
    EXPECT_EQ(m.facetdense[2], 0);
    EXPECT_EQ(f.label(1, 2), "Rater");
    EXPECT_EQ(f.label(2, 7), "seven");
    EXPECT_TRUE(f.showsPart("Sorting element labels: "));
    // Facet 3 has no block: loops over it run zero times, lookups fail.
    EXPECT_EQ(m.facetlow[3], -1);
    EXPECT_EQ(m.facethigh[3], -2);
    EXPECT_EQ(m.facetminnumber[3], -1);
    EXPECT_EQ(m.facetmaxnumber[3], -2);
    // No element number is negative, so the remembered lookup of an empty facet can never match a
    // number asked for.
    EXPECT_EQ(m.lookupnumber[3], -2);
    EXPECT_EQ(m.lookupslot[3], -2);
}

// The list gives 3, 1, 2 and 2 again. A repeated element number is merged without an error, unlike
// a repeated facet block, which is refused with error 13.
TEST(ElementIndex, RepeatedAndUnorderedNumbersAreSortedOnce) {
    LabelsFixture f;
    f.run({"Labels=", "1", "3", "1-2", "2", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.numbers(), (std::vector<std::int32_t>{1, 2, 3}));
    // A single field defines the element; its label is its number.
    EXPECT_EQ(f.label(1, 3), "3");
}

// Order means facet first, then number within the facet, so the 1 of facet 2 after the 5 of facet
// 1 does not call for a sort.
TEST(ElementIndex, ListInOrderIsNotSorted) {
    LabelsFixture f;
    f.run({"Labels=", "1,Judges", "1-2", "5", "*", "2,Items", "1", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    EXPECT_FALSE(f.showsPart("Sorting element labels: "));
    EXPECT_EQ(f.numbers(), (std::vector<std::int32_t>{1, 2, 5, 1}));
}

// A range written downwards, 9-5, defines the same five elements as 5-9. Contiguity depends on
// gaps alone, not on starting at 1.
TEST(ElementIndex, DescendingRangeAndGapsAndContiguity) {
    LabelsFixture f;
    f.run({"Labels=", "1", "9-5", "*", "2", "1-3", "5", "*", "3", "4", "5", "6", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    const ModelArrays& m = f.a.arrays;
    EXPECT_EQ(m.facetminnumber[1], 5);
    EXPECT_EQ(m.facetmaxnumber[1], 9);
    EXPECT_EQ(m.facetcount[1], 5);
    EXPECT_EQ(m.facetdense[2], 0);   // 1, 2, 3, 5
    EXPECT_EQ(m.facetdense[3], -1);  // 4, 5, 6
    // After the build the remembered lookup is the facet's first element, with number and slot in
    // agreement.
    EXPECT_EQ(m.lookupnumber[2], 1);
    EXPECT_EQ(m.lookupslot[2], m.facetlow[2]);
}

// The 0 in the range 0-3 is dropped with a warning, not an error, and the other three numbers are
// kept. Index 0 already stands for the null element in every facet.
TEST(ElementIndex, NullElementGetsNoIndexAndOneWarning) {
    LabelsFixture f;
    f.run({"Labels=", "1", "0-3", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.numbers(), (std::vector<std::int32_t>{1, 2, 3}));
    // The warnings are counted, since a mere search for the text would also pass if it were shown
    // twice.
    int warnings = 0;
    for (const auto& s : f.shown())
        if (s == "Warning (16)! Null element 0 is specified in Labels= for facet 1") ++warnings;
    EXPECT_EQ(warnings, 1);
}

// For a range starting at 1 the last number is already the count; for 11-5010 the message adds the
// count, 5010 - 11 + 1 = 5000.
TEST(ElementIndex, LongRangesAreAnnounced) {
    LabelsFixture f;
    f.run({"Labels=", "1", "1-5000", "*", "2", "11-5010", "*"});
    ASSERT_EQ(f.a.run.errornumber, 0);
    EXPECT_TRUE(f.showsPart(".adding 1-5000 elements to list."));
    EXPECT_TRUE(f.showsPart(".adding 11-5010 = 5000 elements to list."));
    EXPECT_EQ(f.a.arrays.elemslots, 10000);
}

TEST(ElementIndex, NoLabelsListGivesAnEmptyTable) {
    LabelsFixture f;
    // Called with no list read before it, labelsprocess warns instead of failing, and leaves the
    // facets with the empty bounds that make loops over them run zero times.
    labelsprocess(RunSpecSteps(f.a).steps());
    ASSERT_EQ(f.a.run.errornumber, 0);
    EXPECT_EQ(f.a.arrays.elemslots, 0);
    EXPECT_FALSE(f.a.labels.labelsfile.empty());
    EXPECT_TRUE(f.host.shows("Warning (20)! No labels after Labels="));
    EXPECT_EQ(f.a.labels.labelsflag, "*");
    EXPECT_EQ(f.a.arrays.facethigh[1], -2);
}

TEST(ElementIndex, PerElementArraysStartValues) {
    LabelsFixture f;
    f.run({"Labels=", "1", "1-2", "*"});
    const ModelArrays& m = f.a.arrays;
    // Two elements need three entries, because index 0 is the null element. It starts with weight
    // 0, link 0 and status 0, where real elements start with 1, -1 and -1.
    ASSERT_EQ(m.elemstats.size(), 3u);
    EXPECT_EQ(m.elemstats[0].weight, 0.0f);
    EXPECT_EQ(m.elemstats[0].targetlink, 0);
    EXPECT_EQ(m.elemstats[1].weight, 1.0f);
    EXPECT_EQ(m.elemstats[1].targetlink, -1);
    EXPECT_EQ(m.elemstatus[0], 0);
    EXPECT_EQ(m.elemstatus[2], -1);
    EXPECT_EQ(m.eleminstance[0], -2);
    EXPECT_EQ(m.eleminstance[2], -2);
    EXPECT_EQ(m.elemsubsetflag[1], -1);  // subset detection is on by default
}

// Refusals of the first pass: error number, and the line number of the
// record that caused it.
struct Refusal {
    const char* name;  // the case, as the test's name shows it
    std::vector<std::string> lines;
    int error;
    long long line;
};

// What a failure or the test list shows of a case, in place of its bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name << ": error " << r.error << " at line " << r.line; }

class ElementIndexRefusal : public ::testing::TestWithParam<Refusal> {};

// Reading must stop at the record at fault: linecount still holds its line, although further
// records follow in each case.
TEST_P(ElementIndexRefusal, SetsErrorAndLine) {
    LabelsFixture f;
    f.run(GetParam().lines);
    EXPECT_EQ(f.a.run.errornumber, GetParam().error);
    EXPECT_EQ(f.a.spec.linecount, GetParam().line);
    EXPECT_EQ(f.a.report.outputline, "Specification");
}

// The two oversized inputs fail differently: 2000000000 fits a 32-bit number, so that range is
// refused for its length (73), while 99999999999 does not fit and is refused as a number (23).
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementIndexRefusal,
    ::testing::Values(Refusal{"FacetZero", {"Labels=", "0,Nobody", "1", "*"}, 71, 11},
                      Refusal{"FacetAboveFacets", {"Labels=", "4,Extra", "1", "*"}, 9, 11},
                      Refusal{"FacetLetter", {"Labels=", "x,Letter", "1", "*"}, 9, 11},
                      Refusal{"FacetFraction", {"Labels=", "1.5", "1", "*"}, 9, 11},
                      Refusal{"FacetTwice", {"Labels=", "1", "1", "*", "2", "1", "*", "1", "2", "*"}, 13, 17},
                      Refusal{"ElementLetter", {"Labels=", "1", "1", "x=Letter", "*"}, 23, 13},
                      Refusal{"RangeWithoutEnd", {"Labels=", "1", "3-", "*"}, 23, 12},
                      Refusal{"RangeTooLong", {"Labels=", "1", "1-2000000000", "*"}, 73, 12},
                      Refusal{"NumberTooBig", {"Labels=", "1", "99999999999", "*"}, 23, 12}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and requires them
        // to be unique.
        return std::string(info.param.name) + "_error" + std::to_string(info.param.error);
    });

// The range that goes over is included in the total before the refusal: 3999999 + 2 = 4000001.
TEST(ElementIndex, TooManyElementsShowTheTotalReached) {
    LabelsFixture f;
    f.run({"Labels=", "1", "1-3999999", "4000000-4000001", "*"});
    EXPECT_EQ(f.a.run.errornumber, 73);
    EXPECT_EQ(f.a.labels.labelsprocessed, 4000001);
}

TEST(ElementIndex, FacetsMustBeGivenFirst) {
    LabelsFixture f;
    f.a.arrays.nfacets = 0;
    labelsprocess(RunSpecSteps(f.a).steps());
    EXPECT_EQ(f.a.run.errornumber, 34);
}

// Lookups by element number.
TEST(ElementSlot, BinarySearchProbesAndLookupMemory) {
    ModelArrays m;
    m.nfacets = 2;
    sizefacets(m);
    // The four elements stand at slots 10 to 13, well away from their numbers 1, 2, 5 and 9, so a
    // number returned in place of a slot would show.
    m.elemnumber = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 5, 9};
    m.facetlow[1] = 10;
    m.facethigh[1] = 13;
    m.facetminnumber[1] = 1;
    m.facetmaxnumber[1] = 9;
    m.lookupnumber[1] = 1;
    m.lookupslot[1] = 10;
    std::int16_t empty = 0;
    EXPECT_EQ(elementslot(m, 0, 5, 1, empty), 12);  // the first probe: 11.5 rounds to 12
    EXPECT_EQ(m.lookupnumber[1], 5);
    EXPECT_EQ(m.lookupslot[1], 12);
    EXPECT_EQ(empty, -1);
    EXPECT_EQ(elementslot(m, 0, 9, 1, empty), 13);
    EXPECT_EQ(elementslot(m, 0, 2, 1, empty), 11);
    // 3 lies within the facet's bounds 1 to 9 but falls in a gap, so the search itself has to come
    // up empty; 10 is above the upper bound.
    EXPECT_EQ(elementslot(m, 0, 3, 1, empty), -1);
    EXPECT_EQ(elementslot(m, 0, 10, 1, empty), -1);
    // The null element is index 0 in every facet, even one without elements.
    m.facetlow[2] = -1;
    m.facethigh[2] = -2;
    // 7 is a marker: looking up the null element must leave it alone, while the failed lookup of 4
    // in the facet without elements sets it to 2.
    empty = 7;
    EXPECT_EQ(elementslot(m, 0, 0, 2, empty), 0);
    EXPECT_EQ(empty, 7);
    EXPECT_EQ(elementslot(m, 0, 4, 2, empty), -1);
    EXPECT_EQ(empty, 2);
}

TEST(ElementSlot, ConsecutiveNumbersBySubtraction) {
    ModelArrays m;
    m.nfacets = 1;
    sizefacets(m);
    m.elemnumber.assign(70, 0);
    for (int i = 20; i <= 69; ++i) m.elemnumber[i] = 101 + i - 20;
    m.facetlow[1] = 20;
    m.facethigh[1] = 69;
    m.facetminnumber[1] = 101;
    m.facetmaxnumber[1] = 150;
    m.facetdense[1] = -1;
    std::int16_t empty = 0;
    // The slot is facetlow + number - facetminnumber: 20 + 120 - 101 = 39. For 151 the same sum
    // gives 70, one past the table's last entry, so the upper bound must be checked.
    EXPECT_EQ(elementslot(m, 0, 120, 1, empty), 39);
    EXPECT_EQ(elementslot(m, 0, 151, 1, empty), -1);
}

TEST(RangeParse, NumbersAndRanges) {
    // The text is changed in place: an underscore is taken as the range sign and rewritten as a
    // dash.
    std::string text = "5_9";
    std::int32_t first = 0, last = 0;
    std::int16_t error = 0;
    rangeparse(text, first, last, error);
    EXPECT_EQ(text, "5-9");
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(error, 0);
    text = "-5";
    rangeparse(text, first, last, error);
    EXPECT_EQ(error, 23);
    text = "0";
    // error still holds 23 from the refused "-5", so the 0 expected next shows that rangeparse
    // clears it on each call.
    rangeparse(text, first, last, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(first, 0);

    std::int16_t e = 0;
    // Halves round to the even neighbour: 2.5 gives 2, not 3, and 3.5 gives 4.
    EXPECT_EQ(posnumber("2.5", e), 2);
    EXPECT_EQ(posnumber("3.5", e), 4);
    EXPECT_EQ(e, 0);
    // A refused text returns 0, which is also the valid number of the null element, so a caller
    // must look at the error to tell them apart.
    EXPECT_EQ(posnumber("a5", e), 0);
    EXPECT_EQ(e, 23);
    // This is 2^31, one more than a signed 32-bit number can hold.
    EXPECT_EQ(posnumber("2147483648", e), 0);
    EXPECT_EQ(e, 23);
}
