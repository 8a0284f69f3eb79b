// Every seed corpus file through its fuzz target's entry, in the ordinary
// build: a reader change that breaks on a known input (a crash once found and
// mended, a fixture) fails here, and under scripts/sanitize.sh with the
// sanitizer's report. Each input is read in a child process of its own under
// the bounds scripts/fuzz.sh sets (time and memory), so that an input that
// is slow or memory-hungry fails too, by its name.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <new>
#include <ostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// The bounds of one input, as scripts/fuzz.sh sets them for libFuzzer: a
// slow 2-core machine with the sanitizers reads an ordinary input far within
// them.
constexpr int kSeconds = 10;
constexpr long kMegabytes = 1024;
// The exit status of a child whose input wanted more memory than the bound.
constexpr int kOverMemory = 125;

// The address space this process holds now, in bytes (VmSize).
rlim_t addressspace() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kilobytes = 0;
    while (status >> key)
        if (key == "VmSize:" && status >> kilobytes) break;
    return static_cast<rlim_t>(kilobytes) * 1024;
}

// Reads `bytes` through `entry` in a child process: at most kMegabytes more
// than this process holds, with temporary files in `scratch`. "" when the
// input was read within the bounds, else what broke.
std::string boundedread(kelvor::fuzz::Entry entry, const std::string& bytes, const std::string& scratch) {
    const rlim_t room = addressspace() + static_cast<rlim_t>(kMegabytes) * 1024 * 1024;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        ::setenv("TMPDIR", scratch.c_str(), 1);
        std::set_new_handler([] { ::_exit(kOverMemory); });
        ::_exit(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    if (child < 0) return "no child process could be started";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return "took more than " + std::to_string(kSeconds) + " s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status)) + " (a fault, or memory over the bound)";
    if (WEXITSTATUS(status) == kOverMemory) return "needed more than " + std::to_string(kMegabytes) + " MB";
    if (WEXITSTATUS(status) != 0) return "returned " + std::to_string(WEXITSTATUS(status));
    return {};
}

class CorpusReplay : public ::testing::TestWithParam<Target> {};

}  // namespace

TEST_P(CorpusReplay, EveryFileIsReadWithoutFault) {
    const fs::path folder = fs::path(KELVOR_FUZZ_CORPUS) / GetParam().name;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no seed corpus in " << folder;
    std::string scratch = (fs::temp_directory_path() / "kelvorreplay-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(boundedread(GetParam().entry, bytes, scratch), "") << file.string();
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });
