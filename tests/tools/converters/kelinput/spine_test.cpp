// kelinput's text rules: the command-line path, the joining rule, the label
// cleaner, counts, source names, the error label and the line writer.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "common/textutil.h"
#include "tests/support/scratch.h"
#include "tools/converters/kelinput/messages.h"
#include "tools/converters/kelinput/output.h"
#include "tools/converters/kelinput/startup.h"

namespace kelvor::kelinput {
namespace {

TEST(KelinputText, StripquotesGivesTheBarePath) {
    const std::pair<std::string, std::string> cases[] = {
        {" \"/d/a b.txt\" ", "/d/a b.txt"},
        {"'/d/a b.txt'", "/d/a b.txt"},
        {"\" ' /d/x.txt ' \"", "/d/x.txt"},
        {"/d/q'", "/d/q"},
        {" ' \" ", ""},
        {"/d/plain.txt", "/d/plain.txt"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(stripquotes(in), out) << in;
}

TEST(KelinputText, JoiningRule) {
    struct Case {
        std::vector<std::string> items;
        bool listline;
        std::string joined;
    };
    const Case cases[] = {
        {{"a", "", ""}, true, ";a\t\t"},   {{"a", "b "}, true, ";a\tb"},          {{}, true, ";"}, {{}, false, ""},
        {{"1", " ", ""}, false, "1\t \t"}, {{"x y", "a\tb"}, false, "x y\ta\tb"},
    };
    for (const Case& c : cases) EXPECT_EQ(joinfields(c.items, c.listline), c.joined) << c.joined;
}

TEST(KelinputText, ValidcodeLeavesSingleBlanksBetweenWords) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Age of\tperson \r\n", "Age of person"},
        {" \t\r\n ", ""},
        {"", ""},
        {"a\x01\x1f"
         "b",
         "a b"},
        {"Zoë  Öz", "Zoë Öz"},
    };
    KelinputState s;
    for (const auto& [in, out] : cases) {
        std::string text = in;
        collapseblanks(s, text);
        EXPECT_EQ(text, out) << in;
    }
    s.abort = -1;
    std::string untouched = " a ";
    collapseblanks(s, untouched);
    EXPECT_EQ(untouched, " a ");
}

TEST(KelinputText, CountsAndSourceNames) {
    EXPECT_EQ(counttext(120), " 120");
    EXPECT_EQ(counttext(0), " 0");
    EXPECT_EQ(counttext(-1), "-1");
    const std::pair<std::string, std::string> names[] = {
        {"/d/run.2/panel", "panel"},
        {"/data/wave.1/scores", "scores"},
        {"/data/scores.sav", "scores"},
        {"/data/a.b.sav", "a.b"},
        {"panel", "panel"},
    };
    for (const auto& [path, name] : names) EXPECT_EQ(sourcenameof(path), name) << path;
}

TEST(KelinputText, ErrorLabelShowsTheNumberInHexadecimal) {
    EXPECT_EQ(errorlabel("wfprint at Line:", 30, 28, "No space left on device"),
              "wfprint at Line: 30 Error: 1C No space left on device");
    EXPECT_EQ(errorlabel("Main at Line:", 60, 2, "No such file"), "Main at Line: 60 Error: 2 No such file");
}

TEST(KelinputText, CaptionAndSpreadsheetVersion) {
    KelinputState s;
    s.package = "SPSS";
    s.datafile = "/d/x.sav";
    s.worksheet = "4";
    // A help file that is not there is not named.
    s.helpfile = "/no/such/folder/kelvor.chm";
    EXPECT_EQ(convertermessagecaption(s), "kelinput 3.87.0 : SPSS : /d/x.sav :  : 4");
    const std::string dir = test::scratchfolder();
    s.helpfile = dir + "/kelvor.chm";
    test::writefile(s.helpfile, "help");
    EXPECT_EQ(convertermessagecaption(s), "kelinput 3.87.0 : SPSS : /d/x.sav : " + s.helpfile + " : 4");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(convertermessagetext(s, "kelinput - x"), "kelinput - x");
    s.spreadsheetversion = "not found";
    EXPECT_EQ(convertermessagetext(s, "kelinput - x"), "kelinput - x (XL-not found)");
}

class LineWriter : public test::ScratchFolderTest {};

TEST_F(LineWriter, OneCallIsOneLineEndedByCrLf) {
    KelinputState s;
    const std::string path = dir + "/out.txt";
    s.output = std::fopen(path.c_str(), "wb");
    ASSERT_NE(s.output, nullptr);
    writeoutputline(s, ";a\tb  ");
    writeoutputline(s, "1\t\t");
    writeoutputline(s, "x\ny\rz");
    s.abort = -1;
    writeoutputline(s, "not written");
    std::fclose(s.output);
    EXPECT_EQ(test::readfile(path), ";a\tb\r\n1\t\t\r\nx y z\r\n");
}

// The output on a full disk (/dev/full): one line names the work file and
// gives the system's reason, whether a line or the closing finds it.
TEST_F(LineWriter, AFullDiskNamesTheFileAndTheReason) {
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    const std::string expected = "kelinput - " + dir + "/work.txt not written - No space left on device\n";
    KelinputState s;
    s.workfile = dir + "/work.txt";
    s.output = std::fopen("/dev/full", "wb");
    ASSERT_NE(s.output, nullptr);
    std::setvbuf(s.output, nullptr, _IONBF, 0);
    testing::internal::CaptureStderr();
    writeoutputline(s, "1\t2");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    EXPECT_EQ(s.abort, -1);
    std::fclose(s.output);

    KelinputState closing;
    closing.workfile = dir + "/work.txt";
    closing.output = std::fopen("/dev/full", "wb");
    ASSERT_NE(closing.output, nullptr);
    testing::internal::CaptureStderr();  // which flushes every stream: first
    writeoutputline(closing, "1\t2");    // held in the buffer
    closing.converted = true;
    EXPECT_EQ(endrun(closing), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

TEST(Messages, UnattendedFatalMessageGoesToStandardErrorAndTakesCancel) {
    KelinputState s;
    bool shown = false;
    s.window = [&](KelinputState&, const std::string&, int) { shown = true; };
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    testing::internal::CaptureStderr();
    fatalmessage(s, "Please start kelinput from Minikel");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelinput - Please start kelinput from Minikel\n");
    EXPECT_EQ(s.abort, -1);
    EXPECT_FALSE(shown);
    // A message that offers no Cancel leaves the flag as it was.
    s.abort = 0;
    testing::internal::CaptureStderr();
    showconvertermessage(s, "question", 1, 7);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.abort, 0);
    EXPECT_EQ(s.helpcontext, 7);
}

}  // namespace
}  // namespace kelvor::kelinput
