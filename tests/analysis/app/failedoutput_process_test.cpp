// An output that cannot be written during the run (here: the file-size limit
// of the process, which any user can set, in place of a full disk) fails the
// run with status 2, but the report is still written, with the tables made
// so far, the failure and the outputs not written; those keep their earlier
// files.
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runprogram;
using kelvor::test::writefile;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class FailedOutput : public kelvor::test::ScratchFolderTest {
protected:
    // minikel with `args`, every file it writes held to `kilobytes`; the
    // limit's signal is ignored, so that a write beyond it fails with the
    // system's "File too large".
    kelvor::test::ProgramRun limitedrun(std::size_t kilobytes, const std::vector<std::string>& args) {
        const std::string script = "trap '' XFSZ; ulimit -f " + std::to_string(kilobytes * 2) + "; exec \"$0\" \"$@\"";
        std::vector<std::string> all = {"-c", script, MINIKEL_PATH};
        all.insert(all.end(), args.begin(), args.end());
        return runprogram("/bin/sh", all, dir, {"POSIXLY_CORRECT=1"});
    }
    // 6,000 examinees rated once on three items: its score file for the
    // examinees (1.6 MB) and residual file outgrow 1 MB, its work files and
    // its report up to the output files do not.
    void manyexaminees() {
        std::string spec =
            "Title = Many\nFacets = 3\nModels = ?,?,?,R4\nLabels =\n1,Examinees\n1-6000\n*\n"
            "2,Raters\n1-10\n*\n3,Items\n1-3\n*\nData = data.txt\n";
        std::string data;
        for (int e = 1; e <= 6000; ++e) {
            data += std::to_string(e) + "," + std::to_string(e % 10 + 1) + ",1-3";
            for (int i = 1; i <= 3; ++i) data += "," + std::to_string((e + i + (e / 10) % 2) % 5);
            data += "\n";
        }
        writefile(dir + "/many.txt", spec);
        writefile(dir + "/data.txt", data);
    }
};

}  // namespace

TEST_F(FailedOutput, TheReportIsStillWrittenAndTheOtherOutputsKeepTheirEarlierFiles) {
    fs::copy_file(std::string(KELVOR_EXAMPLES) + "/essays.txt", dir + "/essays.txt");
    manyexaminees();
    const struct {
        std::string spec;
        std::size_t kilobytes;
        std::string output;  // the setting that fails
        std::string failed;  // the file not written
        std::string line;    // the failure, in the report and on standard error
    } cases[] = {
        {"essays.txt", 32, "Graphfile=g.txt", "g.txt", dir + "/g.txt not written - File too large"},
        {"many.txt", 1024, "Scorefile=sc.txt", "sc.1.txt",
         "Failure writing output file: " + dir + "/sc.1.txt - File too large"},
        {"many.txt", 1024, "Residualfile=res.txt", "res.txt",
         "Failure writing output file: " + dir + "/res.txt - File too large"},
        {"many.txt", 1024, "Scorefile=sc.sav", "sc.sav", "F64 SPSS Score file creation failed"},
    };
    for (const auto& c : cases) {
        // Earlier files of every output: the anchor file is written in full,
        // but goes with the run's other outputs.
        for (const std::string& name : {std::string("out.txt"), std::string("anc.txt"), c.failed})
            writefile(dir + "/" + name, "earlier " + name + "\n");
        const auto run = limitedrun(c.kilobytes, {c.spec, "out.txt", "anc.txt", c.output, "BATCH=Y"});
        EXPECT_EQ(run.status, 2) << c.output << run.err;
        EXPECT_TRUE(has(run.err, c.line)) << c.output << "\n" << run.err;
        const std::string notwritten = "Output files not written, the earlier files kept: ";
        const std::string report = readfile(dir + "/out.txt");
        EXPECT_TRUE(has(report, "Table 5")) << c.output;  // the tables made so far
        EXPECT_TRUE(has(report, c.line)) << c.output;
        const std::size_t at = report.find(notwritten);
        ASSERT_NE(at, std::string::npos) << c.output;
        const std::string names = report.substr(at, report.find('\n', at) - at);
        EXPECT_TRUE(has(names, dir + "/anc.txt") && has(names, dir + "/" + c.failed)) << names;
        EXPECT_FALSE(has(names, "out.txt")) << names;
        EXPECT_TRUE(has(run.out, "Output to out.txt")) << c.output;
        EXPECT_EQ(readfile(dir + "/anc.txt"), "earlier anc.txt\n") << c.output;
        EXPECT_EQ(readfile(dir + "/" + c.failed), "earlier " + c.failed + "\n") << c.output;
        fs::remove(dir + "/" + c.failed);
    }
}

// A data file whose converted text the temporary folder cannot take: the
// error names the user's data file and the folder, not the run's own work
// file.
TEST_F(FailedOutput, AConversionThatTheTemporaryFolderCannotTakeNamesTheDataFile) {
    manyexaminees();
    ASSERT_EQ(runprogram(MINIKEL_PATH, {"many.txt", "out.txt", "Scorefile=sc.sav", "BATCH=Y"}, dir).status, 0);
    writefile(dir + "/fromsav.txt", "Facets = 2\nModels = ?,?,R\nData = sc.sav\n");
    fs::create_directory(dir + "/work");
    const std::string script = "trap '' XFSZ; ulimit -f 512; exec \"$0\" \"$@\"";
    const auto run = runprogram("/bin/sh", {"-c", script, MINIKEL_PATH, "fromsav.txt", "BATCH=Y"}, dir,
                                {"POSIXLY_CORRECT=1", "TMPDIR=" + dir + "/work"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(has(run.err, "Error F58: The conversion of sc.sav failed: the temporary folder " + dir + "/work/"))
        << run.err;
    EXPECT_TRUE(has(run.err, " cannot take its text - File too large")) << run.err;
    EXPECT_FALSE(has(run.err, "kelvorconvert")) << run.err;
}
