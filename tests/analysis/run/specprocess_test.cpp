// The specification interpreter: what each keyword sets, refusals, duplicates
// and the extra specifications of the command line.
#include "analysis/spec/specprocess.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/spec/keywords_table.h"
#include "analysis/spec/specsteps.h"
#include "tests/analysis/run/spectesting.h"

using namespace kelvor;
using kelvor::test::SpecRun;

namespace {
using Getter = std::function<std::string(const Analysis&)>;
// Formats with %g so that the table can state short decimals. 0.1f widened to double is slightly
// more than 0.1, but six significant digits print it as "0.1", and trailing zeros are dropped, so
// 50.0f gives "50". Differences beyond the sixth digit are therefore not noticed by these
// comparisons.
std::string f(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
    return b;
}
// Takes long long so that integer settings of different widths share one helper. Rows that join
// two results put no separator between them: "21" for Subsets = Report is a 2 followed by a 1, not
// twenty-one.
std::string i(long long v) { return std::to_string(v); }
}  // namespace

// Runs each specification text on its own and compares one setting, or a few joined ones, with the
// text expected. A new keyword value needs only a new row here, as long as the line is accepted
// without an error; refused lines have their own table further down.
TEST(SpecProcess, WhatTheKeywordsSet) {
    // The getter turns whatever it reads into a string, which lets a single table cover floats,
    // integers, letters, flags and file names.
    struct Case {
        const char* spec;
        Getter get;
        std::string expected;
    };
    // Several rows fix an edge case, not just a plain value. Iterations = 2.5 gives 2 while 3.5
    // gives 4, so halves go to the even neighbour, and 2*5 is worked out to 10. Hardware = 0 gives
    // 80 and 200 is held at 88, while 50 passes unchanged. Missing = 9, , 99 drops the blank item
    // and puts a comma on both sides of each code, giving ",9,99,".
    const Case cases[] = {
        {"Tables=0101", [](const Analysis& a) { return a.settings.tables; }, "01010000000000"},
        {"Tables = n", [](const Analysis& a) { return a.settings.tables; }, "N"},
        {"Tables = x", [](const Analysis& a) { return a.settings.tables; }, "Y"},
        {"Missing = 9, , 99", [](const Analysis& a) { return a.settings.missing; }, ",9,99,"},
        {"Missing = 9\nMI = 7", [](const Analysis& a) { return a.settings.missing; }, ",9,"},
        {"Newton-Raphson=Yes", [](const Analysis& a) { return f(a.run.newton); }, "0.5"},
        {"Newton = -0.25", [](const Analysis& a) { return f(a.run.newton); }, "0.25"},
        {"Hardware=0", [](const Analysis& a) { return f(a.settings.hardware); }, "80"},
        {"Hardware = 50", [](const Analysis& a) { return f(a.settings.hardware); }, "50"},
        {"Hardware = 200", [](const Analysis& a) { return f(a.settings.hardware); }, "88"},
        {"Standard error =", [](const Analysis& a) { return i(a.settings.standarderror); }, "-1"},
        {"Standard error = Model", [](const Analysis& a) { return i(a.settings.standarderror); }, "0"},
        {"Standard error = real", [](const Analysis& a) { return i(a.settings.standarderror); }, "-1"},
        {"Xtreme = 1, 0", [](const Analysis& a) { return f(a.settings.xtreme) + " " + f(a.settings.xtremebias); },
         "0.3 0"},
        {"Xtreme = 0.4", [](const Analysis& a) { return f(a.settings.xtreme) + " " + f(a.settings.xtremebias); },
         "0.4 0.5"},
        {"Keepzero = -1", [](const Analysis& a) { return i(a.settings.keepzero); }, "-1"},
        {"Null element = 2.5", [](const Analysis& a) { return i(a.settings.keepzero); }, "2"},
        {"Convergence = 0.1, , -0.2",
         [](const Analysis& a) {
             // Three fields are read from one line to show how items match places: the blank
             // second item leaves 0.01 in convergelogit, the third item still lands in the third
             // field, and its minus sign is dropped, so -0.2 becomes 0.2.
             return f(a.settings.convergescore) + " " + f(a.settings.convergelogit) + " " +
                    f(a.settings.convergecategoryscore);
         },
         "0.1 0.01 0.2"},
        {"Title = Rater study, day 1", [](const Analysis& a) { return a.settings.title; },
         "Rater study, day 1 2024-01-02 03:04:05"},
        {"Title = \"Essays\"", [](const Analysis& a) { return a.settings.title; }, "Essays 2024-01-02 03:04:05"},
        {"Arrange = 2mN, fN", [](const Analysis& a) { return a.settings.arrange; }, "2mN,fN"},
        {"Arrange = m", [](const Analysis& a) { return a.settings.arrange; }, "mN"},
        {"Arrange =", [](const Analysis& a) { return a.settings.arrange; }, ""},
        {"Vertical = 1A, 2N", [](const Analysis& a) { return i(a.settings.verticalon) + a.settings.vertical; },
         "-11A,2N"},
        {"Vertical = No", [](const Analysis& a) { return i(a.settings.verticalon) + a.settings.vertical; }, "0"},
        {"Yardstick = 0,5,,", [](const Analysis& a) { return a.settings.yardstick; }, "0,5,,"},
        {"Pt-biserial = Include", [](const Analysis& a) { return lettertext(a.settings.ptbiserial); }, "I"},
        {"Point = exclude", [](const Analysis& a) { return lettertext(a.settings.ptbiserial); }, "N"},
        {"Pt = ", [](const Analysis& a) { return lettertext(a.settings.ptbiserial); }, "N"},
        {"Bias = Difficulty", [](const Analysis& a) { return i(a.settings.biasdirection); }, "-1"},
        {"Bias = ability", [](const Analysis& a) { return i(a.settings.biasdirection); }, "1"},
        {"Bias = omit", [](const Analysis& a) { return i(a.settings.biasdirection); }, "0"},
        {"Bias =", [](const Analysis& a) { return i(a.settings.biasdirection); }, "0"},
        {"Subsets = No",
         [](const Analysis& a) { return i(a.settings.subsetmode) + i(a.settings.subsets) + a.subsetnote; },
         "00Warning (2)! Subset checking bypassed"},
        {"Subsets = Report", [](const Analysis& a) { return i(a.settings.subsetmode) + i(a.settings.subsets); }, "21"},
        {"Subsets = L", [](const Analysis& a) { return i(a.settings.subsetmode) + i(a.settings.subsets); }, "22"},
        {"Barchart = All", [](const Analysis& a) { return i(a.settings.barchart); }, "2"},
        {"Barchart = No", [](const Analysis& a) { return i(a.settings.barchart); }, "0"},
        {"Batch = Yes", [](const Analysis& a) { return std::string(a.run.batch ? "Y" : "N"); }, "Y"},
        {"Beep = Y", [](const Analysis& a) { return a.settings.beep; }, "\a"},
        {"Box show =", [](const Analysis& a) { return lettertext(a.settings.boxshow); }, "N"},
        {"ASCII = web", [](const Analysis& a) { return lettertext(a.settings.ascii); }, "W"},
        {"ASCII = x", [](const Analysis& a) { return lettertext(a.settings.ascii); }, "Y"},
        {"T3onscreen = no", [](const Analysis& a) { return lettertext(a.settings.t3onscreen); }, "N"},
        {"QM = Double", [](const Analysis& a) { return a.settings.qm; }, "\""},
        {"CSV = Tab", [](const Analysis& a) { return a.settings.csvalues; }, "\t"},
        {"Iterations = 2.5", [](const Analysis& a) { return i(a.settings.iterations); }, "2"},
        {"Iterations = 3.5", [](const Analysis& a) { return i(a.settings.iterations); }, "4"},
        {"Iterations = -7", [](const Analysis& a) { return i(a.settings.iterations); }, "-7"},
        {"Iterations = 2*5", [](const Analysis& a) { return i(a.settings.iterations); }, "10"},
        {"Juxtapose = -12", [](const Analysis& a) { return i(a.settings.juxtapose); }, "12"},
        {"T4MAX = -50", [](const Analysis& a) { return i(a.settings.t4max); }, "50"},
        {"Umean = 50, 10, 1",
         [](const Analysis& a) {
             // One Umean line fills the scale and the decimals as well. The Uscale and Udecimals
             // rows that follow set the same fields through their own keywords.
             return f(a.settings.umean) + " " + f(a.settings.uscale) + " " + i(a.settings.udecimals);
         },
         "50 10 1"},
        {"Uscale = 0", [](const Analysis& a) { return f(a.settings.uscale); }, "1"},
        {"Udecimals = 3", [](const Analysis& a) { return i(a.settings.udecimals); }, "3"},
        {"Unexpected = -2.5", [](const Analysis& a) { return f(a.settings.unexpected); }, "2.5"},
        {"Zscore = 1, -2", [](const Analysis& a) { return f(a.settings.zscoresize) + " " + f(a.settings.zscoresig); },
         "1 2"},
        {"Replication =", [](const Analysis& a) { return a.settings.replication; }, "R"},
        {"Replication = x", [](const Analysis& a) { return a.settings.replication; }, "X"},
        {"UTF8sub = ?x", [](const Analysis& a) { return a.settings.utf8sub; }, "?"},
        {"T7LGS = lg", [](const Analysis& a) { return a.settings.t7lgs; }, "LG"},
        {"T8NBC = n", [](const Analysis& a) { return a.settings.t8nbc; }, "N"},
        {"T8NBC = nb+,2,", [](const Analysis& a) { return a.settings.t8nbc; }, "NB+,2,"},
        {"Usort = (N), u", [](const Analysis& a) { return a.settings.usort; }, "(N),u"},
        {"Delements = 1L, 2N", [](const Analysis& a) { return a.settings.delements; }, "1L,2N"},
        {"Show unobserved = yes", [](const Analysis& a) { return lettertext(a.settings.omitunobserved); }, "N"},
        {"Omit unobserved = no", [](const Analysis& a) { return lettertext(a.settings.omitunobserved); }, "N"},
        {"Fair score = Zero", [](const Analysis& a) { return a.settings.fairscore; }, "Z"},
        {"Heading lines = no", [](const Analysis& a) { return lettertext(a.settings.hlines); }, ""},
        {"Left-hand = Y", [](const Analysis& a) { return i(a.settings.lefthand); }, "-1"},
        {"Reversed = N", [](const Analysis& a) { return i(a.settings.reversedsum); }, "0"},
        {"Totalscore = No", [](const Analysis& a) { return i(a.settings.totalscore); }, "0"},
        {"WHexact = No", [](const Analysis& a) { return lettertext(a.settings.whexact); }, "N"},
        {"Write iterations = Yes", [](const Analysis& a) { return i(a.settings.writeiteration); }, "-1"},
        {"Query = Yes", [](const Analysis& a) { return i(a.settings.query); }, "-1"},
        {"Output file = a.txt, b.txt, , d.txt",
         [](const Analysis& a) {
             // The bars keep an empty name visible. The blank third item must leave residualfile
             // empty and must not pull d.txt forward from the graph file's place, hence the
             // doubled bar in the expected text.
             return a.spec.outputfile + "|" + a.spec.anchorfile + "|" + a.spec.residualfile + "|" + a.spec.graphfile;
         },
         "a.txt|b.txt||d.txt"},
        {"Scorefile = s.txt", [](const Analysis& a) { return a.spec.scorefile; }, "s.txt"},
        {"Graphfile = g.txt", [](const Analysis& a) { return a.spec.graphfile; }, "g.txt"},
        {"Anchorfile = \"my anchors.txt\"", [](const Analysis& a) { return a.spec.anchorfile; }, "my anchors.txt"},
        {"Residualfile = r.txt", [](const Analysis& a) { return a.spec.residualfile; }, "r.txt"},
        {"Simulated = sim.txt", [](const Analysis& a) { return a.spec.simulatedfile; }, "sim.txt"},
        // Glabel= goes on through lines without a keyword or with Glabel= itself; Graphfile= ends it.
        {"Glabel = 1, 1, Boys\n2, 1, Day\nGL = 1, 2, Girls\nGraphfile = g.txt",
         [](const Analysis& a) { return a.settings.glabel + "|" + a.spec.graphfile; },
         "\x01"
         "1\x02"
         "1\x03"
         "Boys\x04\x01"
         "2\x02"
         "1\x03"
         "Day\x04\x01"
         "1\x02"
         "2\x03"
         "Girls\x04|g.txt"},
        {"HS = anything", [](const Analysis& a) { return a.settings.title; }, ""},
    };
    // A new SpecRun for each row is necessary: the first line of a code wins, so with a shared run
    // the second Title or Bias row would be ignored as a duplicate and the getter would return the
    // value of an earlier row.
    for (const Case& c : cases) {
        SpecRun r;
        // The flow and the error number are checked before the value, so a row that fails because
        // its line was refused can be told from one that stored the wrong value.
        EXPECT_EQ(r.run(c.spec), Flow::go) << c.spec;
        EXPECT_EQ(r.a.run.errornumber, 0) << c.spec;
        EXPECT_EQ(c.get(r.a), c.expected) << c.spec;
    }
}

