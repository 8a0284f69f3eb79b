// The score file: its 28 cells in the separated form, the element number
// first, the fixed form's widths, the displacement limit, unobserved
// elements, and the per-facet text files of Scorefile=.
#include "analysis/output/scorefile.h"

#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "analysis/output/runwriters.h"
#include "tests/analysis/core/table7fixture.h"
#include "tests/analysis/output/splittext.h"

using namespace kelvor;
using test::readfile;
using test::split;

namespace {

// Builds the 29-character string of field choices. Fields are numbered from 1, so field i sits at
// index i - 1: flags({5, 25, 26}) puts Y at indices 4, 24 and 25. The numbers must lie in 1 to 29,
// as the index is not checked.
std::string flags(const std::vector<int>& on, char other = 'N') {
    std::string f(29, other);
    for (int i : on) f[static_cast<std::size_t>(i - 1)] = 'Y';
    return f;
}

// Judges Anne (1) and Bartholomew (2), items Tact (1). Anne's record is
// hand-made so that every field has a known text.
struct ScoreFixture : test::Table7Fixture {
    ScoreFixture() {
        ElementStats anne;
        // The two totals differ on purpose: the separated form expects 12.00, so a writer that
        // took 11 with totalscore at 1 would fail.
        anne.score = 11;
        anne.count = 4;
        anne.tscore = 12;
        anne.tcount = 4;
        anne.fairsum = 10;
        anne.se = 0.05f;
        anne.infit = 1.2f;
        anne.infitz = 0.5;
        anne.outfit = 0.9f;
        anne.outfitz = -0.3f;
        anne.ptcorr = 0.25f;
        anne.ptcorrexp = 0.3f;
        anne.discrimination = 1.1f;
        anne.weight = 1;
        anne.infitdf = 3;
        anne.outfitdf = 4;
        // The last value of Anne's row is her group, which the separated form shows as 2. Anne and
        // Bartholomew take slots 1 and 2 of the element arrays, which is why tests below change
        // elemstats[1] and elemstats[2].
        build({"Judges", "Items"}, {{1, 1, "Anne", -1, -0.37f, anne, 2},
                                    {1, 2, "Bartholomew", -1, 0.5f, test::measured(5, 4, 0.4f, 1, 0, 1, 0)},
                                    {2, 1, "Tact", -1, 0, test::measured(5, 4, 0.4f, 1, 0, 1, 0)}});
        // A nonzero value is the positive orientation and prints as Sign 1; the displacement test
        // sets 0 to turn the sign round.
        a.arrays.positive[1] = -1;
        a.settings.totalscore = 1;
        // The letter shows up in the heading FairMAvge, and the value beneath it is fairsum over
        // the count.
        a.settings.fairscore = "M";
        a.settings.ptbiserial = PointCorrelation::none;
        a.settings.hlines = YesNo::yes;
        a.settings.qm = "";
        a.settings.udecimals = 2;
        a.settings.umean = 0;
        a.settings.uscale = 1;
        // Leaves elements without observations out of the lines; the test of unobserved elements
        // switches it off to see them.
        a.settings.omitunobserved = YesNo::yes;
    }
};

}  // namespace

TEST(ScoreFile, SeparatedFormAllFields) {
    ScoreFixture f;
    f.a.settings.scorefields = std::string(29, 'Y');
    f.a.settings.csvalues = " ";
    // The result holds the facet line, the heading line and then one line per element, so Anne is
    // at index 2 and Bartholomew at 3.
    const auto lines = scorelines(f.a.settings, f.a.arrays, 1, "N", "\t");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1\tJudges");
    EXPECT_EQ(lines[1],
              "T.Score\tT.Count\tObs.Avge\tFairMAvge\tMeasure\tS.E.\tInfitMS\tInfitZ\tOutfitMS\tOutfitZ\tPtMea\t"
              "PtMeExp\tDiscrim\tDisplace\tStatus\tGroup\tWeight\tSign\tInfChiSqu\tInfitdf\tInfPr2s\tOutfChiSqu\t"
              "Outfitdf\tOutfPr2s\t1\tJudges\tF-Number\tF-Label");
    // By hand: 12/4 = 3, 10/4 = 2.5, 3 x 1.2 = 3.6, 4 x .9 = 3.6; two-sided
    // normal probabilities of .5 and -.3 are .6171 and .7642.
    EXPECT_EQ(lines[2],
              "12.00\t4.00\t3.00\t2.50\t-.37\t.05\t1.20\t.50\t.90\t-.30\t.25\t.30\t1.10\t.00\t-1\t2\t1.00\t1\t"
              "3.60\t3.00\t.6171\t3.60\t4.00\t.7642\t1\tAnne\t1\tJudges");
    for (const std::string& line : lines) EXPECT_NE(line.back(), '\t') << line;
    // There are 29 flags but 28 cells: flag 29 has no cell of its own and decides where the
    // element number stands.
    EXPECT_EQ(split(lines[3], "\t").size(), 28u);
    // The separator was the caller's; CSV= is as it was.
    EXPECT_EQ(f.a.settings.csvalues, " ");
}

