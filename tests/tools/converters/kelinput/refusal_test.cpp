// Every refusal is one line on standard error that names the file, says
// what it is and how to save it in a form that is read; an exception that
// would leave the program ends the run as such a refusal.
#include "tools/converters/kelinput/refusal.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

#include "common/platform/process.h"
#include "tests/tools/converters/conversiontest.h"
#include "tools/converters/kelinput/startup.h"

namespace kelvor::kelinput {
namespace {

using Refusal = test::ConversionTest;

std::string fixture(const std::string& name) { return test::readfile(std::string(KELVOR_FIXTURES) + "/" + name); }

TEST_F(Refusal, EachKindOfWrongFileIsOneLineThatSaysWhatToDo) {
    struct Case {
        const char* package;
        const char* name;
        std::string bytes;
        std::string line;  // after the file's path
    };
    const std::string spss =
        "Save the data again from SPSS or PSPP as an SPSS data file (.sav), and name that file "
        "in Data=.";
    const std::string text =
        ". Data= reads text files as they are: give it an ending such as .txt and name it in Data=.";
    const Case cases[] = {
        {"SPSS", "e.sav", "", " is empty. " + spss},
        {"SPSS", "t.sav", "person,item\r\n1,2\r\n", " is a text file, not an SPSS data file (.sav)" + text},
        {"SPSS", "d.sav", "<stata_dta><header>",
         " is not an SPSS data file (.sav); it is a Stata data file (.dta). Give it the ending .dta and name it in "
         "Data=."},
        {"SPSS", "p.sav", fixture("pspp-portable.por"),
         " is not an SPSS data file (.sav); it is an SPSS portable file (.por). It is not read: open it in SPSS or "
         "PSPP, save it as an SPSS data file (.sav), and name the .sav file in Data=."},
        {"SAS", "x.sas7bdat", fixture("haven-sas-transport.xpt"),
         " is not a SAS data set (.sas7bdat); it is a SAS transport file (.xpt). It is not read: open it in SAS or R "
         "and save it as a SAS data set (.sas7bdat), a Stata file (.dta) or text, and name that file in Data=."},
        {"SAS", "e.sas7bdat", "",
         " is empty. Save the data again from SAS as a SAS data set (.sas7bdat), and name that file in Data=."},
        {"STATA", "e.dta", "",
         " is empty. Save the data again from Stata as a .dta file of version 13 or earlier, and name that file in "
         "Data=."},
        {"STATA", "s.dta", fixture("pspp-decimals.sav"),
         " is not a Stata data file (.dta); it is an SPSS data file (.sav). Give it the ending .sav and name it in "
         "Data=."},
        {"Excel", "t.xlsx", "person\titem\n", " is a text file, not a workbook (.xlsx or .xls)" + text},
        {"Excel", "e.xlsx", "",
         " is empty. Save the data again from the spreadsheet program as an .xlsx workbook, and name that file in "
         "Data=."},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        test::writefile(path, c.bytes);
        convert(c.package, path);
        EXPECT_EQ(err, "kelinput - The file " + path + c.line + "\n") << c.name;
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(output, "") << c.name;
    }
}

// With R on PATH: what is no workspace is refused before R is started; a
// workspace R cannot load is refused with R's reason.
TEST_F(Refusal, RWorkspacesThatAreEmptyOtherFilesOrCutShort) {
    if (platform::findProgram("Rscript").empty()) GTEST_SKIP() << "R is not on PATH";
    const std::string r =
        "Save the data again in R with save(), for example save(x, file = \"data.rda\"), and name "
        "that file in Data=.";
    test::writefile(dir + "/e.rda", "");
    convert("R", dir + "/e.rda");
    EXPECT_EQ(err, "kelinput - The file " + dir + "/e.rda is empty. " + r + "\n");
    EXPECT_EQ(status, 1);
    test::writefile(dir + "/s.rda", fixture("pspp-decimals.sav"));
    convert("R", dir + "/s.rda");
    EXPECT_EQ(err, "kelinput - The file " + dir +
                       "/s.rda is not an R workspace (.rda); it is an SPSS data file "
                       "(.sav). Give it the ending .sav and name it in Data=.\n");
    const std::string full = dir + "/full.rda";
    ASSERT_EQ(platform::runAndWait("Rscript", {"-e", "x <- data.frame(a = 1:500); save(x, file = \"" + full + "\")"})
                  .exitStatus,
              0);
    test::writefile(dir + "/cut.rda", test::readfile(full).substr(0, 60));
    crlflines = false;
    convert("R", dir + "/cut.rda");
    EXPECT_EQ(err.rfind("kelinput - The file " + dir +
                            "/cut.rda is an R workspace (.rda) cut short: R stops "
                            "reading it before its end (R says: ",
                        0),
              0u)
        << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(status, 1);
}

TEST_F(Refusal, AnExceptionEndsTheRunAsARefusal) {
    struct Case {
        std::function<int()> run;
        std::string reason;
    };
    const Case cases[] = {
        {[]() -> int { throw std::bad_alloc(); }, "there is not enough memory for it"},
        {[]() -> int { throw std::runtime_error("a library failed"); }, "a library failed"},
        {[]() -> int { throw 7; }, "an unexpected failure"},
    };
    for (const Case& c : cases) {
        KelinputState s;
        s.datafile = "/d/big.xlsx";
        testing::internal::CaptureStderr();
        EXPECT_EQ(guardedmain(s, c.run), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "kelinput - The file /d/big.xlsx cannot be converted: " + c.reason + ".\n");
    }
    KelinputState s;
    EXPECT_EQ(guardedmain(s, [] { return 0; }), 0);
}

}  // namespace
}  // namespace kelvor::kelinput
