// The data phase as a batch run shows it: Table 2 for clean and dirty data,
// several data files, data in the specification, and the data-line errors.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::scratchfolder;
using kelvor::test::writefile;
using Lines = std::vector<std::string>;

namespace {

// Ends after the last Labels= list, so a test only appends its Data= line. R4 takes the codes 0 to
// 4, 9 is the missing code, and the lists fix which elements exist: persons 1-10, raters 1-3,
// items 1-5.
const std::string kHead =
    "Title = t\nFacets = 3\nMissing = 9\nModels = ?,?,?,R4\nLabels =\n1,Persons\n1-10\n*\n"
    "2,Raters\n1-3\n*\n3,Items\n1-5\n*\n";

class DataRun : public ::testing::Test {
protected:
    void SetUp() override { dir = fs::canonical(scratchfolder()).string(); }
    void TearDown() override { fs::remove_all(dir); }
    // The report's lines from "Table 2" on.
    Lines run(const std::string& spec) {
        // Callers must check last.status themselves: a halted run can still return lines, and a
        // run without a report returns none.
        writefile(dir + "/spec.txt", spec);
        last = runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
        Lines lines;
        if (!fs::exists(dir + "/out.txt")) return lines;
        const std::string text = readfile(dir + "/out.txt");
        bool on = false;
        std::size_t from = 0;
        // Report lines end in CR LF, and text after the last pair is dropped.
        for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
            const std::string line = text.substr(from, end - from);
            // Once a line starts with "Table 2." the flag stays on, so the later tables are
            // returned too.
            on = on || line.rfind("Table 2.", 0) == 0;
            if (on) lines.push_back(line);
        }
        return lines;
    }
    // Compares whole lines, so leading blanks and the final full stop count. Part of a line does
    // not match.
    static bool has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string dir;
    // The latest run's status and error text, set by run() or by a test that starts the program
    // itself.
    kelvor::test::ProgramRun last;
};

}  // namespace

TEST_F(DataRun, DirtyDataAreCountedWithTheirFirstLines) {
    writefile(dir + "/a.txt", "1,1,1-3,1,2,3\nR2,2,1,5-3,4,9,\n\n3,2,1,7\n1,4,1,2\n3,1,2,-1\n3,1,2,x\n");
    writefile(dir + "/b c.txt", "R.5 1 2 1 3\n");
    // A clean block that keeps the estimation going after Table 2: 15 responses.
    writefile(dir + "/c.txt", "4,3,1-5,0,1,2,3,4\n5,3,1-5,1,2,3,4,0\n6,3,1-5,4,3,2,1,0\n");
    const Lines lines = run(kHead + "Data = a.txt + \"b c.txt\" + c.txt\n");
    ASSERT_EQ(last.status, 0) << last.err;
    // Valid: 4 from a.txt, 1 from "b c.txt" and 15 from c.txt make 20. The two invalid data and
    // the negative one bring the matched responses to 23, and the one with the unlisted rater
    // makes 24 non-blank. The missing code is in neither sum, and the weights R2 and R.5 do not
    // change the counts.
    const Lines summary = {
        "Total lines in data file = 3",
        "Total data lines = 10",
        "Responses matched to model: ?,?,?,R4,1 = 23",
        "    Total non-blank responses found = 24",
        "Responses with elements not specified in Labels= are ignored = 1 first at or near line 5",
        "              Number of blank lines = 1 first at or near line 3",
        "Number of missing-code observations = 1 (,9,) first at or near line 2",
        "Number of missing-null observations = 1 first at or near line 2",
        "Number of invalid observations treated as missing = 2 first at or near line 4",
        "Number of negative observations treated as missing = 1 first at or near line 6",
        "Valid responses used for estimation = 20",
        "",
        "List of elements not specified in Labels=. Please copy and paste into your specification file, where needed",
        "Labels=",
        "2, Raters,  ; facet 2",
        "4 = 4",
        " *",
    };
    // The total of 3 lines is that of c.txt, the last file named, and the summary over all files
    // follows it. The 7 lines of a.txt are looked for separately below.
    auto at = std::find(lines.begin(), lines.end(), summary[0]);
    ASSERT_NE(at, lines.end());
    // The length is cut to what is left of the report, so a short report fails the comparison
    // instead of being read past its end.
    EXPECT_EQ(Lines(at, at + static_cast<long>(std::min<std::size_t>(summary.size(), lines.end() - at))), summary);
    EXPECT_TRUE(has(lines, "Assigning models to Data= \"a.txt\""));
    EXPECT_TRUE(has(lines, "Assigning models to Data= \"b c.txt\""));
    EXPECT_TRUE(has(lines, "Assigning models to Data= \"c.txt\""));
    EXPECT_TRUE(has(lines, "Total lines in data file = 7"));
    EXPECT_TRUE(has(lines,
                    "Check (2)? Invalid datum location: 3,2,1,7 at or near line 4. Datum \"7\" is too big or "
                    "not a positive integer, treated as missing."));
    EXPECT_TRUE(has(lines,
                    "Check (1)? Element not specified in Labels=: facet: 2 element: 4 in line 5 - see Table 2. "
                    "Delements = N  ; element identifiers are element numbers"));
    EXPECT_TRUE(has(lines, "In data: 1,4,1,2"));
}

TEST_F(DataRun, DataInTheSpecificationWithWeightsRangesAndLabels) {
    // The five data lines give 4 + 1 + 1 + 4 + 4 = 14 responses. "Smithe" begins only Smithers,
    // while "Smit" begins both Smith and Smithers and its response must still count. 4-1 is a
    // range written downwards, and the third line is separated by blanks instead of commas.
    const std::string spec =
        "Facets = 2\nDelements = NL\nModels = ?,?,R3\nLabels =\n1,Persons\n1=Smith\n2=Smithers\n"
        "3=Smyth\n*\n2,Items\n1-4\n*\nData =\nR2,Smithe,4-1,0,1,2,3\nSmit,2,3\n3 1 1\n"
        "1,1-4,0,1,2,3\n3,1-4,3,2,1,0\n";
    const Lines lines = run(spec);
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_TRUE(has(lines, "Total lines in data file = 5"));
    EXPECT_TRUE(has(lines, "Responses matched to model: ?,?,R3,1 = 14"));
    EXPECT_TRUE(has(lines, "Valid responses used for estimation = 14"));
}

TEST_F(DataRun, DataLineErrorsHaltWithTheirTexts) {
    struct Case {
        std::string data;
        std::string error;
    };
    // The third case names four items but gives three responses, hence the deficit of 1. The fifth
    // fails because these runs identify elements by number, not label. The empty file has no line
    // to blame, so its error carries no line number.
    const Case cases[] = {
        {"1,1\n",
         "Error F27 in line 1: Data record does not contain 3 facet references + data. Please start "
         "comments with ;"},
        {"1,1-2,1-2,1,1,1,1\n", "Error F29 in line 1: Only one facet may have a range (-) in a data line"},
        {"1,1,1-4,1,2,3\n", "Error F30 in line 1: Not enough responses for the range: deficit: 1"},
        {"1,1,1-2000000000,1\n",
         "Error F77 in line 1: Too many elements in the element range for a facet. If "
         "nnn-nnn is an element label, please add letter in front of this label everywhere."},
        {"1,Smith,1,1\n", "Error F231 in line 1: Invalid element number. Must be integers in range 0 - 2147483646"},
        {"", "Error F35: No usable data.  Use Query=Y to check Models= and Labels="},
    };
    for (const Case& c : cases) {
        writefile(dir + "/d.txt", c.data);
        const Lines lines = run(kHead + "Data = d.txt\n");
        EXPECT_EQ(last.status, 1) << c.data;
        // The report must hold the error as a line of its own from Table 2 on; on standard error
        // it may be part of a longer line.
        EXPECT_TRUE(has(lines, c.error)) << c.data << last.err;
        EXPECT_NE(last.err.find(c.error), std::string::npos) << c.data;
    }
}

