// Every seed corpus file through its fuzz target's entry, in the ordinary
// build: a reader change that breaks on a known input (a crash once found and
// mended, a fixture) fails here, and under scripts/sanitize.sh with the
// sanitizer's report. Each input is read in a child process of its own under
// the bounds scripts/fuzz.sh sets (time and memory), so that an input that
// is slow or memory-hungry fails too, by its name. A few megabytes of each
// target's input also hold its reader to a peak memory in proportion.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <unistd.h>
#include <vector>

#include "fuzz/boundedread.h"
#include "fuzz/entries.h"

namespace fs = std::filesystem;
using namespace kelvor::fuzz;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

struct Target {
    const char* name;  // its corpus folder
    Entry entry;
};

const Target kTargets[] = {
    {"handover32", handover32},       {"handover64", handover64},         {"specification", specification},
    {"datalines", datalines},         {"kelinputspss", kelinputspss},     {"kelinputsas", kelinputsas},
    {"kelinputstata", kelinputstata}, {"kelinputexcel", kelinputexcel},   {"workbookxlsx", workbookxlsx},
    {"workbookxls", workbookxls},     {"kelformprogram", kelformprogram},
};

// The target's name in the test's output.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

std::vector<fs::path> corpus(const Target& target) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(KELVOR_FUZZ_CORPUS) / target.name))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytesof(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A private folder for the children's temporary files, gone with the test.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "kelvorreplay-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

class CorpusReplay : public ::testing::TestWithParam<Target> {};

}  // namespace

TEST_P(CorpusReplay, EveryFileIsReadWithoutFault) {
    const std::vector<fs::path> files = corpus(GetParam());
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << GetParam().name;
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    for (const fs::path& file : files)
        EXPECT_EQ(boundedread(GetParam().entry, bytesof(file), scratch.path).fault, "") << file.string();
}

// Each seed repeated to 4 MB: every reader meets a file of that size (a
// binary one mostly refuses it early, after its first copy), and holds no
// more than its bound at its peak.
TEST_P(CorpusReplay, AFewMegabytesTakeMemoryInProportion) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow and quarantine are no measure of a reader's memory";
    constexpr std::size_t kInputBytes = 4u << 20;
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    for (const fs::path& file : corpus(GetParam())) {
        const std::string seed = bytesof(file);
        if (seed.empty()) continue;
        std::string bytes;
        while (bytes.size() < kInputBytes) bytes += seed;
        const BoundedRead read = boundedread(GetParam().entry, bytes, scratch.path);
        EXPECT_EQ(read.fault, "") << file.string();
        EXPECT_EQ(peakovergrowth(bytes.size(), read.peakkilobytes), "") << file.string();
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

namespace {

// An entry that holds `Megabytes` whatever its input, each page touched.
template <long Megabytes>
int holding(const std::uint8_t* data, std::size_t size) {
    const std::size_t bytes = static_cast<std::size_t>(Megabytes) << 20;
    char* held = static_cast<char*>(std::malloc(bytes));
    if (held == nullptr) return 1;
    std::memset(held, size > 0 ? data[0] : 1, bytes);
    // Kept from the optimiser: the memory is really taken.
    asm volatile("" : : "r"(held) : "memory");
    std::free(held);
    return 0;
}

}  // namespace

// The peak bound itself: it fails a reader that needs hundreds of megabytes
// for a few, and passes one in proportion.
TEST(PeakMemory, TheBoundGrowsWithTheInputAndNoFaster) {
    struct Case {
        std::size_t inputbytes;
        long peakmegabytes;
        bool over;
    };
    const Case cases[] = {
        {4u << 20, 500, true},    // 4 MB needing 500 MB
        {4u << 20, 100, false},   // within 64 + 32 x 4
        {4u << 20, 193, true},    // just over it
        {1024, 100, true},        // a small input that takes 100 MB
        {1024, 16, false},        //
        {16u << 20, 500, false},  // 16 MB may take 64 + 32 x 16
    };
    for (const Case& c : cases)
        EXPECT_EQ(!peakovergrowth(c.inputbytes, c.peakmegabytes * 1024).empty(), c.over)
            << c.inputbytes << " bytes, " << c.peakmegabytes << " MB";
}

// ... and the measure it is held to: a reader's peak is seen whole, though
// the reader has let its memory go before it returns.
TEST(PeakMemory, TheReadsPeakIsMeasured) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow and quarantine are no measure of a reader's memory";
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::string bytes(4u << 20, 'x');
    const BoundedRead read = boundedread(holding<48>, bytes, scratch.path);
    ASSERT_EQ(read.fault, "");
    // Less a little: pages the child shared at its start may leave its resident
    // set while it reads, and the peak counts from that start.
    EXPECT_GE(read.peakkilobytes, 46 * 1024);
    // Only the read's own pages: not the test process's, which the child shares.
    EXPECT_LT(read.peakkilobytes, 64 * 1024);
}
