// Table 1: every specification in force, written as specification lines, from
// the settings and the analysis arrays as the specification phase leaves them.
#include "analysis/report/table1.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "tests/analysis/core/reportfixture.h"
#include "tests/analysis/report/table1expected.h"

using namespace kelvor;
using Lines = std::vector<std::string>;

namespace {

// Stops the run when a given text is shown on the screen.
class StoppingHost : public test::RecordingHost {
public:
    // The line is recorded before the comparison, so the text that triggers the stop still counts
    // as shown. While run is null the host only records.
    void screenLine(ScreenLine kind, const std::string& text) override {
        RecordingHost::screenLine(kind, text);
        if (run != nullptr && text == at) run->runstate = RunState::stopping;
    }
    // Not owned. It points into an Analysis that is itself built with this host, so it can be set
    // only after both exist.
    RunControl* run = nullptr;
    // Compared with the whole line, not with its beginning.
    std::string at;
};

// Every TEST_F gets a new object, so changes to settings or arrays do not leak between tests.
// ReportFixture supplies the analysis, the recording host and the scratch paths; the constructor
// adds file names and a plain two-facet design.
class TableOne : public ::testing::Test, public test::ReportFixture {
protected:
    TableOne() {
        a.spec.specfile = path("spec.txt");
        a.spec.datafiles = "data.txt";
        a.spec.outputfile = "out.txt";
        // The facet count is set before sizefacets, which gets nothing but the arrays to size them
        // by. Tests that change the count repeat the same order and then call facetorder.
        a.arrays.nfacets = 2;
        sizefacets(a.arrays);
        a.arrays.datafacets = 2;
        facetorder(2);
    }
    // The identity order of positions 1..n, as the default facet order leaves it.
    void facetorder(std::int16_t n) {
        ModelArrays& m = a.arrays;
        m.datafacets = n;
        m.activepositions = n;
        // The counts above come first, then the sizing, then the loop. Positions run from 1 to n,
        // so the arrays need n + 1 places, and index 0 is unused.
        sizeentered(m);
        for (std::int16_t p = 1; p <= n; ++p)
            m.entered[p] = m.activefacet[p] = m.positionfacet[p] = m.activeposition[p] = p;
    }
    // Model statements with their terms, scale and weight.
    void models(const std::vector<Lines>& statements) {
        // Arrays are filled by field first and statement second: entry f of statement s lands in
        // modelfields[f + 1][s], leaving row 0 empty. With two facets, rows 1 and 2 hold the
        // terms, 3 the scale and 4 the weight. A statement may have at most lastfield entries, or
        // the index would run past the outer vector.
        ModelArrays& m = a.arrays;
        // Holds the highest statement index, not the count: twelve statements give 11.
        m.nmodels = static_cast<std::int32_t>(statements.size()) - 1;
        m.modelfields.assign(m.lastfield + 1, Lines(statements.size()));
        // -1 means the statement uses no rating scale definition.
        m.modeldefinition.assign(statements.size(), -1);
        for (std::size_t s = 0; s < statements.size(); ++s)
            for (std::size_t f = 0; f < statements[s].size(); ++f) m.modelfields[f + 1][s] = statements[s][f];
    }
    // Writes the table to the report file and returns its lines.
    Lines table() {
        // Each call writes out.txt afresh, so a test may call this repeatedly and see only the
        // latest table. The analysis itself is not reset, and whatever the table changed in
        // settings or arrays carries over to the next call.
        EXPECT_TRUE(openreport(a, path("out.txt")));
        RunReport sink(a);
        tableone({sink, a.report, a.settings, a.arrays, a.spec, a.labels, a.run});
        closereport(a);
        Lines lines;
        const std::string text = test::readfile(path("out.txt"));
        std::size_t from = 0;
        // Splits at each line end and keeps empty lines, which block relies on: "a", "", "b" come
        // back from "a\r\n\r\nb\r\n". Text after the last line end would be dropped.
        for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(text.substr(from, end - from));
        return lines;
    }
    // The lines of the table from the first line `first` to the next empty line.
    static Lines block(const Lines& lines, const std::string& first) {
        // The closing empty line is left out. When the first line is not found both iterators are
        // at the end and the block is empty, so a caller that indexes the result depends on the
        // heading being there.
        auto b = std::find(lines.begin(), lines.end(), first);
        auto e = std::find(b, lines.end(), std::string());
        return Lines(b, e);
    }
};

}  // namespace