TEST(ScoreFile, ElementNumberLeadsWhenFlag29IsNotY) {
    ScoreFixture f;
    // Field 25 is the element number and 26 the label. Flag 29 is N here, so the number moves from
    // its place before the label to the front of the line, in the heading as in the data.
    f.a.settings.scorefields = flags({5, 25, 26});
    const auto lines = scorelines(f.a.settings, f.a.arrays, 1, "N", ",");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "1,Measure,Judges");
    EXPECT_EQ(lines[2], "1,-.37,Anne");
    EXPECT_EQ(lines[3], "2,.50,Bartholomew");
    // Without field 25 flag 29 changes nothing.
    f.a.settings.scorefields = flags({5, 26});
    // With no element number asked for there is nothing to move, and the measure stays first.
    EXPECT_EQ(scorelines(f.a.settings, f.a.arrays, 1, "N", ",")[2], "-.37,Anne");
}

TEST(ScoreFile, FixedFormWidths) {
    ScoreFixture f;
    f.a.settings.scorefields = flags({5, 15, 25, 26, 27, 28, 29});
    // The label column takes its width from here: Bartholomew is cut to the six characters Bartho,
    // and Anne is padded to six.
    f.a.arrays.labelwidth[1] = 6;
    const auto lines = scorelines(f.a.settings, f.a.arrays, 1, "N", " ");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1 Judges");
    // The first three columns are a space and nine characters, right-aligned, so Measure has three
    // spaces before it and Status four.
    EXPECT_EQ(lines[1], "   Measure    Status         1 Judges   F-Number F-Label");
    EXPECT_EQ(lines[2], "      -.37        -1         1 Anne            1 Judges");
    EXPECT_EQ(lines[3], "       .50        -1         2 Bartho          1 Judges");
    // Quote marks take room from a heading; five-character marks leave none
    // and nothing fails.
    f.a.settings.qm = "'";
    // Measure with its two marks is exactly nine characters and fills its column, so one more
    // character of quote mark would have to cut into the text.
    EXPECT_EQ(scorelines(f.a.settings, f.a.arrays, 1, "N", " ")[1],
              " 'Measure'  'Status'       '1' 'Judges' 'F-Number' 'F-Label'");
    // A label column wider than the heading pads it after its closing mark, as the labels.
    f.a.arrays.labelwidth[1] = 8;
    f.a.settings.scorefields = flags({26});
    const auto wide = scorelines(f.a.settings, f.a.arrays, 1, "N", " ");
    EXPECT_EQ(wide[1], " 'Judges'  ");
    EXPECT_EQ(wide[2], " 'Anne'    ");
    f.a.settings.scorefields = flags({5, 15, 25, 26, 27, 28, 29});
    f.a.settings.qm = "#####";
    f.a.settings.scorefields = flags({5});
    // Two marks of five characters make ten, one more than the column has, so the heading is cut
    // to nine marks and the columns after it would still line up.
    EXPECT_EQ(scorelines(f.a.settings, f.a.arrays, 1, "N", " ")[1], " #########");
}

TEST(ScoreFile, DisplacementHeldToTenLogits) {
    ScoreFixture f;
    f.a.settings.scorefields = flags({14});
    // The limit applies in logits before scaling: 25 is held to 10, times 2 units per logit is 20,
    // and the sign -1 makes it -20.00. The other element mirrors this and gives 20.00.
    f.a.settings.uscale = 2;
    f.a.arrays.elemstats[1].displacement = 25;
    f.a.arrays.elemstats[2].displacement = -25;
    f.a.arrays.positive[1] = 0;  // negatively oriented: sign -1
    const auto lines = scorelines(f.a.settings, f.a.arrays, 1, "N", "\t");
    EXPECT_EQ(lines[2], "-20.00");
    EXPECT_EQ(lines[3], "20.00");
    // The limit is written back to the arrays and not just to the text, so whatever reads the
    // displacement after scorelines gets the limited value.
    EXPECT_EQ(f.a.arrays.elemstats[1].displacement, 10.0f);
    EXPECT_EQ(f.a.arrays.elemstats[2].displacement, -10.0f);
}

