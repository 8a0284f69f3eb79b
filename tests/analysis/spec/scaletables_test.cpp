/*
 * Checks how the tables of the rating scales are sized and filled, and how scale definitions
 * travel through a scratch file. The first tests set up model arrays by hand, call scaletables or
 * modelsizes and look at the sizes and links that result. The later ones cut a packed record into
 * columns, then write records with scalelines and read them back with scalefileread. The name of
 * the scratch file passes between those two in ModelTables, so both calls need the same object.
 * The round trip runs once inside a whole Analysis and once over sinks kept in memory.
 */
#include "analysis/spec/scaletables.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <utility>

#include "analysis/spec/modelsetup.h"
#include "analysis/spec/modelsizes.h"
#include "analysis/spec/scalefileread.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/analysis.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "tests/analysis/core/failurehost.h"
#include "tests/analysis/core/keptfailures.h"
#include "tests/analysis/spec/keptlines.h"
#include "tests/support/scratch.h"

using namespace kelvor;

namespace {

class ScaleTables : public ::testing::Test {
protected:
    // The two parts of a run that the scale tables use.
    struct RunParts {
        ModelArrays arrays;
        ModelTables models;
    } a;
    test::KeptLines lines;

    // Scales with their top category, statement type and whether any
    // category was observed; instance s uses scale s and statement s.
    struct Scale {
        std::int16_t top, type;
        bool observed;
    };
    // Fills the arrays that scaletables reads. It can be called again on the same fixture, as the
    // loop over the cases does, because each array it uses is assigned afresh.
    void scales(const std::vector<Scale>& list) {
        ModelArrays& r = a.arrays;
        const auto n = static_cast<std::int32_t>(list.size());
        // The counts hold the highest index, not the number of entries: three scales are 0, 1 and
        // 2, so nscales is 2.
        r.nscales = n - 1;
        r.ninstances = n - 1;
        r.nmodels = n - 1;
        r.maxdatacode = 9;
        r.instancemodel.assign(n, 0);
        r.instancescale.assign(n, 0);
        r.modeltype.assign(n, ScaleKind::ratingscale);
        r.scaletop.assign(n, 0);
        r.catdatacount.assign(n, std::vector<double>(10, 0.0));
        for (std::int32_t s = 0; s < n; ++s) {
            r.instancemodel[s] = s;
            r.instancescale[s] = s;
            r.modeltype[s] = static_cast<ScaleKind>(list[s].type);
            r.scaletop[s] = list[s].top;
            // One non-zero count is enough to make the scale count as observed; an unobserved one
            // keeps its row of zeros.
            if (list[s].observed) r.catdatacount[s][1] = 2.5;
        }
    }
};

}  // namespace

TEST_F(ScaleTables, CategoryBoundsFollowTheScalesAndTheirTypes) {
    struct Case {
        std::vector<Scale> list;
        std::int16_t maxcatcode, maxcategory;
    };
    // In the third case the binomial scale has top 1, but maxcategory stays 3, the highest top
    // before it. In the last case a top of 0 still gives 1 for both bounds, the smallest they get
    // here.
    const Case cases[] = {
        // A rating scale without observations does not raise maxcategory.
        {{{4, 0, true}, {6, 0, false}}, 6, 4},
        // A binomial scale sets it to the highest top category met so far.
        {{{2, 0, true}, {5, 1, false}, {3, 0, true}}, 5, 5},
        {{{2, 0, true}, {3, 0, true}, {1, 1, true}}, 3, 3},
        {{{255, 2, true}, {4, 0, true}}, 255, 255},
        {{{0, 0, false}}, 1, 1},
    };
    for (const Case& c : cases) {
        scales(c.list);
        scaletables(a.arrays, a.models, lines);
        EXPECT_EQ(a.arrays.maxcatcode, c.maxcatcode);
        EXPECT_EQ(a.arrays.maxcategory, c.maxcategory);
        const auto n = c.list.size();
        ASSERT_EQ(a.arrays.catobscount.size(), n);
        // Categories count from 0, so a highest code of 6 needs 7 columns. The tables by code
        // follow maxcatcode and those by category follow maxcategory, which differ in the first
        // case (7 and 5 columns).
        EXPECT_EQ(a.arrays.catobscount[0].size(), static_cast<std::size_t>(c.maxcatcode) + 1);
        EXPECT_EQ(a.arrays.catmap[0].size(), static_cast<std::size_t>(c.maxcatcode) + 1);
        EXPECT_EQ(a.models.catstats[0].size(), static_cast<std::size_t>(c.maxcatcode) + 1);
        EXPECT_EQ(a.arrays.scaleparam[0].size(), static_cast<std::size_t>(c.maxcategory) + 1);
        EXPECT_EQ(a.arrays.catstatus[0].size(), static_cast<std::size_t>(c.maxcategory) + 1);
        EXPECT_EQ(a.models.scalebottom.size(), n);
        // One entry more than there are scales, because the order list is used from index 1.
        EXPECT_EQ(a.arrays.scaleorderlist.size(), n + 1);
        EXPECT_EQ(a.arrays.catprob.size(), 306u);
    }
}