TEST_F(TableOne, TwoFacetsAndEveryOtherSettingAtItsDefault) {
    Lines expected = {
        "",
        "",
        "Table 1. Specifications from file \"" + path("spec.txt") + "\".",
        "",
        "Title =",  // report lines lose their trailing blanks
        "Data file = data.txt",
        "Output file = out.txt",
        "",
        "; Data specification",
        "Facets = 2",
        "Delements = N  ; element identifiers are element numbers",
        "Non-centered = 1",
        "Positive =  1",
        "Labels =",
    };
    // The head above is specific to this test's paths and facets; the remaining lines come from
    // the shared default tail.
    const Lines defaults = kelvor::test::tableonedefaulttail();
    expected.insert(expected.end(), defaults.begin(), defaults.end());
    EXPECT_EQ(table(), expected);
    // The settings keep the forms the table gave them.
    EXPECT_EQ(a.settings.delements, "N  ; element identifiers are element numbers");
    EXPECT_TRUE(a.report.messagesout);
    // The heading, the title and the facets are shown on the screen too.
    EXPECT_TRUE(host.shows("Table 1. Specifications from file \"" + path("spec.txt") + "\""));
    // The screen copy keeps the blank after the equals sign that the report line loses.
    EXPECT_TRUE(host.shows("Title = "));
    EXPECT_TRUE(host.shows("Facets = 2"));
    EXPECT_TRUE(host.shows("Labels ="));
}

TEST_F(TableOne, HeadHoldsMessagesCommentsAndFiles) {
    // Entry 0 is a filler and is not printed. It is also what remains when the table has run,
    // hence the size of 1 checked at the end.
    a.report.messages = {"", " Entered= has 3 facet positions. This must match Data="};
    a.spec.commentlist = {"", "Duplicate specification ignored: Iterations = 20"};
    a.settings.title = "Rating study";
    // Makes the data file line name the specification file in parentheses, even though the fixture
    // has set data.txt.
    a.spec.datainspec = -1;
    a.spec.anchorfile = "anc.txt";
    a.spec.simulatedfile = "sim.txt";
    const Lines lines = table();
    // Skips the two empty lines, the table heading and the empty line after it, then takes the
    // fifteen lines up to the facet count.
    const Lines head(lines.begin() + 4, lines.begin() + 19);
    EXPECT_EQ(head,
              (Lines{" Messages:", " Entered= has 3 facet positions. This must match Data=", "", "Title = Rating study",
                     "", ";; Comments =", "  Duplicate specification ignored: Iterations = 20", "",
                     "Data file = (" + path("spec.txt") + ")", "Output file = out.txt", "Anchor output file = anc.txt",
                     "Simulated data output file = sim.txt", "", "; Data specification", "Facets = 2"}));
    EXPECT_EQ(a.report.messages.size(), 1u);  // printed once
}

// The identity order is tried first and must give no "Entered" line; a swapped order with one
// unused position must give one.
TEST_F(TableOne, EnteredInDataOnlyWhenAPositionHoldsAnotherFacet) {
    a.arrays.nfacets = 3;
    sizefacets(a.arrays);
    facetorder(3);
    EXPECT_EQ(block(table(), "; Data specification")[1], "Facets = 3");
    Lines lines = table();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Entered", 0) == 0; }), 0);

    // Entered-in-data = 2, 1, 0
    ModelArrays& m = a.arrays;
    // Positions 1 and 2 hold facets 2 and 1, and position 3 has entered 0, so the line reads "2,
    // 1" followed by ",0(unused)".
    m.datafacets = 3;
    m.activepositions = 2;
    m.entered = {0, 1, 2, 0};
    m.activefacet = {0, 2, 1, 0};
    const Lines data = block(table(), "; Data specification");
    EXPECT_EQ(data[1], "Facets = 3");
    EXPECT_EQ(data[2], "Entered-in-data = 2, 1,0(unused)");
}

