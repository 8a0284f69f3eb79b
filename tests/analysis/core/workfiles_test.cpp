/*
 * Exercises the work files at two levels: plain descriptors read and written at positions counted
 * from 1, and numbered slots that keep a descriptor, a path and a position. Slot operations report
 * a failure to the sink they are given and return false. In most slot tests that sink belongs to
 * the run, so a failure also stops the run and appears among the host's lines. One test uses its
 * own sink to show that the slots do not depend on a run.
 */
#include "analysis/core/workfiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "analysis/core/errorreporter.h"
#include "analysis/core/specerrors.h"
#include "common/numbertext.h"
#include "tests/analysis/core/storetest.h"

using namespace kelvor;
using test::StoreRun;

namespace {
std::vector<unsigned char> bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The run's side of the slot operations: its failures, a problem shown as the run shows it.
struct RunSlotFailures : RunSink<WorkFileFailures> {
    using RunSink::RunSink;
    // The qualified name is needed: inside the class the plain name would find this member and not
    // the free function.
    void workfileproblem(const std::string& text) override { kelvor::workfileproblem(a_, text); }
};

// Counts through /proc, so it needs Linux. The iterator's own descriptor is in every count and
// cancels out when two counts are compared.
std::size_t openDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}
}  // namespace

TEST(LargeFiles, PositionOneIsTheFirstByteAndShortReadsKeepTheBuffer) {
    StoreRun r;
    const std::string path = r.dir + "/w.txt";
    int fd = openlargefile(path);
    ASSERT_GE(fd, 0);
    auto data = bytes("ABCDEFGH");
    ASSERT_TRUE(writelargefile(fd, 1, 8, data.data()));
    // Overwrites the third and fourth bytes, C and D, leaving ABxyEFGH in the file.
    ASSERT_TRUE(writelargefile(fd, 3, 2, bytes("xy").data()));

    std::vector<unsigned char> buffer(6, '.');
    std::int64_t got = -1;
    ASSERT_TRUE(readlargefile(fd, 1, 4, buffer.data(), got));
    EXPECT_EQ(got, 4);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "ABxy..");

    // A read that reaches the end reports what it got and leaves the rest alone.
    ASSERT_TRUE(readlargefile(fd, 6, 6, buffer.data(), got));
    // Only F, G and H lie from position 6 on. The y that follows them in the buffer is left from
    // the first read.
    EXPECT_EQ(got, 3);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "FGHy..");
    // Position 9 is just past the last byte. Reading there or further on succeeds with a count of
    // 0, so callers must look at the count and not only at the result.
    ASSERT_TRUE(readlargefile(fd, 9, 6, buffer.data(), got));
    EXPECT_EQ(got, 0);
    ASSERT_TRUE(readlargefile(fd, 100, 6, buffer.data(), got));
    EXPECT_EQ(got, 0);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "FGHy..");
    closelargefile(fd);
}

// Opening must not truncate: only the three bytes written change.
TEST(LargeFiles, OpeningAnExistingFileKeepsItsBytes) {
    StoreRun r;
    const std::string path = r.dir + "/old.txt";
    test::writefile(path, "0123456789");
    int fd = openlargefile(path);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(writelargefile(fd, 1, 3, bytes("abc").data()));
    closelargefile(fd);
    EXPECT_EQ(test::readfile(path), "abc3456789");
}

// Guards against positions being cut to 32 bits: 4 GiB + 100 would become 100, and 2 GiB + 100
// would turn negative.
TEST(LargeFiles, PositionsPastTwoAndFourGigabytes) {
    StoreRun r;
    const std::string path = r.dir + "/big.txt";
    int fd = openlargefile(path);
    ASSERT_GE(fd, 0);
    const std::int64_t twoGiB = std::int64_t{1} << 31, fourGiB = std::int64_t{1} << 32;
    // Pages that straddle each boundary; the file stays sparse.
    struct Case {
        std::int64_t position;
        std::string text;
    };
    const Case cases[] = {
        {twoGiB - 3, "2GiB:abcdef"},
        {twoGiB + 100, "Z"},
        {fourGiB - 3, "4GiB:abcdef"},
        {fourGiB + 100, "Q"},
    };
    // All the writes come before the first read, so a write that landed on another page would be
    // noticed.
    for (const Case& c : cases) {
        auto data = bytes(c.text);
        int error = 0;
        if (!writelargefile(fd, c.position, static_cast<std::int64_t>(data.size()), data.data(), &error)) {
            // Closed here because the skip leaves the test at once.
            closelargefile(fd);
            GTEST_SKIP() << "no sparse files this large here: " << std::strerror(error);
        }
    }
    for (const Case& c : cases) {
        std::vector<unsigned char> back(c.text.size());
        std::int64_t got = 0;
        ASSERT_TRUE(readlargefile(fd, c.position, static_cast<std::int64_t>(back.size()), back.data(), got));
        EXPECT_EQ(std::string(back.begin(), back.end()), c.text) << c.position;
    }
    // Single bytes read from inside the pages written across the boundaries:
    // position p is the byte at offset p - 1.
    struct Byte {
        std::int64_t position;
        char expected;
    };
    // The page at 2 GiB - 3 puts 2, G, i and B at the last four offsets below the boundary. B is
    // therefore at position 2 GiB, and the colon, at position 2 GiB + 1, is the first byte beyond
    // it.
    const Byte singles[] = {
        {twoGiB, 'B'}, {twoGiB + 1, ':'}, {fourGiB, 'B'}, {fourGiB + 1, ':'}, {fourGiB + 2, 'a'},
    };
    for (const Byte& b : singles) {
        unsigned char one = 0;
        std::int64_t got = 0;
        ASSERT_TRUE(readlargefile(fd, b.position, 1, &one, got));
        EXPECT_EQ(got, 1);
        EXPECT_EQ(one, static_cast<unsigned char>(b.expected)) << b.position;
    }
    closelargefile(fd);
}

