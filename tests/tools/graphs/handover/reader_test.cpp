// The one hand-over reader under each graph program's rules: the same file
// read by both, and the places where the rules part.
#include "tools/graphs/handover/reader.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "tools/graphs/handover/handover.h"
#include "tools/graphs/handover/linesource.h"

using namespace kelvor::graphs;

namespace {

const ReadRules kEnhanced{.anycase = true, .single = false, .lenient = false, .uniformdif = true};
const ReadRules kStandard{.anycase = false, .single = true, .lenient = true, .uniformdif = false};

// One rating scale of three categories, one empirical bin, one category
// cell, one test randomness bin, no options and no DIF classes.
std::vector<std::string> smallfile() {
    return {"0",
            "1",
            "80",
            "N",
            "-4",
            "4",
            "-4",
            "4",
            "3* models",
            "1",
            "0",
            "3B* difficulties",
            "1",
            "0",
            "4*",
            "1",
            "2",
            "5* thresholds",
            "1",
            "2",
            "-1",
            "1",
            "6* anchors",
            "1",
            "2",
            "1",
            "2",
            "7* order",
            "1",
            "0",
            "8* descriptions",
            "1",
            "Scale one",
            "9* test",
            "0",
            "10* labels",
            "0 Low",
            "",
            "2 High",
            "11* ICC",
            "1",
            "-1",
            ".5",
            "2",
            "1,2,3",
            "*",
            "12* end",
            "13* categories",
            "1",
            "1",
            "1",
            ".5",
            "3",
            "*",
            "14* options",
            "0",
            "15* randomness",
            "1",
            ".25",
            "4",
            "8,1,2",
            "16* end",
            "17* classes",
            "0",
            "18* rows",
            "19* end"};
}

struct Read {
    Handover h;
    std::optional<ReadStop> stop;
};

Read read(const std::vector<std::string>& lines, const ReadRules& rules) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    LineSource source(text);
    Read r;
    r.stop = readhandover(source, rules, r.h);
    return r;
}

// "" when the reading went to the end; else the stop's kind and marker.
std::string outcome(const Read& r) {
    if (!r.stop) return "";
    switch (r.stop->kind) {
        case ReadStop::Kind::mismatch: return "mismatch at " + r.stop->marker;
        case ReadStop::Kind::notenoughdata: return "not enough data";
        case ReadStop::Kind::itemcounts: return "item counts";
    }
    return "?";
}

std::size_t indexof(const std::vector<std::string>& lines, const std::string& line) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    ADD_FAILURE() << line;
    return 0;
}

}  // namespace

TEST(HandoverReader, BothRulesReadTheWholeFileAlike) {
    for (const ReadRules& rules : {kEnhanced, kStandard}) {
        const Read r = read(smallfile(), rules);
        ASSERT_EQ(outcome(r), "");
        EXPECT_EQ(r.h.reached, Reached::uniformdif);
        EXPECT_TRUE(r.h.tail);
        EXPECT_EQ(r.h.tops[1], 2);
        EXPECT_EQ(r.h.thresholds(1, 1), -1);
        EXPECT_EQ(r.h.anchors(1, 2), 2);
        EXPECT_EQ(r.h.labels(1, 1), "");
        ASSERT_EQ(r.h.iccbins.size(), 2u);
        ASSERT_EQ(r.h.iccbins[1].size(), 1u);
        EXPECT_EQ(r.h.iccbins[1][0].count, 2);
        EXPECT_EQ(r.h.iccbins[1][0].third, 3);
        EXPECT_EQ(r.h.categorycounts(1, 1), 3);
        EXPECT_EQ(r.h.randomnessfirst[1], 8);
        EXPECT_EQ(r.h.difclasscount, 0);
    }
}

TEST(HandoverReader, WhereTheRulesPart) {
    const std::vector<std::string> lines = smallfile();
    struct Case {
        std::string at, text, enhanced, standard;
    };
    const Case cases[] = {
        // Markers in either letter case, or as written.
        {"3B* difficulties", "3b* difficulties", "", "mismatch at 3B*"},
        // Beyond a float is no number for single precision.
        {"-1", "-1e39", "", "mismatch at 5*"},
        // A count below 1 is none, or a mismatch.
        {"14* options", "14* options\n-1", "mismatch at 14*", ""},
        {"17* classes", "17* classes\n-2", "mismatch at 17*", ""},
        // The items' count: at least 1, or none at all (then the top
        // categories disagree with it).
        {"3* models", "3* models\n0\n3B* difficulties\n0\n4*\n1", "mismatch at 3*", "item counts"},
        // A top category beyond the largest a scale may have: at once, or
        // at the thresholds' largest category.
        {"4*", "4*\n1\n40000", "mismatch at 5*", "mismatch at 4*"},
        // Header numbers beyond the axes: refused by both.
        {"80", "80\nN\n-4e7", "mismatch at header", "mismatch at header"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> changed = lines;
        // The text replaces the line `at` and, line by line, those after it.
        std::size_t at = indexof(changed, c.at);
        std::size_t start = 0;
        for (std::size_t end = 0; end != std::string::npos; start = end + 1, ++at) {
            end = c.text.find('\n', start);
            changed[at] = c.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        EXPECT_EQ(outcome(read(changed, kEnhanced)), c.enhanced) << c.text;
        EXPECT_EQ(outcome(read(changed, kStandard)), c.standard) << c.text;
    }
}

TEST(HandoverReader, ListsLongerThanTheirCount) {
    // A second bin for the item counted with one: a mismatch, or the count
    // raised; a second pair in the category row: a mismatch under both (the
    // file is spoilt, not the program).
    std::vector<std::string> bins = smallfile();
    const std::size_t end = indexof(bins, "1,2,3") + 1;
    bins.insert(bins.begin() + static_cast<std::ptrdiff_t>(end), {"1", ".25", "1", "0,0,0"});
    EXPECT_EQ(outcome(read(bins, kEnhanced)), "mismatch at 11*");
    const Read raised = read(bins, kStandard);
    EXPECT_EQ(outcome(raised), "");
    EXPECT_EQ(raised.h.iccbins[1].size(), 2u);

    std::vector<std::string> pairs = smallfile();
    pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(indexof(pairs, "3") + 1), {"1", "1"});
    EXPECT_EQ(outcome(read(pairs, kEnhanced)), "mismatch at 13*");
    EXPECT_EQ(outcome(read(pairs, kStandard)), "mismatch at 13*");
}

TEST(HandoverReader, WholeNumbersAreCutOrRounded) {
    std::vector<std::string> lines = smallfile();
    lines[indexof(lines, "6* anchors") + 3] = "3.5";
    EXPECT_EQ(read(lines, kEnhanced).h.anchors(1, 1), 3);  // toward zero
    EXPECT_EQ(read(lines, kStandard).h.anchors(1, 1), 4);  // half to even
}

TEST(HandoverReader, AFileThatEndsWhereALineIsNeeded) {
    std::vector<std::string> lines = smallfile();
    lines.resize(indexof(lines, "5* thresholds") + 3);
    for (const ReadRules& rules : {kEnhanced, kStandard}) {
        const Read r = read(lines, rules);
        EXPECT_EQ(outcome(r), "not enough data");
        // What was read stays.
        EXPECT_EQ(r.h.reached, Reached::thresholds);
        EXPECT_EQ(r.h.tops[1], 2);
        EXPECT_EQ(r.h.thresholds.rows(), 1);
    }
}
