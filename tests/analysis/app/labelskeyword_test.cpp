// Labels= read with the specification, then processed: the list goes through
// its scratch file into the element tables, line numbers intact.
#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/spec/labelsprocess.h"
#include "tests/analysis/app/runminikel.h"
#include "tests/analysis/run/spectesting.h"

using namespace kelvor;

namespace {

// Each test gives specification text to the reader and checks what the Labels= list leaves behind:
// the arrays, the error number and line count, or the red screen lines. LabelsRun works in this
// process and sizes the facet arrays for three facets before any text is read, so a list can name
// facets 1 to 3 without a Facets= line. LabelsProgram instead writes spec.txt into a scratch
// folder, runs the program on it in batch mode and checks its status and output.
struct LabelsRun : test::SpecRun {
    LabelsRun() {
        // The facet count has to be in place before sizefacets, which is handed nothing but the
        // arrays.
        a.arrays.nfacets = 3;  // as a Facets= line leaves it
        sizefacets(a.arrays);
    }
    // The specification phase, which ends with the labels processing.
    bool process(const std::string& text) { return run(text) == Flow::go; }
};

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(LabelsKeyword, ListReachesTheElementTables) {
    LabelsRun r;
    // The blank line inside facet 1 does not end its list, and the text after the semicolon does
    // not become part of Ann's label. Facet 2 is given no elements.
    ASSERT_TRUE(
        r.process("Title = t\nLabels = n\n1, Judges\n1 = Ann ; the first\n\n2-3 = Bob\n*\n*\n"
                  "3, Tasks, A\n7 = Essay, 1.5\n*\n"));
    const ModelArrays& m = r.a.arrays;
    EXPECT_EQ(r.a.spec.labelsline, 2);
    EXPECT_EQ(r.a.labels.labelsflag, "N");
    // Slots count the listed elements across facets, not their numbers: 1, 2 and 3 of facet 1 take
    // slots 1 to 3, so element 7 of facet 3 lands in slot 4.
    EXPECT_EQ(m.elemslots, 4);
    EXPECT_EQ(m.elemlabel[1], "Ann");
    EXPECT_EQ(m.elemlabel[3], "Bob");
    EXPECT_EQ(m.facetlabel[3], "Tasks");
    EXPECT_EQ(m.elemstatus[4], 1);
    EXPECT_EQ(m.elemmeasure[4], 1.5f);
    // A facet without elements reads -2 here, not 0, since 0 is itself a valid element number.
    EXPECT_EQ(m.facethigh[2], -2);
}

TEST(LabelsKeyword, KeywordLineAfterTheListIsInterpreted) {
    LabelsRun r;
    EXPECT_EQ(r.run("Labels=\n1\n1\n*\nUmean = 2\n"), Flow::halt);
    EXPECT_EQ(r.a.run.errornumber, 39);
    EXPECT_EQ(r.a.spec.linecount, 5);
}

TEST(LabelsKeyword, ListLinesFromAnIncludedFileKeepTheirLineNumbers) {
    LabelsRun r;
    r.file("inc.txt", "1, Judges\n1 = Ann\n3-x = Bad\n");
    // Labels 1, include line 2, then the included lines 3, 4 and 5.
    EXPECT_EQ(r.run("Labels=\n%inc.txt\n*\n"), Flow::halt);
    EXPECT_EQ(r.a.run.errornumber, 23);
    EXPECT_EQ(r.a.spec.linecount, 5);
    EXPECT_TRUE(r.shown(ScreenLine::red, "Specification is: 3-x = Bad"));
    EXPECT_TRUE(r.shown(ScreenLine::red,
                        "Error F23 in line 5: Invalid element number. Must be "
                        "integers in range 0 - 2147483646"));
}

TEST(LabelsKeyword, FacetHeadingOnTheKeywordLineIsNotAHeading) {
    LabelsRun r;
    ASSERT_TRUE(r.process("Labels = 1, Judges\n1 = Ann\n*\n"));
    // "1 = Ann" is the first list line and so the facet heading.
    EXPECT_EQ(r.a.labels.labelsflag, "1");
    EXPECT_EQ(r.a.arrays.facetlabel[1], "Ann");
    EXPECT_EQ(r.a.arrays.elemslots, 0);
}

TEST(LabelsKeyword, TargetErrorsNameTheirLine) {
    LabelsRun r;
    EXPECT_EQ(r.run("Labels=\n1\n1 = a,,,,2\n2 = b,,,,1\n*\n"), Flow::halt);
    EXPECT_EQ(r.a.run.errornumber, 75);
    EXPECT_TRUE(r.shown(ScreenLine::red,
                        "Target element numbers circular or nested too deep: 1 - "
                        "Specification is: 2 = b,,,,1"));
    EXPECT_TRUE(r.shown(ScreenLine::red,
                        "Error F75 in line 4: Target element number circular or "
                        "nested too deep"));
    LabelsRun t;
    EXPECT_EQ(t.run("Title = t\nLabels=\n1\n2 = b,,,,9\n*\n"), Flow::halt);
    EXPECT_TRUE(t.shown(ScreenLine::red, "Invalid target element number: 9 - Specification is: 2 = b,,,,9"));
    EXPECT_TRUE(t.shown(ScreenLine::red,
                        "Error F74 in line 4: Invalid target element number in this "
                        "element specification"));
}

TEST(LabelsKeyword, TooManyElementsShowTheTotal) {
    LabelsRun r;
    // The range gives 2000000000 - 1 + 1 elements. Its end is still a valid element number, so the
    // total is what gets refused.
    EXPECT_EQ(r.run("Labels=\n1\n1-2000000000\n*\n"), Flow::halt);
    EXPECT_TRUE(r.shown(ScreenLine::red,
                        "Error F73 in line 3: Too many elements specified in Labels=. "
                        "Processed = 2000000000. Maximum number of element numbers "
                        "is usually about 4000000"));
}

TEST(LabelsKeyword, LabelsNWithoutElementsIsRefused) {
    LabelsRun r;
    EXPECT_EQ(r.run("Title = t\nLabels = N\n*\n"), Flow::halt);
    EXPECT_EQ(r.a.run.errornumber, 20);
    EXPECT_TRUE(r.shown(ScreenLine::red, "Error F20 in line 2: No element labels specified after Labels="));
}

TEST(LabelsKeyword, GroupAnchoredFacetWithoutGroupsIsWarned) {
    LabelsRun r;
    // Ann has a measure but no group after it. That is only a warning, so processing still has to
    // succeed.
    ASSERT_TRUE(r.process("Labels=\n2, Raters, G\n1 = Ann, 1\n*\nTitle = t\n"));
    EXPECT_TRUE(r.shown(ScreenLine::red,
                        "Warning (13)! Measure values specified for elements in "
                        "group-anchored facet 2 without a group number"));
    // The line count is the specification's again.
    EXPECT_EQ(r.a.spec.linecount, 5);
}

// The program as a user runs it.
class LabelsProgram : public ::testing::Test {
protected:
    void SetUp() override { dir = test::scratchfolder(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    test::ProgramRun run(const std::string& spec, std::vector<std::string> extras = {}) {
        test::writefile(dir + "/spec.txt", spec);
        std::vector<std::string> args{"spec.txt", "BATCH=Y"};
        args.insert(args.end(), extras.begin(), extras.end());
        return test::runminikel(args, dir);
    }
    std::string dir;
};

TEST_F(LabelsProgram, ListNotClosedIsWarnedAndTheNextLineRead) {
    auto r = run("Labels=\n1,A\n1=a\nTitle2 = x\n");
    EXPECT_TRUE(holds(r.err, "Warning (19)! at or near line 4 \"Title2 = x\" * or number = value expected")) << r.err;
    // Here the text ends while the list is open, so the warning keeps the last line number, 4, and
    // quotes an empty line.
    auto e = run("Title = t\nLabels=\n1,A\n1=a\n");
    EXPECT_TRUE(holds(e.err, "Warning (19)! at or near line 4 \"\" * or number = value expected")) << e.err;
}

TEST_F(LabelsProgram, ListKeywordsRefusedWhereTheyCannotStand) {
    // No facet count is set beforehand in the real program, unlike in LabelsRun, so the keyword is
    // refused for want of Facets=.
    auto r = run("Title = t\nEsubtotals = 2, 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "Specification is: Esubtotals = 2, 1")) << r.err;
    EXPECT_TRUE(holds(r.err, "Error F34 in line 2: Please specify Facets= before this specification")) << r.err;
    auto l = run("Title = t\n", {"Labels=1"});
    EXPECT_EQ(l.status, 1);
    EXPECT_TRUE(holds(l.err, "Error F18: Extra specification is not specification=value or is invalid")) << l.err;
    auto twice = run("Labels=\n1\n1\n*\nLabels=\n1\n2\n*\n");
    EXPECT_EQ(twice.status, 1);
    EXPECT_TRUE(holds(twice.err,
                      "Error F70 in line 5: Labels= must only appear once in your "
                      "Specification file"))
        << twice.err;
    EXPECT_TRUE(holds(twice.out, "Execution halted"));
}