TEST_F(DataRun, AbsurdWeightsAreInvalid) {
    // The first two lines differ only in their weight, so the weight alone makes the first
    // invalid. The rest give 1 + 5 + 5 = 11 valid responses.
    writefile(dir + "/d.txt", "R99999999999999999999,1,1,1,2\nR1,1,1,1,2\n2,2,1-5,0,1,2,3,4\n3,3,1-5,4,3,2,1,0\n");
    const Lines lines = run(kHead + "Data = d.txt\n");
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_TRUE(has(lines, "Number of invalid observations treated as missing = 1 first at or near line 1"));
    EXPECT_TRUE(has(lines, "Valid responses used for estimation = 11"));
}

TEST_F(DataRun, AMissingConverterIsReported) {
    // A copy of minikel in a folder without its companion programs.
    fs::create_directories(dir + "/bin");
    fs::copy_file(MINIKEL_PATH, dir + "/bin/minikel");
    writefile(dir + "/d.sav", "not really SPSS");
    writefile(dir + "/spec.txt", kHead + "Data = d.sav\n");
    // Started by its path, because the copy in bin, with no kelinput beside it, is the one to
    // test.
    last = kelvor::test::runprogram(dir + "/bin/minikel", {"spec.txt", "out.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(last.status, 1);
    // The message is checked in two pieces, leaving open the folder named between them.
    EXPECT_NE(last.err.find("F63 Module "), std::string::npos) << last.err;
    EXPECT_NE(last.err.find("/kelinput not found. Kelvor is not installed correctly."), std::string::npos);
}

TEST_F(DataRun, RangeRecodesCoverLowerToHigherAndAnExactRecodeWins) {
    // 0-3 and 4-6 as written, 9-7 written high first; 5 alone goes to 3,
    // although 4-6 covers it too.
    const std::string spec =
        "Title = t\nFacets = 2\nModels = ?,?,Band\nRating scale = Band, R3\n"
        "0 = low, , , 0-3\n1 = middle, , , 4-6\n2 = high, , , 9-7\n3 = top, , , 5\n*\n"
        "Labels =\n1,Persons\n1-4\n*\n2,Items\n1-3\n*\nData =\n"
        "1,1-3,0,5,9\n2,1-3,1,4,7\n3,1-3,3,6,5\n4,1-3,9,9,4\n";
    const Lines lines = run(spec);
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_TRUE(has(lines, "Valid responses used for estimation = 12"));
    for (const std::string& l : lines) EXPECT_EQ(l.find("Invalid datum"), std::string::npos) << l;

    // Total scores of the recoded data, worked by hand: persons 0+3+2, 0+1+2,
    // 0+1+3, 2+2+1; items 0+0+0+2, 3+1+1+2, 2+2+3+1.
    const std::map<std::string, std::map<int, int>> expected = {
        {"Persons", {{1, 5}, {2, 3}, {3, 4}, {4, 5}}},
        {"Items", {{1, 2}, {2, 7}, {3, 8}}},
    };
    // Captures the total score, then the element number before the label. The fixed 3 is the
    // response count, one for each item; an item's row has 4, one for each person. Rows with
    // another count are passed over.
    const std::regex row(R"(^\|\s*(\d+)\s+3\s.*\|\s(\d+) \S.*\|$)");
    const std::regex itemrow(R"(^\|\s*(\d+)\s+4\s.*\|\s(\d+) \S.*\|$)");
    std::map<std::string, std::map<int, int>> found;
    std::string facet;
    for (const std::string& l : lines) {
        if (l.rfind("Table 7.1.1 ", 0) == 0) facet = "Persons";
        if (l.rfind("Table 7.2.1 ", 0) == 0) facet = "Items";
        // Leaving the measurement table clears the facet, so rows of the following tables cannot
        // overwrite the scores found.
        if (l.rfind("Table 7.1.2 ", 0) == 0 || l.rfind("Table 7.2.2 ", 0) == 0) facet.clear();
        std::smatch m;
        if (!facet.empty() && std::regex_match(l, m, facet == "Persons" ? row : itemrow))
            found[facet][std::stoi(m[2].str())] = std::stoi(m[1].str());
    }
    // Comparing whole maps also fails on a missing row or an element too many.
    EXPECT_EQ(found, expected);
}