TEST(ScoreFile, UnobservedElementsAndKinds) {
    ScoreFixture f;
    f.a.settings.scorefields = flags({2, 3, 26});
    // Clears Bartholomew's record, so he counts as unobserved.
    f.a.arrays.elemstats[2] = ElementStats{};
    f.a.arrays.elemlabel[2] = "12";
    // Facet line, headings and Anne; the unobserved element gives no line.
    EXPECT_EQ(scorelines(f.a.settings, f.a.arrays, 1, "N", "\t").size(), 3u);
    f.a.settings.omitunobserved = YesNo::no;
    auto lines = scorelines(f.a.settings, f.a.arrays, 1, "Excel", "\t");
    ASSERT_EQ(lines.size(), 4u);
    // A count of 0 prints an average of .00. The label 12 looks like a number, so the Excel kind
    // adds a no-break space (bytes C2 A0 in UTF-8) to it.
    EXPECT_EQ(lines[3], ".00\t.00\t12\xC2\xA0");
    // R: the column headings even without Heading lines, no facet line.
    f.a.settings.hlines = YesNo::no;
    lines = scorelines(f.a.settings, f.a.arrays, 1, "Rstat", "\t");
    EXPECT_EQ(lines[0], "T.Count\tObs.Avge\tJudges");
    EXPECT_EQ(lines.size(), 3u);
    // Without heading lines the plain kind keeps just the two element lines.
    EXPECT_EQ(scorelines(f.a.settings, f.a.arrays, 1, "N", "\t").size(), 2u);
}

TEST(ScoreFile, ScoresoutWritesAndClosesFile7) {
    ScoreFixture f;
    f.a.settings.scorefields = flags({5});
    // The caller opens the file under its number and scoresout closes it, so the text can be read
    // back straight after the call.
    RunFiles(f.a).open(f.path("s.txt"), kScoreFile);
    RunFileOut out(f.a, kScoreFile);
    scoresout(f.a.settings, f.a.arrays, out, 2, "N", "\t");
    EXPECT_FALSE(f.a.report.outputfiles.isopen(kScoreFile));
    EXPECT_EQ(readfile(f.path("s.txt")), "2\tItems\r\nMeasure\r\n.00\r\n");
}

TEST(ScoreFile, ScorefilePerFacetNames) {
    ScoreFixture f;
    f.a.settings.scorefields = flags({5});
    // Scorefile= takes its separator from this setting, not from an argument as scorelines does.
    f.a.settings.csvalues = ",";
    f.a.spec.scorefile = "scores";
    scorefiles(f.a);
    EXPECT_EQ(f.a.run.errornumber, 0);
    // A name without an extension gets .txt, and the facet number then goes in before the
    // extension: scores.txt gives scores.1.txt and scores.2.txt.
    EXPECT_EQ(f.a.spec.scorefile, "scores.txt");
    EXPECT_EQ(readfile(f.path("scores.1.txt")), "1,Judges\r\nMeasure\r\n-.37\r\n.50\r\n");
    EXPECT_EQ(readfile(f.path("scores.2.txt")), "2,Items\r\nMeasure\r\n.00\r\n");
    EXPECT_TRUE(f.showsPart("Writing Scorefile output file ... scores"));
    // One menu entry per file written, made of title, path and position with bars between them.
    ASSERT_EQ(f.host.editmenu.size(), 2u);
    EXPECT_EQ(f.host.editmenu[0], "Score File (1)|" + f.path("scores.1.txt") + "|bottom");
}

TEST(ScoreFile, AFacetWithoutLabelGetsNoFileAndAnInputIsRefused) {
    ScoreFixture f;
    f.a.settings.scorefields = flags({5});
    // An empty label makes scorefiles pass over facet 1; facet 2 is still written under its own
    // number.
    f.a.arrays.facetlabel[1] = "";
    f.a.spec.scorefile = "s.txt";
    scorefiles(f.a);
    EXPECT_FALSE(std::filesystem::exists(f.path("s.1.txt")));
    EXPECT_TRUE(std::filesystem::exists(f.path("s.2.txt")));
    // An output that would overwrite the specification: error 37.
    test::writefile(f.path("spec.2.txt"), "Facets=2\n");
    f.a.spec.specfile = f.path("spec.2.txt");
    // For facet 2 this name becomes spec.2.txt, the specification itself. The clash shows only
    // once the facet number is in the name.
    f.a.spec.scorefile = "spec.txt";
    scorefiles(f.a);
    EXPECT_EQ(f.a.run.errornumber, 37);
    // The refusal has to come before the file is opened for writing, or the specification would
    // already be emptied.
    EXPECT_EQ(readfile(f.path("spec.2.txt")), "Facets=2\n");
}
