// Table 7 column layout: heading lines, frame picture and pictures for each
// setting that adds or changes a column; the element cell; the observation
// tables' headings.
#include "analysis/report/table7columns.h"

#include <gtest/gtest.h>

#include "analysis/report/observationheading.h"
#include "tests/analysis/core/table7fixture.h"

using namespace kelvor;
using test::ascii;
using test::Elem;

namespace {

// The part of the headings that does not depend on the optional columns. It stops before the
// correlation and element columns, which each test adds as its settings require.
const std::string kLine1 = "|  Total   Total   Obsvd  Fair(M)|   -    Model | Infit      Outfit    |Estim.|";
const std::string kLine2 = "|  Score   Count  Average Average|Measure  S.E. | MnSq ZStd  MnSq ZStd |Discrm|";

// Two facets with a few elements are enough for the column layout. The fixture sets the element
// heading itself, with its trailing blank, because the layout takes it as given.
struct ColumnsFixture : test::Table7Fixture {
    ColumnsFixture() {
        build({"Examinees", "Items"},
              {{1, 1, "Anna", -1, 0, {}}, {1, 2, "Bert", -1, 0, {}}, {2, 1, "Item one", -1, 0, {}}});
        a.tables.layout.elementhead = "N Examinees ";
    }
    std::string frame;
    // Fills the layout kept in the analysis and returns the frame picture. The accessors line1 and
    // line2 read that layout, so they mean something only after this call, and it must be repeated
    // when a setting changes.
    void layout(int facet = 1) { frame = columnlayout(a.settings, a.arrays, a.tables.inputs, a.tables.layout, facet); }
    std::string line1() const { return ascii(a.tables.layout.headlines[1]); }
    std::string line2() const { return ascii(a.tables.layout.columnhead); }
};

const std::string kCell = " N Examinees         |";  // the right-hand element column, 20 wide

}  // namespace

// The element column is 20 wide and has one blank before it, which is why it takes 21 blanks in
// the first heading line and 21 dashes in the frame.
TEST(Table7Columns, DefaultsGiveTheDocumentedHeadings) {
    ColumnsFixture f;
    f.layout();
    EXPECT_EQ(f.line1(), kLine1 + " Correlation |" + std::string(21, ' ') + "|");
    EXPECT_EQ(f.line2(), kLine2 + " PtMea PtExp |" + kCell);
    EXPECT_EQ(f.a.tables.layout.elementwidth, 20);
    EXPECT_EQ(f.frame, "x" + std::string(32, '-') + "x" + std::string(14, '-') + "x" + std::string(22, '-') + "x" +
                           std::string(6, '-') + "x" + std::string(13, '-') + "x" + std::string(21, '-') + "x");
    // Backslash, 18 blanks and backslash make a text field of 20 columns, the element width.
    const std::string field = " \\" + std::string(18, ' ') + "\\|";
    const TableLayout& t = f.a.tables.layout;
    // An optional column that is absent leaves one "&" for each of its fields, so the number of
    // fields does not change. Here displacement leaves one, and after the correlation pair come
    // two for rater agreement and one each for group and weight.
    EXPECT_EQ(ascii(t.linepicture),
              "&|######.# #####.# ####.## ###.## ! \\    \\ \\   \\ |##.## ##.# ##.## ##.# "
              "|\\    \\|& \\   \\ \\   \\ |&&&&" +
                  field + "&");
    // Same column widths as the ordinary line, but the measure and its error stand in parentheses
    // and the four fit columns become one text field.
    EXPECT_EQ(ascii(t.extremepicture),
              "&|######.# #####.# ####.## ###.## !(\\    \\ \\   \\)|\\                   \\ "
              "|      | \\   \\ \\   \\ |&&&&" +
                  field + "&");
    // The fair average and the standard error are left blank, and the fit columns are again one
    // text field.
    EXPECT_EQ(ascii(t.statuspicture),
              "&|######.# #####.# ####.##        ! \\    \\       |\\                   \\ "
              "|      | \\   \\ \\   \\ |&&&&" +
                  field + "&");
    // Has a bar where the element lines have "!", and a blank discrimination column. The two "&"
    // stand for the agreement columns only, and no "&" follows the element field.
    EXPECT_EQ(ascii(t.summarypicture),
              "&|######.# #####.# ####.## ###.## | \\    \\ \\   \\ |##.## ##.# ##.## ##.# "
              "|      | \\   \\ \\   \\ |&&" +
                  field);
}

