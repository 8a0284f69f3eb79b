// The statport work file's lines and the score and residual variables.
#include "analysis/output/statportfile.h"

#include <gtest/gtest.h>

using namespace kelvor;
using Lines = std::vector<std::string>;

namespace {

// Reduces the variables to their names, so that order and presence can be compared without labels
// and types.
std::vector<std::string> names(const std::vector<StatportVariable>& v) {
    std::vector<std::string> out;
    for (const StatportVariable& x : v) out.push_back(x.name);
    return out;
}

}  // namespace

TEST(StatportFile, HeaderAndCaseLines) {
    // A text variable has its width as type, here 5 characters; -4 is the type that measures get
    // too.
    const std::vector<StatportVariable> vars = {{"Score", "Score (without extremes)", -4},
                                                {"E-Label", "Element Label", 5}};
    // The last argument decides whether a case line ends with a tab, as true gives here; the false
    // call below has none. Five lines come before the cases: path, names, labels, types and title,
    // so the cases start at index 5.
    const Lines score = statportlines("/tmp/x.sav", vars, "Essays - 2024-01-02 10:00", {{"12", "Smith"}}, true);
    EXPECT_EQ(score, (Lines{"/tmp/x.sav", "Score\tE-Label\t", "Score (without extremes)\tElement Label\t", "-4\t5\t",
                            "Essays - 2024-01-02 10:00", "12\tSmith\t"}));
    const Lines residual = statportlines("r.sav", vars, "T", {{"1", "A"}, {"2", "B"}}, false);
    EXPECT_EQ(residual[5], "1\tA");
    EXPECT_EQ(residual[6], "2\tB");
}

TEST(StatportFile, MeasureLabelFollowsUscale) {
    ScoreSpssChoice c;
    c.scorefields = std::string(29, 'N');
    // Field 5, the measure, is at index 4. It is the sole field asked for, so it comes first in
    // the list.
    c.scorefields[4] = 'Y';
    EXPECT_EQ(scorespssvariables(c).at(0).label, "Logit Measure");
    c.uscale = 10;
    EXPECT_EQ(scorespssvariables(c).at(0).label, "User-Scaled Measure (1 logit = 10 units");
    c.uscale = -2.5f;
    // The number keeps one place for its sign: a space for 10, the minus for -2.5.
    EXPECT_EQ(scorespssvariables(c).at(0).label, "User-Scaled Measure (1 logit =-2.5 units");
}

TEST(StatportFile, ScoreVariablesOrderAndChoices) {
    ScoreSpssChoice c;
    c.scorefields = std::string(29, 'Y');
    c.scorefields[28] = 'N';  // field 29 off: the element number leads
    c.ptbiserial = PointCorrelation::exclude;
    c.longestlabel = 0;
    const auto v = scorespssvariables(c);
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v[0].name, "E-Number");
    const auto n = names(v);
    // Moving the element number to the front must not leave a second copy in its usual place.
    EXPECT_EQ(std::count(n.begin(), n.end(), "E-Number"), 1);
    EXPECT_EQ(std::count(n.begin(), n.end(), "PtExp"), 0);
    EXPECT_EQ(std::count(n.begin(), n.end(), "PtBis"), 1);
    EXPECT_EQ(v.back().name, "F-Label");
    // The list ends with element label, facet number and facet label, so the element label is
    // third from the end.
    EXPECT_EQ(v[v.size() - 3].name, "E-Label");
    EXPECT_EQ(v[v.size() - 3].type, 1);  // no label longer than 0: width 1

    c.scorefields[28] = 'Y';  // in its own place, between OutfPr2s and E-Label
    c.ptbiserial = PointCorrelation::measure;
    const auto w = names(scorespssvariables(c));
    EXPECT_EQ(w.front(), "Score");
    const auto at = std::find(w.begin(), w.end(), "E-Number");
    ASSERT_NE(at, w.end());
    // Reading the neighbour before is valid because Score, checked above, is in front, so the
    // match cannot be the first name.
    EXPECT_EQ(*(at - 1), "OutfPr2s");
    EXPECT_EQ(*(at + 1), "E-Label");
    // PtExp comes with the measure choice and is absent under exclude, where PtBis takes its
    // place.
    EXPECT_EQ(std::count(w.begin(), w.end(), "PtExp"), 1);
}

TEST(StatportFile, ResidualVariablesPerPosition) {
    std::string yni(16, 'N');
    yni[0] = 'Y';
    // Indices 9, 10 and 14 ask for the element numbers, measures and labels of the facets.
    yni[9] = yni[10] = yni[14] = 'Y';
    const std::vector<PositionFacet> positions = {{1, "Judges", 6}, {2, "Essays", 0}, {3, "Items", 5}};
    const auto v = residualspssvariables(yni, positions);
    // Variables are grouped by field and not by facet: the observation at 0, numbers at 1 to 3,
    // measures at 4 to 6, labels at 7 to 9. The indices below rely on this.
    EXPECT_EQ(names(v), (std::vector<std::string>{"Obs", "F1", "F2", "F3", "F1-Measure", "F2-Measure", "F3-Measure",
                                                  "F1-Label", "F2-Label", "F3-Label"}));
    EXPECT_EQ(v[1].label, "Element number:  1");
    EXPECT_EQ(v[4].type, -4);
    EXPECT_EQ(v[8].type, 1);  // label width 0 becomes 1
    std::string names2;
    for (const auto& x : v) names2 += x.name + "\t";
    const Lines lines = statportlines("a.sav", v, "", {}, false);
    // The names line ends with a tab even when the case lines do not.
    EXPECT_EQ(lines[1], names2);
    EXPECT_TRUE(lines[1].ends_with("F2-Label\tF3-Label\t"));
}
