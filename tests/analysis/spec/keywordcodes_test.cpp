// Keyword codes and the keyword table.
#include "analysis/spec/keywordcodes.h"

#include <gtest/gtest.h>
#include <set>

#include "analysis/spec/keywords_table.h"

using namespace kelvor;

// A row pairs a keyword with its code and its inverse mark. Long and short forms sit side by side
// because the letters after the first can change the code: BARCHART and BA give 30, while BADNESS
// falls back to 2, the code of a plain B. NEGATIVE and CENTERED share 16 and 14 with POSITIVE and
// NONCENTER, and -1 is what tells them apart.
TEST(KeywordCodes, LetterThreeAndTwoLetterRules) {
    struct Case {
        const char* keyword;
        int code;
        int inverse;
    };
    const Case cases[] = {
        {"BATCH", 41, 0},
        {"BARCHART", 30, 0},
        {"BADNESS", 2, 0},
        {"BOX", 64, 0},
        {"BIAS", 2, 0},
        {"NEWTON", 55, 0},
        {"NEGATIVE", 16, -1},
        {"NULL", 11, 0},
        {"NONCENTER", 14, 0},
        {"CENTERED", 14, -1},
        {"CONVERGENCE", 3, 0},
        {"T1", 20, 0},
        {"TXYZ", 20, 0},
        {"TITLE", 20, 0},
        {"T3ONSCREEN", 53, 0},
        {"T4MAX", 50, 0},
        {"T7LGS", 69, 0},
        {"T8NBC", 54, 0},
        {"TABLES", 51, 0},
        {"TOTALSCORE", 49, 0},
        {"ES", 62, 0},
        {"ESUBTOTALS", 62, 0},
        {"ENTERED", 5, 0},
        {"XYZ", 24, 0},
        {"TXT", 20, 0},
        {"POISSON", 7, 0},
        {"PT-BISERIAL", 7, 0},
        {"GROUP", 35, 0},
        {"G", 7, 0},
        {"PERSON", 68, 0},
        {"POSITIVE", 16, 0},
        {"RESIDUALFILE", 37, 0},
        {"YNAME", 37, 0},
        {"YARDSTICK", 25, 0},
        {"REPLICATION", 61, 0},
        {"REVERSED", 67, 0},
        {"RATING", 18, 0},
        {"USORT", 28, 0},
        {"USCALE", 58, 0},
        {"UMEAN", 29, 0},
        {"UDECIMALS", 59, 0},
        {"UTF8ENCODED", 65, 0},
        {"UNEXPECTED", 21, 0},
        {"HSOMETHING", 33, 0},
        {"HEADING", 44, 0},
        {"HLINES", 44, 0},
        {"HARDWARE", 8, 0},
        {"FAIR", 40, 0},
        {"FACETS", 6, 0},
        {"DV", 45, 0},
        {"DELEMENTS", 57, 0},
        {"DATA", 4, 0},
        {"SCOREFILE", 27, 0},
        {"SIMULATED", 46, 0},
        {"SHOW", 60, 0},
        {"SUBSETS", 34, 0},
        {"STANDARD", 19, 0},
        {"QM", 48, 0},
        {"QUERY", 17, 0},
        {"OMIT", 47, 0},
        {"OUTPUT", 15, 0},
        {"INTER", 42, 0},
        {"ITERATIONS", 9, 0},
        {"WHEXACT", 43, 0},
        {"WRITE", 23, 0},
        {"CSV", 38, 0},
        {"ASCII", 52, 0},
        {"ANCHORFILE", 36, 0},
        {"ARRANGE", 1, 0},
        {"MISSING", 32, 0},
        {"MODELS", 13, 0},
        {"LEFT", 31, 0},
        {"LABELS", 12, 0},
        {"GLABEL", 56, 0},
        {"GRAPHFILE", 35, 0},
        {"BEEP", 39, 0},
        {"BA", 30, 0},
        {"B", 2, 0},
        {"KEEPZERO", 11, 0},
        {"JUXTAPOSE", 10, 0},
        {"VERTICAL", 22, 0},
        {"ZSCORE", 26, 0},
    };
    for (const Case& c : cases) {
        KeywordCode k = keywordcode(c.keyword);
        EXPECT_EQ(k.code, c.code) << c.keyword;
        EXPECT_EQ(k.inverse, c.inverse) << c.keyword;
    }
}

// The last string is the two UTF-8 bytes of an accented capital E, so a byte outside ASCII does
// not count as a letter here.
TEST(KeywordCodes, NoCodeWithoutALetter) {
    for (const char* k : {"", "3", "*", "\xc3\x89"}) EXPECT_EQ(keywordcode(k).code, 0) << k;
}

TEST(KeywordCodes, TableHoldsEveryCodeOnceWithAHandler) {
    std::set<std::string> prefixes;
    // The comparison below uses the value before the increment, so entries must stand in code
    // order, starting at 1 and without gaps.
    int expected = 1;
    for (const KeywordEntry& e : keywordtable()) {
        EXPECT_EQ(e.code, expected++);
        EXPECT_NE(e.handler, nullptr) << e.name;
        // Both prefix lists go into one set, so a prefix may not serve two entries, nor both the
        // plain and the inverse list of one entry.
        std::string all = std::string(e.prefixes) + " " + e.inverseprefixes;
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t blank = all.find(' ', start);
            std::string p = all.substr(start, blank - start);
            // At the last prefix find gives npos. The length passed to substr is then huge and is
            // cut at the end of the string, and start moves to the end to stop the loop.
            start = blank == std::string::npos ? all.size() : blank + 1;
            if (p.empty()) continue;
            EXPECT_TRUE(prefixes.insert(p).second) << "prefix " << p << " twice";
            // The added X shows that a prefix keeps its code when more letters follow.
            EXPECT_EQ(keywordcode(p + "X").code, e.code) << p;
        }
    }
    // 69 entries leave the counter at 70. The loop alone would not notice a table cut short at its
    // end.
    EXPECT_EQ(expected, 70);
}