// Checks the two side effects of Hardware= that the table above does not cover: the limit in force
// is put on the status line, and the smallest exponential is derived from it. For 0 the line shows
// the substituted 80, not the number typed.
TEST(SpecProcess, HardwareShowsItsLimitAndSetsTheFloor) {
    SpecRun r;
    ASSERT_EQ(r.run("Hardware = 0"), Flow::go);
    EXPECT_TRUE(r.shown(ScreenLine::status, "Hardware maximum exponent = 80"));
    SpecRun s;
    ASSERT_EQ(s.run("Hardware = 20"), Flow::go);
    EXPECT_TRUE(s.shown(ScreenLine::status, "Hardware maximum exponent = 20"));
    // The floor is e to the minus limit, here exp(-20) for a limit of 20. The comparison allows a
    // few units in the last place, because the stored value may have been computed at another
    // precision.
    EXPECT_FLOAT_EQ(s.a.settings.minexp, std::exp(-20.0f));
}

// Checks that a refused line stops the run and that the user sees two red lines: the offending
// line as it was written, and the error with its number and line. The message texts are compared
// literally, so rewording a message means changing it here too.
TEST(SpecProcess, RefusedLinesShowTheLineAndTheirError) {
    struct Case {
        const char* spec;
        int error;
        const char* line;     // the offending line as shown
        const char* message;  // the error line
    };
    const Case cases[] = {
        {"Keepzero=-2", 76, "Keepzero=-2", "Error F76 in line 1: Keepzero= value out of range: -1 to 2147483646"},
        {"Keepzero = 3E+9", 76, "Keepzero = 3E+9",
         "Error F76 in line 1: Keepzero= value out of range: -1 to 2147483646"},
        {"Title = t\n3 = 4", 1, "3 = 4", "Error F1 in line 2: \"Specification=value\" expected"},
        {"Iterations = 1E+10", 1, "Iterations = 1E+10", "Error F1 in line 1: \"Specification=value\" expected"},
        {"Juxtapose = 40000", 1, "Juxtapose = 40000", "Error F1 in line 1: \"Specification=value\" expected"},
        {"Umean = 2/0", 1, "Umean = 2/0", "Error F1 in line 1: \"Specification=value\" expected"},
        {"Arrange = 2m3", 32, "Arrange = 2m3",
         "Error F32 in line 1: Valid arrangements are facet number (optional) then A,F,M,N,P,a,m,f,n,p"},
        {"Labels=\n1,A\n1=a\n*\nUmean = 50, 10", 39, "Umean = 50, 10",
         "Error F39 in line 5: Umean= and Uscale= must be specified before Labels= and Rating="},
        {"Rating scale = r, R4\n*\nUscale = 2", 39, "Uscale = 2",
         "Error F39 in line 3: Umean= and Uscale= must be specified before Labels= and Rating="},
        {"Rating scale = r, B0", 6, "Rating scale = r, B0",
         "Error F6 in line 1: Invalid scale type (valid are D,R,B,P,M), or scale name in Model= does not match "
         "Rating Scale=, or Facets = does not match Models="},
        {"Rating scale = r, R4\n0,low\n5,Too high", 15, "5,Too high",
         "Error F15 in line 3: Invalid category in Rating (or partial credit) scale= specification"},
        {"Rating scale = r, R4\n1,a\n1,b", 3, "1,b", "Error F3 in line 3: Duplicate category label"},
        {"Rating scale = r, R4\n1,a,,,x-2", 69, "1,a,,,x-2",
         "Error F69 in line 2: Rating Scale= recode range not numeric. Should be number-number"},
        {"Labels=\n*\nLabels=", 70,
         "Labels=", "Error F70 in line 3: Labels= must only appear once in your Specification file"},
    };
    // Each refusal halts its run, so every row needs a fresh one. The number and both red lines
    // are tested separately, because a wrong line number in the message would not show in
    // errornumber.
    for (const Case& c : cases) {
        SpecRun r;
        EXPECT_EQ(r.run(c.spec), Flow::halt) << c.spec;
        EXPECT_EQ(r.a.run.errornumber, c.error) << c.spec;
        EXPECT_TRUE(r.shown(ScreenLine::red, std::string("Specification is: ") + c.line)) << c.spec;
        EXPECT_TRUE(r.shown(ScreenLine::red, c.message)) << c.spec;
    }
}

