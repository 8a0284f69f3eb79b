// The specification line reader: included files, comments, line numbers, and
// the lists that keywords read for themselves.
#include "analysis/spec/specreader.h"

#include <gtest/gtest.h>

#include "tests/analysis/run/spectesting.h"

using namespace kelvor;
using kelvor::test::SpecRun;

namespace {
// Codes and line numbers of the kept keyword lines.
std::vector<std::pair<int, long long>> kept(const Analysis& a) {
    // Copies just the code and the line, so that a test can compare the kept records without
    // depending on their other fields.
    std::vector<std::pair<int, long long>> v;
    for (const KeywordRecord& r : a.spec.keywordrecords) v.emplace_back(r.code, r.line);
    return v;
}
using Kept = std::vector<std::pair<int, long long>>;

// The records of the Labels= scratch file: " <line>", TAB, text, CR LF each.
std::vector<std::string> labelsrecords(const Analysis& a) {
    std::vector<std::string> records;
    const std::string text = test::readfile(a.labels.labelsfile);
    // Splits at CR LF. After the last terminator the position equals the size, so no empty record
    // is added: "a", CR LF, "b", CR LF gives two records. A last record without a terminator is
    // still returned, and the step past the end then stops the loop.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        records.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return records;
}
}  // namespace

// The include file names another one, so the test covers nesting, a trailing comment on the
// include line and a file with nothing in it. Order matters for the result: Facets = 4 from the
// innermost file is met first and wins over the later Facets = 3 of the main file.
TEST(SpecReader, IncludedFilesAreReadInPlaceAndCountedInOneSequence) {
    SpecRun r;
    r.file("inc.txt", "Umean = 50\n%inner.txt\nUscale = 10\n");
    r.file("inner.txt", "Facets = 4\n");
    r.file("empty.txt", "");
    ASSERT_EQ(r.run("Title = t\n%inc.txt ; the units\n%empty.txt\nFacets = 3\nEntered = 1,2,3\n"), Flow::go);
    EXPECT_EQ(r.a.settings.umean, 50.0f);
    EXPECT_EQ(r.a.settings.uscale, 10.0f);
    // Title 1, include 2, Umean 3, include 4, inner Facets 5, Uscale 6,
    // include of the empty file 7, Facets 8 (a duplicate), Entered 9.
    EXPECT_EQ(r.a.arrays.nfacets, 4);
    EXPECT_EQ(r.a.arrays.datafacets, 3);
    EXPECT_EQ(r.a.spec.linecount, 9);
    EXPECT_TRUE(r.shown(ScreenLine::status, "Reading % include file: inc.txt"));
    EXPECT_TRUE(r.shown(ScreenLine::status, "Reading % include file: inner.txt"));
    EXPECT_TRUE(r.shown(ScreenLine::status, "Duplicate specification ignored: Facets = 3"));
    // Each include has to be left again when its text ends. A depth other than 0, or a channel 3
    // still open, would mean that a file was not closed.
    EXPECT_EQ(r.a.spec.includedepth, 0);
    EXPECT_FALSE(r.a.textfiles.isopen(3));
}

// Covers an include without a name, a missing file, a directory and files that include each other.
// The line shown is the one that fails, which may be in an included file: with %a.txt it is the
// %spec.txt found inside a.txt, as run() keeps its text in spec.txt.
TEST(SpecReader, IncludeProblemsAreErrorsOfTheIncludeLine) {
    struct Case {
        const char* spec;
        int error;
        const char* line;
    };
    const Case cases[] = {
        {"Title = t\n%", 41, "%"},
        {"%   ; nothing named", 41, "%   ; nothing named"},
        {"Title = t\n%nosuch.txt", 43, "%nosuch.txt"},
        {"%a.txt", 37, "%spec.txt"},     // a.txt includes the specification again
        {"%self.txt", 37, "%self.txt"},  // self.txt includes itself
        {"%folder", 43, "%folder"},
    };
    for (const Case& c : cases) {
        SpecRun r;
        // The files are made anew for every row because each SpecRun starts by itself, though a
        // row uses at most one of them. Opening a directory must fail like a missing file, with
        // error 43.
        r.file("a.txt", "Title = a\n%spec.txt\n");
        r.file("self.txt", "%self.txt\n");
        std::filesystem::create_directory(r.dir + "/folder");
        EXPECT_EQ(r.run(c.spec), Flow::halt) << c.spec;
        EXPECT_EQ(r.a.run.errornumber, c.error) << c.spec;
        EXPECT_TRUE(r.shown(ScreenLine::red, std::string("Specification is: ") + c.line)) << c.spec;
    }
}