TEST_F(TableOne, CentringOrientationAndLabels) {
    ModelArrays& m = a.arrays;
    m.nfacets = 3;
    sizefacets(m);
    facetorder(3);
    // Facets 1 and 3 are non-centered with -1, while the 1 of facet 2 is what adds the "Z".
    m.noncenter = {0, -1, 1, -1};  // Centered = 2Z
    m.positive = {0, 0, -1, -1};
    // Facet 3 has no elements and gets no line under Labels, although it has a name. Facet 2 has
    // an empty name and is listed as "Facet 2".
    m.facetcount = {0, 35, 4, 0};
    m.facetlabel = {"", "Examinees", "", "Unused"};
    // A blank code and priority 1 add nothing to the line of facet 1; code "A" and priority 2 give
    // ", A, 2" for facet 2. In the same way a highest group of 0 is left unsaid and 3 is printed.
    m.facetcodes = {"", " ", "A", " "};
    m.facetpriority = {0, 1, 2, 1};
    m.facetmaxgroup = {0, 0, 3, 0};
    a.settings.keepzero = 99;
    a.settings.delements = "NL";
    EXPECT_EQ(block(table(), "; Data specification"),
              (Lines{"; Data specification", "Facets = 3", "Delements = NL", "Centered =  2Z", "Positive =  2, 3",
                     "Labels =", " 1,Examinees ; (elements = 35)",
                     " 2,Facet 2, A, 2 ; (elements = 4, highest group = 3)", "Null (Keepzero) element= 99"}));
    // The made-up name is stored in the arrays, not only printed, so later users of the label see
    // it too.
    EXPECT_EQ(m.facetlabel[2], "Facet 2");
    EXPECT_TRUE(host.shows(" 1,Examinees ; (elements = 35)"));

    // Every facet centred, none positive.
    m.noncenter = {0, 0, 0, 0};
    m.positive = {0, 0, 0, 0};
    const Lines again = block(table(), "; Data specification");
    EXPECT_EQ(again[3], "Non-centered =");
    EXPECT_EQ(again[4], "Positive =");
}

TEST_F(TableOne, DvaluesWithOneEntryOrSeveral) {
    // Character 1 ends each entry. A single entry is printed on the heading line with the remark
    // "fixed values for data facets".
    a.settings.dvalues = std::string("2,5") + '\x01';
    EXPECT_EQ(block(table(), "; Data specification")[3], "Dvalues = 2,5 ; fixed values for data facets");
    // The sum is evaluated from the left starting with a std::string, so each character is
    // appended as text. Two entries give a heading, one line per entry and a closing "*".
    a.settings.dvalues = std::string("2,5") + '\x01' + "3,1,2,4" + '\x01';
    const Lines lines = block(table(), "; Data specification");
    EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 7),
              (Lines{"Dvalues =  ; values for data facets", "2,5", "3,1,2,4", "*"}));
}