// A failed calculation shows the expression itself in addition to error F1, which the table above
// checks for the same line. Without this extra line the user would learn only that the
// specification was not accepted.
TEST(SpecProcess, ValuesThatCannotBeComputedAreNamed) {
    SpecRun r;
    EXPECT_EQ(r.run("Umean = 2/0"), Flow::halt);
    EXPECT_TRUE(r.shown(ScreenLine::red, "VLCOMPUTE: 2/0"));
}

TEST(SpecProcess, LineWithoutKeywordIsNotUnderstood) {
    SpecRun r;
    EXPECT_EQ(r.run("3 = 4"), Flow::halt);
    EXPECT_TRUE(r.shown(ScreenLine::status, "Specification not understood: "));
}

// A star normally closes a list. With no list open it must have no effect, both before the first
// keyword and after the last, so that a surplus star in a specification does no harm.
TEST(SpecProcess, EndOfListLinesAreIgnored) {
    SpecRun r;
    EXPECT_EQ(r.run("*\nTitle = t\n*"), Flow::go);
    EXPECT_EQ(r.a.run.errornumber, 0);
    EXPECT_EQ(r.a.settings.title, "t 2024-01-02 03:04:05");
}

// Duplicates are judged by the code of a keyword and not by its spelling. Centered after
// Non-center, or Groups after Graphfile, is therefore ignored although the words differ. Ignoring
// is not an error: the run goes on, and the note is the only sign of it.
TEST(SpecProcess, TheFirstLineOfACodeDecides) {
    struct Case {
        const char* spec;
        const char* duplicate;
    };
    const Case cases[] = {
        {"Title = a\nTitle = b", "Title = b"},          {"Non-center = 1\nCentered = 2", "Centered = 2"},
        {"Positive = 1\nNegative = 2", "Negative = 2"}, {"Heading lines = Y\nHLines = N", "HLines = N"},
        {"Residualfile = r\nYname = y", "Yname = y"},   {"Keepzero = 1\nNull element = 2", "Null element = 2"},
        {"Graphfile = g\nGroups = h", "Groups = h"},
    };
    for (const Case& c : cases) {
        SpecRun r;
        EXPECT_EQ(r.run(c.spec), Flow::go) << c.spec;
        // The note repeats the ignored line as written. It has to reach both the screen and the
        // comment list, and be the last comment there.
        const std::string note = std::string("Duplicate specification ignored: ") + c.duplicate;
        EXPECT_TRUE(r.shown(ScreenLine::status, note)) << c.spec;
        // This has to be an ASSERT, because calling back() on an empty list is undefined
        // behaviour; an EXPECT would carry on into the next line.
        ASSERT_FALSE(r.a.spec.commentlist.empty());
        EXPECT_EQ(r.a.spec.commentlist.back(), note) << c.spec;
    }
    // The loop proves only that the second line was reported. This run proves that the first
    // value, a, was left in place.
    SpecRun t;
    t.run("Title = a\nTitle = b");
    EXPECT_EQ(t.a.settings.title, "a 2024-01-02 03:04:05");
}

