// The number of threads the passes run on changes nothing a run writes: a
// generated analysis of several chunks, with extreme elements and weights,
// gives the same report and anchor file on one thread and on four.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::writefile;

namespace {

class ThreadCount : public kelvor::test::ScratchFolderTest {};

// 1,500 examinees each rated by two of seven raters on six items: 18,000
// observations, four chunks of the store. Examinee 1 scores 4 everywhere
// (extreme, so the estimation recounts); rater 7's lines weigh 2.
void writeanalysis(const std::string& dir) {
    writefile(dir + "/spec.txt",
              "Title = Thread count\nFacets = 3\nModels = ?,?,?,R4\nLabels =\n1,Examinees\n1-1500\n*\n"
              "2,Raters\n1-7\n7,Rater 7,2\n*\n3,Items\n1-6\n*\nData = data.txt\n");
    std::uint32_t seed = 12345;
    auto draw = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0;
    };
    std::ostringstream data;
    for (int e = 1; e <= 1500; ++e) {
        const double ability = (draw() - 0.5) * 4;
        const int first = 1 + static_cast<int>(draw() * 7);
        for (int r : {first, first % 7 + 1}) {
            data << e << "," << r << ",1-6";
            for (int i = 1; i <= 6; ++i) {
                const double m = ability - (r - 4) * 0.2 - (i - 3.5) * 0.3 + (draw() - 0.5) * 3;
                const int rating = e == 1 ? 4 : m < -1.5 ? 0 : m < -0.5 ? 1 : m < 0.5 ? 2 : m < 1.5 ? 3 : 4;
                data << "," << rating;
            }
            data << "\n";
        }
    }
    writefile(dir + "/data.txt", data.str());
}

// The report without its clock readings.
std::string withoutclock(const std::string& report) {
    static const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    std::istringstream in(report);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find("Analyzed in time") == std::string::npos) out += std::regex_replace(line, stamp, "<time>") + "\n";
    return out;
}

struct Outputs {
    std::string report, anchors;
};

Outputs runwith(const std::string& dir, const char* threads) {
    ::setenv("KELVOR_THREADS", threads, 1);
    const auto run = runminikel({"spec.txt", "out.txt", "anc.txt", "BATCH=Y"}, dir);
    ::unsetenv("KELVOR_THREADS");
    EXPECT_EQ(run.status, 0) << run.err;
    Outputs o{withoutclock(readfile(dir + "/out.txt")), readfile(dir + "/anc.txt")};
    fs::remove(dir + "/out.txt");
    fs::remove(dir + "/anc.txt");
    return o;
}

}  // namespace

TEST_F(ThreadCount, OneThreadAndFourWriteTheSameReportAndAnchorFile) {
    writeanalysis(dir);
    const Outputs one = runwith(dir, "1");
    const Outputs four = runwith(dir, "4");
    // The run got as far as the measures and the anchor file.
    ASSERT_NE(one.report.find("Table 7"), std::string::npos);
    ASSERT_NE(one.report.find("JMLE"), std::string::npos);
    ASSERT_FALSE(one.anchors.empty());
    EXPECT_EQ(one.report, four.report);
    EXPECT_EQ(one.anchors, four.anchors);
}
