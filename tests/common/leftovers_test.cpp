// What a killed process of ours left is removed by a later run, and only
// that: names of ours that nobody holds locked. The id in a name decides
// nothing: a process of another PID namespace, or of another machine sharing
// the folder, may carry the id of one that ended here, and an ended run's id
// may be taken by a live process.
#include "common/platform/leftovers.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/notwritten.h"
#include "common/platform/outputfile.h"
#include "common/platform/tempfolder.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;
using kelvor::platform::LeftoverName;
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

// A live owner's lock on `path`, as a run holds it: shared, on an open file
// of its own (a lock of this very process still bars the sweep, which takes
// its own).
struct Held {
    explicit Held(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(fd, 0) << path;
        EXPECT_EQ(::flock(fd, LOCK_SH), 0) << path;
    }
    ~Held() { ::close(fd); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    int fd;
};

class Leftovers : public kelvor::test::ScratchFolderTest {};

}  // namespace

TEST(LeftoverNames, OneReadingOfTheNames) {
    using Kind = LeftoverName::Kind;
    const struct {
        std::string name;
        bool ours;
        Kind kind;
        std::string target;
        bool lockedform;
    } cases[] = {
        {"kelvor-4711-Ab3dE9", true, Kind::workfolder, "", true},
        {".res.sav.kelvor-4711-Ab3dE9", true, Kind::temporary, "res.sav", true},
        {".res.sav.kelvor-4711-Ab3dE9.sav", true, Kind::temporary, "res.sav", true},
        {".my results.RData.kelvor-4711-Ab3dE9.RData", true, Kind::temporary, "my results.RData", true},
        {".res.sav.kelvor-Ab3dE9.sav", true, Kind::temporary, "res.sav", false},  // an older run's: no id
        {".a.kelvor-1-Ab3dE9.kelvor-2-Zz9Zz9", true, Kind::temporary, "a.kelvor-1-Ab3dE9", true},
        {"kelvor-Ab3dE9", false, Kind::workfolder, "", false},                         // a folder handed to R: no id
        {"kelvor-4711-Ab3dE9x", false, Kind::workfolder, "", false},                   // more than mkdtemp's six
        {"kelvor-4711-Ab3", false, Kind::workfolder, "", false},                       // fewer
        {"mine-4711-Ab3dE9", false, Kind::workfolder, "", false},                      // not our stem
        {"res.sav.kelvor-4711-Ab3dE9", false, Kind::workfolder, "", false},            // not hidden
        {".kelvor-Ab3dE9", false, Kind::workfolder, "", false},                        // a companion's own, no target
        {".res.sav.kelvor-4711-Ab3dE9.sav.mine", false, Kind::workfolder, "", false},  // more than an extension
        {".res.sav.kelvor-4711-Ab3dE9sav", false, Kind::workfolder, "", false},
        {".res.sav.kelvor-4711-Ab3d", false, Kind::workfolder, "", false},
        {".res.sav.kelvor-4711-Ab3dE9.", false, Kind::workfolder, "", false},
        {"", false, Kind::workfolder, "", false},
    };
    for (const auto& c : cases) {
        const auto name = kelvor::platform::parseleftover(c.name);
        ASSERT_EQ(name.has_value(), c.ours) << c.name;
        // The "not written" line shows a hidden temporary as its target, by the same reading.
        EXPECT_EQ(kelvor::usersname("/d/" + c.name), "/d/" + (c.ours && c.kind == Kind::temporary ? c.target : c.name))
            << c.name;
        if (!name) continue;
        EXPECT_EQ(name->kind, c.kind) << c.name;
        EXPECT_EQ(name->target, c.target) << c.name;
        EXPECT_EQ(name->lockedform, c.lockedform) << c.name;
    }
}

TEST_F(Leftovers, HiddenFilesBesideAnOutputGoOnlyWhenNobodyHoldsThem) {
    const std::string ended = endedid(), live = std::to_string(::getpid());
    const struct {
        std::string name;
        bool held, removed;
    } cases[] = {
        {".res.sav.kelvor-" + ended + "-Ab3dE9", false, true},
        {".res.sav.kelvor-" + ended + "-Ab3dE9.sav", false, true},
        {".res.sav.kelvor-" + live + "-Ab3dE8.sav", false, true},   // a live id, but nobody holds it
        {".res.sav.kelvor-" + ended + "-Ab3dE7.sav", true, false},  // held by a run whose id means nothing here
        {".res.sav.kelvor-" + live + "-Ab3dE6.sav", true, false},
        {".res.sav.kelvor-Ab3dE9.sav", false, false},                     // no owner named
        {".other.sav.kelvor-" + ended + "-Ab3dE9.sav", false, false},     // another output's
        {"res.sav.kelvor-" + ended + "-Ab3dE9", false, false},            // not hidden
        {".res.sav.kelvor-" + ended + "-Ab3dE9.sav.mine", false, false},  // more than an extension
        {".res.sav.kelvor-" + ended + "-Ab3d", false, false},             // not mkstemp's six
    };
    std::vector<std::unique_ptr<Held>> holders;
    for (const auto& c : cases) {
        writefile(dir + "/" + c.name, "x");
        if (c.held) holders.push_back(std::make_unique<Held>(dir + "/" + c.name));
    }
    // A link of that name is no file of ours: neither it nor what it points to goes.
    writefile(dir + "/keep.txt", "x");
    fs::create_symlink(dir + "/keep.txt", dir + "/.res.sav.kelvor-" + ended + "-Zz9Zz9");
    kelvor::platform::removeabandonedtemporaries(dir + "/res.sav");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir + "/.res.sav.kelvor-" + ended + "-Zz9Zz9"));
    EXPECT_TRUE(fs::exists(dir + "/keep.txt"));
}

