// Every seed corpus file through its fuzz target's entry, in the ordinary
// build: a reader change that breaks on a known input (a crash once found and
// mended, a fixture) fails here, and under scripts/sanitize.sh with the
// sanitizer's report.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <vector>

#include "fuzz/entries.h"

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name;  // its corpus folder
    kelvor::fuzz::Entry entry;
};

const Target kTargets[] = {
    {"handover32", kelvor::fuzz::handover32},         {"handover64", kelvor::fuzz::handover64},
    {"specification", kelvor::fuzz::specification},   {"datalines", kelvor::fuzz::datalines},
    {"kelinputspss", kelvor::fuzz::kelinputspss},     {"kelinputsas", kelvor::fuzz::kelinputsas},
    {"kelinputstata", kelvor::fuzz::kelinputstata},   {"kelinputexcel", kelvor::fuzz::kelinputexcel},
    {"workbookxlsx", kelvor::fuzz::workbookxlsx},     {"workbookxls", kelvor::fuzz::workbookxls},
    {"kelformprogram", kelvor::fuzz::kelformprogram},
};

// The target's name in the test's output.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

class CorpusReplay : public ::testing::TestWithParam<Target> {};

}  // namespace

TEST_P(CorpusReplay, EveryFileIsReadWithoutFault) {
    const fs::path folder = fs::path(KELVOR_FUZZ_CORPUS) / GetParam().name;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no seed corpus in " << folder;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.string());
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });
