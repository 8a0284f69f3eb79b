#pragma once
// Private scratch folders and whole-file reads and writes for tests.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelvor::test {

// A fresh private folder for one test, removed by the caller.
std::string scratchfolder();
std::string readfile(const std::string& path);
// The file's lines, their LF or CR LF ends taken off.
std::vector<std::string> readlines(const std::string& path);
void writefile(const std::string& path, const std::string& content);

// Two persons answering two items so that no element scores at an extreme:
// the smallest specification and data that go through the whole analysis.
inline const std::string kTwoByTwoSpec = "Facets = 2\nLabels=\n1,Persons\n1-2\n*\n2,Items\n1-2\n*\n";
inline const std::string kTwoByTwoData = "1,1,1\n1,2,0\n2,1,0\n2,2,1\n";

// A small file system of `bytes` mounted at the new folder `path`, for tests
// of a full disk: false (and nothing mounted) where this process may not
// mount one. `unmount` takes it away again.
bool mountsmalldisk(const std::string& path, std::size_t bytes);
void unmount(const std::string& path);

// Runs `program` with `args` in `cwd` unattended, sends it `signal` as soon
// as a hidden temporary file (".*.kelvor-*" or ".kelvor-*") appears in
// `watch`, and returns its exit status (-1 when it did not exit by itself,
// -2 when no such file appeared before it ended).
int stopwhilewriting(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                     const std::string& watch, int signal);
// Whether `folder` holds a hidden temporary file of ours.
bool hastemporary(const std::string& folder);

// The settings folder (XDG_CONFIG_HOME) set to `folder` for the scope's
// lifetime, and the current folder, which a run changes, put back at its end.
class SettingsHome {
public:
    explicit SettingsHome(const std::string& folder);
    ~SettingsHome();
    SettingsHome(const SettingsHome&) = delete;
    SettingsHome& operator=(const SettingsHome&) = delete;
    // Back to the folder that was current at the start (a run changes it).
    void restorefolder() const;

private:
    std::filesystem::path current_;
    std::string saved_;
    bool had_ = false;
};

// A test that works in a fresh private folder `dir`, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchfolder(); }
    // KELVOR_KEEP_SCRATCH keeps the folder, so that what a test made can be
    // looked at (scripts/render_charts.sh renders the workbooks).
    void TearDown() override {
        if (std::getenv("KELVOR_KEEP_SCRATCH") == nullptr) std::filesystem::remove_all(dir);
    }
    std::string dir;
};

}  // namespace kelvor::test
