// What a killed process of ours left is removed by a later run, and only
// that: names of ours whose owner no longer runs.
#include "common/platform/leftovers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratch.h"

namespace fs = std::filesystem;
using kelvor::test::writefile;

namespace {

// The id of a process that ran and is gone.
std::string endedid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return std::to_string(child);
}

class Leftovers : public kelvor::test::ScratchFolderTest {};

}  // namespace

TEST_F(Leftovers, HiddenFilesBesideAnOutputGoOnlyWhenTheirOwnerIsGone) {
    const std::string ended = endedid(), live = std::to_string(::getpid());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".res.sav.kelvor-" + ended + "-Ab3dE9", true},
        {".res.sav.kelvor-" + ended + "-Ab3dE9.sav", true},
        {".res.sav.kelvor-" + live + "-Ab3dE9.sav", false},        // a run still going
        {".res.sav.kelvor-Ab3dE9.sav", false},                     // no owner named
        {".other.sav.kelvor-" + ended + "-Ab3dE9.sav", false},     // another output's
        {"res.sav.kelvor-" + ended + "-Ab3dE9", false},            // not hidden
        {".res.sav.kelvor-" + ended + "-Ab3dE9.sav.mine", false},  // more than an extension
        {".res.sav.kelvor-" + ended + "-Ab3d", false},             // not mkstemp's six
    };
    for (const auto& c : cases) writefile(dir + "/" + c.name, "x");
    kelvor::platform::removeabandonedtemporaries(dir + "/res.sav");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir + "/" + c.name), !c.removed) << c.name;
}

TEST_F(Leftovers, WorkFoldersGoOnlyWhenTheirOwnerIsGone) {
    const std::string ended = endedid(), live = std::to_string(::getpid());
    fs::create_directories(dir + "/elsewhere");
    writefile(dir + "/elsewhere/keep.txt", "x");
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"kelvor-" + ended + "-Ab3dE9", true},   {"kelvor-" + live + "-Ab3dE9", false}, {"kelvor-Ab3dE9", false},
        {"kelvor-" + ended + "-Ab3dE9x", false}, {"mine-" + ended + "-Ab3dE9", false},
    };
    for (const auto& c : cases) {
        fs::create_directories(dir + "/" + c.name + "/R/Rtmp1x2y3z");
        writefile(dir + "/" + c.name + "/R/Rtmp1x2y3z/f", "x");
    }
    // A link of that name is no folder of ours: neither it nor what it points to goes.
    fs::create_directory_symlink(dir + "/elsewhere", dir + "/kelvor-" + ended + "-Zz9Zz9");
    kelvor::platform::removeabandonedfolders(dir);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir + "/kelvor-" + ended + "-Zz9Zz9"));
    EXPECT_TRUE(fs::exists(dir + "/elsewhere/keep.txt"));
}
