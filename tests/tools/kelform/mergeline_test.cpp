// Data-line merging: replications, element ranges and empty slots.
#include "tools/kelform/mergeline.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace kelvor::kelform;

namespace {

// Sends observations one at a time through the line merger and compares the text it writes. The
// merger holds one pending line and extends it while a new rating fits, as a replication or as a
// slot in a range over one facet; otherwise it writes that line and starts another. The pending
// line and the current elements last through a whole run, and a final call with an empty rating
// writes what is left.
struct Observation {
    std::vector<int> elements;
    const char* rating;
    int replication = 1;
};

// The lines written for the observations, with the final flush.
std::vector<std::string> merged(const std::vector<Observation>& observations, int facets = 3) {
    std::ostringstream out;
    PendingLine pending;
    FacetArray current{};
    for (const Observation& o : observations) {
        // Elements are stored from index 1, as facets are numbered from 1.
        for (std::size_t f = 0; f < o.elements.size(); ++f) current[f + 1] = o.elements[f];
        mergedataline(facets, current, o.rating, o.replication, pending, out);
    }
    // Without this call the last pending line would never reach the output; with nothing pending
    // it writes nothing.
    mergedataline(facets, current, "", 1, pending, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed, so the carriage return must still be there.
        EXPECT_TRUE(!line.empty() && line.back() == '\r');
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    EXPECT_EQ(pending.lineswritten, static_cast<int>(lines.size()));
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(Mergedataline, FoldsWhatItCan) {
    struct Case {
        const char* what;
        std::vector<Observation> observations;
        Lines lines;
        int facets = 3;
    };
    // Ranges grow at either end, and skipped elements become empty slots: 4, 6 and 9 give
    // "4-9,2,,0,,,1", where a later 5 could have filled its gap. A slot that already has a rating
    // is never overwritten; the observation starts a new line. In the extreme case the distance
    // between the elements is 4294967295, too large for a 32-bit int, so the width must not be
    // computed in one.
    const Case cases[] = {
        {"range", {{{2, 7, 1}, "1"}, {{2, 7, 2}, "0"}, {{2, 7, 3}, "1"}, {{2, 7, 4}, "1"}}, {"2,7,1-4,1,0,1,1"}},
        {"replications", {{{1, 1, 1}, "3"}, {{1, 1, 1}, "3"}, {{1, 1, 1}, "3"}}, {"R3,1,1,1,3"}},
        {"counts added", {{{1, 2}, "3", 2}, {{1, 2}, "3", 3}}, {"R5,1,2,3"}, 2},
        {"slot filled", {{{2, 7, 4}, "2"}, {{2, 7, 6}, "0"}, {{2, 7, 5}, "1"}}, {"2,7,4-6,2,1,0"}},
        {"gap", {{{2, 7, 4}, "2"}, {{2, 7, 6}, "0"}, {{2, 7, 9}, "1"}}, {"2,7,4-9,2,,0,,,1"}},
        {"prepend", {{{1, 5}, "5"}, {{1, 3}, "3"}}, {"1,3-5,3,,5"}, 2},
        {"part example", {{{1, 1}, "3"}, {{1, 3}, "5"}, {{1, 2}, "4"}}, {"1,1-3,3,4,5"}, 2},
        {"other rating", {{{1, 2}, "3"}, {{1, 2}, "4"}}, {"1,2,3", "1,2,4"}, 2},
        {"other replication", {{{1, 1}, "3"}, {{1, 2}, "4", 2}}, {"1,1,3", "R2,1,2,4"}, 2},
        {"two facets differ", {{{1, 1, 1}, "3"}, {{2, 1, 2}, "4"}}, {"1,1,1,3", "2,1,2,4"}},
        {"low end repeated", {{{1, 1}, "3"}, {{1, 2}, "4"}, {{1, 1}, "5"}}, {"1,1-2,3,4", "1,1,5"}, 2},
        {"high end repeated", {{{1, 1}, "3"}, {{1, 2}, "4"}, {{1, 2}, "5"}}, {"1,1-2,3,4", "1,2,5"}, 2},
        {"slot taken", {{{1, 1}, "3"}, {{1, 2}, "4"}, {{1, 3}, "5"}, {{1, 2}, "6"}}, {"1,1-3,3,4,5", "1,2,6"}, 2},
        {"range too wide", {{{1, 1}, "3"}, {{1, 101}, "4"}}, {"1,1,3", "1,101,4"}, 2},
        {"extreme elements",
         {{{1, -2147483647 - 1}, "3"}, {{1, 2147483647}, "4"}},
         {"1,-2147483648,3", "1,2147483647,4"},
         2},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(merged(c.observations, c.facets), c.lines) << c.what;
}

TEST(Mergedataline, LongPendingTextIsWritten) {
    std::vector<Observation> observations;
    for (int e = 1; e <= 99; ++e) observations.push_back({{1, e}, "123"});
    // Fifty ratings of "123" take 199 characters with their commas and are still extended; the
    // 51st brings 203. Element 52 therefore opens the second line, which ends at 99 with 48
    // ratings.
    const Lines lines = merged(observations, 2);
    // 51 ratings make 203 characters; the next observation writes them.
    ASSERT_EQ(lines.size(), 2u);
    // A result of 0 from rfind with start 0 means that the line begins with this text.
    EXPECT_EQ(lines[0].rfind("1,1-51,123,", 0), 0u);
    EXPECT_EQ(lines[1].rfind("1,52-99,123,", 0), 0u);
}
