// Table 14: the pair lines with hand-worked numbers, the heading rows, the
// Zscore= filter, positions without pairs, the announcements, the orders and
// the end of the table on Ctrl+F through the host's key poll.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/bias/biasinteraction.h"
#include "analysis/bias/pairwisereport.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/data/runstore.h"
#include "common/utf8text.h"
#include "tests/analysis/bias/biasfixture.h"
#include "tests/analysis/core/recordingreport.h"
#include "tests/analysis/data/recordingpass.h"

namespace kelvor {
namespace {

using test::Elem;
using test::TermSpec;

// Table 14 on the run's sinks.
void pairwisereport(Analysis& a, const BiasState& b, const std::string& codes) {
    RunReport report(a);
    RunPassControl control(a);
    kelvor::pairwisereport(PairwiseParts{a.settings, a.arrays, b, report, control}, codes);
}

// The data lines of every sub-table: the lines between a heading frame and the bottom frame.
std::vector<std::string> datalines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    int frames = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const bool frame = !l.empty() && l.find_first_not_of("+-|") == std::string::npos && l.size() > 10;
        if (frame) {
            frames = (frames + 1) % 3;
            continue;
        }
        if (frames == 2) out.push_back(l);
    }
    return out;
}

std::size_t countof(const std::vector<std::string>& lines, const std::string& start) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

// The sub-table headings.
std::size_t headings(const std::vector<std::string>& lines) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("  Bias/Interaction Pairwise Report (arranged by ") != std::string::npos;
    }));
}

struct PairwiseData : test::BiasFixture {
    PairwiseData() { a.report.messagesout = true; }
    // Raters (facet 1) x one item (facet 2, positive, measure .5).
    void ratersbyitem(const std::vector<TermSpec>& terms, int raters) {
        std::vector<Elem> elems;
        for (int r = 1; r <= raters; ++r) elems.push_back({1, r, "R" + std::to_string(r), -1, 0.0f, {}});
        elems.push_back({2, 1, "I1", -1, 0.5f, {}});
        interaction({"Raters", "Items"}, elems, {1, 2}, terms);
        a.arrays.positive[2] = 1;
    }
};

struct Pairwise : PairwiseData, ::testing::Test {};

TEST_F(Pairwise, OneLineWorkedByHand) {
    // M1 = .5 + .3, M2 = .5 - .1, contrast .4, joint S.E. sqrt(.04 + .0225) = .25,
    // t 1.6; Welch d.f. 15.62 -> 15, two-sided p(1.6, 15) = .13045.
    ratersbyitem({{0, 0, 0.3f, 0.2f, 10, 25, 23}, {1, 0, -0.1f, 0.15f, 8, 12, 13}}, 2);
    pairwisereport(a, b, "N");
    EXPECT_EQ(a.run.errornumber, 0);
    const auto l = from("Table 14.1.1.1");
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(l[0], "Table 14.1.1.1  Bias/Interaction Pairwise Report (arranged by N).");
    EXPECT_EQ(l[2], "Bias/Interaction: 1. Raters, 2. Items");
    const std::string row1 =
        "| Target| Target+     Obs-Exp Context| Target+     Obs-Exp Context| Target+ Joint    Rasch-Welch   |";
    const std::string row2 =
        "| N It  | Measr  S.E. Average N Rater| Measr  S.E. Average N Rater|Contrast  S.E.   t   d.f. Prob. |";
    const std::string line =
        "| 1 I1  |   .80   .20     .20 1 R1   |   .40   .15    -.13 2 R2   |    .40   .25  1.60    15 .1304 |";
    EXPECT_EQ(l[5], row1);
    EXPECT_EQ(l[6], row2);
    EXPECT_EQ(l[8], line);
    EXPECT_EQ(l[4].size(), row1.size());
    EXPECT_EQ(l[9].size(), row1.size());
    // The items position has no pairs: its announcement in red and in the report.
    const std::string none = "Table 14.1.1.0 There are 0 pairwise terms for 2. Items (with 1. Raters)";
    EXPECT_EQ(l[10], none);
    EXPECT_EQ(l[11], none + " - No pairwise terms");
    EXPECT_TRUE(host.shows("Table 14.1.0.0 There are 1 pairwise terms for 1. Raters (with 2. Items)"));
}

