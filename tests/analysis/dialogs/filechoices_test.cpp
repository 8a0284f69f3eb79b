// The file requests' choices: field layout, score facets and names, field
// selections, Quillmar letters and the empirical-curves question.
#include "analysis/dialogs/filechoices.h"

#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "tests/analysis/core/storetest.h"
#include "tests/analysis/dialogs/fakeservices.h"

using namespace kelvor;

namespace {

TEST(Layout, SeparatorTyped) {
    // The letters s, t, f and n stand for separators that are hard to type or see. An empty box, f
    // and n all store a blank, and other characters such as # are stored as typed.
    const std::pair<const char*, const char*> cases[] = {{"s", ";"}, {"t", "\t"}, {"f", " "}, {"", " "},
                                                         {"#", "#"}, {"n", " "},  {",", ","}};
    for (const auto& [typed, stored] : cases) {
        Settings s;
        LayoutChoices c;
        c.kind = LayoutChoices::Kind::character;
        c.character = typed;
        layoutoptions(s, c);
        EXPECT_EQ(s.csvalues, stored) << typed;
    }
}

TEST(Layout, LoadShowsTheSettings) {
    Settings s;
    // The values a form starts from before any settings are loaded. They differ from what unset
    // settings load: headings are on here but off below.
    const LayoutChoices designed = LayoutChoices{};
    EXPECT_EQ(designed.kind, LayoutChoices::Kind::fixed);
    EXPECT_EQ(designed.character, ",");
    EXPECT_EQ(designed.quotechar, "\"");
    EXPECT_TRUE(designed.headings);
    s.csvalues = ";";
    s.hlines = YesNo::unset;
    // A single setting drives two controls: a nonempty qm ticks the quote box and also fills in
    // the character.
    s.qm = "'";
    LayoutChoices c = layoutload(s);
    EXPECT_EQ(c.kind, LayoutChoices::Kind::character);
    EXPECT_EQ(c.character, ";");
    EXPECT_FALSE(c.headings);
    EXPECT_TRUE(c.quote);
    EXPECT_EQ(c.quotechar, "'");
    // A blank separator means fixed fields and a tab has its own choice, so neither of them lands
    // in the character box.
    s.csvalues = " ";
    EXPECT_EQ(layoutload(s).kind, LayoutChoices::Kind::fixed);
    s.csvalues = "\t";
    EXPECT_EQ(layoutload(s).kind, LayoutChoices::Kind::tab);
    c.headings = false;
    // c still holds the quote character loaded above. With the box unticked it is dropped and qm
    // becomes empty, just as unticked headings store the unset value.
    c.quote = false;
    layoutoptions(s, c);
    EXPECT_EQ(lettertext(s.hlines), "");
    EXPECT_EQ(s.qm, "");
}

TEST(ScoreNames, PerFacetNamesAndKinds) {
    // The base name gets an extension if it has none, then the facet number goes in before that
    // extension. "/out/scores" becomes "/out/scores.txt" and then "/out/scores.1.txt".
    EXPECT_EQ(facetfilename(scorebasename("/out/scores"), 1), "/out/scores.1.txt");
    EXPECT_EQ(facetfilename(scorebasename("/out/scores.txt"), 2), "/out/scores.2.txt");
    EXPECT_EQ(facetfilename(excelbasename("/out/book"), 1), "/out/book.1.xls");
    // An Excel extension is recognized in either case and kept as typed, so no second one is
    // added.
    EXPECT_EQ(excelbasename("/out/book.XLSX"), "/out/book.XLSX");
    EXPECT_EQ(facetfilename(excelbasename("/out/book.XLSX"), 3), "/out/book.3.XLSX");
    EXPECT_EQ(rworkspacestem("/out/scores.rdata") + "1.rdata", "/out/scores.1.rdata");
    // The dot in the folder "/o.d" does not count as the start of an extension.
    EXPECT_EQ(rworkspacestem("/o.d/scores") + "2.rdata", "/o.d/scores.2.rdata");
    EXPECT_EQ(spssname("/out/a.SAV"), "/out/a.SAV");
    // Another extension is kept as part of the name and .sav goes after it.
    EXPECT_EQ(spssname("/out/a.txt"), "/out/a.txt.sav");
    EXPECT_EQ(withextension("/out/g", ".rdata"), "/out/g.rdata");
}

struct ScoreRun : test::StoreRun {
    ScoreRun() {
        setdefaults(a);
        layout({2, 2, 2}, {1, 2, 3});
        a.arrays.facetlabel = {"", "Persons", "Raters", "Items"};
    }
};

TEST(ScoreOptions, FacetSelection) {
    ScoreRun r;
    ScoreChoices c = scoreload(r.a.settings, r.a.arrays);
    EXPECT_EQ(c.facets.items, (std::vector<std::string>{"All", "1 Persons", "2 Raters", "3 Items"}));
    // No tick at all counts as "All": the selection is "111", and the box is ticked again so that
    // the list agrees with the result.
    c.facets.checked = {false, false, false, false};
    EXPECT_EQ(scoreoptions(r.a.settings, c), "111");
    EXPECT_TRUE(c.facets.checked[0]);
    // Ticking a facet releases "All", and ticking "All" releases the facets. The click handler
    // runs after the tick has changed, as it would from a list widget, so the test sets the tick
    // first.
    c.facets.checked[2] = true;  // facet 2 ticked while "All" is
    scorelistclick(c.facets, 2);
    EXPECT_FALSE(c.facets.checked[0]);
    const std::string selection = scoreoptions(r.a.settings, c);
    // Position gives the facet, a blank means not chosen and nothing follows the last chosen one.
    // A blank and then 1 is therefore facet 2 alone.
    EXPECT_EQ(selection, " 1");
    EXPECT_EQ(chosenfacets(selection), std::vector<std::int32_t>{2});
    c.facets.checked[0] = true;
    scorelistclick(c.facets, 0);
    EXPECT_EQ(c.facets.checked, (std::vector<bool>{true, false, false, false}));
    // The box and the setting have opposite senses: not showing unobserved elements stores a Y for
    // omitting them.
    c.showunobserved = false;
    scoreoptions(r.a.settings, c);
    EXPECT_EQ(lettertext(r.a.settings.omitunobserved), "Y");
}

TEST(ScoreFields, SelectionAndDefault) {
    EXPECT_EQ(scorefieldsfrom(std::vector<bool>(29, false)), std::string(29, 'N'));
    std::vector<bool> ticked(29, false);
    ticked[0] = ticked[28] = true;
    EXPECT_EQ(scorefieldsfrom(ticked), "Y" + std::string(27, 'N') + "Y");
    // The text is shorter than the 29 fields. Places it does not reach count as ticked, so only
    // the N at place 1 unticks a field.
    EXPECT_EQ(scorefieldticks("YN"), [] {
        std::vector<bool> v(29, true);
        v[1] = false;
        return v;
    }());
    test::FakeServices services;
    // Making a default does two things: it returns the letters for this run and appends them as a
    // specification line.
    const std::string fields = scoredefault(ticked, services);
    EXPECT_EQ(fields, scorefieldsfrom(ticked));
    EXPECT_EQ(services.appended, std::vector<std::string>{"Score selection = " + fields});
    EXPECT_EQ(pointfieldcaption(choiceof<PointCorrelation>("Y")), "Point-biserial");
    EXPECT_EQ(pointfieldcaption(choiceof<PointCorrelation>("I")), "Point-biserial-I");
    EXPECT_EQ(pointfieldcaption(choiceof<PointCorrelation>("N")), "Point-measure");
}

TEST(YniSelection, DecimalsDigit) {
    // Place 11 holds one digit, the first of the whole number typed without its sign: "12" gives
    // 1, "-3" gives 3 and "2.9" gives 2. Text that is no number falls back to 2, and a number as
    // large as 1e300 must still give its first digit.
    const std::pair<const char*, char> cases[] = {{"12", '1'}, {"-3", '3'}, {"2.9", '2'}, {"7", '7'},
                                                  {"", '2'},   {"x", '2'},  {"0", '0'},   {"1e300", '1'}};
    for (const auto& [typed, digit] : cases)
        EXPECT_EQ(residualfieldsfrom(std::vector<bool>(16, false), typed)[11], digit) << typed;
    std::vector<bool> all(16, true);
    EXPECT_EQ(residualfieldsfrom(all, "7"), "YYYYYYYYYYY7YYYY");
    const std::vector<bool> ticks = residualfieldticks("NNNNNNNNNNN2NNNN");
    // A digit is not an N, so place 11 always loads as ticked.
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], i == 11);
    EXPECT_EQ(residualfielddecimals("NNNNNNNNNNN2NNNN"), "2");
}

