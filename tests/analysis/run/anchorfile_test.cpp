// The anchor output file from a finished analysis made by hand: the copied
// specification, the Models= and rating-scale blocks and the Labels= block,
// word for word; and the file read back by the specification reader.
#include "analysis/output/anchorfile.h"

#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/speclines.h"
#include "analysis/spec/keywords_table.h"
#include "tests/analysis/run/spectesting.h"
#include "tests/analysis/spec/specoutputfixture.h"

using namespace kelvor;
using test::SpecOutputFixture;
using Lines = std::vector<std::string>;

namespace {

// The run's report and file 4, as the run's writers hand them on.
struct RunAnchorOut {
    // out is built from report and files, so both have to be declared ahead of it: members are
    // initialised in the order of their declaration, whatever the order in this list.
    explicit RunAnchorOut(Analysis& a) : report(a), files(a), out{report, files, a.report.screenmode != 0} {}
    RunReport report;
    RunFiles files;
    SpecFileOut out;
};

// The lines are treated differently by the copy. Output file and Anchorfile are commented out;
// Models, Rating scale, Labels, Dvalues and Esubtotals are dropped, together with the lines under
// them and the comment line; the others are copied. Xtreme starts with the same letter as the
// model line X,?,Attitude but is a setting and stays.
const char* const kSpec =
    "Title = Attitudes\n"
    "Facets = 2\n"
    "Output file = attitudes.out.txt\n"
    "Anchorfile = anchor.txt\n"
    "Omit-unobserved = Yes\n"
    "Dvalues = \n"
    "Models =\n"
    "?,?,Attitude\n"
    "X,?,Attitude\n"
    "*\n"
    "Xtreme = .3\n"
    "Rating scale = Attitude, R4\n"
    "0 = low\n"
    "*\n"
    "; a comment line\n"
    "Labels =\n"
    "1, Persons\n"
    "1 = Ann\n"
    "2 = Bob\n"
    "*\n"
    "2, Items\n"
    "1 = Item 1\n"
    "*\n"
    "Esubtotals = 1, 2\n"
    "Data = attitudes.dat\n";

// The blocks written from the analysis for the fixture's arrays.
const Lines kBlocks = {
    "Models =",    "?,?,RS1,1 ; ATTITUDE",
    "*",           "Rating (or partial credit) scale = RS1,R4,G,O ; ATTITUDE",
    " 0=low,0,A",  " 1=,-1.5,A",
    " 2=,40,A",    " 3=,-39.5,A",
    " 4=,1,A",     " ; Rasch-Andrich Thresholds =0, -1.5, 40, -39.5, 1",
    "*",           "Labels =",
    "1,Persons,A", " 1=Ann,1.25",
    " 2=Bob,-.5",  "*",
    "2,Items,A",   " 1=Item 1,.75,2",
    "*",
};

struct AnchorFixture : SpecOutputFixture {
    std::string spec;
    std::string anchor;
    explicit AnchorFixture(const std::string& text = kSpec) {
        spec = path("attitudes.txt");
        // The copy is made from the file itself, so the text has to be on disk and specfile has to
        // name it.
        test::writefile(spec, text);
        a.spec.specfile = spec;
        a.spec.anchorfile = "anchor.txt";
    }
    // The file is opened first, and anchorsout closes it at the end of a full run, so it can be
    // read back at once. The flag A marks values as anchored, withdata A copies data lines held in
    // the specification, and settings selects the copy (empty), the current settings (C) or
    // neither (N).
    Lines write(const std::string& flag = "A", const std::string& withdata = "A", const std::string& settings = "") {
        anchor = openfile("anchor.txt", kAnchorFile);
        anchorsout(a, flag, withdata, settings);
        return filelines(anchor);
    }
};

Lines joined(Lines head, const Lines& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

// The copy tells lines apart by keyword code. A keyword inserted in the table ahead of these would
// shift the codes, and the wrong lines would be dropped or commented out.
TEST(AnchorFile, KeywordCodesTheCopyActsOn) {
    // The codes must be those of the keyword table.
    EXPECT_STREQ(keywordentry(12).name, "Labels");
    EXPECT_STREQ(keywordentry(13).name, "Model");
    EXPECT_STREQ(keywordentry(15).name, "Output file");
    EXPECT_STREQ(keywordentry(18).name, "Rating (or partial credit) scale");
    EXPECT_STREQ(keywordentry(29).name, "Umean");
    EXPECT_STREQ(keywordentry(36).name, "Anchorfile");
    EXPECT_STREQ(keywordentry(45).name, "Dvalues");
    EXPECT_STREQ(keywordentry(58).name, "Uscale");
    EXPECT_STREQ(keywordentry(62).name, "Esubtotals");
}

TEST(AnchorFile, EachLineOfTheSpecificationByItsKeyword) {
    struct Case {
        const char* line;
        // Whether the line stands in a Models= block. copyaction reads this state and updates it
        // for the next line.
        bool blockbefore;
        CopyAction action;
        bool blockafter;
    };
    // In a Models= block a model line or a blank line keeps the block open, while * or another
    // keyword ends it: X,?,R is skipped and the block goes on, but Title = t is copied and the
    // block is over. Outside a block, a line that starts with no keyword, such as 1 = Ann, is
    // skipped. The last case shows the bar, passed as third argument, serving in place of the
    // equals sign.
    const Case cases[] = {
        {"Output file = x.txt", false, CopyAction::comment, false},
        {"  output file=x.txt", false, CopyAction::comment, false},
        {"Ofile = x.txt", false, CopyAction::comment, false},
        {"Anchorfile = a.txt", false, CopyAction::comment, false},
        {"Omit-unobserved = Yes", false, CopyAction::copy, false},  // an "O" keyword that stays
        {"Arrange = N", false, CopyAction::copy, false},
        {"Left-hand = Yes", false, CopyAction::copy, false},
        {"Missing = 9", false, CopyAction::copy, false},
        {"Dvalues = 2, 1", false, CopyAction::skip, false},
        {"Rating scale = R, R4", false, CopyAction::skip, false},
        {"Labels =", false, CopyAction::skip, false},
        {"Esubtotals = 1, 2", false, CopyAction::skip, false},
        {"Models = ?,?,R", false, CopyAction::skip, true},
        {"M = ?,?,R", false, CopyAction::skip, true},
        {"X,?,R", true, CopyAction::skip, true},
        {"Xtreme = .3", false, CopyAction::copy, false},
        {"Title = t", true, CopyAction::copy, false},
        {"*", true, CopyAction::skip, false},
        {"?,?,R", true, CopyAction::skip, true},
        {"1 = Ann", false, CopyAction::skip, false},
        {"; Output file = x", false, CopyAction::skip, false},
        {"", true, CopyAction::skip, true},
        {"Output file|x.txt", false, CopyAction::comment, false},
    };
    for (const Case& c : cases) {
        bool block = c.blockbefore;
        EXPECT_EQ(copyaction(c.line, block, '|'), c.action) << c.line;
        EXPECT_EQ(block, c.blockafter) << c.line;
    }
}

TEST(AnchorFile, SpecificationCopiedThenTheBlocksFromTheAnalysis) {
    AnchorFixture f;
    const Lines copy = {
        "Title = Attitudes",
        "Facets = 2",
        ";Output file = attitudes.out.txt",
        ";Anchorfile = anchor.txt",
        "Omit-unobserved = Yes",
        "Xtreme = .3",
        "Data = attitudes.dat",
    };
    EXPECT_EQ(f.write(), joined(copy, kBlocks));
    EXPECT_FALSE(f.a.report.outputfiles.isopen(kAnchorFile));
    EXPECT_TRUE(f.host.shows("Writing anchor file: anchor.txt"));
    EXPECT_EQ(f.a.run.errornumber, 0);
}

TEST(AnchorFile, BlankFlagLeavesTheFacetCodesAndEndsCategoryLinesWithTheValue) {
    AnchorFixture f;
    // With the flag A the heading of this facet ends in A, as in 2,Items,A. With a blank flag the
    // facet's own code G shows instead, Persons has none to show, and the category lines lose
    // their A too.
    f.a.arrays.facetcodes[2] = "G";
    const Lines lines = f.write(" ", " ", "N");  // neither copy nor settings
    const Lines expected = {
        "Models =",   "?,?,RS1,1 ; ATTITUDE",
        "*",          "Rating (or partial credit) scale = RS1,R4,G,O ; ATTITUDE",
        " 0=low,0",   " 1=,-1.5",
        " 2=,40",     " 3=,-39.5",
        " 4=,1",      " ; Rasch-Andrich Thresholds =0, -1.5, 40, -39.5, 1",
        "*",          "Labels =",
        "1,Persons",  " 1=Ann,1.25",
        " 2=Bob,-.5", "*",
        "2,Items,G",  " 1=Item 1,.75,2",
        "*",
    };
    EXPECT_EQ(lines, expected);
}

TEST(AnchorFile, DataLinesOfTheSpecificationCopiedOrStoodForByDataEquals) {
    const std::string text = "Title = t\nAnchorfile = anchor.txt\nData =\n1,1,3\n2,1,4\n";
    AnchorFixture f(text);
    f.a.spec.datainspec = -1;
    f.a.spec.datafiles = f.spec;
    f.a.data.datastartline = 3;  // the Data= line
    EXPECT_EQ(f.write("A", "A"),
              joined(joined({"Title = t", ";Anchorfile = anchor.txt"}, kBlocks), {"Data =", "1,1,3", "2,1,4"}));

    AnchorFixture g(text);
    g.a.spec.datainspec = -1;
    g.a.spec.datafiles = g.spec;
    g.a.data.datastartline = 3;
    EXPECT_EQ(g.write("A", " "), joined(joined({"Title = t", ";Anchorfile = anchor.txt"}, kBlocks), {"Data="}));
}

TEST(AnchorFile, CurrentSettingsInPlaceOfTheCopy) {
    AnchorFixture f;
    // The stored value ends in the control character \x01, which must not appear in the line
    // written for it.
    f.a.settings.dvalues = "2, 1\x01";
    const Lines lines = f.write("A", "A", "C");
    ASSERT_GT(lines.size(), kBlocks.size() + 1);
    EXPECT_EQ(lines[0], "; Specifications for " + f.spec);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Title = Attitudes"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Anchor output file = anchor.txt"), 1);
    // The blocks follow the listing, the Dvalues= line after them.
    const auto models = std::find(lines.begin(), lines.end(), "Models =");
    ASSERT_NE(models, lines.end());
    EXPECT_EQ(*(models - 1), "Zscore minimum for reported bias terms not less than = 0, 0 ; bias size, t-score");
    EXPECT_EQ(Lines(models, models + static_cast<long>(kBlocks.size())), kBlocks);
    EXPECT_EQ(lines.back(), "Dvalues for data facet = 2, 1 ; values for data facets");
}

