// Every output of a run is checked before the estimation: one in a missing
// folder, one that is a folder, one in a folder that cannot be written and
// two outputs that are one file all halt with error 37 naming the file and
// the reason, status 1, and the report shows it.
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One output of the run: the keyword that names it ("Output file=" is the
// report, given as the second argument), and the first file a setting
// `stem` + `ending` makes it write (a score file per facet, a workbook under
// its ".xlsx" name). A refusal names the file written, but a folder that
// cannot take the file is found at the name the user gave, where that is
// checked first (`named`).
struct OutputKind {
    std::string keyword;
    std::string ending;
    std::string written;  // after the stem
    std::string named = written;
};

const OutputKind kOutputs[] = {
    {"Output file=", ".txt", ".txt"},         {"Anchorfile=", ".txt", ".txt"},
    {"Residualfile=", ".txt", ".txt"},        {"Residualfile=", ".xls", ".xlsx", ".xls"},
    {"Residualfile=", ".sav", ".sav"},        {"Residualfile=", ".rda", ".rda"},
    {"Graphfile=", ".txt", ".txt"},           {"Graphfile=", ".xls", ".xlsx", ".xls"},
    {"Graphfile=", ".sav", ".sav"},           {"Graphfile=", ".rda", ".rda"},
    {"Scorefile=", ".txt", ".1.txt"},         {"Scorefile=", ".xls", ".1.xlsx"},
    {"Scorefile=", ".sav", ".sav"},           {"Scorefile=", ".rda", ".1.rda"},
    {"Simulated data file=", ".txt", ".txt"},
};

class OutputChecks : public kelvor::test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        fs::copy_file(std::string(KELVOR_EXAMPLES) + "/essays.txt", dir + "/essays.txt");
    }
    void TearDown() override {
        if (mounted) ::umount2((dir + "/ro").c_str(), MNT_DETACH);
        ScratchFolderTest::TearDown();
    }
    // The run's arguments with `name` given to `output`.
    static std::vector<std::string> arguments(const OutputKind& output, const std::string& name,
                                              const std::string& report) {
        if (output.keyword == "Output file=") return {"essays.txt", name, "BATCH=Y"};
        return {"essays.txt", report, output.keyword + name, "BATCH=Y"};
    }
    // A folder "ro" that cannot be written: its mode for an ordinary user;
    // for root, who writes any folder, a read-only file system when one can be
    // mounted. False when neither can be had.
    bool readonlyfolder() {
        const std::string ro = dir + "/ro";
        fs::create_directory(ro);
        if (::geteuid() != 0) return ::chmod(ro.c_str(), 0555) == 0;
        mounted = ::mount("kelvortest", ro.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k") == 0;
        return mounted;
    }
    bool mounted = false;
};

}  // namespace

TEST_F(OutputChecks, AnOutputThatCannotBeWrittenHaltsBeforeTheEstimation) {
    const bool ro = readonlyfolder();
    if (!ro) std::cout << "[ skipped ] the read-only folder: none can be made here\n";
    for (const OutputKind& output : kOutputs) {
        // A folder named as the file written.
        fs::create_directory(dir + "/folder" + output.written);
        struct Place {
            std::string setting, written, reason;
        };
        std::vector<Place> places = {
            {"nodir/o" + output.ending, "nodir/o" + output.named, "No such file or directory"},
            {"folder" + output.ending, "folder" + output.written, "Is a directory"},
        };
        if (ro)
            places.push_back({"ro/o" + output.ending, "ro/o" + output.named,
                              ::geteuid() == 0 ? "Read-only file system" : "Permission denied"});
        for (const Place& place : places) {
            const std::string what = output.keyword + place.setting;
            const auto run = runminikel(arguments(output, place.setting, "out.txt"), dir);
            EXPECT_EQ(run.status, 1) << what << run.err;
            const std::string line = "Error F37: Incompatible file usage: " + place.written + " - " + place.reason;
            EXPECT_TRUE(has(run.err, line)) << what << "\n" << run.err;
            EXPECT_FALSE(has(run.out, "JMLE")) << what;
            if (output.keyword != "Output file=") {
                EXPECT_TRUE(has(readfile(dir + "/out.txt"), line)) << what;
            }
            fs::remove(dir + "/out.txt");
        }
        fs::remove(dir + "/folder" + output.written);
    }
}

// Any two outputs naming one file, a score file by its per-facet name: the
// later would replace the earlier without a word.
TEST_F(OutputChecks, NoTwoOutputsAreOneFile) {
    for (std::size_t i = 0; i < std::size(kOutputs); ++i)
        for (std::size_t j = i + 1; j < std::size(kOutputs); ++j) {
            const OutputKind &first = kOutputs[i], &second = kOutputs[j];
            const auto extension = [](const std::string& written) { return written.substr(written.rfind('.')); };
            if (first.keyword == second.keyword || extension(first.written) != extension(second.written)) continue;
            // Both write `file`; a score file by its name for facet 1.
            const std::string target = first.written.size() > second.written.size() ? first.written : second.written;
            const std::string file = "same" + target;
            const auto setting = [&](const OutputKind& o) {
                if (o.keyword == "Scorefile=") return "same" + o.ending;
                return "same" + target.substr(0, target.rfind('.')) + o.ending;
            };
            std::vector<std::string> args = arguments(first, setting(first), "out.txt");
            if (second.keyword == "Output file=")
                args[1] = setting(second);
            else
                args.insert(args.end() - 1, second.keyword + setting(second));
            const std::string what = first.keyword + " " + second.keyword + file;
            const auto run = runminikel(args, dir);
            EXPECT_EQ(run.status, 1) << what << run.err;
            const std::size_t at = run.err.find("Error F37: Incompatible file usage: " + file + " - ");
            ASSERT_NE(at, std::string::npos) << what << "\n" << run.err;
            const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
            EXPECT_TRUE(has(line, first.keyword) && has(line, second.keyword)) << line;
            EXPECT_FALSE(has(run.out, "JMLE")) << what;
            const std::string report = first.keyword == "Output file=" ? file : "out.txt";
            EXPECT_TRUE(has(readfile(dir + "/" + report), line)) << what;
            fs::remove(dir + "/" + report);
        }
}

// A workbook asked for as ".xls" is written as ".xlsx": the report and the
// screen name each file as written.
TEST_F(OutputChecks, AWorkbookIsNamedAsWritten) {
    const auto run = runminikel({"essays.txt", "out.txt", "Scorefile=sc.xls", "BATCH=Y"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string report = readfile(dir + "/out.txt");
    for (const std::string facet : {"1", "2", "3"}) {
        const std::string line = "Saved as .xlsx: " + dir + "/sc." + facet + ".xlsx";
        EXPECT_TRUE(fs::exists(dir + "/sc." + facet + ".xlsx")) << facet;
        EXPECT_TRUE(has(run.out, line)) << line << "\n" << run.out;
        EXPECT_TRUE(has(report, line)) << line;
    }
}