// Both lists are cut after eleven lines: a twelfth model or scale is replaced by "....", and "*"
// closes the list. Only the first model line carries "Model =".
TEST_F(TableOne, ModelsAndRatingScales) {
    std::vector<Lines> statements;
    for (int s = 1; s <= 12; ++s) statements.push_back({std::to_string(s), "?", "R" + std::to_string(s), "1"});
    statements[1] = {"?", "-?", "D", ""};  // no weight: no trailing comma
    models(statements);
    // Twelve definitions; statements use definitions 0 and 11.
    a.arrays.nratingscales = 11;
    a.arrays.ratingscales.assign(12, {});
    // The first three fields are the name, the code and the options; "G,O" is printed as
    // General,Ordinal and "S,K" as Specific,Keep. Empty fields at the end leave no commas.
    for (int d = 0; d < 12; ++d) a.arrays.ratingscales[d] = {"S" + std::to_string(d), "R3", "G,O", "", "", "", ""};
    a.arrays.ratingscales[1] = {"KEPT", "R9", "S,K", "", "2", "", ""};
    a.arrays.ratingscales[2] = {"B", "B3", "G,K", "", "", "", ""};
    // These follow the call to models, which sets every entry to -1. Definitions 1 to 10 stay
    // unreferenced and get the warning; definition 11 is referenced but falls behind the cut.
    a.arrays.modeldefinition[0] = 0;
    a.arrays.modeldefinition[5] = 11;
    const std::string unused = " ; Warning (3)! This is NOT referenced by a Model= specification";
    Lines expected = {"Model = 1,?,R1,1", "?,-?,D"};
    // Statements 3 to 11 complete the eleven lines, for example "3,?,R3,1".
    for (int s = 3; s <= 11; ++s) expected.push_back(std::to_string(s) + ",?,R" + std::to_string(s) + ",1");
    expected.insert(expected.end(), {"....", "*", "Rating (or other) scale = S0,R3,General,Ordinal",
                                     "Rating (or other) scale = KEPT,R9,Specific,Keep,2" + unused,
                                     "Rating (or other) scale = B,B3,General,Keep" + unused});
    for (int d = 3; d <= 10; ++d)
        expected.push_back("Rating (or other) scale = S" + std::to_string(d) + ",R3,General,Ordinal" + unused);
    expected.insert(expected.end(), {"....", "*"});
    EXPECT_EQ(block(table(), "Model = 1,?,R1,1"), expected);
    EXPECT_EQ(a.spec.specline, "11,?,R11,1");  // the last model line listed
}

TEST_F(TableOne, KeepIsSaidOnlyOfScalesThatKeepUnobservedCategories) {
    struct Case {
        std::array<std::string, 3> definition;  // name, code, options
        std::string line;
    };
    // Keeping comes from a K in the options or at the end of the code: R4K is printed as Keep
    // although its options say "O". Names full of K, such as LIKERT or SKILL, change nothing.
    const Case cases[] = {
        // A "K" in the scale's name says nothing about keeping.
        {{"LIKERT", "R4", "G,O"}, "Rating (or other) scale = LIKERT,R4,General,Ordinal"},
        {{"KEEP", "R4", "G,K"}, "Rating (or other) scale = KEEP,R4,General,Keep"},
        {{"KIND", "R4K", "G,O"}, "Rating (or other) scale = KIND,R4K,General,Keep"},
        {{"SKILL", "R3", "S,O"}, "Rating (or other) scale = SKILL,R3,Specific,Ordinal"},
    };
    // One statement for each definition, so that every scale is referenced; otherwise the warning
    // would be added and the whole-line search would fail.
    models(std::vector<Lines>(std::size(cases), Lines{"?", "?", "S", "1"}));
    a.arrays.nratingscales = static_cast<std::int32_t>(std::size(cases)) - 1;
    a.arrays.ratingscales.assign(std::size(cases), {});
    for (std::size_t d = 0; d < std::size(cases); ++d) {
        const auto& def = cases[d].definition;
        a.arrays.ratingscales[d] = {def[0], def[1], def[2], "", "", "", ""};
        a.arrays.modeldefinition[d] = static_cast<std::int32_t>(d);
    }
    const Lines lines = table();
    for (const Case& c : cases) EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.line) != lines.end()) << c.line;
}

// Eleven is the largest list printed without a cut. The block then holds the model lines alone,
// with neither "...." nor "*".
TEST_F(TableOne, ElevenModelsAreListedWhole) {
    models(std::vector<Lines>(11, Lines{"?", "?", "R", "2"}));
    const Lines lines = block(table(), "Model = ?,?,R,2");
    // Stops before back() is called on a block that might be empty.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.back(), "?,?,R,2");
}