TEST(AnchorFile, UserUnitsFromTheCommandLineAreWrittenAheadOfTheBlocks) {
    // The command line's Umean= won over the specification's own line.
    AnchorFixture f("Umean = 0, 1\nTitle = t\nData = d.txt\n");
    // The lower-case keyword still counts as Umean, so the specification's own line is commented
    // out. Its three lines come first, then the units in force on index 3 and the blocks from
    // index 4.
    f.a.spec.extraspecs = {"umean=50,10", "BATCH=Y"};
    f.a.settings.umean = 50;
    f.a.settings.uscale = 10;
    Lines lines = f.write();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], ";Umean = 0, 1");
    EXPECT_EQ(lines[3], "Umean (user mean - scale - decimal places)=  50, 10, 2 ; Umean, Uscale, Udecimals");
    EXPECT_EQ(lines[4], "Models =");
    // Measures are written in user units: 50 + 10 x 1.25 = 62.5. Thresholds take the scale alone,
    // without the mean, so -1.5 becomes -15.
    EXPECT_NE(std::find(lines.begin(), lines.end(), " 1=Ann,62.5"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " 1=,-15,A"), lines.end());

    // The specification's own Umean= line is in force: copied, and it serves.
    AnchorFixture g("Umean = 50, 10\nData = d.txt\n");
    g.a.spec.extraspecs = {"BATCH=Y"};
    g.a.settings.umean = 50;
    g.a.settings.uscale = 10;
    lines = g.write();
    EXPECT_EQ(lines[0], "Umean = 50, 10");
    // The two copied lines are followed at once by the blocks, so no second Umean line is written.
    EXPECT_EQ(lines[2], "Models =");
}