// Each case starts from the defaults and states only the text before the element column. Several
// turn the correlation off so that their expected lines can end with the common part.
TEST(Table7Columns, SettingsChangeTheHeadingWords) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*set)(Analysis&);
        std::string line1, line2;
    };
    const Case cases[] = {
        {"Pt-biserial=Y", [](Analysis& a) { a.settings.ptbiserial = PointCorrelation::exclude; }, kLine1 + " Corr. |",
         kLine2 + " PtBis |"},
        {"Pt-biserial=I", [](Analysis& a) { a.settings.ptbiserial = PointCorrelation::include; }, kLine1 + " Corr. |",
         kLine2 + " PtBisI|"},
        {"Pt-biserial=N", [](Analysis& a) { a.settings.ptbiserial = PointCorrelation::none; }, kLine1, kLine2},
        {"weighted scores",
         [](Analysis& a) {
             // Changes "Total" to "Weightd" over the score and count columns; the second heading
             // line stays the same.
             a.tables.inputs.weightedscores = -1;
             a.settings.ptbiserial = PointCorrelation::none;
         },
         "|  Weightd Weightd Obsvd  Fair(M)|   -    Model | Infit      Outfit    |Estim.|", kLine2},
        {"Totalscore=No",
         [](Analysis& a) {
             a.settings.totalscore = 0;
             a.settings.ptbiserial = PointCorrelation::none;
         },
         "|  Obsvd   Obsvd   Obsvd  Fair(M)|   -    Model | Infit      Outfit    |Estim.|", kLine2},
        {"Fair=Z, Real S.E., positive facet",
         [](Analysis& a) {
             a.settings.fairscore = "Z";
             a.settings.standarderror = 1;
             a.settings.ptbiserial = PointCorrelation::none;
             // Turns the sign above the measure from "-" to "+".
             a.arrays.positive[1] = -1;
         },
         "|  Total   Total   Obsvd  Fair(Z)|   +     Real | Infit      Outfit    |Estim.|", kLine2},
        {"Inter-rater facet",
         [](Analysis& a) {
             // The agreement columns appear because the facet being laid out, 1 by default, is the
             // one named here.
             a.settings.interrater = {1};
             a.settings.ptbiserial = PointCorrelation::none;
         },
         kLine1 + " Exact Agree. |", kLine2 + " Obs %  Exp % |"},
        {"displacement, group and weight columns",
         [](Analysis& a) {
             // Displacement goes before the correlation and group and weight after it. The
             // correlation keeps its default here so that the order can be seen.
             a.tables.layout.showdispl = true;
             a.tables.layout.commongroup = -1;
             a.tables.layout.showweight = true;
         },
         kLine1 + "       | Correlation |       |Element|", kLine2 + " Displ.| PtMea PtExp | Group | Weight|"},
    };
    for (const Case& c : cases) {
        ColumnsFixture f;
        c.set(f.a);
        f.layout();
        EXPECT_EQ(f.line1(), c.line1 + std::string(21, ' ') + "|") << c.what;
        EXPECT_EQ(f.line2(), c.line2 + kCell) << c.what;
        // The frame has a junction under every bar of the column line.
        std::string bars;
        // The expected frame is derived from the heading line itself, so any column added to a
        // case is checked without spelling out its frame.
        for (char ch : f.line2()) bars += ch == '|' ? 'x' : '-';
        EXPECT_EQ(f.frame, bars) << c.what;
    }
}

// With all optional columns on, every "&" of the default pictures that stood for one is replaced
// by real fields.
TEST(Table7Columns, OptionalGroupsInTheirPictures) {
    ColumnsFixture f;
    f.a.settings.interrater = {1};
    f.a.tables.layout.showdispl = true;
    f.a.tables.layout.commongroup = -1;
    f.a.tables.layout.showweight = true;
    f.layout();
    const std::string field = " \\" + std::string(18, ' ') + "\\|";
    const TableLayout& t = f.a.tables.layout;
    EXPECT_EQ(ascii(t.linepicture),
              "&|######.# #####.# ####.## ###.## ! \\    \\ \\   \\ |##.## ##.# ##.## ##.# "
              "|\\    \\|\\    \\ | \\   \\ \\   \\ | \\   \\  \\   \\ |\\    \\ |\\    \\ |" +
                  field + "&");
    // Displacement is blank here, unlike in the ordinary line, while correlation, agreement, group
    // and weight keep their fields.
    EXPECT_EQ(ascii(t.statuspicture),
              "&|######.# #####.# ####.##        ! \\    \\       |\\                   \\ "
              "|      |       | \\   \\ \\   \\ | \\   \\  \\   \\ |\\    \\ |\\    \\ |" +
                  field + "&");
    EXPECT_EQ(ascii(t.summarypicture),
              "&|######.# #####.# ####.## ###.## | \\    \\ \\   \\ |##.## ##.# ##.## ##.# "
              "|      |       | \\   \\ \\   \\ | \\   \\  \\   \\ |g^^^^s |       |" +
                  field);
}

