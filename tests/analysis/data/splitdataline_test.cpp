// The data-line splitter: separators, quotes, replication weights, Dvalues=.
#include "analysis/data/splitdataline.h"

#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "analysis/data/runstore.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

namespace {
// Splits one line on an Analysis of its own with the defaults set, so no weight, field or error
// carries over between cases. The host stands before the Analysis because the Analysis is built on
// it and members are constructed in the order they are declared.
struct Split {
    test::RecordingHost host;
    Analysis a{host};
    Split() { setdefaults(a); }
    std::vector<std::string> operator()(const std::string& line) {
        a.spec.listline = line;
        RunPassControl control(a);
        if (const std::int32_t e = splitdataline(a.spec, a.data, a.settings, a.arrays, control, host))
            a.run.errornumber = e;
        // Only entries 0 to splitlast belong to the line. Entry 0 holds the weight field and stays
        // empty when the line has none; the data fields start at 1.
        return std::vector<std::string>(a.spec.fields.begin(), a.spec.fields.begin() + a.spec.splitlast + 1);
    }
};
using F = std::vector<std::string>;
}  // namespace

TEST(SplitDataLine, SeparatorsQuotesAndWeights) {
    struct Case {
        std::string line;
        F fields;
        float weight;
    };
    // A comma or tab makes blanks part of a field: "1 2,3" gives "1 2" and "3", while "1   2 3"
    // splits at the blanks and a run of them counts once. An R is a weight only with a number
    // behind it, so "R" and "Rater" stay data in field 1.
    const Case cases[] = {
        {"1,2,3", {"", "1", "2", "3"}, 1.0f},
        {"1   2 3", {"", "1", "2", "3"}, 1.0f},
        {"1=2=3", {"", "1", "2", "3"}, 1.0f},
        {"1 2,3", {"", "1 2", "3"}, 1.0f},
        {"a b\tc d", {"", "a b", "c d"}, 1.0f},
        {"1 \"Smith John\" 3", {"", "1", "Smith John", "3"}, 1.0f},
        {"1,\"Smith, John\",3", {"", "1", "Smith, John", "3"}, 1.0f},
        {"1\t\"Smith John\"\t3", {"", "1", "Smith John", "3"}, 1.0f},
        {"R2,1,2,3", {"R2", "1", "2", "3"}, 2.0f},
        {"r.5 1 2", {"r.5", "1", "2"}, 0.5f},
        {"R,1,2", {"", "R", "1", "2"}, 1.0f},
        {"Rater,1,2", {"", "Rater", "1", "2"}, 1.0f},
        {"1,,3", {"", "1", "", "3"}, 1.0f},
        {"*", {"", "*"}, 1.0f},
        {"", {""}, 1.0f},
    };
    for (const Case& c : cases) {
        Split s;
        EXPECT_EQ(s(c.line), c.fields) << c.line;
        EXPECT_EQ(s.a.data.curweight, c.weight) << c.line;
    }
}

TEST(SplitDataLine, DvaluesLineNumbersAndTheFieldLimit) {
    Split s;
    s.a.arrays.datafacets = 2;
    s.a.arrays.dvaluetext = {"", "$L", ""};
    // The line number, 12, is put in as field 1, so the line's own 5 and 6 move up to fields 2 and
    // 3.
    s.a.settings.dvalues = "1,$L\x01";
    s.a.data.filelines = 12;
    EXPECT_EQ(s("5,6"), (F{"", "12", "5", "6"}));

    Split big;
    std::string line = "1";
    // One field and 32001 more make 32002, past what the splitter accepts.
    for (int i = 0; i < 32001; ++i) line += ",1";
    big(line);
    EXPECT_EQ(big.a.run.errornumber, 67);

    Split w;
    w("R99999999999999999999,1,2");
    EXPECT_TRUE(w.a.data.weightinvalid);
}

TEST(SplitDataLine, AZeroWeightIsShownAndMayEndTheSplit) {
    // "R0" gives weight 0: the display is asked once, and a "no" from it
    // leaves the line's fields unsplit; other weights never ask.
    struct Case {
        std::string line;
        bool goon;
        int asked;
        std::int32_t splitlast;
    };
    // "R0,1,2" splits into two data fields, or none after a "no". In "R,1,2" the R is itself a
    // field, hence 3.
    const Case cases[] = {
        {"R0,1,2", true, 1, 2},
        {"R0,1,2", false, 1, 0},
        {"R2,1,2", false, 0, 2},
        {"R,1,2", false, 0, 3},
    };
    for (const Case& c : cases) {
        Split s;
        s.a.spec.listline = c.line;
        int asked = 0;
        const std::int32_t error = splitdataline(s.a.spec, s.a.data, s.a.settings, s.a.arrays, [&]() {
            ++asked;
            return c.goon;
        });
        // A "no" from the display is not an error: the return stays 0, and only splitlast tells
        // that the line was not split.
        EXPECT_EQ(error, 0) << c.line;
        EXPECT_EQ(asked, c.asked) << c.line;
        EXPECT_EQ(s.a.spec.splitlast, c.splitlast) << c.line;
    }
}