TEST_F(Pairwise, RowWorkedByHand) {
    // The numbers of the line above before any text: the item's measure .5
    // plus each rater's bias, .8 and .4; contrast .4, joint S.E.
    // sqrt(.2^2 + .15^2) = .25, t = 1.6; Welch d.f. .0625^2 / (.04^2 / 9 +
    // .0225^2 / 7) = 15.62, cut to 15; two-sided p(1.6, 15) = .13045.
    ratersbyitem({{0, 0, 0.3f, 0.2f, 10, 25, 23}, {1, 0, -0.1f, 0.15f, 8, 12, 13}}, 2);
    const PairRow row = pairrow(a.arrays, a.settings, b, 0, 1, 2);
    EXPECT_EQ(row.first, 1);
    EXPECT_EQ(row.second, 2);
    EXPECT_EQ(row.sign, 1);
    EXPECT_NEAR(row.measure1, 0.8f, 1e-6);
    EXPECT_NEAR(row.measure2, 0.4f, 1e-6);
    EXPECT_NEAR(row.contrast, 0.4f, 1e-6);
    EXPECT_NEAR(row.jointse, 0.25f, 1e-6);
    EXPECT_NEAR(row.t, 1.6f, 1e-5);
    EXPECT_FLOAT_EQ(row.df, 15);
    EXPECT_NEAR(row.probability, 0.13045f, 5e-5);
    // Item facet not positive: the other elements' measures count against.
    a.arrays.positive[2] = 0;
    const PairRow negative = pairrow(a.arrays, a.settings, b, 0, 1, 2);
    EXPECT_EQ(negative.sign, -1);
    EXPECT_NEAR(negative.measure1, -(-0.5f + 0.3f), 1e-6);
    EXPECT_NEAR(negative.contrast, -0.4f, 1e-6);
}

TEST_F(Pairwise, StatusMarksDegreesOfFreedomAndProbability) {
    struct Case {
        std::int16_t status1, status2;
        float count1, count2, size2;
        std::string context1, context2, tail;
    };
    const Case cases[] = {
        // Extreme terms: ">" (zero score) and "<" (maximum score) after the measure.
        {kTermZero, kTermMaximum, 10, 8, -0.1f, "   .80>  .20", "   .40<  .15", "    15 .1304 |"},
        // A count of 1 or less: d.f. 0 and probability 0.
        {kTermEstimated, kTermEstimated, 1, 8, -0.1f, "   .80   .20", "   .40   .15", "     0 .0000 |"},
        {kTermEstimated, -1, 10, 0.5f, -0.1f, "   .80   .20", "   .40   .15", "     0 .0000 |"},
        // No contrast: t 0 and the probability 1.0000 cut to 5 characters.
        {kTermEstimated, kTermEstimated, 10, 8, 0.3f, "   .80   .20", "   .80   .15", " 1.000 |"},
    };
    for (const Case& c : cases) {
        PairwiseData f;
        TermSpec t1{0, 0, 0.3f, 0.2f, c.count1, 25, 23, c.status1};
        TermSpec t2{1, 0, c.size2, 0.15f, c.count2, 12, 13, c.status2};
        f.ratersbyitem({t1, t2}, 2);
        pairwisereport(f.a, f.b, "N");
        const auto lines = datalines(f.from("Table 14.1.1.1"));
        ASSERT_EQ(lines.size(), 1u);
        const std::string& l = lines[0];
        EXPECT_EQ(l.substr(9, 12), c.context1) << l;
        EXPECT_EQ(l.substr(38, 12), c.context2) << l;
        EXPECT_EQ(l.substr(l.size() - c.tail.size()), c.tail) << l;
    }
}

