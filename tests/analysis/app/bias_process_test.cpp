// Whole batch runs with a bias/interaction analysis: the Table 9 to 13 texts
// of a 3 x 4 crossing, the switches that leave tables out, and the bias
// found again in data simulated with planted interactions.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/analysis/app/runminikel.h"

using kelvor::test::readlines;
using kelvor::test::runminikel;
using kelvor::test::writefile;

namespace {

// The datum of person p, rater r, item i (all from 1).
using DatumRule = std::function<int(int, int, int)>;

// Writes a three-facet specification in which every person meets every rater on every item once,
// so 2 x 3 x 4 gives 24 data lines. The two ?B mark raters and items as the facets whose
// interaction is estimated. The text in extra lands between the Models and Labels statements and
// must bring its own line ends. The rule datum is called once per line with the item varying
// fastest, an order that a rule drawing random numbers depends on.
std::string crossedspec(int persons, int raters, int items, int top, const std::string& extra, const DatumRule& datum) {
    std::ostringstream s;
    s << "Title = Bias run\nFacets = 3\nPositive = 1\nNoncenter = 1\n"
      << "Models = ?,?B,?B,R" << top << "\n"
      << extra << "Labels =\n1,Persons\n";
    for (int p = 1; p <= persons; ++p) s << p << " = P" << p << "\n";
    s << "*\n2,Raters\n";
    for (int r = 1; r <= raters; ++r) s << r << " = R" << r << "\n";
    s << "*\n3,Items\n";
    for (int i = 1; i <= items; ++i) s << i << " = I" << i << "\n";
    s << "*\nData =\n";
    for (int p = 1; p <= persons; ++p)
        for (int r = 1; r <= raters; ++r)
            for (int i = 1; i <= items; ++i) s << p << "," << r << "," << i << "," << datum(p, r, i) << "\n";
    return s.str();
}

// A fixed rule whose remainder stays within 0..3, the categories of the R3 scale. Person 1, rater
// 1, item 1 gives 6 % 4 = 2.
int pattern(int p, int r, int i) { return (p + 2 * r + 3 * i) % 4; }

// Runs the program on a specification in the scratch folder and searches the report it leaves
// there. The tests call run, check its status, and then read the report.
class BiasRun : public kelvor::test::ScratchFolderTest {
protected:
    // Every call overwrites spec.txt, so a test with several runs has to fetch report() again
    // after each one.
    kelvor::test::ProgramRun run(const std::string& spec, std::vector<std::string> extra = {}) {
        writefile(dir + "/spec.txt", spec);
        std::vector<std::string> args = {"spec.txt", "BATCH=Y"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runminikel(args, dir);
    }
    // The command line in run names no output file; the report is read under the name that goes
    // with spec.txt.
    std::vector<std::string> report() const { return readlines(dir + "/spec.out.txt"); }
    // Matches the start of a line, beginning at index from. A miss returns lines.size(), so
    // callers compare the result with the size before they use it as an index. A from beyond the
    // end is a miss too.
    static std::size_t find(const std::vector<std::string>& lines, const std::string& start, std::size_t from = 0) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0) return i;
        return lines.size();
    }
    // Counts by prefix, so "Table 13." takes in every sub-table heading and "Table 13.1." those of
    // the first analysis.
    static std::size_t count(const std::vector<std::string>& lines, const std::string& start) {
        std::size_t n = 0;
        for (const std::string& l : lines) n += l.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
};

// The term lines of a Table 13 sub-table from its heading on (between the
// frame under the headings and the one over the Mean row), each split into
// blank-separated words without the bars.
std::vector<std::vector<std::string>> termlines(const std::vector<std::string>& lines, std::size_t from) {
    std::vector<std::vector<std::string>> terms;
    std::size_t i = from;
    // Counts the frames passed: 0 is still in the headings, 1 is among the terms, and 2 ends the
    // loop. Two frames in direct succession therefore give an empty list.
    int frames = 0;
    for (; i < lines.size() && frames < 2; ++i) {
        if (lines[i].rfind("|---", 0) == 0) {
            ++frames;
            continue;
        }
        if (frames != 1) continue;
        std::vector<std::string> words;
        std::istringstream in(lines[i]);
        // Only a bar standing alone is dropped; one that touches a word stays part of it.
        for (std::string w; in >> w;)
            if (w != "|") words.push_back(w);
        terms.push_back(words);
    }
    return terms;
}

// One word of a bar-separated field: field f (0 = before the first bar), word w.
std::string field(const std::string& line, int f, int w) {
    // Splits at the bars first and at blanks second. For "| 1.5 0.2 | x |" field 0 is empty and
    // field 1 holds two words, so f = 1, w = 1 gives "0.2".
    std::vector<std::string> fields;
    std::string current;
    for (char c : line) {
        if (c == '|') {
            fields.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The text after the last bar is a field as well, empty when the line ends in a bar.
    fields.push_back(current);
    // A missing field gives an empty string, as does a missing word below; std::atof turns that
    // into 0, so a numeric check sees 0 and not an error.
    if (static_cast<std::size_t>(f) >= fields.size()) return "";
    std::istringstream in(fields[static_cast<std::size_t>(f)]);
    std::string word;
    for (int k = 0; k <= w && in >> word; ++k) {
        if (k == w) return word;
    }
    return "";
}

// Two persons, three raters and four items make 24 responses and 3 x 4 = 12 bias terms, the two
// counts that return throughout this test.
TEST_F(BiasRun, CrossedThreeByFourTexts) {
    auto r = run(crossedspec(2, 3, 4, 3, "Bias = Plus\n", pattern));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = report();
    const std::size_t t9 = find(lines, "Table 9.1  Bias Iteration Report.");
    ASSERT_LT(t9, lines.size());
    // The offsets from the heading pin the layout line by line; a line added to the table's head
    // shifts them.
    EXPECT_EQ(lines[t9 + 2], "Bias/Interaction: 2. Raters, 3. Items");
    EXPECT_EQ(lines[t9 + 4], "There are empirically 12 Bias terms");
    EXPECT_EQ(lines[t9 + 7], "|             Elements    %  Categories   Elements    Cells |");
    EXPECT_NE(r.out.find("There are empirically 12 Bias terms"), std::string::npos);

    const std::size_t t11 = find(lines, "Table 11.1  Bias/Interaction Measurement Summary.");
    ASSERT_LT(t11, lines.size());
    EXPECT_LT(find(lines, "|", t11), find(lines, "Count of measurable responses           = 24", t11));
    // The order check above would also pass if the count line were missing, because find then
    // returns lines.size(). This check rules that out.
    EXPECT_LT(find(lines, "Count of measurable responses           = 24", t11), lines.size());
    // The Mean row is the first bar line after the frame under the headings. If the frame is
    // missing, the search starts past the end and the next assertion stops the test.
    const std::size_t mean = find(lines, "|", find(lines, "|---", t11) + 1);
    ASSERT_LT(mean + 1, lines.size());
    EXPECT_NE(lines[mean].find("Mean (Count: 24)"), std::string::npos) << lines[mean];
    EXPECT_NE(lines[mean + 1].find("S.D. (Population)"), std::string::npos) << lines[mean + 1];
    // The parts of the raw-score variance add up: Rasch + residuals = total,
    // bias + remaining = residuals (to rounding).
    std::map<std::string, double> v;
    for (const char* label :
         {"Raw-score variance of observations", "Variance explained by Rasch measures", "Variance of residuals",
          "Variance explained by bias/interactions", "Variance remaining in residuals"}) {
        const std::size_t at = find(lines, label, t11);
        ASSERT_LT(at, lines.size()) << label;
        // The equals sign at column 40 fixes the rest: the value starts at 41, and 41 + 7 + 8
        // gives the length of 56.
        ASSERT_EQ(lines[at].find('='), 40u) << lines[at];
        const std::string value = lines[at].substr(41, 7);
        EXPECT_EQ(lines[at].size(), 56u) << lines[at];  // 7-character value, 8-character percentage
        v[label] = std::atof(value.c_str());
    }
    // Three printed values enter each sum, so a rounding error of .0005 in each can add up to
    // .0015.
    EXPECT_NEAR(v["Variance explained by Rasch measures"] + v["Variance of residuals"],
                v["Raw-score variance of observations"], 0.0015);
    EXPECT_NEAR(v["Variance explained by bias/interactions"] + v["Variance remaining in residuals"],
                v["Variance of residuals"], 0.0015);

    const std::size_t t12 = find(lines, "Table 12.1  Bias/Interaction Summary Report.");
    ASSERT_LT(t12, lines.size());
    EXPECT_EQ(lines[t12 + 2], "Bias/Interaction: 2. Raters, 3. Items (higher score = higher bias measure)");
    EXPECT_LT(find(lines, "Bias/Interaction Size:", t12), find(lines, "Bias/Interaction Significance:", t12));
    // Needed beside the order check above, which a missing significance heading would pass.
    EXPECT_LT(find(lines, "Bias/Interaction Significance:", t12), lines.size());

    const char* subtables[] = {"Table 13.1.1  Bias/Interaction Report (arranged by mN).",
                               "Table 13.1.2  Bias/Interaction Report (arranged by fN).",
                               "Table 13.1.3  Bias/Interaction Report (arranged by N)."};
    std::size_t at = t12;
    for (const char* head : subtables) {
        // Each search starts at the heading found before, so the three arrangements must come in
        // this order. After the loop, at stands on the listing by N, which the check by term
        // number uses.
        at = find(lines, head, at);
        ASSERT_LT(at, lines.size()) << head;
        const std::size_t fixed = find(lines, "Fixed (all = 0) chi-squared:", at);
        ASSERT_LT(fixed, lines.size());
        // The blank after 12 keeps a longer number such as 120 from matching.
        EXPECT_NE(lines[fixed].find("d.f.: 12 "), std::string::npos) << lines[fixed];
        EXPECT_EQ(termlines(lines, at).size(), 12u);
    }
    // By term number: Sq 1..12, the rater varying fastest.
    const auto terms = termlines(lines, at);
    // Term 5 shows the numbering: (5 - 1) % 3 + 1 = 2 and (5 - 1) / 3 + 1 = 2, so it belongs to R2
    // and I2.
    for (int k = 1; k <= 12; ++k) {
        const std::vector<std::string>& w = terms[static_cast<std::size_t>(k - 1)];
        ASSERT_GE(w.size(), 7u);
        // Columns are counted back from the end of the row, so a varying number of words further
        // left does not move them.
        const std::size_t sq = w.size() - 7;
        EXPECT_EQ(w[sq], std::to_string(k));
        EXPECT_EQ(w[sq + 2], "R" + std::to_string((k - 1) % 3 + 1));
        EXPECT_EQ(w[sq + 5], "I" + std::to_string((k - 1) / 3 + 1));
    }
}

TEST_F(BiasRun, DirectionAndArrangements) {
    // The field heads lists all the Table 13 headings a run may print for its Arrange value.
    struct Case {
        std::string arrange;
        std::vector<std::string> heads;
    };
    const Case cases[] = {
        {"2mN,N", {"Table 13.1.1  Bias/Interaction Report (arranged by N)."}},
        {"2mN", {"Table 13.1.1  Bias/Interaction Report (arranged by 0mN)."}},
    };
    for (const Case& c : cases) {
        auto r = run(crossedspec(2, 3, 4, 3, "Bias = Minus\nArrange = " + c.arrange + "\n", pattern));
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = report();
        // The exact count makes an additional sub-table fail, which looking up the expected
        // headings alone would not notice.
        EXPECT_EQ(count(lines, "Table 13."), c.heads.size()) << c.arrange;
        for (const std::string& h : c.heads) EXPECT_LT(find(lines, h), lines.size()) << c.arrange;
        // Bias = Minus turns the wording round: with Plus the same line reads "higher score =
        // higher bias measure".
        EXPECT_LT(find(lines, "Bias/Interaction: 2. Raters, 3. Items (lower score = higher bias measure)"),
                  lines.size());
    }
}

TEST_F(BiasRun, OneTerm) {
    // One rater and one item, crossed with four tasks: one combination.
    std::ostringstream spec;
    // Written out here because crossedspec knows three facets. Only facets 2 and 3 carry the B,
    // each with a single element, so 1 x 1 = 1 term is left; persons and tasks supply its 12
    // responses.
    spec << "Title = One term\nFacets = 4\nPositive = 1\nNoncenter = 1\nModels = ?,?B,?B,?,R3\nBias = Plus\n"
         << "Labels =\n1,Persons\n1 = P1\n2 = P2\n3 = P3\n*\n2,Raters\n1 = R1\n*\n3,Items\n1 = I1\n*\n"
         << "4,Tasks\n1 = T1\n2 = T2\n3 = T3\n4 = T4\n*\nData =\n";
    for (int p = 1; p <= 3; ++p)
        for (int t = 1; t <= 4; ++t) spec << p << ",1,1," << t << "," << (p + 2 * t) % 4 << "\n";
    auto r = run(spec.str());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = report();
    EXPECT_LT(find(lines, "There are empirically 1 Bias terms"), lines.size());
    EXPECT_LT(find(lines, "Table 13.1.1  Bias/Interaction Report (arranged by mN)."), lines.size());
}

TEST_F(BiasRun, TablesSwitchesAndBarchart) {
    // Tables 9 to 14 off: no bias table, no estimation.
    auto r = run(crossedspec(2, 3, 4, 3, "Bias = Plus\nTables = 11111111000000\n", pattern));
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = report();
    EXPECT_EQ(count(lines, "Table 9."), 0u);
    EXPECT_EQ(count(lines, "Table 13."), 0u);
    // The screen is checked as well as the report: no announcement and no BIAS text means that the
    // estimation itself did not run.
    EXPECT_EQ(r.out.find("Bias terms"), std::string::npos);
    EXPECT_EQ(r.out.find("BIAS"), std::string::npos);

    // Barchart=No: Table 12 goes, Table 13 follows.
    r = run(crossedspec(2, 3, 4, 3, "Bias = Plus\nBarchart = No\n", pattern));
    ASSERT_EQ(r.status, 0) << r.err;
    lines = report();
    EXPECT_EQ(count(lines, "Table 12."), 0u);
    // Three headings, because without an Arrange statement the listings by mN, fN and N are all
    // printed.
    EXPECT_EQ(count(lines, "Table 13.1."), 3u);
}

TEST_F(BiasRun, ZscoreFilterKeepsHeadings) {
    // Limits of 50 are far beyond the terms of this small data set, so the listing loses every
    // term line.
    auto r = run(crossedspec(2, 3, 4, 3, "Bias = Plus\nArrange = N\nZscore = 50,50\n", pattern));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = report();
    const std::size_t at = find(lines, "Table 13.1.1  Bias/Interaction Report (arranged by N).");
    ASSERT_LT(at, lines.size());
    EXPECT_LT(find(lines, "|Observd  Expctd  Observd  Obs-Exp| Bias+  Model", at), lines.size());
    const auto terms = termlines(lines, at);
    EXPECT_TRUE(terms.empty());
    // Every term still enters the Mean and S.D. rows.
    const std::size_t mean = find(lines, "|---", find(lines, "|---", at) + 1) + 1;
    ASSERT_LT(mean, lines.size());
    EXPECT_NE(lines[mean].find("Mean (Count: 12)"), std::string::npos) << lines[mean];
}

TEST_F(BiasRun, ExtremeTermsKeepTheirStatus) {
    // Rater 1 gives every item-1 response the bottom category, rater 3 every
    // item-4 response the top one.
    auto rule = [](int p, int r, int i) {
        if (r == 1 && i == 1) return 0;
        if (r == 3 && i == 4) return 3;
        // For a fixed rater and item, three successive persons get three different remainders, so
        // no other cell is all 0 or all 3.
        return pattern(p, r, i);
    };
    auto r = run(crossedspec(3, 3, 4, 3, "Bias = Plus\nArrange = mN\n", rule));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = report();
    const std::size_t at = find(lines, "Table 13.1.1  Bias/Interaction Report (arranged by mN).");
    ASSERT_LT(at, lines.size());
    const std::size_t first = find(lines, "|---", at) + 1;
    // Status 2 terms come first in an mN listing, status 3 after the estimated ones.
    EXPECT_EQ(field(lines[first], 1, 0), "0") << lines[first];
    EXPECT_NE(lines[first].find('>'), std::string::npos) << lines[first];
    // Twelve terms are listed without a gap, so the last one stands 11 lines below the first.
    const std::size_t last = first + 11;
    // Three persons with category 3 each make 9, the highest possible score.
    EXPECT_EQ(field(lines[last], 1, 0), "9") << lines[last];
    EXPECT_NE(lines[last].find('<'), std::string::npos) << lines[last];
    EXPECT_EQ(r.err.find("nan"), std::string::npos);
    for (const std::string& l : lines) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
}

// The pair lines of a Table 14 sub-table (between its heading frame and its bottom frame).
std::vector<std::string> pairlines(const std::vector<std::string>& lines, std::size_t from) {
    std::vector<std::string> out;
    // The frame and the two heading rows checked at offsets 4 to 6 come before the pairs, which
    // begin at offset 8. The list ends at a line starting with "+---", or at the end of the report
    // if there is none.
    const std::size_t mid = from + 8;
    for (std::size_t i = mid; i < lines.size() && lines[i].rfind("+---", 0) != 0; ++i) out.push_back(lines[i]);
    return out;
}

TEST_F(BiasRun, TableFourteenOfTheThreeByFourCrossing) {
    auto r = run(crossedspec(2, 3, 4, 3, "Bias = Plus\n", pattern));
    ASSERT_EQ(r.status, 0) << r.err;
    // Announced on the screen: 3 raters compared within each of 4 items, 4 items
    // within each of 3 raters.
    std::vector<std::string> screen;
    {
        std::istringstream in(r.out);
        for (std::string l; std::getline(in, l);) screen.push_back(l);
    }
    // Compares the start and the end of a screen line and ignores the table number between them.
    // The size test must come first, as the unsigned subtraction would wrap round on a line
    // shorter than the tail.
    auto announced = [&](const std::string& tail) {
        for (const std::string& l : screen)
            if (l.rfind("Table 14.", 0) == 0 && l.size() > tail.size() && l.substr(l.size() - tail.size()) == tail)
                return true;
        return false;
    };
    EXPECT_TRUE(announced("There are 12 pairwise terms for 2. Raters (with 3. Items)")) << r.out;
    EXPECT_TRUE(announced("There are 18 pairwise terms for 3. Items (with 2. Raters)")) << r.out;
    const auto lines = report();
    struct Sub {
        std::string head;
        std::size_t pairs;
    };
    // Three raters form 3 pairs within each of 4 items, which makes 12; four items form 6 pairs
    // within each of 3 raters, which makes 18. The last digit of the table number is the facet
    // compared, and the digit before it counts the arrangements.
    const Sub subs[] = {
        {"Table 14.1.1.2  Bias/Interaction Pairwise Report (arranged by mN).", 12},
        {"Table 14.1.2.2  Bias/Interaction Pairwise Report (arranged by fN).", 12},
        {"Table 14.1.3.2  Bias/Interaction Pairwise Report (arranged by N).", 12},
        {"Table 14.1.1.3  Bias/Interaction Pairwise Report (arranged by mN).", 18},
        {"Table 14.1.2.3  Bias/Interaction Pairwise Report (arranged by fN).", 18},
        {"Table 14.1.3.3  Bias/Interaction Pairwise Report (arranged by N).", 18},
    };
    std::size_t at = 0;
    for (const Sub& s : subs) {
        at = find(lines, s.head, at);
        // Covers every fixed offset used below, including the first pair line at offset 8.
        ASSERT_LT(at + 8, lines.size()) << s.head;
        EXPECT_EQ(lines[at + 2], "Bias/Interaction: 2. Raters, 3. Items");
        const std::string& row1 = lines[at + 5];
        const std::string& row2 = lines[at + 6];
        EXPECT_EQ(row1.size(), row2.size());
        EXPECT_EQ(row1.size(), lines[at + 4].size());
        // Items are not positive: the target measures are taken the other way.
        EXPECT_NE(row1.find("| Target-     Obs-Exp Context"), std::string::npos) << row1;
        EXPECT_NE(row1.find("| Target- Joint    Rasch-Welch   |"), std::string::npos) << row1;
        EXPECT_NE(row2.find("| Measr  S.E. Average "), std::string::npos) << row2;
        EXPECT_NE(row2.find("|Contrast  S.E.   t   d.f. Prob. |"), std::string::npos) << row2;
        const auto pairs = pairlines(lines, at);
        EXPECT_EQ(pairs.size(), s.pairs) << s.head;
        // Starts above any printed value so that the first pair passes, and starts again for each
        // sub-table.
        double previous = 1e9;
        for (const std::string& l : pairs) {
            EXPECT_EQ(l.size(), row1.size()) << l;
            EXPECT_EQ(l.find("nan"), std::string::npos) << l;
            // mN: descending contrast; fN: descending t.
            const int word = s.head.find("(arranged by mN)") != std::string::npos   ? 0
                             : s.head.find("(arranged by fN)") != std::string::npos ? 2
                                                                                    : -1;
            if (word < 0) continue;
            // Field 4 holds Contrast, S.E., t, d.f. and Prob., so word 0 is the contrast and word
            // 2 is t. Listings by N have left the loop body before this line.
            const double v = std::atof(field(l, 4, word).c_str());
            EXPECT_LE(v, previous + 1e-9) << l;
            previous = v;
        }
    }
}

TEST_F(BiasRun, TableFourteenZscoreFilter) {
    struct Case {
        std::string zscore;
        std::size_t nothing, tables;
    };
    // With 50,50 no pair qualifies, and the message appears once for each of the two facets
    // compared. With 0,0 both facets get their three arrangements, which makes 6 tables.
    const Case cases[] = {{"50,50", 2, 0}, {"0,0", 0, 6}};
    for (const Case& c : cases) {
        auto r = run(crossedspec(2, 3, 4, 3, "Bias = Plus\nZscore = " + c.zscore + "\n", pattern));
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = report();
        EXPECT_EQ(count(lines, "Table 14. Nothing to report"), c.nothing) << c.zscore;
        std::size_t tables = 0;
        for (const std::string& l : lines) tables += l.find("Bias/Interaction Pairwise Report") != std::string::npos;
        EXPECT_EQ(tables, c.tables) << c.zscore;
    }
}

// Rating-scale data of persons x 10 raters x 10 items with bias sizes
// planted per rater and item; returns the Table 13 (N order) sizes and t's.
struct Simulated {
    // Parallel lists: index k - 1 holds the values of term k in all three.
    std::vector<double> planted, sizes, ts;
};

class SimulatedBias : public BiasRun {
protected:
    // The rule bias(rater, item) is in logits and counts from 1. One seed gives the same data
    // again under the same standard library; another library's distributions may turn the same
    // generator output into other values.
    Simulated simulate(unsigned seed, const std::function<double(int, int)>& bias) {
        std::mt19937 random(seed);
        std::normal_distribution<double> normal(0.0, 1.0);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        const int persons = 200, raters = 10, items = 10;
        // One slot more than needed lets the elements count from 1 as in the specification; slot 0
        // stays out of the data.
        std::vector<double> ability(persons + 1), severity(raters + 1), difficulty(items + 1);
        // Slot 0 takes a draw too, so leaving it out would shift all later random numbers and
        // change the data of a seed.
        for (double& b : ability) b = normal(random);
        // Severities run evenly from -0.675 to 0.675, and the difficulties below from -0.9 to 0.9,
        // so both centre on 0.
        for (int r = 1; r <= raters; ++r) severity[static_cast<std::size_t>(r)] = (r - 5.5) * 0.15;
        for (int i = 1; i <= items; ++i) difficulty[static_cast<std::size_t>(i)] = (i - 5.5) * 0.2;
        const double thresholds[] = {-1.5, -0.5, 0.5, 1.5};
        auto datum = [&](int p, int r, int i) {
            // Bias is added to the measure: a positive size raises the scores and a negative one
            // acts as extra severity.
            const double m = ability[static_cast<std::size_t>(p)] - severity[static_cast<std::size_t>(r)] -
                             difficulty[static_cast<std::size_t>(i)] + bias(r, i);
            double numerators[5], total = 0, sum = 0;
            for (int k = 0; k <= 4; ++k) {
                // Category 0 keeps the sum 0 and so the numerator 1; each higher category adds one
                // step. With m = 0 the sums are 0, 1.5, 2, 1.5, 0 and the numerators about 1,
                // 4.48, 7.39, 4.48, 1.
                if (k > 0) sum += m - thresholds[k - 1];
                numerators[k] = std::exp(sum);
                total += numerators[k];
            }
            // Scaling the draw by the total saves dividing each numerator. In the example with m =
            // 0 the total is about 18.35; a draw of 6 passes 1 and 4.48, leaves 0.52, and ends in
            // category 2.
            double u = uniform(random) * total;
            for (int k = 0; k < 4; ++k) {
                if (u < numerators[k]) return k;
                u -= numerators[k];
            }
            // Whatever is left belongs to the top category, including a remainder due to rounding.
            return 4;
        };
        // The top category 4 must agree with the four thresholds above. The run reads 200 x 10 x
        // 10 = 20000 responses.
        auto r = run(crossedspec(persons, raters, items, 4, "Bias = Plus\nArrange = N\n", datum));
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure is
        // recorded here and the code goes on.
        EXPECT_EQ(r.status, 0) << r.err;
        const auto lines = report();
        const std::size_t at = find(lines, "Table 13.1.1  Bias/Interaction Report (arranged by N).");
        Simulated s;
        // Without the table the lists stay empty, and the callers' check for 100 terms stops the
        // test.
        if (at >= lines.size()) return s;
        std::size_t line = find(lines, "|---", at) + 1;
        for (int k = 1; k <= raters * items; ++k, ++line) {
            // Terms are taken by position with the rater varying fastest, so the listing must be
            // by N and complete. Term 64 gives 63 % 10 + 1 = 4 and 63 / 10 + 1 = 7: rater 4 on
            // item 7.
            const int rater = (k - 1) % raters + 1, item = (k - 1) / raters + 1;
            s.planted.push_back(bias(rater, item));
            s.sizes.push_back(std::atof(field(lines[line], 2, 0).c_str()));
            s.ts.push_back(std::atof(field(lines[line], 2, 2).c_str()));
        }
        return s;
    }
};

TEST_F(SimulatedBias, OnePlantedInteractionStandsOut) {
    // Rater 4 is one logit more severe on item 7 only.
    const Simulated s = simulate(11, [](int r, int i) { return r == 4 && i == 7 ? -1.0 : 0.0; });
    ASSERT_EQ(s.ts.size(), 100u);
    for (std::size_t k = 0; k < s.ts.size(); ++k) {
        // Comparing with 0 exactly is sound here, because planted holds the rule's own constants
        // and no computed values. Only term 64 takes this branch.
        if (s.planted[k] != 0)
            EXPECT_LT(s.ts[k], -5.0) << "term " << k + 1;
        else
            EXPECT_LT(std::fabs(s.ts[k]), 3.0) << "term " << k + 1;
    }
}

TEST_F(SimulatedBias, SizesFollowSeveralPlantedOnes) {
    const double levels[] = {-1.0, -0.5, 0.0, 0.5, 1.0};
    // Over ten raters and ten items each level falls twice on every rater and twice on every item.
    // The levels sum to 0, so the planted bias does not shift any rater's severity or item's
    // difficulty. Rater 4 on item 7 gives 49 % 5 = 4, the level 1.0.
    const Simulated s = simulate(23, [&levels](int r, int i) { return levels[(r * 7 + i * 3) % 5]; });
    ASSERT_EQ(s.sizes.size(), 100u);
    double mx = 0, my = 0;
    for (std::size_t k = 0; k < 100; ++k) {
        mx += s.planted[k] / 100;
        my += s.sizes[k] / 100;
    }
    // Sums of products about the means, for the correlation between planted and estimated sizes.
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t k = 0; k < 100; ++k) {
        sxy += (s.planted[k] - mx) * (s.sizes[k] - my);
        sxx += (s.planted[k] - mx) * (s.planted[k] - mx);
        syy += (s.sizes[k] - my) * (s.sizes[k] - my);
    }
    // A correlation ignores a common shift or stretch of the estimates, so this tests that they
    // follow the planted sizes and not that they equal them.
    EXPECT_GT(sxy / std::sqrt(sxx * syy), 0.95);
}

}  // namespace