// Rating scales may be given repeatedly, and each one adds a record. A second Data= line leaves
// the first file name in force.
TEST(SpecProcess, DataAndRatingScaleLinesAreNeverDuplicates) {
    SpecRun r;
    EXPECT_EQ(r.run("Rating scale = a, R2\n*\nRating scale = b, R3\n*\nData = d1.txt\nData = d2.txt"), Flow::go);
    EXPECT_EQ(r.a.spec.scalerecords.size(), 2u);
    // nratingscales holds the index of the last scale counted from 0, not a count: two records
    // give 1, and a single record gives 0.
    EXPECT_EQ(r.a.arrays.nratingscales, 1);
    EXPECT_EQ(r.a.spec.datafiles, "d1.txt");
    EXPECT_EQ(r.a.spec.commentlist.size(), 1u);
}

// Prepares the state that a report file named at the start would leave: the name is stored and the
// keyword is marked as used.
TEST(SpecProcess, ReportNamedOnTheCommandLineMakesOutputFileADuplicate) {
    SpecRun r;
    r.a.spec.outputfile = "cmd.txt";
    // The mark is what turns the line in the file into a duplicate. Both assignments must come
    // before run(), since the lines are processed inside it.
    r.a.spec.specused[kOutputFileKeyword] = kUsedMark;
    EXPECT_EQ(r.run("Output file = file.txt"), Flow::go);
    EXPECT_EQ(r.a.spec.outputfile, "cmd.txt");
    EXPECT_TRUE(r.shown(ScreenLine::status, "Duplicate specification ignored: Output file = file.txt"));
}