TEST_F(Leftovers, WorkFoldersGoOnlyWhenNobodyHoldsTheirLock) {
    const std::string ended = endedid(), live = std::to_string(::getpid());
    fs::create_directories(dir + "/elsewhere");
    writefile(dir + "/elsewhere/keep.txt", "x");
    writefile(dir + "/elsewhere/" + kelvor::platform::kWorkLockName, "");
    const struct {
        std::string name;
        bool lockfile, held, removed;
    } cases[] = {
        {"kelvor-" + ended + "-Ab3dE9", true, false, true},
        {"kelvor-" + live + "-Ab3dE8", true, false, true},     // a live id, but nobody holds it
        {"kelvor-" + ended + "-Ab3dE7", true, true, false},    // held by a run whose id means nothing here
        {"kelvor-" + ended + "-Ab3dE6", false, false, false},  // no lock file: one being made, or an older run's
        {"kelvor-Ab3dE9", true, false, false},                 // handed to R: no id
        {"kelvor-" + ended + "-Ab3dE9x", true, false, false},
        {"mine-" + ended + "-Ab3dE9", true, false, false},
    };
    std::vector<std::unique_ptr<Held>> holders;
    for (const auto& c : cases) {
        const std::string folder = dir + "/" + c.name;
        fs::create_directories(folder + "/R/Rtmp1x2y3z");
        writefile(folder + "/R/Rtmp1x2y3z/f", "x");
        if (c.lockfile) writefile(folder + "/" + kelvor::platform::kWorkLockName, "");
        if (c.held) holders.push_back(std::make_unique<Held>(folder + "/" + kelvor::platform::kWorkLockName));
    }
    // A link of that name is no folder of ours: neither it nor what it points to goes.
    fs::create_directory_symlink(dir + "/elsewhere", dir + "/kelvor-" + ended + "-Zz9Zz9");
    kelvor::platform::removeabandonedfolders(dir);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir + "/kelvor-" + ended + "-Zz9Zz9"));
    EXPECT_TRUE(fs::exists(dir + "/elsewhere/keep.txt"));
}

// What this process makes it holds while it is its own, so that another
// run's sweep passes it over; once done with, nothing is left, the lock
// file neither.
TEST_F(Leftovers, OurOwnWorkFolderAndTemporariesAreHeldWhileOurs) {
    kelvor::platform::TempFolder work;
    ASSERT_TRUE(work.create(dir));
    const std::string made = work.newFile("w", ".txt");
    ASSERT_FALSE(made.empty());
    kelvor::platform::OutputFile written, reserved;
    ASSERT_EQ(written.open(dir + "/out.txt"), 0);
    ASSERT_TRUE(written.write("new", false));
    ASSERT_EQ(reserved.reserve(dir + "/sc.sav", ".sav"), 0);
    // A companion puts a file of its own in place of the reserved name.
    const std::string companions = dir + "/.kelvor-Zz9Zz9";
    writefile(companions, "from the companion");
    fs::rename(companions, reserved.writingpath());
    ASSERT_TRUE(reserved.relock());
    // Finished but not yet in place: still held.
    ASSERT_EQ(written.finish(), 0);

    kelvor::platform::removeabandonedfolders(dir);
    kelvor::platform::removeabandonedtemporaries(dir + "/out.txt");
    kelvor::platform::removeabandonedtemporaries(dir + "/sc.sav");
    EXPECT_TRUE(fs::exists(made));
    EXPECT_TRUE(fs::exists(written.writingpath()));
    EXPECT_EQ(kelvor::test::readfile(reserved.writingpath()), "from the companion");

    EXPECT_EQ(written.place(), 0);
    EXPECT_EQ(reserved.place(), 0);
    work.removeAll();
    EXPECT_EQ(kelvor::test::readfile(dir + "/out.txt"), "new");
    EXPECT_EQ(kelvor::test::readfile(dir + "/sc.sav"), "from the companion");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// A work folder that holds something we did not make stays when we are
// done, with its lock file, for a later run to remove once we have ended.
TEST_F(Leftovers, AWorkFolderLeftWithForeignFilesIsSweptOnceItsRunEnds) {
    const pid_t child = ::fork();
    if (child == 0) {
        kelvor::platform::TempFolder work;
        if (!work.create(dir)) ::_exit(1);
        writefile(work.path() + "/unknown", "x");
        work.removeAll();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    kelvor::platform::removeabandonedfolders(dir);
    EXPECT_TRUE(fs::is_empty(dir));
}