// The valid slots are 0 to 20, both included. A refused slot number gives code 9 and stops the
// run, while an opened slot starts at position 1.
TEST(WorkFileSlots, SlotsZeroToTwentyOpenAndOthersAreRefused) {
    struct Case {
        int slot;
        bool opens;
    };
    const Case cases[] = {{0, true}, {20, true}, {21, false}, {-1, false}};
    for (const Case& c : cases) {
        // A fresh run for each case, since the stop and the shown lines of one case would
        // otherwise carry over to the next.
        StoreRun r;
        RunSlotFailures failures(r.a);
        const std::string path = r.dir + "/slot.txt";
        EXPECT_EQ(openworkfile(r.a.store.workfiles, path, c.slot, failures), c.opens) << c.slot;
        EXPECT_EQ(r.stopped(), !c.opens) << c.slot;
        if (c.opens) {
            EXPECT_GE(r.a.store.workfiles.slots[static_cast<std::size_t>(c.slot)].handle, 0);
            EXPECT_EQ(r.a.store.workfiles.slots[static_cast<std::size_t>(c.slot)].position, 1);
        } else {
            EXPECT_TRUE(r.showed("File open failure for \"" + path +
                                 "\" in openworkfile at or near line 1 is code 9 (Subscript out of range)"))
                << c.slot;
        }
    }
}

TEST(WorkFileSlots, AFileThatCannotBeCreatedIsReportedWithItsPath) {
    StoreRun r;
    RunSlotFailures failures(r.a);
    // A folder path through a plain file: even root cannot create this.
    test::writefile(r.dir + "/plain", "x");
    const std::string path = r.dir + "/plain/work.txt";
    EXPECT_FALSE(openworkfile(r.a.store.workfiles, path, 14, failures));
    EXPECT_TRUE(r.stopped());
    EXPECT_TRUE(r.showed("File open failure for \"" + path + "\" in openworkfile at or near line 2 is code" +
                         numbertext(ENOTDIR) + " (" + std::strerror(ENOTDIR) + ")"));
}

// /dev/full opens normally and fails each write with ENOSPC, so the failure comes from the write
// and not from the open.
TEST(WorkFileSlots, AWriteThatFailsStopsTheRunNamingThePath) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    StoreRun r;
    RunSlotFailures failures(r.a);
    ASSERT_TRUE(openworkfile(r.a.store.workfiles, "/dev/full", 5, failures));
    const auto page = bytes("a page of observations");
    EXPECT_FALSE(
        workfilewrite(r.a.store.workfiles, 5, 1, static_cast<std::int64_t>(page.size()), page.data(), failures));
    EXPECT_TRUE(r.stopped());
    EXPECT_TRUE(r.showed("File write failure for \"/dev/full\" in workfilewrite"));
    EXPECT_TRUE(r.showed(std::strerror(ENOSPC)));
}