// Gives almost every output and convergence setting a value other than its default and checks both
// sections whole, so a line that should have dropped out is noticed as well.
TEST_F(TableOne, OutputDescriptionAndConvergenceWhenChanged) {
    Settings& s = a.settings;
    // An empty arrangement removes its line; the emptied usort and the totalscore of 0 below do
    // the same.
    s.arrange.clear();
    s.ascii = TextForm::drawing;
    s.boxshow = YesNo::no;
    s.biasdirection = -1;
    s.fairscore = "Z";
    s.ptbiserial = PointCorrelation::include;
    s.hardware = 40;
    s.hlines = YesNo::no;
    s.interrater = {3, 2};
    s.juxtapose = 5;
    s.omitunobserved = YesNo::no;
    s.qm = "\"";
    a.spec.scorefile = "scores.txt";
    // A tab is printed by name as "Tabs", just as the quote character above becomes
    // "Double-quotes".
    s.csvalues = "\t";
    s.barchart = 2;
    s.standarderror = -1;
    s.totalscore = 0;
    s.t3onscreen = YesNo::no;
    s.t4max = 10;
    s.umean = 50;
    s.uscale = 10;
    s.udecimals = 1;
    s.unexpected = 2.5f;
    s.usort.clear();
    s.utf8encoded = "Y";
    s.utf8sub = "?";
    s.vertical = "1A,2N";
    s.whexact = YesNo::unset;
    s.yardstick = "0,5";
    s.writeiteration = -1;
    s.zscoresize = 1;
    s.zscoresig = 2;
    // The convergence line prints these four in the order assigned here: score, logit, category
    // score, category logit.
    s.convergescore = 0.1f;
    s.convergelogit = 0.001f;
    s.convergecategoryscore = 0.2f;
    s.convergecategorylogit = 0.5f;
    s.iterations = 20;
    // The step size is kept with the run and not with the settings. Its line appears here for .5
    // and is absent from the default table.
    a.run.newton = 0.5f;
    s.xtreme = 0.5f;
    s.xtremebias = 0;
    const Lines lines = table();
    EXPECT_EQ(block(lines, "; Output description"),
              (Lines{"; Output description",
                     "ASCII table format = N ; PC drawing characters: Letter Gothic",
                     "Box show around Tables = N ; hide box-drawing characters",
                     "Bias/Interaction direction = minus ;difficulty, severity: lower score = positive logit",
                     "Fair score = Zero",
                     "Pt-biserial = Include",
                     "Hardware maximum exponent = 40",
                     "Heading lines in output data files = ",  // code-page tables keep trailing blanks
                     "Inter-rater coefficients reported for facet = 3, 2 ; matching facets",
                     "Juxtaposition heading every lines = 5",
                     "Omit unobserved elements = No",
                     "QM quote marks around labels = Double-quotes",
                     "Scorefile = scores.txt",
                     "CSValues = Tabs",
                     "Barchart = All",
                     "Standard error = Real ; enlarged by mean square infit",
                     "T3onscreen show only one line on screen iteration report = N",
                     "T4MAX maximum number of unexpected observations reported in Table 4 = 10",
                     "T7LGS show table 7 element list, group details, group summary = LGS",
                     "T8NBC show table 8 numbers-barcharts-curves = NBC",
                     "Umean = 50, 10, 1 ; Umean, Uscale, Udecimals",
                     "Unexpected observations reported if standardized residual >= 2.5",
                     "UTF8encoded = Y",
                     "UTF8sub substitute code = ?",
                     "Vertical ruler definitions = 1A,2N",
                     "WHexact - Wilson-Hilferty standardization = N",
                     "Yardstick: dimensions in rulers = 0,5",
                     "Write iteration residuals in output file = yes",
                     "Zscore (Bias size/significance) not less than = 1, 2 ; bias size, t-score"}));
    EXPECT_EQ(block(lines, "; Convergence control"),
              (Lines{"; Convergence control", "Convergence = .1, .001, .2, .5", "Iterations (maximum) = 20",
                     "Newton-Raphson =  .5", "Xtreme scores adjusted by = .5, 0  ;(estimation, bias)"}));
    // The table writes back to the settings it prints: "no" for heading lines has become an empty
    // choice, and the unset exact standardization has become "N".
    EXPECT_EQ(lettertext(s.hlines), "");
    EXPECT_EQ(lettertext(s.whexact), "N");
}

