// A rating scale whose data skip a category (codes 0, 1, 3 and 4 of an R4
// scale, the gap not kept): the residual file's most probable category and
// the simulated data name the scale's own codes, as the data do.
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "tests/analysis/app/runminikel.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> tabfields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) out.push_back(field);
    return out;
}

class DroppedCategory : public kelvor::test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // Twelve persons and five items; the responses climb with the person
        // and the item and never use code 2.
        const int codes[] = {0, 1, 3, 4};
        std::string data;
        for (int p = 1; p <= 12; ++p)
            for (int i = 1; i <= 5; ++i)
                data += std::to_string(p) + "," + std::to_string(i) + "," +
                        std::to_string(codes[(p + i + (p * i) % 3) * 4 / 20 % 4]) + "\n";
        kelvor::test::writefile(dir + "/data.txt", data);
        kelvor::test::writefile(dir + "/spec.txt",
                                "Title = gap\nFacets = 2\nModels = ?,?,R4\nLabels =\n1,Persons\n1-12\n*\n2,Items\n"
                                "1-5\n*\nResidualfile = res.txt\nCSV = T\nSimulated = sim.txt\nData = data.txt\n");
    }
};

}  // namespace

TEST_F(DroppedCategory, MostProbableCategoryAndSimulatedDataAreCodes) {
    const kelvor::test::ProgramRun r = kelvor::test::runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::set<std::string> codes = {"0", "1", "3", "4"};

    std::istringstream residuals(kelvor::test::readfile(dir + "/res.txt"));
    std::string line;
    ASSERT_TRUE(std::getline(residuals, line));
    const std::vector<std::string> heading = tabfields(line.substr(0, line.find('\r')));
    std::size_t mpcat = heading.size();
    for (std::size_t k = 0; k < heading.size(); ++k)
        if (heading[k] == "MPCat") mpcat = k;
    ASSERT_LT(mpcat, heading.size()) << line;
    std::set<std::string> seen;
    int lines = 0;
    while (std::getline(residuals, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::vector<std::string> f = tabfields(line);
        ASSERT_GT(f.size(), mpcat) << line;
        EXPECT_TRUE(codes.count(f[mpcat]) == 1) << line;
        seen.insert(f[mpcat]);
        ++lines;
    }
    EXPECT_EQ(lines, 60);
    EXPECT_TRUE(seen.count("3") == 1 || seen.count("4") == 1);

    // "p,i,code ;datum": the drawn code is one of the scale's.
    std::istringstream simulated(kelvor::test::readfile(dir + "/sim.txt"));
    int drawn = 0;
    while (std::getline(simulated, line)) {
        if (line.empty() || line[0] == ';') continue;
        const std::size_t end = line.find(" ;");
        ASSERT_NE(end, std::string::npos) << line;
        const std::string code = line.substr(line.rfind(',', end) + 1, end - line.rfind(',', end) - 1);
        EXPECT_TRUE(codes.count(code) == 1) << line;
        ++drawn;
    }
    EXPECT_EQ(drawn, 60);
}