TEST(YniSelection, TwoDefaultsAppendTwoLines) {
    test::FakeServices services;
    EXPECT_EQ(residualdefault(std::vector<bool>(16, false), "3", services), "NNNNNNNNNNN3NNNN");
    EXPECT_EQ(residualdefault(std::vector<bool>(16, true), "4", services), "YYYYYYYYYYY4YYYY");
    EXPECT_EQ(services.appended,
              (std::vector<std::string>{"yni selection = NNNNNNNNNNN3NNNN", "yni selection = YYYYYYYYYYY4YYYY"}));
    // The two flags add up, the first worth 2 and the second 1, so both together give 3.
    EXPECT_EQ(responseselection(true, false), 2);
    EXPECT_EQ(responseselection(true, true), 3);
    EXPECT_EQ(responseselection(false, true), 1);
}

TEST(Quillmar, LoadAndLetters) {
    ScoreRun r;
    // Entry 0 is a filler, and facet 2 has width 0 and is left out. List position 1 is therefore
    // facet 3, so positions cannot be used as facet numbers here.
    r.a.arrays.labelwidth = {0, 7, 0, 5};
    QuillmarChoices c = quillmarload(r.a.settings, r.a.arrays, r.a.models);
    EXPECT_EQ(c.items, (std::vector<std::string>{"1 Persons", "3 Items"}));
    EXPECT_EQ(c.rows, (std::vector<bool>{true, false}));
    EXPECT_EQ(c.columns, (std::vector<bool>{false, true}));
    EXPECT_FALSE(c.structureenabled);
    c.rowanchor = c.columnanchor = true;
    c.structureanchor = true;  // disabled: never "S"
    c.data = 3;
    EXPECT_EQ(quillmaroptions(c).text, "YRCT");
    c.rows = {false, false};
    // A refusal comes back as empty letters plus a message, so a caller can tell it from a request
    // by the text alone.
    const OptionResult o = quillmaroptions(c);
    EXPECT_EQ(o.text, "");
    EXPECT_EQ(o.message.text, "Please check a Facet in upper list");
    EXPECT_EQ(o.message.caption, "Quillmar control & data");
}