// With a blank before the percent sign the line is read as an ordinary specification and refused
// with error 1, although the named file exists.
TEST(SpecReader, AnIncludeLineNeedsThePercentFirst) {
    SpecRun r;
    r.file("inc.txt", "Title = x\n");
    EXPECT_EQ(r.run(" %inc.txt"), Flow::halt);
    EXPECT_EQ(r.a.run.errornumber, 1);
}

// A semicolon ends the part of a line that is read, so a;b leaves the title a. A double semicolon
// does the same but also keeps the line as a comment, in full and with the specification in front
// of it.
TEST(SpecReader, CommentsAndBlankLines) {
    SpecRun r;
    ASSERT_EQ(r.run("; a comment line\n\n   \nFacets = 3 ;; kept for Table 1\n\t\nTitle = a;b\n"), Flow::go);
    EXPECT_EQ(r.a.spec.commentlist.back(), "Facets = 3 ;; kept for Table 1");
    EXPECT_EQ(r.a.arrays.nfacets, 3);
    EXPECT_EQ(r.a.arrays.datafacets, 3);
    EXPECT_EQ(r.a.settings.title, "a 2024-01-02 03:04:05");
}

// A lone byte A0 and the pair C2 A0 both stand for a non-breaking space and become one blank. In
// C3 A0 the same byte is the second half of a letter, so replacing every A0 would break the text.
TEST(SpecReader, NonBreakingSpacesBecomeBlanksButUtf8LettersStay) {
    SpecRun r;
    // The literal is cut after each escape because a hex escape takes all hex digits that follow:
    // b and c written directly behind it would become part of the number.
    ASSERT_EQ(r.run("Title = a\xa0"
                    "b\xc2\xa0"
                    "c \xc3\xa0 d\n"),
              Flow::go);
    EXPECT_EQ(r.a.settings.title, "a b c \xc3\xa0 d 2024-01-02 03:04:05");
}

// Drives the reader without the keyword processing. At the end of the input it supplies a star
// line, so that list readers waiting for a star come to a stop, and specend tells this star from
// one written in the file.
TEST(SpecReader, TheEndOfTheInputIsAStarLine) {
    SpecRun r;
    r.file("spec.txt", "Title = t\n");
    RunSpecLines reader(r.a);
    ASSERT_TRUE(reader.lines.open(r.dir + "/spec.txt"));
    reader.lines.readfields();
    EXPECT_EQ(r.a.spec.fields[0], "Title");
    // The fields left by the Title line are cleared first, so the star checked below must come
    // from the second read. The supplied line is not counted, and linecount stays at 1.
    r.a.spec.fields[0].clear();
    r.a.spec.splitlast = 0;
    reader.lines.nextfields();
    EXPECT_EQ(r.a.spec.specend, -1);
    EXPECT_EQ(r.a.spec.splitlast, 1);
    EXPECT_EQ(r.a.spec.fields[1], "*");
    EXPECT_EQ(r.a.spec.linecount, 1);
    // The file was opened here directly and not through run(), so the test closes it itself and
    // checks that the channel is free again.
    closeincludes(r.a.spec, r.a.textfiles);
    EXPECT_FALSE(r.a.textfiles.isopen(3));
}

// With false, lines that are blank come back as empty strings instead of being skipped. A comment
// line is returned as empty too, so four calls yield four lines and a caller can still count them.
TEST(SpecReader, OutsideTheSpecificationBlankLinesComeBack) {
    SpecRun r;
    r.file("data.txt", "1,2\n\n;;note\n3,4\n");
    RunSpecLines reader(r.a);
    ASSERT_TRUE(reader.lines.open(r.dir + "/data.txt"));
    std::vector<std::string> lines;
    for (int n = 0; n < 4; ++n) {
        reader.lines.nextlist(false);
        lines.push_back(r.a.spec.listline);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"1,2", "", "", "3,4"}));
    EXPECT_EQ(r.a.spec.commentlist.size(), 1u);  // ";;" lines go to the report here
}

// Eight records are kept: the keyword line, five entries and two stars. The blank line and the
// comment are left out but still counted, which is why 2-4 = B carries line number 6. Stars do not
// end this list, since another facet may follow; the Title line does, and it is then processed as
// usual.
TEST(SpecLists, LabelsListEndsAtTheFirstLineNotBeginningWithADigitOrStar) {
    SpecRun r;
    ASSERT_EQ(r.run("Labels = N\n1,Examinees\n1 = Ana\n\n; comment\n2-4 = B\n*\n2,Raters\n1=R\n*\nTitle = t\n"),
              Flow::go);
    const auto rec = labelsrecords(r.a);
    ASSERT_EQ(rec.size(), 8u);
    EXPECT_EQ(rec[0], " 1\tLabels = N");
    EXPECT_EQ(rec[3], " 6\t2-4 = B");
    EXPECT_EQ(r.a.spec.labelsline, 1);
    EXPECT_EQ(r.a.settings.title, "t 2024-01-02 03:04:05");
    // The list was closed by a star before Title, so the warning of the next test must not appear
    // on any screen line.
    for (const auto& l : r.host.lines) EXPECT_EQ(l.second.find("Warning (19)"), std::string::npos);
}

