// The user's files through whole runs: no output replaces an input, a failed
// or stopped run leaves earlier files as they were, stop signals, and runs
// that would never end.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::writefile;

namespace {

const std::string kFixtures = std::string(KELVOR_FIXTURES) + "/filesafety/";

class FileSafety : public kelvor::test::ScratchFolderTest {
protected:
    void copyfixture(const std::string& name, const std::string& as) {
        fs::copy_file(kFixtures + name, dir + "/" + as, fs::copy_options::overwrite_existing);
    }
    // The specification of the essay example with its Data= line and the
    // lines after it replaced by `tail`.
    void essays(const std::string& as, const std::string& tail) {
        std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
        writefile(dir + "/" + as, text.substr(0, text.find("Data =")) + tail);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto& e : fs::directory_iterator(dir)) list.push_back(e.path().filename().string());
        std::sort(list.begin(), list.end());
        return list;
    }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

}  // namespace

TEST_F(FileSafety, NoOutputReplacesAnIncludedFile) {
    copyfixture("includedmodels.txt", "spec.txt");
    copyfixture("models.txt", "models.txt");
    const std::string models = readfile(dir + "/models.txt");
    fs::create_directory(dir + "/sub");
    fs::create_symlink("models.txt", dir + "/link.txt");
    // An include of an include.
    std::string spec = readfile(dir + "/spec.txt");
    writefile(dir + "/nested.txt", spec.replace(spec.find("%models.txt"), 11, "%outer.txt"));
    writefile(dir + "/outer.txt", "%models.txt\n");
    // An include line inside a data file.
    spec = readfile(dir + "/spec.txt");
    spec = spec.substr(0, spec.find("Data =")) + "Data = data.txt\n";
    writefile(dir + "/dataspec.txt", spec);
    writefile(dir + "/data.txt", "1,1,2\n%more.txt\n");
    writefile(dir + "/more.txt", "2,1,1\n2,2,2\n");
    const std::vector<std::vector<std::string>> cases = {
        {"spec.txt", "models.txt"},
        {"spec.txt", "out.txt", "Anchorfile=models.txt"},
        {"spec.txt", "out.txt", "Graphfile=models.txt"},
        {"spec.txt", "./sub/../models.txt"},
        {"spec.txt", "link.txt"},
        {"spec.txt", dir + "/models.txt"},
        {"nested.txt", "models.txt"},
        {"dataspec.txt", "out.txt", "Anchorfile=more.txt"},
    };
    for (std::vector<std::string> args : cases) {
        args.push_back("BATCH=Y");
        auto run = runminikel(args, dir);
        const std::string what = args[0] + " " + args[1] + " " + args[2];
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_TRUE(has(run.err, "Incompatible file usage: ")) << what << run.err;
        EXPECT_EQ(readfile(dir + "/models.txt"), models) << what;
        EXPECT_EQ(readfile(dir + "/more.txt"), "2,1,1\n2,2,2\n") << what;
        EXPECT_TRUE(fs::is_symlink(dir + "/link.txt")) << what;
    }
}

TEST_F(FileSafety, AFailedRunLeavesTheEarlierFilesAndCreatesNothing) {
    essays("spec.txt", "Simulated data file = sim.txt\nData = nothere.txt\n");
    writefile(dir + "/anc.txt", "earlier anchor\n");
    auto run = runminikel({"spec.txt", "out.txt", "anc.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "Error F43: File not found")) << run.err;
    EXPECT_EQ(readfile(dir + "/anc.txt"), "earlier anchor\n");
    // The halted run's report shows its error; no other file appears.
    EXPECT_TRUE(has(readfile(dir + "/out.txt"), "Error F43: File not found"));
    EXPECT_EQ(names(), (std::vector<std::string>{"anc.txt", "out.txt", "spec.txt"}));
}

TEST_F(FileSafety, ASemicolonInsideQuotesIsPartOfTheName) {
    std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    const std::size_t data = text.find("Data =");
    writefile(dir + "/d;1.txt", text.substr(text.find('\n', data) + 1));
    essays("spec.txt", "Data = \"d;1.txt\" ; the data file\n");
    auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has(run.out, "Assigning models to Data= \"d;1.txt\""));
}

TEST_F(FileSafety, AWeightBeyondSinglePrecisionIsRefused) {
    for (const std::string weight : {"1e300", "3.5E38"}) {
        std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
        const std::size_t models = text.find("Models = ?,?,?,R5");
        text.insert(models + 17, "," + weight);
        writefile(dir + "/spec.txt", text);
        auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
        EXPECT_EQ(run.status, 1) << weight;
        EXPECT_TRUE(has(run.err, "Error F60 in line 7: Non-numeric weight in Models= specification: \"" +
                                     weight + "\"")) << run.err;
    }
}

TEST_F(FileSafety, AnUnusableDataFileIsANumberedError) {
    const std::pair<std::string, std::string> cases[] = {
        {"nothere.txt", "File not found: Input file name = nothere.txt"},
        {".", "21 Is a directory: Input file name = ."},
        {"/dev/zero", "22 Invalid argument: Input file name = /dev/zero"},
    };
    for (const auto& [name, cause] : cases) {
        essays("spec.txt", "Data = " + name + "\n");
        auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_TRUE(has(run.err, cause)) << run.err;
        EXPECT_TRUE(has(run.err, "Error F43: File not found")) << run.err;
    }
}

TEST_F(FileSafety, AnOutputThatCannotBeWrittenNamesTheCause) {
    essays("spec.txt", "Data =\n1,1,1,3\n1,2,2,2\n");
    essays("simul.txt", "Simulated data file = nofolder/s.txt\nData =\n1,1,1,3\n1,2,2,2\n");
    fs::create_directory(dir + "/folder");
    const struct {
        std::vector<std::string> args;
        std::string cause;
    } cases[] = {
        {{"spec.txt", "folder"}, "21 Is a directory: Report Output Output file name = folder"},
        {{"spec.txt", "nofolder/out.txt"}, "2 No such file or directory: Report Output Output file name = nofolder/out.txt"},
        {{"spec.txt", "out.txt", "folder"}, "21 Is a directory: Anchor Output file name = folder"},
        {{"simul.txt", "out.txt"},
         "2 No such file or directory: Simulated data Output file name = nofolder/s.txt"},
    };
    for (auto c : cases) {
        c.args.push_back("BATCH=Y");
        auto run = runminikel(c.args, dir);
        EXPECT_EQ(run.status, 1) << c.cause;
        EXPECT_TRUE(has(run.err, c.cause)) << run.err;
        EXPECT_FALSE(has(run.err, "F52")) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir + "/nofolder"));
}