TEST(AnchorFile, ReadBackTheMeasuresAreAnchoredAtTheirValues) {
    // User units from the command line, which the file must carry itself.
    AnchorFixture f("Title = t\nFacets = 2\nAnchorfile = anchor.txt\nData = d.txt\n");
    f.a.spec.extraspecs = {"Umean=50,10"};
    f.a.settings.umean = 50;
    f.a.settings.uscale = 10;
    const Lines lines = f.write();
    std::string text;
    for (const std::string& l : lines) text += l + "\n";

    test::SpecRun r;
    r.a.arrays.nfacets = 2;  // as the Facets= line leaves it for the facet set-up
    sizefacets(r.a.arrays);
    ASSERT_EQ(r.run(text), Flow::go);
    const ModelArrays& m = r.a.arrays;
    ASSERT_EQ(m.elemslots, 3);
    const float measures[] = {1.25f, -0.5f, 0.75f};
    for (int e = 1; e <= 3; ++e) {
        EXPECT_EQ(m.elemstatus[e], 1) << e;
        // Reading takes the user units out again: (62.5 - 50) / 10 = 1.25. Without a Umean line in
        // the file the measures would come back as 62.5, 45 and 57.5.
        EXPECT_NEAR(m.elemmeasure[e], measures[e - 1], 1e-6) << e;
    }
    EXPECT_EQ(r.a.spec.anchorfile, "");  // commented out: the file does not overwrite itself
    ASSERT_EQ(r.a.spec.scalerecords.size(), 1u);
    const std::string& scale = r.a.spec.scalerecords[0];
    EXPECT_EQ(scale.substr(0, 11), "RS1\x01R4\x02G,O\x03");
    // The record still holds the thresholds in user units, ten times the fixture's values; -1.5 is
    // stored as -15.
    EXPECT_NE(scale.find(",,,,low,0,A,,,-15,A,,,400,A,,,-395,A,,,10,A,,\x06"), std::string::npos) << scale;
}