TEST_F(ScaleTables, ScalesKnowTheirFirstStatementAndLastInstance) {
    scales({{4, 0, true}, {4, 0, true}, {4, 0, true}});
    // Instances 1 and 2 share scale 1 but come from statements 1 and 2.
    a.arrays.instancescale = {0, 1, 1};
    // Lowers the highest scale index from 2 to 1, as the third scale made by the helper is no
    // longer used by an instance.
    a.arrays.nscales = 1;
    scaletables(a.arrays, a.models, lines);
    EXPECT_EQ(a.arrays.scalemodel, (std::vector<std::int32_t>{0, 1}));
    // Scale 1 is met at instance 1 (statement 1) and again at instance 2. The statement stays that
    // of the first meeting, while the instance moves on to the last. The closing -1 is an extra
    // entry after the last scale.
    EXPECT_EQ(a.arrays.scaleinstance, (std::vector<std::int32_t>{0, 2, -1}));
}

TEST_F(ScaleTables, LogFactorialsOnlyWithAPoissonScale) {
    scales({{4, 0, true}});
    scaletables(a.arrays, a.models, lines);
    // Without a Poisson scale the table is a single zero, so it must not be indexed by category.
    EXPECT_EQ(a.models.logfactorial, (std::vector<float>{0.0f}));

    // The flag is set by hand and the scales stay as they are: the flag alone decides whether the
    // table is made.
    a.models.poissonscales = -1;
    scaletables(a.arrays, a.models, lines);
    const std::vector<float>& lf = a.models.logfactorial;
    ASSERT_EQ(lf.size(), 306u);
    EXPECT_EQ(lf[0], 0.0f);
    EXPECT_EQ(lf[1], 0.0f);
    EXPECT_FLOAT_EQ(lf[2], std::log(2.0f));
    EXPECT_FLOAT_EQ(lf[3], std::log(6.0f));
    // lgamma(306) is the logarithm of 305!, the last entry. It is near 1443, where neighbouring
    // floats lie about 0.0001 apart, so sums in float need the wider tolerance.
    EXPECT_NEAR(lf[305], std::lgamma(306.0), 0.01);
}

TEST_F(ScaleTables, ModelSizesMakeRoomForEveryElementOfAHashFacet) {
    ModelArrays& r = a.arrays;
    r.nfacets = 2;
    sizefacets(r);
    // Slots 5 to 154 are 150 elements, and a "#" term needs an instance and a scale for each of
    // them.
    r.facetlow[2] = 5;
    r.facethigh[2] = 154;
    facetorder(r, a.models, lines);
    r.nmodels = 1;
    r.modelfields.assign(r.lastfield + 1, std::vector<std::string>(2));
    r.modelfields[2][1] = "#";
    startingsizes(r);
    // A mark in the old table: finding 0 here afterwards shows that the contents were not carried
    // over.
    r.instancemodel[3] = 4;
    modelsizes(a.arrays, lines);
    EXPECT_EQ(r.instancemodel.size(), 250u);  // 0..149 + 100
    EXPECT_EQ(r.instancemodel[3], 0);         // made anew
    // Two facets for each of the instances 1 to 249, plus the unused entry 0: 499.
    EXPECT_EQ(r.instanceterms.size(), 249u * 2 + 1);
    EXPECT_EQ(r.scaletop.size(), 150u);
    EXPECT_EQ(r.scalecodenumber.size(), 150u);
    ASSERT_EQ(r.catdatacount.size(), 150u);
    EXPECT_EQ(r.catdatacount[0].size(), 6u);
}