TEST(Table7Columns, LeftHandPutsTheElementColumnFirst) {
    ColumnsFixture f;
    f.a.settings.lefthand = -1;
    f.a.settings.ptbiserial = PointCorrelation::none;
    f.layout();
    // The left-hand column supplies only its opening bar; the bar that begins the common part
    // closes it.
    EXPECT_EQ(f.line1(), "|" + std::string(21, ' ') + kLine1);
    EXPECT_EQ(f.line2(), "| N Examinees         " + kLine2);
    EXPECT_EQ(f.frame.substr(0, 23), "x" + std::string(21, '-') + "x");
    // Has no closing bar, because the rest of the picture starts with one.
    const std::string field = "| \\" + std::string(18, ' ') + "\\";
    // Eight "&" close the picture: displacement one, correlation two, agreement two, group and
    // weight one each, and the final one that the right-hand form has too.
    EXPECT_EQ(ascii(f.a.tables.layout.linepicture),
              field +
                  "|######.# #####.# ####.## ###.## ! \\    \\ \\   \\ |##.## ##.# ##.## ##.# "
                  "|\\    \\|&&&&&&&&");
    EXPECT_EQ(ascii(f.a.tables.layout.summarypicture),
              field +
                  "|######.# #####.# ####.## ###.## | \\    \\ \\   \\ |##.## ##.# ##.## ##.# "
                  "|      |&&&&");
}

TEST(Table7Columns, BiasModeLayout) {
    ColumnsFixture f;
    f.a.settings.biasmode = -1;
    // In bias mode the element column has two headings: biaselementhead goes on the first line and
    // elementhead on the second.
    f.a.tables.layout.elementhead = "Sq Examinees Items";
    f.a.tables.layout.biaselementhead = "Examinees";
    f.layout();
    EXPECT_EQ(f.line1(),
              "|Observd  Expctd  Observd  Obs-Exp| Bias+  Model                    |"
              "Infit Outfit| Examinees           |");
    EXPECT_EQ(f.line2(),
              "|  Score   Score    Count  Average|  Size   S.E.     t   d.f. Prob. |"
              " MnSq  MnSq | Sq Examinees Items  |");
    EXPECT_EQ(ascii(f.a.tables.layout.linepicture),
              "&|#####.# #####.## #####.#   \\    \\| \\    \\ \\   \\ \\    \\\\    \\ \\   \\ |"
              "###.# ###.# | \\" +
                  std::string(18, ' ') + "\\|");
    // The sign after "Bias" follows the direction setting. The layout is made again to pick it up,
    // and column 35 is the first one after the second bar.
    f.a.settings.biasdirection = -1;
    f.layout();
    EXPECT_EQ(f.line1().substr(35, 6), " Bias-");
}

// No layout call is needed beforehand, since columnheadings works out the columns for the facet it
// is given.
TEST(Table7Columns, HeadingsAreWrittenBetweenFrames) {
    ColumnsFixture f;
    f.a.settings.ptbiserial = PointCorrelation::none;
    columnheadings(f.report, f.a.settings, f.a.arrays, f.a.tables, 1);
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 4u);
    // In the top frame the inner junctions become plain dashes and only the corners are "+"; in
    // the lower frame the junctions are "+" and the ends are bars.
    const std::string dashes = std::string(32, '-') + "-" + std::string(14, '-') + "-" + std::string(22, '-') + "-" +
                               std::string(6, '-') + "-" + std::string(21, '-');
    EXPECT_EQ(lines[0], "+" + dashes + "+");
    EXPECT_EQ(lines[1], kLine1 + std::string(21, ' ') + "|");
    EXPECT_EQ(lines[2], kLine2 + kCell);
    EXPECT_EQ(lines[3], "|" + std::string(32, '-') + "+" + std::string(14, '-') + "+" + std::string(22, '-') + "+" +
                            std::string(6, '-') + "+" + std::string(21, '-') + "|");
}