// Extra specifications are processed before the file, and because the first line of a code
// decides, they override it. Iterations stays 1 and the 5 in the file is reported as a duplicate,
// while Title, which no extra sets, is not affected.
TEST(SpecProcess, ExtraSpecificationsComeFirst) {
    SpecRun r;
    EXPECT_EQ(r.run("Iterations = 5\nArrange = 2f\nTitle = t", {"iter=1", "arrange=m"}), Flow::go);
    // Each item is followed by a blank, the last one too, so the expected text ends in a blank.
    EXPECT_TRUE(r.shown(ScreenLine::status, "Extra specifications: iter=1 arrange=m "));
    EXPECT_EQ(r.a.settings.iterations, 1);
    EXPECT_EQ(r.a.settings.arrange, "mN");
    EXPECT_TRUE(r.shown(ScreenLine::status, "Duplicate specification ignored: Iterations = 5"));
    EXPECT_TRUE(r.shown(ScreenLine::status, "Duplicate specification ignored: Arrange = 2f"));
    // The phase has to be back at 0 once the extras are done. The lines of the file are processed
    // after that point.
    EXPECT_EQ(r.a.spec.extraspecphase, 0);
    EXPECT_EQ(r.a.spec.specused[9], kUsedMark);
}

// An extra specification comes from no line of the file, so its message reads "Error F1:" without
// the "in line" part. The file itself holds a valid Title line, which means that the halt can only
// come from the extras.
TEST(SpecProcess, RefusedExtraSpecificationsHaveNoLineNumber) {
    struct Case {
        std::vector<std::string> extras;
        int error;
        const char* message;
    };
    // In the first row Title=a is accepted and the item b, having no equals sign, is refused. The
    // rows with error 18 name known keywords that are not allowed as extras, with or without a
    // value. Keepzero keeps the error number it has in a file.
    const Case cases[] = {
        {{"Title=a", "b"}, 1, "Error F1: \"Specification=value\" expected"},
        {{"3=4"}, 1, "Error F1: \"Specification=value\" expected"},
        {{"Labels="}, 18, "Error F18: Extra specification is not specification=value or is invalid"},
        {{"Models=?,?,R"}, 18, "Error F18: Extra specification is not specification=value or is invalid"},
        {{"Rating=r,R3"}, 18, "Error F18: Extra specification is not specification=value or is invalid"},
        {{"Keepzero=-5"}, 76, "Error F76: Keepzero= value out of range: -1 to 2147483646"},
    };
    for (const Case& c : cases) {
        // The message text is often the same from row to row, so the trace adds the first item to
        // a failure to tell which row it belongs to.
        SCOPED_TRACE(c.extras.front());
        SpecRun r;
        EXPECT_EQ(r.run("Title = t", c.extras), Flow::halt);
        EXPECT_EQ(r.a.run.errornumber, c.error);
        EXPECT_TRUE(r.shown(ScreenLine::red, c.message));
    }
}

