// The arrangement keys of Table 7: every sort code, ties, groups and omitted
// elements.
#include "analysis/report/table7sort.h"

#include <gtest/gtest.h>

#include "analysis/core/errorreporter.h"
#include "analysis/report/sortkeys.h"
#include "tests/analysis/core/table7fixture.h"

using namespace kelvor;
using test::Elem;

namespace {

// The parameters are in a different order from those of measured(): both mean-squares come first
// here, then both standardized values. The call below puts them back in pairs.
ElementStats fit(float infit, float outfit, double infitz, float outfitz, float ptcorr) {
    ElementStats st = test::measured(5, 5, 0.5f, infit, infitz, outfit, outfitz);
    st.ptcorr = ptcorr;
    return st;
}

// Cat and Fox share the measure 0.5 so that ties show, and the last number of each entry is the
// group. Gnu and Hen are there to be left out: Gnu unless unobserved elements are kept, Hen in
// every case.
struct SortFixture : test::Table7Fixture {
    SortFixture() {
        build({"Animals"}, {
                               {1, 1, "Cat", -1, 0.5f, fit(1.2f, 0.7f, 2.0, -1.0f, 0.3f), 1},
                               {1, 2, "ant", -3, 3.0f, fit(1, 1, 0, 0, 0.1f), 2},
                               {1, 3, "Bee", -1, -0.2f, fit(0.9f, 1.5f, 0.5, -0.5f, -0.2f), 1},
                               {1, 4, "Dog", -2, -3.0f, fit(1, 1, 0, 0, 0), 2},
                               {1, 5, "eel", 4, 0, fit(1, 1, 0, 0, 0), 1},
                               {1, 6, "Fox", -1, 0.5f, fit(1, 1, 0, 0, 0.5f), 2},
                               {1, 7, "Gnu", 1, 1.0f, {}, 2},               // anchored, never observed
                               {1, 8, "Hen", 0, 0, fit(1, 1, 0, 0, 0), 1},  // not in the analysis
                           });
        a.tables.labelwidthmax = 3;
    }
    // The element numbers of the listing in key order.
    std::vector<int> order(const std::string& code, int group = 0) {
        std::int32_t count = 0, length = 0;
        RunFailures failures(a);
        arrangesort(a.arrays, a.settings, a.run, a.tables, failures, 1, 8, group, count, length, code);
        std::vector<int> numbers;
        for (int i = 1; i <= count; ++i) {
            const std::string& key = a.tables.sortkeys[i];
            // Keys are compared as text, so they must all have the length that arrangesort
            // reports.
            EXPECT_EQ(static_cast<std::int32_t>(key.size()), length);
            // The last eight characters of a key are the element's index in hexadecimal with its
            // bytes swapped. Swapping them back and converting gives the index, which is then
            // turned into the element number.
            numbers.push_back(
                a.arrays.elemnumber[hextoint32(failures, swaphexbytes32(failures, key.substr(key.size() - 8)))]);
        }
        return numbers;
    }
};

}  // namespace

TEST(Table7Sort, EverySortCode) {
    struct Case {
        std::string code;
        std::vector<int> order;
    };
    // For "F", Cat has 1.2 and 0.7; the latter counts as -1.43 and wins by size, so Cat comes
    // before Fox at 1 and Bee at 1.5. Extreme and unmeasurable elements follow in both directions,
    // but "P" mixes them in by correlation alone.
    const Case cases[] = {
        {"N", {1, 2, 3, 4, 5, 6}},
        {"n", {6, 5, 4, 3, 2, 1}},
        {"A", {3, 1, 4, 6, 2, 5}},  // by character codes: capitals first
        {"a", {5, 2, 6, 4, 1, 3}},
        // Minimum first, measured by measure (ties by number), maximum, unmeasurable.
        {"M", {4, 3, 1, 6, 2, 5}},
        {"m", {2, 1, 6, 3, 4, 5}},
        {"Mn", {4, 3, 6, 1, 2, 5}},
        {"mN", {2, 1, 6, 3, 4, 5}},
        // Mean-squares below 1 count as -1/x; the larger in size decides.
        {"F", {1, 6, 3, 2, 4, 5}},
        {"f", {3, 6, 1, 2, 4, 5}},
        {"Z", {6, 3, 1, 2, 4, 5}},
        {"t", {1, 3, 6, 2, 4, 5}},
        {"P", {3, 4, 5, 2, 1, 6}},
        {"p", {6, 1, 2, 4, 5, 3}},
        {"", {1, 2, 3, 4, 5, 6}},
        {"2 x", {1, 2, 3, 4, 5, 6}},  // digits and other characters add nothing
    };
    for (const Case& c : cases) {
        SortFixture f;
        EXPECT_EQ(f.order(c.code), c.order) << c.code;
    }
}

TEST(Table7Sort, UnobservedAndGroups) {
    SortFixture f;
    f.a.settings.omitunobserved = YesNo::no;
    // Gnu's anchored measure of 1.0 sorts among the measured elements, after the maximum score and
    // before Cat and Fox at 0.5.
    EXPECT_EQ(f.order("m"), (std::vector<int>{2, 7, 1, 6, 3, 4, 5}));
    EXPECT_EQ(f.order("N", 2), (std::vector<int>{2, 4, 6, 7}));
    f.a.settings.omitunobserved = YesNo::yes;
    EXPECT_EQ(f.order("N", 2), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(f.order("N", 9), (std::vector<int>{}));
    // The length starts at 5 to prove that an empty selection resets it to 0.
    std::int32_t count = 0, length = 5;
    RunFailures failures(f.a);
    arrangesort(f.a.arrays, f.a.settings, f.a.run, f.a.tables, failures, 1, 8, 9, count, length, "N");
    EXPECT_EQ(length, 0);
}

TEST(Table7Sort, StatusClasses) {
    // The index is the size of the status. Minimum and maximum trade the classes 1 and 3 between
    // the directions, while unmeasurable stays at 4 and so comes late in both.
    const char ascending[] = {'5', '2', '1', '3', '4', '2', '5'};
    const char descending[] = {'5', '2', '3', '1', '4', '2', '5'};
    for (int s = 0; s <= 6; ++s) {
        EXPECT_EQ(statusclass(s, false), ascending[s]) << s;
        EXPECT_EQ(statusclass(-s, true), descending[s]) << s;
    }
}
