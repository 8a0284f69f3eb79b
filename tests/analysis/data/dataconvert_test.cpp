// What the data phase says when kelinput does not convert a file: kelinput's
// own marked line, whatever else stands on its standard error, or our line
// for how it ended.
#include "analysis/data/dataconvert.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace kelvor {
namespace {

TEST(ConverterRefusal, OnlyTheMarkedLineIsTheReason) {
    struct Case {
        std::string messages;
        std::string reason;
    };
    const Case cases[] = {
        {"kelinput - The file /d/e.rda is empty. Save it again.\n", "The file /d/e.rda is empty. Save it again."},
        // The toolkit's warnings and a sheet's warnings stand beside it.
        {"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'\n"
         "kelinput - The file /d/bad2.sav is an SPSS data file (.sav) that cannot be read: the file's timestamp "
         "string is invalid.\r\n",
         "The file /d/bad2.sav is an SPSS data file (.sav) that cannot be read: the file's timestamp string is "
         "invalid."},
        {"Warning: the formula in cell F4 of sheet Ratings cannot be evaluated; the cell is read as empty.\n", ""},
        {"QStandardPaths: XDG_RUNTIME_DIR not set\n", ""},
        {"kelinput - \n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(converterrefusal(c.messages), c.reason) << c.messages;
}

TEST(ConverterRefusal, WithoutItsLineOurLineSaysHowKelinputEnded) {
    platform::ProcessResult crashed;
    crashed.started = true;
    crashed.signal = SIGSEGV;
    EXPECT_EQ(convertfailure("e.rda", crashed),
              "The conversion of e.rda failed: kelinput ended on signal 11 (Segmentation fault) without converting "
              "it.");
    platform::ProcessResult failed;
    failed.started = true;
    failed.exitStatus = 1;
    EXPECT_EQ(convertfailure("e.rda", failed),
              "The conversion of e.rda failed: kelinput ended with status 1 and gave no reason.");
    platform::ProcessResult empty;
    empty.started = true;
    empty.exitStatus = 0;
    EXPECT_EQ(convertfailure("e.rda", empty), "The conversion of e.rda gave no data: kelinput wrote nothing from it.");
}

}  // namespace
}  // namespace kelvor