TEST_F(Pairwise, ObsExpAverageOfATermWithoutWeightDividesByOne) {
    ratersbyitem({{0, 0, 0.3f, 0.2f, 0, 2.5f, 1, kTermEstimated}, {1, 0, 0.1f, 0.2f, 4, 2, 2}}, 2);
    pairwisereport(a, b, "N");
    const auto lines = datalines(from("Table 14.1.1.1"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(21, 8), "    1.50") << lines[0];
}

TEST_F(Pairwise, TermsWithoutInformationGiveNoInfiniteT) {
    // Both S.E.s 0 and a contrast of 100000 logits: t would pass the range of a single.
    ratersbyitem({{0, 0, 5e4f, 0.0f, 5, 5, 0, kTermMaximum}, {1, 0, -5e4f, 0.0f, 5, 0, 5, kTermZero}}, 2);
    pairwisereport(a, b, "N");
    const auto lines = datalines(from("Table 14.1.1.1"));
    ASSERT_EQ(lines.size(), 1u);
    for (const char* bad : {"inf", "nan", "INF", "NAN"}) EXPECT_EQ(lines[0].find(bad), std::string::npos) << lines[0];
    // d.f. 0 without variances, and so probability 0.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 14), "     0 .0000 |") << lines[0];
}

TEST_F(Pairwise, ZscoreFilter) {
    // Contrasts and t's of the six pairs (item measure and size signs cancel):
    // (1,2) .3 t 2.12; (1,3) .4 t .40; (2,3) .1 t .10; (1,4) 1 t .99;
    // (2,4) .7 t .70; (3,4) .6 t .42.
    const std::vector<TermSpec> terms = {{0, 0, 0.0f, 0.1f, 10, 5, 5},
                                         {1, 0, 0.3f, 0.1f, 10, 5, 5},
                                         {2, 0, 0.4f, 1.0f, 10, 5, 5},
                                         {3, 0, 1.0f, 1.0f, 10, 5, 5}};
    struct Case {
        float size, sig;
        std::size_t lines;
    };
    const Case cases[] = {{0, 0, 6}, {0.5f, 0, 3}, {0.5f, 2, 4}, {0, 2, 1}, {50, 50, 0}};
    for (const Case& c : cases) {
        PairwiseData f;
        f.ratersbyitem(terms, 4);
        f.a.settings.zscoresize = c.size;
        f.a.settings.zscoresig = c.sig;
        pairwisereport(f.a, f.b, "mN,fN,N");
        const auto all = f.from("");
        if (c.lines == 0) {
            // Nothing passes: one "Nothing to report" and no other arrangement.
            EXPECT_EQ(countof(all, "Table 14. Nothing to report"), 1u);
            EXPECT_EQ(headings(all), 0u);
            continue;
        }
        EXPECT_EQ(headings(all), 3u) << c.size << "," << c.sig;
        EXPECT_EQ(datalines(all).size(), 3 * c.lines) << c.size << "," << c.sig;
    }
}

TEST_F(Pairwise, NestedPositionAndSubTableNumbers) {
    // Rater 1 rates items 1 and 2, rater 2 item 3, rater 3 item 4: no item has
    // two raters; rater 1's two items make one pair.
    std::vector<Elem> elems;
    for (int r = 1; r <= 3; ++r) elems.push_back({1, r, "R" + std::to_string(r), -1, 0.0f, {}});
    for (int i = 1; i <= 4; ++i) elems.push_back({2, i, "I" + std::to_string(i), -1, 0.0f, {}});
    interaction({"Raters", "Items"}, elems, {1, 2},
                {{0, 0, 0.1f, 0.3f, 5, 3, 3},
                 {0, 1, 0.2f, 0.3f, 5, 3, 3},
                 {1, 2, 0.1f, 0.3f, 5, 3, 3},
                 {2, 3, 0.1f, 0.3f, 5, 3, 3}});
    pairwisereport(a, b, "mN,fN");
    const auto all = from("");
    const std::string none = "Table 14.1.0.0 There are 0 pairwise terms for 1. Raters (with 2. Items)";
    EXPECT_TRUE(host.shows(none));
    EXPECT_EQ(countof(all, none + " - No pairwise terms"), 1u);
    EXPECT_TRUE(host.shows("Table 14.1.0.0 There are 1 pairwise terms for 2. Items (with 1. Raters)"));
    EXPECT_EQ(countof(all, "Table 14.1.1.2  Bias/Interaction Pairwise Report (arranged by mN)."), 1u);
    EXPECT_EQ(countof(all, "Table 14.1.2.2  Bias/Interaction Pairwise Report (arranged by fN)."), 1u);
    EXPECT_EQ(datalines(all).size(), 2u);
}

TEST_F(Pairwise, Announcements) {
    std::vector<Elem> elems = {{1, 1, "A", -1, 0, {}}, {2, 1, "B", -1, 0, {}}, {3, 1, "C", -1, 0, {}}};
    interaction({"Judges", "Tasks", "Essays"}, elems, {1, 3}, {{0, 0, 0, 1, 2, 1, 1}});
    struct Case {
        std::int64_t count;
        std::int16_t switchvalue;
        std::size_t position;
        std::string text;
    };
    const Case cases[] = {
        {1001, -1, 0, "Table 14.1.2.0 There are at least 1001 pairwise terms for 1. Judges (with 3. Essays)"},
        {1001, 1, 0, "Table 14.1.2.0 There are 1001 pairwise terms for 1. Judges (with 3. Essays)"},
        {1000, -1, 1, "Table 14.1.2.0 There are 1000 pairwise terms for 3. Essays (with 1. Judges)"},
    };
    for (const Case& c : cases) {
        b.selection.biastable14 = c.switchvalue;
        EXPECT_EQ(pairannouncement(a.arrays, b, c.position, 2, 0, c.count), c.text);
    }
    // Three facets: every other one in position order, each as its number with
    // its leading blank, ". ", its label and ", ".
    b.selection.facets = {1, 2, 3};
    EXPECT_EQ(pairannouncement(a.arrays, b, 1, 0, 4, 5),
              "Table 14.1.0.4 There are 5 pairwise terms for 2. Tasks (with 1. Judges,  3. Essays)");
}

TEST_F(Pairwise, ArrangementPieces) {
    struct Case {
        std::string codes;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"mN,fN,N", {"mN", "fN", "N"}}, {"mN,,N", {"mN", "N"}}, {"2mN,0mN", {"0mN"}}, {"2mN", {}}, {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(pairarrangements(c.codes), c.pieces) << c.codes;
}

// Raters with non-ASCII labels by two items; contrasts with ties.
struct Ordered : Pairwise {
    Ordered() {
        a.settings.utf8encoded = "Y";
        std::vector<Elem> elems = {{1, 1, "\xC3\x84rger", -1, 0, {}},  // Ärger
                                   {1, 2, "Zo\xC3\xAB", -1, 0, {}},    // Zoë
                                   {1, 3, "\xE6\x97\xA5\xE6\x9C\xAC", -1, 0, {}},
                                   {2, 1, "I1", -1, 0, {}},
                                   {2, 2, "I2", -1, 0, {}}};
        interaction({"Raters", "Items"}, elems, {1, 2},
                    {{0, 0, 0.0f, 0.2f, 5, 2, 2},
                     {1, 0, 0.5f, 0.2f, 5, 2, 2},
                     {2, 0, 1.0f, 0.2f, 5, 2, 2},
                     {0, 1, 1.0f, 0.2f, 5, 2, 2},
                     {1, 1, 0.5f, 0.2f, 5, 2, 2},
                     {2, 1, 0.0f, 0.2f, 5, 2, 2}});
        a.arrays.positive[2] = 1;
    }
    // (item, first rater, second rater) of each line, by element numbers.
    std::vector<std::string> pairs(const std::string& codes) {
        std::vector<std::string> out;
        pairwisereport(a, b, codes);
        // The first sub-table only (the raters in context).
        std::vector<std::string> first = from("Table 14.1.1.1");
        const auto next = std::find_if(first.begin() + 1, first.end(),
                                       [](const std::string& l) { return l.rfind("Table 14.1.", 0) == 0; });
        first.erase(next, first.end());
        for (const std::string& l : datalines(first)) {
            std::string words;
            for (std::size_t bar : {1u, 2u, 3u}) {
                std::size_t at = 0;
                for (std::size_t k = 0; k < bar; ++k) at = l.find('|', at) + 1;
                // The element number of the cell: the first word of the target, the
                // last element cell of a context block.
                words += bar == 1 ? l.substr(at + 1, 1) : l.substr(at + 21, 1);
            }
            out.push_back(words);
        }
        return out;
    }
};

TEST_F(Ordered, DescendingContrastThenTargetThenContexts) {
    // Item 2: contrasts 1 (R1,R3), .5 (R1,R2), .5 (R2,R3); item 1 the same negated.
    EXPECT_EQ(pairs("mN"), (std::vector<std::string>{"213", "212", "223", "112", "123", "113"}));
}

TEST_F(Ordered, AscendingContrastThenElementsDescending) {
    EXPECT_EQ(pairs("Mn"), (std::vector<std::string>{"113", "123", "112", "223", "212", "213"}));
}

TEST_F(Ordered, LabelsOrderByTheirCharacters) {
    // Zoë (Z 0x5A) before Ärger (0xC4) before the CJK label (0x65E5).
    EXPECT_EQ(pairs("AN"), (std::vector<std::string>{"123", "112", "113", "223", "212", "213"}));
}

TEST_F(Pairwise, HeadingRowsHaveTheWidthOfTheLines) {
    struct Case {
        std::string ratername, itemname, raterlabel, itemlabel;
        int raternumber;
    };
    const Case cases[] = {
        {"Raters", "Items", "R", "I", 1},
        {"Raters", "Items", "Rater with a long name", "I", 7},
        {"R", "Examination items of reading", "A", "Item", 12345},
        {"Raters", "Items", "\xC3\x84rger", "Zo\xC3\xAB", 3},
    };
    for (const Case& c : cases) {
        PairwiseData f;
        f.a.settings.utf8encoded = "Y";
        std::vector<Elem> elems = {{1, c.raternumber, c.raterlabel, -1, 0, {}},
                                   {1, c.raternumber + 1, c.raterlabel + "2", -1, 0, {}},
                                   {2, 1, c.itemlabel, -1, 0, {}},
                                   {2, 2, c.itemlabel + "2", -1, 0, {}}};
        f.interaction({c.ratername, c.itemname}, elems, {1, 2},
                      {{0, 0, 0.1f, 0.3f, 5, 3, 3},
                       {1, 0, 0.2f, 0.3f, 5, 3, 3},
                       {0, 1, 0.1f, 0.3f, 5, 3, 3},
                       {1, 1, 0.4f, 0.3f, 5, 3, 3}});
        pairwisereport(f.a, f.b, "N");
        const auto all = f.from("");
        int tables = 0;
        for (std::size_t i = 0; i + 6 < all.size(); ++i) {
            if (all[i].rfind("Table 14.1.", 0) != 0) continue;
            ++tables;
            const std::string& top = all[i + 4];
            for (std::size_t k = i + 5; k <= i + 8; ++k)
                EXPECT_EQ(utf8width(all[k], "Y"), utf8width(top, "Y")) << c.raterlabel << " " << all[k];
        }
        EXPECT_EQ(tables, 2) << c.raterlabel;
    }
}

// A host whose event dispatch (the key poll's) runs the test's hand: the
// main window's Ctrl+F accelerator sets the finish request there.
class PumpHost : public test::RecordingHost {
public:
    void pumpMessages() override {
        if (onPump) onPump();
    }
    std::function<void()> onPump;
};

struct CtrlF : ::testing::Test {
    PairwiseData f;
    PumpHost host;
    Analysis a{host};
    CtrlF() {
        f.ratersbyitem({{0, 0, 0.0f, 0.1f, 10, 5, 5},
                        {1, 0, 0.3f, 0.1f, 10, 5, 5},
                        {2, 0, 0.4f, 1.0f, 10, 5, 5},
                        {3, 0, 1.0f, 1.0f, 10, 5, 5}},
                       4);
        a.settings = f.a.settings;
        a.arrays = f.a.arrays;
        a.report.messagesout = true;
        openreport(a, f.path("ctrlf.txt"));
    }
    // Presses Ctrl+F at the n-th event dispatch after the screen shows `line`
    // (the first is the key poll that follows the line itself).
    void pressafter(const std::string& line, int n) {
        host.onLine = [this, line, n](ScreenLine, const std::string& text) {
            if (text.rfind(line, 0) == 0) countdown = n;
        };
        host.onPump = [this]() {
            if (countdown > 0 && --countdown == 0) a.run.fastforward = true;
        };
    }
    std::string report() {
        RunFiles(a).close(1);
        return test::readfile(f.path("ctrlf.txt"));
    }
    int countdown = 0;
};

TEST_F(CtrlF, DuringTheScanEndsTableFourteenWithCancelled) {
    pressafter("Table 14.1.1.1  Bias/Interaction Pairwise Report (arranged by mN)", 1);
    pairwisereport(a, f.b, "mN,fN,N");
    EXPECT_EQ(a.run.errornumber, kOperationCancelled);
    EXPECT_TRUE(host.shows("< Cancelled"));
    EXPECT_FALSE(a.run.fastforward);
    const std::string text = report();
    EXPECT_NE(text.find("< Cancelled"), std::string::npos);
    EXPECT_EQ(text.find("Table 14.1.2."), std::string::npos);  // no further arrangement
    EXPECT_EQ(text.find("Rasch-Welch"), std::string::npos);    // no table was written
    EXPECT_FALSE(host.shows("Table 14.1.0.0 There are 0 pairwise terms for 2. Items (with 1. Raters)"));
}

TEST_F(CtrlF, DuringTheCountEndsSilently) {
    // The count clears an earlier request at its start: the press comes after that.
    pressafter("Press Ctrl+F to exit from Table 14 bias/interaction reporting.", 3);
    pairwisereport(a, f.b, "mN,fN,N");
    EXPECT_EQ(a.run.errornumber, kOperationCancelled);
    EXPECT_FALSE(host.shows("< Cancelled"));
    for (const auto& l : host.lines) EXPECT_EQ(l.second.find("pairwise terms for"), std::string::npos) << l.second;
    EXPECT_EQ(report().find("Table 14."), std::string::npos);
}

TEST_F(CtrlF, ARequestBeforeASubTableDoesNotCancelIt) {
    a.run.fastforward = true;
    std::int32_t subtable = 0;
    PairIndex pairs(f.b, 0);
    RunReport report(a);
    RunPassControl control(a);
    EXPECT_EQ(pairwisetable({a.settings, a.arrays, f.b, report, control}, pairs, 0, "N", subtable), 6);
    EXPECT_EQ(subtable, 1);
    EXPECT_EQ(a.run.errornumber, 0);
}

TEST(Table14Control, FinishRequestsAndPendingErrorsThroughTheControl) {
    // Four raters on one item: six pairs in one sub-table.
    struct Case {
        const char* what;
        bool requested, errorpending;
        int finishatpoll;
        std::int32_t lines;
        bool cancelled;
    };
    for (const Case& c :
         {Case{"none", false, false, -1, 6, false},
          Case{"before the sub-table: ended there", true, false, -1, 6, false},
          Case{"during the scan", false, false, 2, 0, true}, Case{"an error pending", false, true, -1, 0, false}}) {
        PairwiseData f;
        f.ratersbyitem({{0, 0, 0.0f, 0.1f, 10, 5, 5},
                        {1, 0, 0.3f, 0.1f, 10, 5, 5},
                        {2, 0, 0.4f, 1.0f, 10, 5, 5},
                        {3, 0, 1.0f, 1.0f, 10, 5, 5}},
                       4);
        test::RecordingReport report;
        test::RecordingPass control;
        control.finishrequest = c.requested;
        control.errorpending = c.errorpending;
        control.finishatpoll = c.finishatpoll;
        std::int32_t subtable = 0;
        PairIndex pairs(f.b, 0);
        EXPECT_EQ(pairwisetable({f.a.settings, f.a.arrays, f.b, report, control}, pairs, 0, "N", subtable), c.lines)
            << c.what;
        EXPECT_EQ(control.finishoffs, c.cancelled ? 2 : 1) << c.what;  // at the start, and at the cancel
        EXPECT_EQ(control.cancelled, c.cancelled) << c.what;
        EXPECT_EQ(report.warned, c.cancelled ? std::vector<std::string>{"< Cancelled"} : std::vector<std::string>{})
            << c.what;
        // A written table has two bars: the scan's and the print's.
        const std::string bar = ">" + std::string(static_cast<std::size_t>(f.a.settings.progresswidth), '=') + "<\n";
        if (c.lines > 0) {
            EXPECT_EQ(control.marks, bar + bar) << c.what;
        } else if (c.cancelled) {
            EXPECT_EQ(control.marks.substr(0, 1), ">") << c.what;  // the scan's bar, left open
            EXPECT_EQ(control.marks.find('<'), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(control.marks, "") << c.what;  // nothing begun
        }
        EXPECT_TRUE(control.failures.empty()) << c.what;
    }
}

TEST(PairIndexTest, GroupsTheTermsThatDifferAtOnePosition) {
    // 3 x 2 keys with one combination missing (rater 2, item 2).
    BiasState b;
    b.selection.facets = {1, 2};
    b.slots = {3, 2};
    b.low = {1, 4};
    b.keys = {0, 1, 2, 3, 5};  // (r1,i1) (r2,i1) (r3,i1) (r1,i2) (r3,i2)
    b.nterms = 5;
    const PairIndex raters(b, 0), items(b, 1);
    auto list = [](const PairIndex& p, std::int32_t t) { return std::vector<std::int32_t>(p.begin(t), p.end(t)); };
    EXPECT_EQ(list(raters, 1), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(list(raters, 3), (std::vector<std::int32_t>{}));
    EXPECT_EQ(list(raters, 4), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(list(items, 1), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(list(items, 2), (std::vector<std::int32_t>{}));
    EXPECT_EQ(list(items, 3), (std::vector<std::int32_t>{5}));
}

}  // namespace
}  // namespace kelvor