// Slots of their own and a sink of the test's: every failure reaches the
// sink with its path, and nothing of the run is touched.
TEST(WorkFileSlots, FailuresGoToTheSinkGivenAndNotToTheRun) {
    // Internal errors and general failures go into one list and work-file problems into another,
    // so the test can tell which of these two ways a failure took.
    struct Recording : WorkFileFailures {
        std::vector<std::string> internal, problems;
        void internalerror(const std::string& where) override { internal.push_back(where); }
        void failure(int, const std::string& text, const std::string&) override { internal.push_back(text); }
        void workfileproblem(const std::string& text) override { problems.push_back(text); }
    };
    StoreRun r;
    Recording sink;
    WorkFiles slots;
    test::writefile(r.dir + "/plain", "x");
    const std::string blocked = r.dir + "/plain/work.txt";
    // A slot number out of range and the failed read below go to the internal list; the blocked
    // path and the failed write go to the problems.
    EXPECT_FALSE(openworkfile(slots, r.dir + "/w.txt", 21, sink));
    EXPECT_FALSE(openworkfile(slots, blocked, 3, sink));
    unsigned char b = 0;
    std::int64_t got = 0;
    EXPECT_FALSE(workfileread(slots, 4, 1, 1, &b, got, sink));
    EXPECT_FALSE(workfilewrite(slots, 4, 1, 1, &b, sink));

    // The path is empty in the read failure because slot 4 was never opened and has no name to
    // give. The code is EBADF, as for any bad descriptor.
    const std::vector<std::string> internal = {
        "File open failure for \"" + r.dir +
            "/w.txt\" in openworkfile at or near line 1 is code 9 (Subscript out of range)",
        "File read failure for \"\" in workfileread at or near line 1 is code" + numbertext(EBADF) + " (" +
            std::strerror(EBADF) + ")"};
    const std::vector<std::string> problems = {
        "File open failure for \"" + blocked + "\" in openworkfile at or near line 2 is code" + numbertext(ENOTDIR) +
            " (" + std::strerror(ENOTDIR) + ")",
        "File write failure for \"\" in workfilewrite at or near line 1 is code" + numbertext(EBADF) + " (" +
            std::strerror(EBADF) + ")"};
    EXPECT_EQ(sink.internal, internal);
    EXPECT_EQ(sink.problems, problems);
    EXPECT_FALSE(r.stopped());
    EXPECT_TRUE(r.host.lines.empty());
    // A failed open leaves the slot closed, not half set up.
    EXPECT_EQ(slots.slots[3].handle, -1);
}

// A read on a slot that was never opened stops the run instead of passing as an empty read.
TEST(WorkFileSlots, ReadingOrWritingAClosedSlotIsReported) {
    StoreRun r;
    RunSlotFailures failures(r.a);
    unsigned char b = 0;
    std::int64_t got = 0;
    EXPECT_FALSE(workfileread(r.a.store.workfiles, 3, 1, 1, &b, got, failures));
    EXPECT_TRUE(r.stopped());
    EXPECT_TRUE(r.showed("File read failure for \"\" in workfileread"));
}

TEST(WorkFileSlots, ClosingIsHarmlessOnUnopenedClosedOrInvalidSlots) {
    StoreRun r;
    RunSlotFailures failures(r.a);
    // Noted beforehand because the tests may be started without standard input, and then the check
    // at the end would mean nothing.
    const bool stdinOpen = ::fcntl(0, F_GETFD) != -1;
    closeworkfile(r.a.store.workfiles, 1);   // never opened
    closeworkfile(r.a.store.workfiles, 21);  // no such slot
    closeworkfile(r.a.store.workfiles, -5);
    ASSERT_TRUE(openworkfile(r.a.store.workfiles, r.dir + "/c.txt", 19, failures));
    closeworkfile(r.a.store.workfiles, 19);
    // The first close set the handle to -1, so the second has no descriptor to close. Without that
    // it could close a file that had since been given the same number.
    closeworkfile(r.a.store.workfiles, 19);  // twice
    EXPECT_EQ(r.a.store.workfiles.slots[19].handle, -1);
    EXPECT_FALSE(r.stopped());
    if (stdinOpen) {
        EXPECT_NE(::fcntl(0, F_GETFD), -1);  // no stray close of descriptor 0
    }
}

TEST(WorkFileSlots, OpeningAnOpenSlotAgainGivesUpTheOldFile) {
    StoreRun r;
    RunSlotFailures failures(r.a);
    ASSERT_TRUE(openworkfile(r.a.store.workfiles, r.dir + "/first.txt", 14, failures));
    // Taken while the slot holds its first file. Each reopening must close one descriptor for the
    // one it opens; a leak would add five by the end.
    const std::size_t before = openDescriptors();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(openworkfile(r.a.store.workfiles, r.dir + "/again.txt", 14, failures));
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(r.a.store.workfiles.slots[14].path, r.dir + "/again.txt");
}

// Every read and write names its own position, so the slot's stored position plays no part in
// where the bytes go.
TEST(WorkFileSlots, WritesAndReadsGoThroughTheSlotAtAnyPosition) {
    StoreRun r;
    RunSlotFailures failures(r.a);
    ASSERT_TRUE(openworkfile(r.a.store.workfiles, r.dir + "/s.txt", 20, failures));
    const auto page = bytes("0123456789");
    ASSERT_TRUE(workfilewrite(r.a.store.workfiles, 20, 1, 10, page.data(), failures));
    ASSERT_TRUE(workfilewrite(r.a.store.workfiles, 20, 11, 10, page.data(), failures));
    // The slot's position is the caller's to move.
    EXPECT_EQ(r.a.store.workfiles.slots[20].position, 1);
    std::vector<unsigned char> back(4);
    std::int64_t got = 0;
    // The two pages lie end to end, so four bytes from position 9 take 8 and 9 from the first and
    // 0 and 1 from the second.
    ASSERT_TRUE(workfileread(r.a.store.workfiles, 20, 9, 4, back.data(), got, failures));
    EXPECT_EQ(std::string(back.begin(), back.end()), "8901");
}
