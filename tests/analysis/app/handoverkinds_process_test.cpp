// Scorefile= and Residualfile= of the other kinds at the end of a batch run:
// an SPSS file through statport, workbooks through sheetlink and an R
// workspace through R, all started from beside minikel.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::runprogram;
using kelvor::test::writefile;

namespace {

class HandoverKindsProcess : public kelvor::test::ScratchFolderTest {
protected:
    kelvor::test::ProgramRun run(const std::string& settings) {
        writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
        writefile(dir + "/spec.txt", kelvor::test::kTwoByTwoSpec + "Data = data.txt\n" + settings);
        return runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
    }
};

// The program's path on PATH, "" when it is not there.
std::string onpath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        if (!folder.empty() && fs::exists(folder + "/" + program)) return folder + "/" + program;
        if (colon == std::string::npos) break;
        rest.erase(0, colon + 1);
    }
    return {};
}

}  // namespace

TEST_F(HandoverKindsProcess, ScorefileSavIsWrittenByStatport) {
    const auto r = run("Scorefile = scores.sav\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string sav = dir + "/scores.sav";
    EXPECT_NE(r.out.find("SPSS Score file created: " + sav), std::string::npos) << r.out;
    ASSERT_TRUE(fs::exists(sav));
    const std::string bytes = readfile(sav);
    EXPECT_EQ(bytes.substr(0, 4), "$FL2");
    // The variable labels of the score table travel into the file.
    EXPECT_NE(bytes.find("Logit Measure"), std::string::npos);
    EXPECT_NE(bytes.find("Element Label"), std::string::npos);
    // No per-facet text files: one SPSS file holds every facet.
    EXPECT_FALSE(fs::exists(dir + "/scores.1.txt"));
}

TEST_F(HandoverKindsProcess, ScorefileWorkbookPerFacetBySheetlink) {
    const auto r = run("Scorefile = book.xlsx\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const std::string name : {"book.1.xlsx", "book.2.xlsx"}) {
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(fs::exists(path)) << name << "\n" << r.out;
        EXPECT_EQ(readfile(path).substr(0, 2), "PK") << name << " is a zip archive";
    }
    EXPECT_FALSE(fs::exists(dir + "/book.1.txt"));
}

TEST_F(HandoverKindsProcess, ResidualfileRdaLoadsInR) {
    const std::string rscript = onpath("Rscript");
    if (rscript.empty()) GTEST_SKIP() << "R is not installed";
    const auto r = run("Residualfile = res.rda\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" R processing completed: RESFILE in " + dir + "/res.rda\n"), std::string::npos) << r.out;
    ASSERT_TRUE(fs::exists(dir + "/res.rda"));
    // Four responses of the two-by-two data (selection 3: all of them), with
    // the heading line read as the column names.
    const auto check =
        runprogram(rscript, {"-e", "load('res.rda'); cat(nrow(RESFILE), colnames(RESFILE)[1:3], sep=' ')"}, dir);
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "4 Obs Stp Exp");
}
