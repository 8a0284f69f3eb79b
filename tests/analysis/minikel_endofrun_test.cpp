// The end of a batch run: the run time, the notes of the estimation repeated,
// the report announced, exit status 0.
#include <gtest/gtest.h>

#include "runminikel.h"

using kelvor::test::runminikel;
using kelvor::test::writefile;

namespace {
class EndOfRun : public kelvor::test::ScratchFolderTest {};
}  // namespace

TEST_F(EndOfRun, BatchRunEndsWithTimeNotesAndReport) {
    struct Case {
        const char* extra;
        const char* note;
    };
    // The subset note depends on Subsets=, not on Tables=: both table settings repeat warning 5,
    // and bypassing the check gives warning 2 instead.
    const Case cases[] = {
        {"Tables=Y", "Warning (5)! Subset connection not verified"},
        {"Subsets=No", "Warning (2)! Subset checking bypassed"},
        {"Tables=N", "Warning (5)! Subset connection not verified"},
    };
    writefile(dir + "/spec.txt", "Facets = 2\nData = data.txt\n");
    for (const Case& c : cases) {
        auto run = runminikel({"spec.txt", "BATCH=Y", c.extra}, dir);
        EXPECT_EQ(run.status, 0) << c.extra;
        const std::size_t time = run.out.find("Analyzed in time of ");
        const std::size_t output = run.out.find("Output to " + dir + "/spec.out.txt");
        // Both texts must be found before their positions are compared: npos is the largest
        // size_t, so a missing report line would otherwise pass as coming after the time. The
        // notes are looked up in the error stream instead.
        ASSERT_NE(time, std::string::npos) << c.extra;
        ASSERT_NE(output, std::string::npos) << c.extra;
        EXPECT_LT(time, output);
        EXPECT_NE(run.err.find(c.note), std::string::npos) << c.extra;
    }
}
