// The user's files through whole runs: no output replaces an input, a failed
// or stopped run leaves earlier files as they were, stop signals, and runs
// that would never end.
#include <csignal>
#include <cstdlib>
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
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // spec.txt and data.txt: `examinees` examinees, each rated by two of ten
    // raters on twenty items, the ratings `score(e, r, i)`.
    void ratingsrun(long examinees, long (*score)(long e, long r, long i)) {
        std::string spec = "Title = Signal\nFacets = 3\nModels = ?,?,?,R4\nLabels =\n1,Examinees\n1-" +
                           std::to_string(examinees) + "\n*\n2,Raters\n1-10\n*\n3,Items\n1-20\n*\nData = data.txt\n";
        std::string data;
        for (long e = 1; e <= examinees; ++e)
            for (long r : {e % 10 + 1, (e + 3) % 10 + 1}) {
                data += std::to_string(e) + "," + std::to_string(r) + ",1-20";
                for (long i = 1; i <= 20; ++i) data += "," + std::to_string(score(e, r, i));
                data += "\n";
            }
        writefile(dir + "/spec.txt", spec);
        writefile(dir + "/data.txt", data);
    }
    // 2,000 examinees; its residual file is about 17 MB.
    void largerun() {
        ratingsrun(2000, [](long e, long r, long i) { return (e * 7 + r * 3 + i * 5) % 5; });
    }
    // 800,000 ratings that take some eighty JMLE iterations, about a second
    // of estimation: a signal sent once "JMLE" shows lands inside it.
    void longrun() {
        ratingsrun(20000, [](long e, long r, long i) { return (e * e * 7 + r * r * 3 + i * i * 5 + e * i) % 5; });
    }
    // Each of `files` (in `folder`) made with its name as its text.
    void earlierfiles(const std::string& folder, const std::vector<std::string>& files) {
        for (const std::string& f : files) writefile(folder + "/" + f, "earlier " + f + "\n");
    }
    void expectearlier(const std::string& folder, const std::vector<std::string>& files, const std::string& what) {
        for (const std::string& f : files)
            EXPECT_TRUE(readfile(folder + "/" + f) == "earlier " + f + "\n") << what << ": " << f;
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << what;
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
        EXPECT_TRUE(
            has(run.err, "Error F60 in line 7: Non-numeric weight in Models= specification: \"" + weight + "\""))
            << run.err;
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
        {{"spec.txt", "nofolder/out.txt"},
         "2 No such file or directory: Report Output Output file name = nofolder/out.txt"},
        {{"spec.txt", "out.txt", "folder"}, "21 Is a directory: Anchor Output file name = folder"},
        {{"simul.txt", "out.txt"}, "2 No such file or directory: Simulated data Output file name = nofolder/s.txt"},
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
    for (int i = 1; i <= 101; ++i)
        writefile(dir + "/i" + std::to_string(i) + ".txt", "%i" + std::to_string(i + 1) + ".txt\n");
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
        const std::string warning =
            "Warning: estimation did not converge: no score residual 1% smaller in "
            "200 iterations.";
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
    longrun();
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

// An output refused because it names an input ends the run before anything
// is written: the earlier report and every other file stay as they were.
TEST_F(FileSafety, ARefusedOutputLeavesEveryOtherFile) {
    essays("spec.txt", "Data = data.txt\n");
    std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    writefile(dir + "/data.txt", text.substr(text.find('\n', text.find("Data =")) + 1));
    const std::string spec = readfile(dir + "/spec.txt"), data = readfile(dir + "/data.txt");
    const std::vector<std::vector<std::string>> cases = {
        {"spec.txt", "out.txt", "", "Residualfile=data.txt"},
        {"spec.txt", "out.txt", "", "Graphfile=spec.txt"},
        {"spec.txt", "out.txt", "", "SI=data.txt"},
        {"spec.txt", "out.txt", "spec.txt"},
    };
    for (std::vector<std::string> args : cases) {
        earlierfiles(dir, {"out.txt"});
        args.push_back("BATCH=Y");
        auto run = runminikel(args, dir);
        const std::string what = args.back() + " " + args[2] + " " + args[3];
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_TRUE(has(run.err, "Incompatible file usage: ")) << what << run.err;
        // The report shows the refusal.
        EXPECT_TRUE(has(readfile(dir + "/out.txt"), "Incompatible file usage: ")) << what;
        EXPECT_EQ(readfile(dir + "/spec.txt"), spec) << what;
        EXPECT_EQ(readfile(dir + "/data.txt"), data) << what;
        EXPECT_EQ(names(), (std::vector<std::string>{"data.txt", "out.txt", "spec.txt"})) << what;
    }
}

namespace {

// A small file system mounted for one test, taken away at its end.
struct SmallDisk {
    SmallDisk(const std::string& path, std::size_t bytes)
        : path(path), mounted(kelvor::test::mountsmalldisk(path, bytes)) {}
    ~SmallDisk() {
        if (mounted) kelvor::test::unmount(path);
    }
    std::string path;
    bool mounted;
};

}  // namespace

// An output that fails half-way (the disk is full) or a stop while the
// outputs are written: the run's outputs are one set, none of it is written,
// and every earlier file stays as it was; only the failed run's report is
// written, with the failure.
TEST_F(FileSafety, ARunsOutputsAreOneSet) {
    largerun();
    SmallDisk disk(dir + "/disk", 2 << 20);
    if (!disk.mounted) GTEST_SKIP() << "no small file system can be mounted here";
    const std::vector<std::string> earlier = {"out.txt", "anc.txt", "res.txt", "g.txt", "sc.1.txt", "sc.3.txt"};
    const std::vector<std::string> args = {"spec.txt",   "disk/out.txt",          "disk/anc.txt", "disk/res.txt",
                                           "disk/g.txt", "Scorefile=disk/sc.txt", "BATCH=Y"};
    earlierfiles(disk.path, earlier);
    auto full = runminikel(args, dir);
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_TRUE(has(full.err, "res.txt - No space left on device")) << full.err;
    EXPECT_TRUE(has(full.err, "Output files not written, the earlier files kept:")) << full.err;
    EXPECT_TRUE(has(readfile(disk.path + "/out.txt"), "res.txt - No space left on device"));
    writefile(disk.path + "/out.txt", "earlier out.txt\n");
    expectearlier(disk.path, earlier, "full disk");

    // A stop while the residual file is written.
    fs::remove(disk.path + "/res.txt");
    earlierfiles(dir, {"out.txt", "anc.txt", "res.txt", "g.txt", "sc.1.txt", "sc.3.txt"});
    bool signalled = false;
    std::vector<std::string> local = args;
    for (std::string& a : local)
        if (a.find("disk/") != std::string::npos) a.erase(a.find("disk/"), 5);
    auto stopped = runminikel(local, dir, {}, [&](pid_t child, const std::string& out) {
        for (int i = 0; i < 60000 && !signalled; ++i) {
            if (readfile(out).find("Writing residual output file") != std::string::npos) {
                ::kill(child, SIGTERM);
                signalled = true;
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
    });
    ASSERT_TRUE(signalled);
    EXPECT_EQ(stopped.status, 2) << stopped.err;
    EXPECT_TRUE(has(stopped.err, "Output files not written, the earlier files kept:")) << stopped.err;
    for (const std::string& f : earlier) EXPECT_TRUE(readfile(dir + "/" + f) == "earlier " + f + "\n") << f;
    EXPECT_EQ(names(), (std::vector<std::string>{"anc.txt", "data.txt", "disk", "g.txt", "out.txt", "res.txt",
                                                 "sc.1.txt", "sc.3.txt", "spec.txt"}));
}

// A graph file that does not fit on its disk: one line on standard error
// names the file, says it was not written and gives the system's reason (no
// error numbers); the report shows it too, and the graph file keeps its
// earlier file.
TEST_F(FileSafety, AGraphFileOnAFullDiskIsNamedWithItsReason) {
    const std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    writefile(dir + "/spec.txt", text);
    SmallDisk disk(dir + "/disk", 8 << 10);
    if (!disk.mounted) GTEST_SKIP() << "no small file system can be mounted here";
    earlierfiles(disk.path, {"g.txt"});
    earlierfiles(dir, {"out.txt"});
    auto run = runminikel({"spec.txt", "out.txt", "Graphfile=disk/g.txt", "BATCH=Y"}, dir);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(has(run.err, "disk/g.txt not written - No space left on device")) << run.err;
    EXPECT_FALSE(has(run.err + run.out, "Error reported is")) << run.out;
    EXPECT_FALSE(has(run.err, "Work file problem")) << run.err;
    expectearlier(disk.path, {"g.txt"}, "full disk");
    EXPECT_TRUE(has(readfile(dir + "/out.txt"), "disk/g.txt not written - No space left on device"));
}

// Every output's final names are checked when the outputs are opened, before
// the estimation: a per-facet score file that cannot be written or that is
// the data file ends the run with its error, and nothing is written.
TEST_F(FileSafety, AnOutputThatCannotBeHadIsFoundBeforeTheEstimation) {
    essays("spec.txt", "Data = sc.2.txt\n");
    std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    const std::string data = text.substr(text.find('\n', text.find("Data =")) + 1);
    writefile(dir + "/sc.2.txt", data);
    fs::create_directory(dir + "/folder.1.txt");
    const struct {
        std::string output;  // a Scorefile= value, or the residual file's argument
        std::string cause;
    } cases[] = {
        {"Scorefile=sc.txt", "Incompatible file usage: "},
        {"Scorefile=folder.txt", "21 Is a directory: Score Output file name = folder.1.txt"},
        {"Scorefile=.", "21 Is a directory: Score Output file name = ."},
        {"Scorefile=nofolder/sc.txt", "2 No such file or directory: Score Output file name = nofolder/sc.1.txt"},
        {"nofolder/res.txt", "2 No such file or directory: Residual Output file name = nofolder/res.txt"},
        {"Graphfile=nofolder/g.txt", "2 No such file or directory: Graph Output file name = nofolder/g.txt"},
    };
    for (const auto& c : cases) {
        earlierfiles(dir, {"out.txt", "anc.txt"});
        std::vector<std::string> args = {"spec.txt", "out.txt", "anc.txt", c.output, "BATCH=Y"};
        auto run = runminikel(args, dir);
        EXPECT_EQ(run.status, 1) << c.output << run.err;
        EXPECT_TRUE(has(run.err, c.cause)) << run.err;
        EXPECT_FALSE(has(run.out, "JMLE")) << c.output;
        EXPECT_EQ(readfile(dir + "/sc.2.txt"), data);
        EXPECT_TRUE(has(readfile(dir + "/out.txt"), c.cause)) << c.output;  // the report shows the refusal
        EXPECT_EQ(readfile(dir + "/anc.txt"), "earlier anc.txt\n") << c.output;
        EXPECT_EQ(names(), (std::vector<std::string>{"anc.txt", "folder.1.txt", "out.txt", "sc.2.txt", "spec.txt"}))
            << c.output;
    }
}

// The same check for a run started from another folder: names are the run's
// folder's (the specification's), not the process's.
TEST_F(FileSafety, AScoreFileNamingAFolderIsFoundFromAnotherFolderToo) {
    const std::string text = readfile(std::string(KELVOR_EXAMPLES) + "/essays.txt");
    essays("spec.txt", "Scorefile = scores.sav\n" + text.substr(text.find("Data =")));
    fs::create_directory(dir + "/scores.sav");
    fs::create_directory(dir + "/elsewhere");
    auto run = runminikel({dir + "/spec.txt", "out.txt", "BATCH=Y"}, dir + "/elsewhere");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(has(run.err, "21 Is a directory")) << run.err;
    EXPECT_FALSE(has(run.out, "JMLE")) << run.out;
    // The report, in the specification's folder, shows the refusal.
    EXPECT_TRUE(has(readfile(dir + "/out.txt"), "21 Is a directory")) << readfile(dir + "/out.txt");
}

// An output another program writes (an SPSS file through statport, a workbook
// through sheetlink, an R workspace) that cannot be written on a full disk:
// a numbered error and a non-zero status, the earlier file kept, no hidden
// file left, and none of the run's other outputs written but the report,
// which shows the failure.
TEST_F(FileSafety, AnOutputAnotherProgramCannotWriteFailsTheRun) {
    largerun();
    SmallDisk disk(dir + "/disk", 16 << 10);
    if (!disk.mounted) GTEST_SKIP() << "no small file system can be mounted here";
    const struct {
        std::string setting;
        std::string earlier;
        std::string message;
    } cases[] = {
        {"Scorefile=disk/sc.sav", "sc.sav", "F64 SPSS Score file creation failed"},
        {"Scorefile=disk/sc.xlsx", "sc.1.xlsx", "F64 Excel file creation failed: "},
        {"Residualfile=disk/res.rda", "res.rda", "R processing failed: RESFILE"},
    };
    for (const auto& c : cases) {
        if (c.earlier == "res.rda" && std::system("command -v R > /dev/null 2>&1") != 0) continue;  // no R here
        earlierfiles(disk.path, {c.earlier});
        earlierfiles(dir, {"out.txt"});
        auto run = runminikel({"spec.txt", "out.txt", c.setting, "BATCH=Y"}, dir);
        EXPECT_EQ(run.status, 2) << c.setting << run.err;
        EXPECT_TRUE(has(run.err, c.message)) << run.err;
        // The program's own line (R's failure, Minikel's) names the user's
        // file and the system's reason, not the hidden name it wrote for
        // Minikel.
        EXPECT_TRUE(has(run.err, "/disk/" + c.earlier + " not written - No space left on device")) << run.err;
        EXPECT_FALSE(has(run.err, ".kelvor-")) << run.err;
        expectearlier(disk.path, {c.earlier}, c.setting);
        EXPECT_TRUE(has(readfile(dir + "/out.txt"), c.message)) << c.setting;
        fs::remove(disk.path + "/" + c.earlier);
    }
}