TEST(AnchorFile, ModelsWithHashTermsGetOneLinePerInstanceThenTheirOwnLine) {
    SpecOutputFixture f;
    ModelArrays& m = f.a.arrays;
    // Items 1 and 2; statement 0 "?,#,R" without weight, one instance and one
    // scale per item; statement 1 "?,?,M" treats its data as missing;
    // statement 2 "?,?,R3,2" has a scale without data.
    m.elemslots = 4;
    m.facethigh = {0, 2, 4};
    m.elemnumber = {0, 1, 2, 1, 2};
    // nmodels, ninstances and nscales hold the highest index and not the number of entries, so 2
    // stands for three statements here. In the same way nratingscales is -1 when there are no
    // definitions.
    m.nmodels = 2;
    // The first index is the field and the second the statement. Rows 1 and 2 are the terms of the
    // two facets, row 3 the scale and row 4 the weight, so statement 2 comes out as ?,?,R3,2.
    m.modelfields = {{"R", "M", "R3"}, {"?", "?", "?"}, {"#", "?", "?"},
                     {"R", "M", "R3"}, {"", "1", "2"},  {"", "", ""}};
    m.modeldefinition = {-1, -1, -1};
    m.modelinstance = {-1, -2, 2};
    m.modeltype = {ScaleKind::ratingscale, ScaleKind::missing, ScaleKind::ratingscale};
    m.ninstances = 2;
    m.instancemodel = {0, 0, 2};
    m.instancescale = {0, 1, 2};
    // Position 2 of instance 0 is index 0 x 2 + 2 = 2 and holds slot 3, which is Item 1; for
    // instance 1 it is index 4 with slot 4, Item 2.
    m.instanceterms = {0, 0, 3, 0, 4, 0, 0};  // instance x 2 + position
    m.nscales = 2;
    m.scaleorderlist = {0, 0, 1};
    // Scales 0 and 1 are in use and become RS1 and RS2. The third has no data, gets no new name
    // and keeps R3.
    f.a.models.scaleinuse = 2;
    f.a.arrays.ratingscales.clear();
    m.nratingscales = -1;

    const std::string file = f.openfile("models.txt", kAnchorFile);
    RunAnchorOut to(f.a);
    modelsout(f.a.arrays, f.a.models, f.a.specout, to.out);
    // modelsout leaves the file open, so it is closed before its lines are read. The open files
    // are kept in the analysis, which lets a new RunFiles object close what another one opened.
    RunFiles(f.a).close(kAnchorFile);
    const Lines expected = {
        "Models =", "?,1,RS1 ; R", "?,2,RS2 ; R", "?,#,R,,", "?,?,M,1,", "?,?,R3,2 ; R3", "*",
    };
    EXPECT_EQ(SpecOutputFixture::filelines(file), expected);
}