TEST(Table7Columns, ElementCell) {
    ColumnsFixture f;
    // The elements are numbered 7 and 12 but are asked for below by their places, 1 and 2.
    f.build({"Examinees"}, {{1, 7, "Anna", -1, 0, {}}, {1, 12, "Christopher", -1, 0, {}}});
    f.a.arrays.labelwidth[1] = 6;
    const std::string& mode = f.a.settings.utf8encoded;
    // Two columns for the number, one blank and label width + 1 = 7 columns for the label make
    // ten.
    EXPECT_EQ(elementcelltext(f.a.arrays, mode, 1, 1, 0), " 7 Anna   ");
    // A label longer than the label width is cut to width + 1 columns.
    EXPECT_EQ(elementcelltext(f.a.arrays, mode, 1, 2, 0), "12 Christo");
    // Widened to the least width asked for.
    EXPECT_EQ(elementcelltext(f.a.arrays, mode, 1, 1, 14), " 7 Anna       ");
    // Element 0 gives blanks of the ordinary cell width, ten, even though 14 was asked for.
    EXPECT_EQ(elementcelltext(f.a.arrays, mode, 1, 0, 14), std::string(10, ' '));
    f.a.arrays.labelwidth[1] = 0;
    // A facet with label width 0 is not listed, and the least width does not bring it back.
    EXPECT_EQ(elementcelltext(f.a.arrays, mode, 1, 1, 14), "");
}

// Each listed facet takes its number width, a blank, its label width and another blank: 3 + 1 + 7
// + 1 = 12 and 2 + 1 + 14 + 1 = 18, together 30. Headings are cut to the same widths, which gives
// "Num Examine" and "Nu Items".
TEST(ObservationHeading, ElementColumnsOfTheListedFacets) {
    test::Table7Fixture f;
    f.build({"Examinees", "Items", "Unlisted"},
            {{1, 100, "Anna", -1, 0, {}}, {2, 1, "abcdefghijklmn", -1, 0, {}}, {3, 1, "x", -1, 0, {}}});
    ModelArrays& m = f.a.arrays;
    m.labelwidth[1] = 7;
    m.numberwidth[1] = 3;
    m.labelwidth[2] = 14;
    m.numberwidth[2] = 2;
    m.labelwidth[3] = 0;  // not listed: no column
    m.positionfacet = {0, 1, 2, 3};
    observationheading(f.a.settings, f.a.arrays, f.a.tables.layout, "");
    const TableLayout& t = f.a.tables.layout;
    // Heading cells "Num Examine " (12) and "Nu Items" + 10 blanks (18).
    EXPECT_EQ(t.elementwidth, 30);
    EXPECT_EQ(ascii(t.columnhead),
              "| Cat  Score  Exp.  Resd StRes| Num Examine Nu Items" + std::string(10, ' ') + "| Sequence");
    EXPECT_EQ(t.columnpicture, "x" + std::string(29, '-') + "x-" + std::string(30, '-') + "x");
    // 1 + 29 + 2 + 30 + 1 columns; the sequence column lies outside the frame.
    EXPECT_EQ(t.columnpicture.size(), 63u);
    EXPECT_EQ(ascii(t.summarypicture), "&|\\   \\ \\   \\ \\   \\ \\   \\\\   \\ | \\" + std::string(28, ' ') + "\\|");
    EXPECT_EQ(t.headlines[1], t.columnhead);
    EXPECT_EQ(t.nheadlines, 1);
}

// Tables 5 and 11 have no "Sequence" heading. No facet supplies a heading cell here, and the
// element column is 19 wide.
TEST(ObservationHeading, TablesFiveAndElevenAndLeftHand) {
    // Only the settings, the facet arrays and the layout are involved.
    Settings s;
    s.utf8encoded = "?";
    ModelArrays m;
    m.positionfacet = {0, 1};
    TableLayout t;
    observationheading(s, m, t, "Table 5");
    EXPECT_EQ(t.elementwidth, 19);
    EXPECT_EQ(ascii(t.columnhead), "| Cat  Score  Exp.  Resd StRes| " + std::string(19, ' ') + "|");
    // Copied, because the next call overwrites the layout.
    const std::string right = t.columnpicture;
    s.lefthand = -1;
    observationheading(s, m, t, "Table11");
    EXPECT_EQ(ascii(t.columnhead), "| " + std::string(19, ' ') + "| Cat  Score  Exp.  Resd StRes|");
    EXPECT_EQ(t.columnpicture, "x-" + std::string(19, '-') + "x" + std::string(29, '-') + "x");
    EXPECT_EQ(right, "x" + std::string(29, '-') + "x-" + std::string(19, '-') + "x");
    // On the left the element field comes first, and the "&" that opened the right-hand picture is
    // at the end.
    EXPECT_EQ(ascii(t.summarypicture), "| \\" + std::string(17, ' ') + "\\|\\   \\ \\   \\ \\   \\ \\   \\\\   \\ |&");
}