TEST_F(ScaleTables, ModelSizesLeaveLargeEnoughTablesAlone) {
    ModelArrays& r = a.arrays;
    r.nfacets = 2;
    sizefacets(r);
    facetorder(r, a.models, lines);
    r.nmodels = 2;
    r.modelfields.assign(r.lastfield + 1, std::vector<std::string>(3));
    startingsizes(r);
    r.instancemodel[3] = 4;
    // Wider than the 6 columns seen in the test before, with a mark in each cell, so a table made
    // again would show in its size or its contents.
    r.catdatacount.assign(3, std::vector<double>(8, 1.0));
    modelsizes(a.arrays, lines);
    EXPECT_EQ(r.instancemodel.size(), 101u);
    EXPECT_EQ(r.instancemodel[3], 4);
    EXPECT_EQ(r.catdatacount.size(), 3u);
    EXPECT_EQ(r.catdatacount[2][7], 1.0);
}

TEST(ScaleRecord, PiecesGoToTheirColumns) {
    // The literal is split after \x03 and \x07 because a hex escape takes in as many hex digits as
    // follow: "\x03extra" would swallow the e, and "\x075" the 5.
    const auto row = scalerecord(
        "LIKERT\x01R4\x02G,O\x03"
        "extra\x04\x07"
        "5\x08"
        "4\x07\x05,,,,Low,0,A,,\x06");
    EXPECT_EQ(row[kScaleName], "LIKERT");
    EXPECT_EQ(row[kScaleCode], "R4");
    EXPECT_EQ(row[kScaleOptions], "G,O");
    EXPECT_EQ(row[kScaleExtra], "extra");
    // The recodes hold \x07 and \x08 as separators of their own. They run from \x04 to \x05, and
    // the characters between stay in the column untouched.
    EXPECT_EQ(row[kScaleRecodes],
              "\x07"
              "5\x08"
              "4\x07");
    EXPECT_EQ(row[kScaleCategories], ",,,,Low,0,A,,");

    // A record that ends early is no error: the columns it does not reach are empty.
    const auto cut = scalerecord(
        "SHORT\x01"
        "B3");
    EXPECT_EQ(cut[kScaleName], "SHORT");
    EXPECT_EQ(cut[kScaleCode], "B3");
    EXPECT_EQ(cut[kScaleOptions], "");
    EXPECT_EQ(cut[kScaleCategories], "");
}

namespace {

// The scratch file of the scales needs a whole run: its files and its stop.
class ScaleFile : public ::testing::Test {
protected:
    test::MessageHost host;
    Analysis a{host};
};

}  // namespace

TEST_F(ScaleFile, ScaleFileReadTakesOneRecordPerDefinition) {
    ASSERT_TRUE(a.temp.create());
    a.spec.scalerecords = {"ONE\x01R9\x02G,O\x03\x04\x07\x05,,,,\x06",
                           "TWO\x01"
                           "D\x02S,K\x03\x04\x07\x05\x06"};
    // Again a highest index: 1 asks for two records, which is what was written.
    a.arrays.nratingscales = 1;
    RunSpecFiles files(a);
    RunFailures failures(a);
    scalelines(a.spec.scalerecords, a.models, files);
    ASSERT_FALSE(a.models.scalesfile.empty());
    scalefileread(a.models, a.arrays, a.textfiles, files, failures);
    ASSERT_EQ(a.arrays.ratingscales.size(), 2u);
    EXPECT_EQ(a.arrays.ratingscales[0][kScaleName], "ONE");
    EXPECT_EQ(a.arrays.ratingscales[1][kScaleCode], "D");
    EXPECT_EQ(a.arrays.ratingscales[1][kScaleOptions], "S,K");
    EXPECT_FALSE(a.textfiles.isopen(18));

    a.arrays.nratingscales = 2;  // one more than was written
    scalefileread(a.models, a.arrays, a.textfiles, files, failures);
    // Three records are asked for and two are there. RunFailures passes the failure on to the run,
    // which is then stopping.
    EXPECT_EQ(a.run.runstate, RunState::stopping);
}