TEST(Anchor, OptionTexts) {
    const AnchorTexts t = anchoroptions(AnchorChoices{});
    EXPECT_EQ(t.flag, "A");
    // The flag and data texts use a blank for "not chosen", while current uses an empty text.
    EXPECT_EQ(t.data, " ");
    EXPECT_EQ(t.current, "");
    const AnchorTexts u = anchoroptions({false, true, true});
    EXPECT_EQ(u.flag, " ");
    EXPECT_EQ(u.data, "A");
    EXPECT_EQ(u.current, "C");
}

TEST(GraphQuestion, DecisionAndAnswer) {
    // The limit lies between 9999 and 10000. Below it the curves are drawn even if the setting
    // says N, and from 10000 on the setting decides.
    EXPECT_EQ(graphdecision(9999, choiceof<YesNoAsk>("N")), "YY");
    EXPECT_EQ(graphdecision(10000, choiceof<YesNoAsk>("N")), "YN");
    EXPECT_EQ(graphdecision(10000, choiceof<YesNoAsk>("A")), "ask");
    Settings s;
    s.graphempirical = YesNoAsk::ask;
    test::FakeServices services;
    // Without the remember flag the answer holds for this graph only: the setting stays at "ask"
    // and no line is appended.
    EXPECT_EQ(graphselanswer(s, true, false, services), "YY");
    EXPECT_EQ(lettertext(s.graphempirical), "A");
    EXPECT_TRUE(services.appended.empty());
    // With the remember flag the answer replaces "ask" in the settings and is also appended as a
    // specification line.
    EXPECT_EQ(graphselanswer(s, false, true, services), "YN");
    EXPECT_EQ(lettertext(s.graphempirical), "N");
    EXPECT_EQ(services.appended, std::vector<std::string>{"Graph empirical = N"});
}

}  // namespace