// An item is one specification even when it contains blanks. The status line cannot show this,
// since the items are joined by blanks as well, so the title and the iterations are checked too:
// splitting at the blank would have left "words" as an item without an equals sign.
TEST(SpecProcess, AnExtraSpecificationWithBlanksStaysOneSpecification) {
    SpecRun r;
    EXPECT_EQ(r.run("Title = t", {"Title=Two words", "Iterations=3"}), Flow::go);
    EXPECT_TRUE(r.shown(ScreenLine::status, "Extra specifications: Title=Two words Iterations=3 "));
    EXPECT_EQ(r.a.settings.title, "Two words 2024-01-02 03:04:05");
    EXPECT_EQ(r.a.settings.iterations, 3);
}

// On the command line a list keyword has just the one entry in its own item. If the list stayed
// open, it would go on into the file and swallow lines that look like entries, such as 5,1 here.
TEST(SpecProcess, AListGivenOnTheCommandLineEndsWithItsItem) {
    SpecRun r;
    EXPECT_EQ(r.run("5,1\nTitle = t", {"Facets=2", "Dvalues=2,1"}), Flow::halt);
    // The first line of the file is not taken into the list: it is read as a
    // line of its own, and refused.
    EXPECT_EQ(r.a.settings.dvalues, "2,1\x01");
    // A count of 1 shows that the reading stopped at the first line and that Title = t was not
    // reached.
    EXPECT_EQ(r.a.spec.linecount, 1);

    SpecRun s;
    s.a.arrays.nfacets = 3;  // as a Facets= line would leave it
    // Esubtotals= writes straight into a table with a place for each facet. No Facets= line is
    // processed in this run, so the table must be sized by hand, after nfacets is set and before
    // run().
    sizefacets(s.a.arrays);
    EXPECT_EQ(s.run("Title = t", {"Glabel=1,2,x", "Esubtotals=2,1"}), Flow::go);
    // An entry is stored as mark 1, facet, mark 2, element, mark 3, label, mark 4. The item 1,2,x
    // therefore becomes 1, 2 and x between those marks.
    EXPECT_EQ(s.a.settings.glabel,
              "\x01"
              "1\x02"
              "2\x03"
              "x\x04");
    EXPECT_TRUE(s.a.spec.keywordrecords.empty());
    // Row and column are facet numbers, and the cell repeats the column: the item 2,1 puts 1 into
    // row 2, column 1. No keyword record is left for later, as the line before checks.
    EXPECT_EQ(s.a.arrays.esubtotals[2][1], 1);
    EXPECT_TRUE(s.a.labels.esubtotalsflag);
    EXPECT_EQ(s.a.settings.title, "t 2024-01-02 03:04:05");
}