namespace {

// Scratch files of the test's own: written whole at their close, read back
// through the text reader; no run behind them.
class OwnScratchFiles final : public SpecFiles {
public:
    OwnScratchFiles(TextFiles& text, std::string folder) : text_(text), folder_(std::move(folder)) {}
    // Only notes the path and an empty text. Nothing is on disk until close, and opening the same
    // number again drops what was gathered.
    bool open(const std::string& path, int n) override {
        writing_[n] = {path, ""};
        return true;
    }
    // open has to come first, since the map would otherwise make an entry with an empty path.
    void print(int n, const std::string& line) override { writing_[n].second += line + "\r\n"; }
    // Serves both directions: a number being written has its text put on disk first, and the text
    // reader is told to close the number in either case.
    void close(int n) override {
        if (auto w = writing_.find(n); w != writing_.end()) {
            test::writefile(w->second.first, w->second.second);
            writing_.erase(w);
        }
        text_.utf8close(n);
    }
    void discard(int n) override { writing_.erase(n); }
    // Nothing unique goes into the name, so the test can foretell "Scales.txt"; a second file with
    // the same prefix and extension would replace the first.
    std::string tempname(const std::string& prefix, const std::string& extension) override {
        return folder_ + "/" + prefix + extension;
    }
    bool openinput(const std::string& path, int n) override {
        return text_.utf8open(n, path) == TextFiles::OpenResult::ok;
    }

private:
    TextFiles& text_;
    std::string folder_;
    std::map<int, std::pair<std::string, std::string>> writing_;
};

}  // namespace

// Out and back through sinks of the test's own: one line per definition; a
// file shorter than the definitions counted is a damaged work file, told as
// an internal failure, and the reading ends there.
TEST(ScaleFileSinks, DefinitionsGoOutAndBackAndAShortFileIsAFailure) {
    const std::string folder = test::scratchfolder();
    TextFiles text;
    OwnScratchFiles files(text, folder);
    test::KeptFailures failures;
    ModelTables t;
    ModelArrays m;
    const std::vector<std::string> records = {"ONE\x01R9\x02G,O\x03\x04\x07\x05,,,,\x06",
                                              "TWO\x01"
                                              "D\x02S,K\x03\x04\x07\x05\x06"};
    EXPECT_TRUE(scalelines(records, t, files));
    EXPECT_EQ(t.scalesfile, folder + "/Scales.txt");
    EXPECT_EQ(test::readlines(t.scalesfile), records);

    m.nratingscales = 1;
    EXPECT_TRUE(scalefileread(t, m, text, files, failures));
    ASSERT_EQ(m.ratingscales.size(), 2u);
    EXPECT_EQ(m.ratingscales[0][kScaleName], "ONE");
    EXPECT_EQ(m.ratingscales[1][kScaleOptions], "S,K");
    EXPECT_TRUE(failures.seen.empty());
    EXPECT_FALSE(text.isopen(18));

    // The file still holds two records, so the third read runs past its end. The call returns
    // false, leaves one failure that names the file, and must still close file 18.
    m.nratingscales = 2;
    EXPECT_FALSE(scalefileread(t, m, text, files, failures));
    ASSERT_EQ(failures.seen.size(), 1u);
    EXPECT_EQ(failures.seen[0], "internal scalefileread 3 : 62 Input past end of file " + t.scalesfile);
    EXPECT_FALSE(text.isopen(18));

    // No definitions: no file is named or written.
    ModelTables none;
    EXPECT_TRUE(scalelines({}, none, files));
    EXPECT_TRUE(none.scalesfile.empty());
    std::filesystem::remove_all(folder);
}