// The line that ends the list is named in the warning and still takes effect. When the input ends
// instead, the text is empty and the number is that of the last real line, 3. The supplied star is
// not written to the records, so three remain.
TEST(SpecLists, LabelsListNotClosedByAStarIsWarned) {
    SpecRun r;
    ASSERT_EQ(r.run("Labels=\nTitle = t\n"), Flow::go);
    EXPECT_TRUE(r.shown(ScreenLine::red, "Warning (19)! at or near line 2 \"Title = t\" * or number = value expected"));
    EXPECT_EQ(r.a.settings.title, "t 2024-01-02 03:04:05");
    SpecRun e;
    ASSERT_EQ(e.run("Labels=\n1,A\n1=a\n"), Flow::go);
    EXPECT_TRUE(e.shown(ScreenLine::red, "Warning (19)! at or near line 3 \"\" * or number = value expected"));
    EXPECT_EQ(labelsrecords(e.a).size(), 3u);
}

// The first index of modelfields is the field and the second the model. nmodels is the index of
// the last model, so 1 means two statements. Terms are stored in capitals, x becoming X.
TEST(SpecLists, ModelStatementsOnTheLinesAfterTheKeyword) {
    SpecRun r;
    ASSERT_EQ(r.run("Facets = 2\nModels =\n?,?,R\nx,?,D\n*\nTitle = t\n"), Flow::go);
    const auto& f = r.a.arrays.modelfields;
    ASSERT_EQ(r.a.arrays.nmodels, 1);
    // Fields: two terms, the scale, the weight ("1" when not given), one more.
    EXPECT_EQ((std::vector<std::string>{f[1][1], f[2][1], f[3][1], f[4][1], f[5][1]}),
              (std::vector<std::string>{"X", "?", "D", "1", ""}));
    EXPECT_EQ(r.a.settings.title, "t 2024-01-02 03:04:05");

    // A statement on the keyword line; the next keyword line ends the list.
    SpecRun s;
    ASSERT_EQ(s.run("Facets = 2\nModel = ?,?,R5\nMore = ?,1,D,2\nTitle = t\n"), Flow::go);
    ASSERT_EQ(s.a.arrays.nmodels, 1);
    EXPECT_EQ(s.a.arrays.modelfields[3][0], "R5");
    EXPECT_EQ(s.a.arrays.modelfields[2][1], "1");
    EXPECT_EQ(s.a.arrays.modelfields[4][1], "2");
    EXPECT_EQ(s.a.settings.title, "t 2024-01-02 03:04:05");
}

// Reads three kinds of list in a row, ended by a star or by the next keyword line. Blanks around
// items are dropped and each Dvalues line ends in mark 1. A repeated GL= line inside the list adds
// its entry and is not treated as a duplicate.
TEST(SpecLists, DvaluesGlabelAndEsubtotalsLists) {
    SpecRun r;
    // Esubtotals= is read at once, into its table (esubtotals_test.cpp).
    r.a.arrays.nfacets = 3;
    sizefacets(r.a.arrays);
    ASSERT_EQ(r.run("Dvalues=\n3, 1-4\n2, 1, 1, 2\n*\nGlabel = 1, 2, x\nGL = 1, 3, y\n2,1,z\n*\n"
                    "Esubtotals = 2, 1, 3\n1, 2\nTitle = t\n"),
              Flow::go);
    EXPECT_EQ(r.a.settings.dvalues,
              "3,1-4\x01"
              "2,1,1,2\x01");
    EXPECT_EQ(r.a.settings.glabel,
              "\x01"
              "1\x02"
              "2\x03"
              "x\x04"
              "\x01"
              "1\x02"
              "3\x03"
              "y\x04"
              "\x01"
              "2\x02"
              "1\x03"
              "z\x04");
    EXPECT_TRUE(kept(r.a).empty());
    // Each listed facet is stored at its own place: 2, 1, 3 puts 1 at place 1 and 3 at place 3 of
    // row 2, while place 2 stays 0.
    EXPECT_EQ(r.a.arrays.esubtotals[2], (std::vector<std::int16_t>{2, 1, 0, 3}));
    EXPECT_EQ(r.a.arrays.esubtotals[1], (std::vector<std::int16_t>{1, 0, 2, 0}));
    EXPECT_EQ(r.a.settings.title, "t 2024-01-02 03:04:05");
    // Glabel= clears its mark when its list ends.
    SpecRun g;
    ASSERT_EQ(g.run("Glabel = 1, 2, x\n*\nGlabel = 1, 3, y\n"), Flow::go);
    EXPECT_EQ(g.a.settings.glabel,
              "\x01"
              "1\x02"
              "2\x03"
              "x\x04"
              "\x01"
              "1\x02"
              "3\x03"
              "y\x04");
}