// Calls the handlers through the keyword table directly, with the fields filled in by hand,
// because the codes used here cannot be reached by writing a specification line.
TEST(SpecProcess, CodesWithoutKeywordsStillHaveTheirHandlers) {
    SpecRun r;
    KeywordCall k;
    struct Case {
        int code;
        const char* value;
        int mode;
        const char* encoded;
    };
    // The starting "?" makes a change of utf8encoded visible: "yes" puts Y in front of it and
    // gives "Y?", while an empty value leaves it alone. For code 63, Skip gives mode 1, the number
    // 2 gives mode 2, and x falls back to 0.
    const Case cases[] = {
        {63, "Skip", 1, "?"}, {63, "2", 2, "?"}, {63, "x", 0, "?"}, {66, "yes", 0, "Y?"}, {66, "", 0, "?"}};
    for (const Case& c : cases) {
        // All rows share one run, so both settings are put back before each call; otherwise the
        // mode 2 of one row could pass for the result of the next.
        r.a.settings.dataerrormode = 0;
        r.a.settings.utf8encoded = "?";
        // Imitates a split line: place 0 is for the keyword and is left empty, place 1 holds the
        // value, and splitlast is the index of the last field, not the number of fields.
        r.a.spec.fields.assign(3, std::string());
        r.a.spec.fields[1] = c.value;
        r.a.spec.splitlast = 1;
        k.code = static_cast<std::int16_t>(c.code);
        // The temporary RunSpecSteps lives until the end of this full expression, so the steps it
        // hands out stay valid during the call. They must not be kept for use afterwards.
        EXPECT_TRUE(keywordentry(c.code).handler(RunSpecSteps(r.a).steps(), k));
        EXPECT_EQ(r.a.settings.dataerrormode, c.mode) << c.code << c.value;
        EXPECT_EQ(r.a.settings.utf8encoded, c.encoded) << c.code << c.value;
    }
}

// An empty Data= as an extra means that the file holds nothing but data. The line count of 0 shows
// that none of its lines was read as a specification, which would have refused 1,2,3.
TEST(SpecProcess, DataOnTheCommandLineLeavesTheWholeFileForTheData) {
    SpecRun r;
    EXPECT_EQ(r.run("1,2,3\n4,5,6\n", {"Data="}), Flow::go);
    EXPECT_EQ(r.a.spec.datainspec, -1);
    EXPECT_EQ(r.a.spec.linecount, 0);
}