TEST(AnchorFile, ScaleNamesAvoidTheNamesOfTheDefinitions) {
    struct Case {
        std::vector<std::string> names;
        const char* prefix;
    };
    // A prefix is ruled out when a name begins with it: RS1 rules out RS, but R alone does not.
    // The last letter runs from S to Z; after that a letter is added, so RZA follows RZ and RZZA
    // follows RZZ.
    const Case cases[] = {
        {{}, "RS"},
        {{"ATTITUDE", "R"}, "RS"},
        {{"RS1"}, "RT"},
        {{"RSA", "RT", "RU9"}, "RV"},
        {{"RS", "RT", "RU", "RV", "RW", "RX", "RY", "RZ", "RZA"}, "RZB"},
        {{"RS",  "RT",  "RU",  "RV",  "RW",  "RX",  "RY",  "RZ",  "RZA", "RZB", "RZC", "RZD",
          "RZE", "RZF", "RZG", "RZH", "RZI", "RZJ", "RZK", "RZL", "RZM", "RZN", "RZO", "RZP",
          "RZQ", "RZR", "RZS", "RZT", "RZU", "RZV", "RZW", "RZX", "RZY", "RZZ"},
         "RZZA"},
    };
    for (const Case& c : cases) EXPECT_EQ(newscalename(c.names), c.prefix);

    SpecOutputFixture f;
    f.a.arrays.ratingscales[0][kScaleName] = "RSVP";
    const std::string file = f.openfile("scales.txt", kAnchorFile);
    RunAnchorOut to(f.a);
    scalesout(f.a.arrays, f.a.models, f.a.settings, f.a.specout, "A", to.out);
    RunFiles(f.a).close(kAnchorFile);
    EXPECT_EQ(f.a.specout.scalenameprefix, "RT");
    EXPECT_EQ(SpecOutputFixture::filelines(file)[0], "Rating (or partial credit) scale = RT1,R4,G,O ; RSVP");
}