TEST_F(FileSafety, IncludesNestMoreThanAHundredDeepAreRefused) {
    std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    text.replace(text.find("Models = ?,?,?,R5"), 17, "%i1.txt");
    writefile(dir + "/spec.txt", text);
    for (int i = 1; i <= 101; ++i) writefile(dir + "/i" + std::to_string(i) + ".txt", "%i" + std::to_string(i + 1) + ".txt\n");
    writefile(dir + "/i102.txt", "Models = ?,?,?,R5\n");
    auto run = runminikel({"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "% include files nested more than 100 deep at: i101.txt")) << run.err;
    EXPECT_TRUE(has(run.err, ": File not found")) << run.err;

    // A hundred levels are still read.
    writefile(dir + "/i100.txt", "Models = ?,?,?,R5\n");
    auto hundred = runminikel({"spec.txt", "BATCH=Y"}, dir);
    EXPECT_EQ(hundred.status, 0) << hundred.err;
}

TEST_F(FileSafety, UnlimitedEstimationThatNeverConvergesEnds) {
    fs::copy_file(std::string(KELVOR_EXAMPLES) + "/essays.txt", dir + "/essays.txt");
    copyfixture("symmetricweighted.txt", "weighted.txt");
    const std::vector<std::vector<std::string>> cases = {
        {"essays.txt", "out.txt", "Newton-Raphson=2", "BATCH=Y"},
        {"weighted.txt", "out.txt", "BATCH=Y"},
    };
    for (const auto& args : cases) {
        auto run = runminikel(args, dir);
        EXPECT_EQ(run.status, 0) << args[0];
        const std::string warning = "Warning: estimation did not converge: no smaller score residual or "
                                    "logit change in 200 iterations.";
        EXPECT_TRUE(has(run.err, warning)) << run.err;
        const std::string report = readfile(dir + "/out.txt");
        EXPECT_TRUE(has(report, warning));
        EXPECT_TRUE(has(report, "Table 7.1")) << args[0];
    }
}

// A stop signal in the middle of a pass: the run ends at its next poll with
// status 2, its work folder removed, the earlier report as it was and no
// output file of its own left anywhere.
TEST_F(FileSafety, AStopSignalEndsTheRunAndKeepsTheEarlierFiles) {
    // 2,000 examinees, each rated by two of ten raters on twenty items.
    std::string spec = "Title = Signal\nFacets = 3\nModels = ?,?,?,R4\nLabels =\n1,Examinees\n1-2000\n*\n"
                       "2,Raters\n1-10\n*\n3,Items\n1-20\n*\nData = data.txt\n";
    std::string data;
    for (int e = 1; e <= 2000; ++e)
        for (int r : {e % 10 + 1, (e + 3) % 10 + 1}) {
            data += std::to_string(e) + "," + std::to_string(r) + ",1-20";
            for (int i = 1; i <= 20; ++i) data += "," + std::to_string((e * 7 + r * 3 + i * 5) % 5);
            data += "\n";
        }
    writefile(dir + "/spec.txt", spec);
    writefile(dir + "/data.txt", data);
    writefile(dir + "/out.txt", "earlier report\n");
    writefile(dir + "/anc.txt", "earlier anchor\n");
    const std::string work = dir + "/work";
    fs::create_directory(work);

    // 0: SIGTERM twice at once, which ends the program inside the handler.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, 0}) {
        bool signalled = false;
        auto run = runminikel({"spec.txt", "out.txt", "anc.txt", "BATCH=Y"}, dir, {"TMPDIR=" + work},
                              [&](pid_t child, const std::string& out) {
                                  // Waits for the estimation to be under way, however long that takes.
                                  for (int i = 0; i < 6000 && !signalled; ++i) {
                                      if (readfile(out).find("JMLE") != std::string::npos) {
                                          ::kill(child, sig != 0 ? sig : SIGTERM);
                                          if (sig == 0) ::kill(child, SIGTERM);
                                          signalled = true;
                                      } else {
                                          std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                      }
                                  }
                              });
        ASSERT_TRUE(signalled) << run.out;
        EXPECT_EQ(run.status, 2) << sig << run.err;
        EXPECT_TRUE(fs::is_empty(work)) << sig;
        EXPECT_EQ(readfile(dir + "/out.txt"), "earlier report\n");
        EXPECT_EQ(readfile(dir + "/anc.txt"), "earlier anchor\n");
        EXPECT_EQ(names(), (std::vector<std::string>{"anc.txt", "data.txt", "out.txt", "spec.txt", "work"}));
    }
}