// The lines come out of order and with gaps, so the record must be arranged by category. The
// second star finds no open list and is ignored.
TEST(SpecLists, RatingScaleRecord) {
    SpecRun r;
    ASSERT_EQ(r.run("Rating scale = Likert, R4\n0, Never\n1, Sometimes, 2, a, 1-4+2+2\n4, Always\n\"x\", Other\n"
                    "3\n*\n*\nTitle = t\n"),
              Flow::go);
    ASSERT_EQ(r.a.spec.scalerecords.size(), 1u);
    // After the head come the recodes: 1-4 is stored as 4-1 and 2 once, both leading to category
    // 1, and the repeated +2 is dropped. Then follows one slot for "x" and one for each category 0
    // to 4, with 2 and 3 left empty. The literals are cut after escapes such as \x07 because the
    // digits behind them would be read as part of the escape.
    const std::string expected = std::string("LIKERT\x01R4\x02G,O\x03\x04") +
                                 "\x07"
                                 "4-1\x08"
                                 "1\x07"
                                 "2\x08"
                                 "1" +
                                 "\x07\x05" + "Other,,,," + "Never,,,," + "Sometimes,2,A,1-4+2," + ",,,," + ",,,," +
                                 "Always,,,," + "\x06";
    EXPECT_EQ(r.a.spec.scalerecords[0], expected);
    EXPECT_EQ(r.a.arrays.nratingscales, 0);
    EXPECT_EQ(r.a.settings.title, "t 2024-01-02 03:04:05");
}

TEST(SpecLists, DataInTheSpecificationEndsTheReading) {
    SpecRun r;
    ASSERT_EQ(r.run("Title = t\nData =\n1,2,3\nFacets = 9\n"), Flow::go);
    EXPECT_EQ(r.a.spec.datainspec, -1);
    EXPECT_EQ(r.a.spec.datafiles, r.dir + "/spec.txt");
    EXPECT_TRUE(r.a.spec.keywordrecords.empty());
    EXPECT_TRUE(r.a.textfiles.isopen(3));  // left at the first data line
    // A new reader object carries on at the first data line, so the reading position is held in
    // the analysis and not in the reader.
    RunSpecLines(r.a).lines.nextlist(false);
    EXPECT_EQ(r.a.spec.listline, "1,2,3");
}

// An empty Data= after a named file neither replaces that file nor declares data in the
// specification. It still ends the reading: 3 = 4 would be refused with error 1 if it were
// reached.
TEST(SpecLists, AnEmptyDataLineAfterADataFileSkipsTheRest) {
    SpecRun r;
    ASSERT_EQ(r.run("Data = d.txt\nTitle = t\nData =\nFacets = 9\n3 = 4\n"), Flow::go);
    EXPECT_EQ(r.a.spec.datafiles, "d.txt");
    EXPECT_EQ(r.a.spec.datainspec, 0);
    EXPECT_TRUE(r.a.spec.keywordrecords.empty());
}

// Reads a complete specification as a user would write it. With three facets the scale is field 4
// of a model, one further than in the two-facet tests above, and place 1 of the facet arrays
// belongs to facet 1.
TEST(SpecLists, TheBundledExampleIsReadToItsData) {
    SpecRun r;
    std::string text = test::readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    ASSERT_EQ(r.run(text), Flow::go);
    EXPECT_EQ(r.a.settings.title, "Essay ratings example 2024-01-02 03:04:05");
    const ModelArrays& m = r.a.arrays;
    EXPECT_EQ(m.nfacets, 3);
    EXPECT_EQ(m.positive, (std::vector<std::int16_t>{0, -1, 0, 0}));
    EXPECT_EQ(m.noncenter, (std::vector<std::int16_t>{0, -1, 0, 0}));
    ASSERT_EQ(m.nmodels, 0);
    EXPECT_EQ(m.modelfields[4][0], "R5");
    EXPECT_EQ(labelsrecords(r.a).size(), 20u);
    EXPECT_EQ(r.a.spec.datainspec, -1);
}