// Two blanks for csvalues and an empty qm print no line, whereas an empty utf8encoded and an
// unrecognized heading choice still print theirs without a value.
TEST_F(TableOne, OptionalOutputLinesStayOutForTheirNeutralValues) {
    Settings& s = a.settings;
    s.ascii = TextForm::web;
    // A single facet gets no remark; "matching facets" appears when a second one is named.
    s.interrater = {4};
    s.csvalues = "  ";
    s.qm.clear();
    s.utf8encoded.clear();  // found inside "YN": listed
    s.hlines = choiceof<YesNo>("maybe");
    const Lines lines = block(table(), "; Output description");
    auto has = [&lines](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("ASCII table format = W ; HTML code: display as webpage"));
    EXPECT_TRUE(has("Inter-rater coefficients reported for facet = 4"));
    EXPECT_TRUE(has("UTF8encoded ="));
    EXPECT_TRUE(has("Heading lines in output data files ="));
    for (const std::string& l : lines) {
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the beginning of the line.
        EXPECT_NE(l.rfind("CSValues", 0), 0u) << l;
        EXPECT_NE(l.rfind("QM", 0), 0u) << l;
    }
}

// Builds its own analysis, because the fixture's host only records. The host is declared first and
// so outlives the analysis that uses it.
TEST(TableOneStop, AStopRequestEndsTheTableAtOnce) {
    StoppingHost host;
    Analysis a(host);
    setdefaults(a);
    const std::string dir = test::scratchfolder();
    a.spec.specfile = dir + "/spec.txt";
    a.arrays.nfacets = 2;
    sizefacets(a.arrays);
    host.run = &a.run;
    // The label heading is the trigger, so the line before it must be in the report and the
    // heading itself must not.
    host.at = "Labels =";
    ASSERT_TRUE(openreport(a, dir + "/out.txt"));
    RunReport sink(a);
    tableone({sink, a.report, a.settings, a.arrays, a.spec, a.labels, a.run});
    closereport(a);
    const std::string text = test::readfile(dir + "/out.txt");
    // The text is already in memory, so the folder can go before the checks that follow.
    std::filesystem::remove_all(dir);
    // Shown, then stopped before it is reported.
    EXPECT_NE(text.find("Positive =  1\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Labels ="), std::string::npos);
    EXPECT_EQ(text.find("; Output description"), std::string::npos);
}

// A scale leads to its instance and the instance to its statement: scale 0 gives scaleinstance[0]
// = 1, and instancemodel[1] = 0. The text ends with the scale code and leaves out the weight.
TEST_F(TableOne, ModelTextNamesTheInstanceOfAScale) {
    models({{"?", "?", "R5", "1"}, {"1", "?", "D", "1"}});
    a.arrays.instancemodel = {1, 0};
    a.arrays.scaleinstance = {1, 0};
    // Scale 0 is instance 1 of statement 0; scale 1 instance 0 of statement 1.
    EXPECT_EQ(modeltext(a.arrays, 0), "Model = ?,?,R5");
    EXPECT_EQ(modeltext(a.arrays, 1), "Model = 1,?,D");
    // Indexes above and below the valid range give an empty text.
    EXPECT_EQ(modeltext(a.arrays, 2), "");
    EXPECT_EQ(modeltext(a.arrays, -1), "");
}
