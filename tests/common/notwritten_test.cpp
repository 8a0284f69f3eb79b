// The "not written" line every program gives, and the user's name for a
// name reserved for another program.
#include "common/notwritten.h"

#include <cerrno>
#include <gtest/gtest.h>

#include "common/platform/outputfile.h"
#include "tests/support/scratch.h"

using namespace kelvor;

TEST(NotWritten, NamesTheFileAndTheSystemsReason) {
    // The reason is compared with the system's own English error text, so these cases depend on
    // the platform's wording and the locale.
    EXPECT_EQ(notwritten("/data/out.sav", ENOSPC), "/data/out.sav not written - No space left on device");
    EXPECT_EQ(notwritten("out.txt", EACCES), "out.txt not written - Permission denied");
    // The reason may also come as ready text, which is used unchanged.
    EXPECT_EQ(notwritten("out.txt", "Read-only file system"), "out.txt not written - Read-only file system");
    // An error number of 0 names no failure, so the line falls back to the input/output error
    // instead of reporting success as the reason.
    EXPECT_EQ(notwritten("out.txt", 0), "out.txt not written - Input/output error");
}

TEST(NotWritten, AReservedNameIsShownAsItsTarget) {
    // A reservation is a leading dot, the target, ".kelvor-", an optional process number, six
    // letters or digits and perhaps an extension. "Ab3-Y9" has six characters but fails on its
    // hyphen. Only the last part of the path is examined, so a folder called ".kelvor-d" changes
    // nothing.
    const struct {
        std::string path, shown;
    } cases[] = {
        {"/d/.sc.1.xlsx.kelvor-Ab3xY9.xlsx", "/d/sc.1.xlsx"},
        {"/d/.g.sav.kelvor-000000.sav", "/d/g.sav"},
        {".res.rda.kelvor-zzzzzz.rda", "res.rda"},
        {"/d/.out.txt.kelvor-Ab3xY9", "/d/out.txt"},
        {"/d/.sc.1.xlsx.kelvor-4711-Ab3xY9.xlsx", "/d/sc.1.xlsx"},
        {"/d/.out.txt.kelvor-4711-Ab3xY9", "/d/out.txt"},
        // Names that are not reservations stand as they are.
        {"/d/sc.1.xlsx", "/d/sc.1.xlsx"},
        {"/d/.kelvor-Ab3xY9", "/d/.kelvor-Ab3xY9"},
        {"/d/.x.kelvor-Ab3", "/d/.x.kelvor-Ab3"},
        {"/d/.x.kelvor-Ab3-Y9.xlsx", "/d/.x.kelvor-Ab3-Y9.xlsx"},
        {"/d/.x.kelvor-Ab3xY9xlsx", "/d/.x.kelvor-Ab3xY9xlsx"},
        {"/d/x.kelvor-Ab3xY9.xlsx", "/d/x.kelvor-Ab3xY9.xlsx"},
        {"/.kelvor-d/plain.txt", "/.kelvor-d/plain.txt"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(usersname(c.path), c.shown) << c.path;
    // notwritten applies the same translation itself, so callers can pass the path they were
    // writing to.
    EXPECT_EQ(notwritten("/d/.sc.1.xlsx.kelvor-Ab3xY9.xlsx", ENOSPC),
              "/d/sc.1.xlsx not written - No space left on device");
}

// What the output files really reserve turns back into their target.
class NotWrittenReserved : public test::ScratchFolderTest {};

TEST_F(NotWrittenReserved, TheOutputFilesOwnReservation) {
    // The empty extension covers reservations that end right after the random characters.
    for (const char* extension : {".xlsx", ".sav", ""}) {
        platform::OutputFile file;
        const std::string target = dir + "/scores.1" + extension;
        ASSERT_EQ(file.reserve(target, extension), 0);
        // Without this the next check would prove little, since usersname returns an ordinary name
        // unchanged.
        EXPECT_NE(file.writingpath(), target);
        EXPECT_EQ(usersname(file.writingpath()), target) << file.writingpath();
        // Gives the reservation up, as it is never put in place here.
        file.discard();
    }
}