TEST(AnchorFile, CountScalesBottomOnlyScalesAndCopiedDefinitions) {
    SpecOutputFixture f;
    ModelArrays& m = f.a.arrays;
    // Scale 0: binomial trials B3 of statement 0 (its own scale field);
    // scale 1: a rating scale of statement 1 observed only in its bottom
    // category. Definition 0 is named by no scale; definition 1 by the "#"
    // statement 1.
    m.nmodels = 1;
    m.modelfields = {{"B3", "R2"}, {"?", "?"}, {"?", "#"}, {"B3", "Kept"}, {"1", "1"}, {"", ""}};
    // -1 means no definition. Statement 1 uses definition 1, from which its scale takes the codes
    // S,K, the label bottom and the name KEPT behind the semicolon.
    m.modeldefinition = {-1, 1};
    m.modelinstance = {0, -1};
    m.modeltype = {ScaleKind::binomialtrials, ScaleKind::ratingscale};
    m.ninstances = 1;
    m.instancemodel = {0, 1};
    m.instancescale = {0, 1};
    m.nscales = 1;
    m.scalemodel = {0, 1};
    m.scaleorderlist = {0, 0, 1};
    f.a.models.scaleinuse = 2;
    m.maxdatacode = 3;
    m.maxcategory = 3;
    // Data codes without a category map to -1, so scale 1 is left with category 0 and gets a
    // single category line.
    m.catmap = {{0, 1, 2, 3}, {0, -1, -1, -1}};
    m.catstatus = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    m.scaleparam = {{0.8f, 0, 0, 0}, {1, 0, 0, 0}};
    m.catdatacount = {{1, 2, 0, 1}, {6, 0, 0, 0}};
    m.nratingscales = 1;
    f.a.arrays.ratingscales.assign(2, {});
    // Each category has four fields, after a first four that belong to none. The label none is
    // field 8, counted from 0, so its category is 8 / 4 - 1 = 1, and one is field 12, category 2.
    // Category 0 is empty here and gets no line.
    f.a.arrays.ratingscales[0] = {"SPARE", "R3", "G,O", ",,,,,,,,none,,,,one,2,A,1+2,"};
    f.a.arrays.ratingscales[1] = {"KEPT", "R2", "S,K", ",,,,bottom,,,,"};

    const std::string file = f.openfile("scales.txt", kAnchorFile);
    RunAnchorOut to(f.a);
    scalesout(f.a.arrays, f.a.models, f.a.settings, f.a.specout, "A", to.out);
    RunFiles(f.a).close(kAnchorFile);
    const Lines expected = {
        "Rating (or partial credit) scale = RS1,B3,G,O",
        "0=,.8,A",
        "*",
        "Rating (or partial credit) scale = RS2,R2,S,K ; KEPT",
        " 0=bottom,0,A",
        "*",
        "Rating (or partial credit) scale = SPARE,R3,G,O",
        "1,none",
        "2,one,2,A,1+2",
        "*",
        "Rating (or partial credit) scale = KEPT,R2,S,K",
        "0,bottom",
        "*",
    };
    EXPECT_EQ(SpecOutputFixture::filelines(file), expected);
}

TEST(AnchorFile, NeverWrittenOverTheSpecificationOrTheData) {
    AnchorFixture f;
    // The same file through another name.
    RunFiles(f.a).open(f.dir + "/./attitudes.txt", kAnchorFile);
    EXPECT_EQ(f.a.run.errornumber, 37);
    EXPECT_FALSE(f.a.report.outputfiles.isopen(kAnchorFile));
    EXPECT_EQ(test::readfile(f.spec), kSpec);

    // A data file named after the anchor file was opened: nothing is written.
    AnchorFixture g;
    const std::string anchor = g.openfile("attitudes.dat", kAnchorFile);
    // datafiles is set after the file was opened, so here it is anchorsout that has to find the
    // clash. It records error 37 and the file name, writes nothing and leaves the file open for
    // the test to close.
    g.a.spec.datafiles = anchor;
    anchorsout(g.a, "A", "A", "");
    EXPECT_EQ(g.a.run.errornumber, 37);
    EXPECT_EQ(g.a.report.outputline, anchor);
    RunFiles(g.a).close(kAnchorFile);
    EXPECT_TRUE(SpecOutputFixture::filelines(anchor).empty());
}

TEST(AnchorFile, ScreenModeShowsTheLinesAndLeavesNoFile) {
    AnchorFixture f;
    f.a.report.screenmode = 1;
    // No file is opened beforehand: in screen mode the lines go to the display, from which the
    // test reads them.
    anchorsout(f.a, "A", "A", "N");
    const Lines shown = f.shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), " 1=Item 1,.75,2"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "?,?,RS1,1 ; ATTITUDE"), shown.end());
}

TEST(AnchorFile, StopLeavesWhatWasWrittenAndTheFileOpen) {
    AnchorFixture f;
    f.openfile("anchor.txt", kAnchorFile);
    // The stop is set before the call, so anchorsout writes nothing and does not close the file as
    // it does after a full run.
    f.a.run.runstate = RunState::stopping;
    anchorsout(f.a, "A", "A", "");
    EXPECT_TRUE(f.a.report.outputfiles.isopen(kAnchorFile));
    RunFiles(f.a).close(kAnchorFile);
    EXPECT_TRUE(SpecOutputFixture::filelines(f.path("anchor.txt")).empty());
}
