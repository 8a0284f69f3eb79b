// The SPSS reader: .sav files written with ReadStat in the test become the
// description line, the count line, names, labels and one row per case.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/scratch.h"
#include "tests/tools/converters/conversiontest.h"
#include "tests/tools/converters/savfixture.h"
#include "tools/converters/kelinput/startup.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {
namespace {

using SpssReader = test::ConversionTest;

// The data file has no ending and its folder has a dot: the name must come out as panel, not be
// cut at the dot in run.2.
TEST_F(SpssReader, DictionaryAndCasesBecomeTheOutputLines) {
    fs::create_directories(dir + "/run.2");
    const std::string data = dir + "/run.2/panel";
    // A column is its name, text width (0 for a number), print format and label. The score label
    // holds a TAB, a line break and a trailing space: the first two become one space each and the
    // last is dropped, so the label stays one field on one line.
    test::writesav(data, {"Panel ratings",
                          {{"id", 0, "F8.0", "Person number"},
                           {"score", 0, "F8.2", "Score\tof the\r\nperson "},
                           {"name", 10, "A10", ""}},
                          {{"1", "3.5", "Ann"}, {"2", "", "Bo"}}});
    settime(data);
    const std::vector<std::string> expected = {
        "; " + data + "\tpanel\tPanel ratings",
        "; Cases: 2\tVariables: 3\tDate: 2024-03-05 14:07:09",
        ";id\tscore\tname",
        ";Person number\tScore of the person\t",
        "1\t3.50\tAnn",
        "2\t.\tBo",
    };
    EXPECT_EQ(convert("SPSS", data), expected);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
}

// The print format gives the decimals: 3.5 in F8.2 becomes 3.50. DATETIME20 does not turn its
// number into a date; 13000000000 comes out as it is.
TEST_F(SpssReader, ValuesFollowTheirPrintFormats) {
    const std::string data = dir + "/v.sav";
    test::writesav(data, {"",
                          {{"a", 0, "F8.2", ""},
                           {"b", 0, "F8.0", ""},
                           {"c", 0, "F8.2", ""},
                           {"d", 0, "DATETIME20", ""},
                           {"e", 0, "F8.3", ""},
                           {"t", 12, "A12", ""},
                           {"u", 8, "A8", ""},
                           {"w", 8, "A8", ""},
                           {"z", 4, "A4", ""}},
                          {{"3.5", "12", "-0.4", "13000000000", "-0.0001", "  x y  ", "a\tb", "c\nd", ""}}});
    const std::vector<std::string> lines = convert("SPSS", data);
    // Four comment lines come before the cases: description, counts, names and labels. The one
    // case is therefore lines[4].
    ASSERT_EQ(lines.size(), 5u);
    // A TAB inside a text adds a field; a line break never splits the row.
    // -0.0001 in F8.3 would show as 0.000: its own text keeps its value.
    EXPECT_EQ(lines[4], "3.50\t12\t-0.40\t13000000000\t-0.0001\tx y\ta\tb\tc d\t");
    EXPECT_EQ(status, 0);
}

// Files other software wrote, each value as R reads it (haven::read_sav):
// the print decimals only where they keep the value.
TEST_F(SpssReader, NumbersKeepTheirValueWhateverTheirPrintFormat) {
    struct Case {
        const char* file;
        std::vector<std::string> rows;
    };
    // A rating of 1.5 in F1.0 would round to 2, so it stays 1.5, while 3.5 in F8.2 loses nothing
    // as 3.50. In the same way -0.4 in F8.3 becomes -0.400, but -0.125 in F8.2 keeps its third
    // decimal.
    const Case cases[] = {
        // person F8.0, rating F1.0, score F8.2, small F8.3, big F12.0
        {"pspp-decimals.sav",
         {"1\t1.5\t0.123456789\t-0.0001\t13000000000", "2\t2.5\t3.50\t-0.400\t12",
          "3\t3\t-0.125\t.\t1000000000000000"}},
        // person F8.0, rating F8.0, score F8.2
        {"haven-decimals.sav", {"1\t1.5\t0.123456789", "2\t2.5\t0.3333333333333333", "3\t3\t."}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = convert("SPSS", std::string(KELVOR_FIXTURES) + "/" + c.file);
        // Stops the test before begin() + 4 could point past the end of a shorter output.
        ASSERT_EQ(lines.size(), 4 + c.rows.size()) << c.file;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), c.rows) << c.file;
        EXPECT_EQ(status, 0) << c.file;
    }
}

TEST_F(SpssReader, AnUnknownCaseCountIsCountedByReading) {
    const std::string data = dir + "/u.sav";
    test::writesav(data, {"", {{"x", 0, "F8.1", ""}}, {{"1"}, {"2"}, {"3"}}, true});
    // In the header of a .sav file a case count of -1 means that the count is unknown, so the 3 in
    // the count line has to come from reading the cases.
    test::setsavcasecount(data, -1);
    const std::vector<std::string> lines = convert("SPSS", data);
    ASSERT_EQ(lines.size(), 7u);
    // The first 23 characters stop before the date, which this test does not set.
    EXPECT_EQ(lines[1].substr(0, 23), "; Cases: 3\tVariables: 1");
    EXPECT_EQ(lines[6], "3.0");
    EXPECT_EQ(status, 0);
    // Where ReadStat finds no case in a file of unknown count, nothing is
    // claimed: an uncompressed file of unknown count reads as none.
    test::writesav(data, {"", {{"x", 0, "F8.1", ""}}, {{"1"}, {"2"}, {"3"}}});
    test::setsavcasecount(data, -1);
    EXPECT_TRUE(convert("SPSS", data).empty());
    EXPECT_EQ(status, 1);
}

// The damaged files are made from one good file of 50 cases, so that a message can be traced to
// the one thing changed in it.
TEST_F(SpssReader, DamagedFilesLeaveAnEmptyOutputAndSayWhatIsWrong) {
    test::writesav(dir + "/good.sav", {"",
                                       {{"x", 0, "F8.0", ""}, {"y", 20, "A20", ""}},
                                       std::vector<std::vector<std::string>>(50, {"7", "some text here"})});
    const std::string good = test::readfile(dir + "/good.sav");
    test::writefile(dir + "/half.sav", good.substr(0, good.size() / 2));
    test::writefile(dir + "/head.sav", good.substr(0, 100));
    // The text begins with the $FL2 mark of an SPSS file, so it is reported as a cut SPSS file.
    // csv.sav below has no such mark and is reported as a text file.
    test::writefile(dir + "/text.sav", "$FL2 but really only some text\n");
    test::writefile(dir + "/empty.sav", "");
    test::writefile(dir + "/more.sav", good);
    test::setsavcasecount(dir + "/more.sav", 60);  // says more cases than it holds
    test::writefile(dir + "/huge.sav", good);
    // The file still holds 50 cases. So large a claim has to end in the same message as the claim
    // of 60, with no rows passed on.
    test::setsavcasecount(dir + "/huge.sav", 2000000000);
    test::writesav(dir + "/novars.sav", {"no variables", {}, {}});
    // Each is named in one line: what it is and how to save it again.
    const std::string save =
        "save the data again from SPSS or PSPP as an SPSS data file (.sav), and name that file "
        "in Data=.";
    const std::string cut = "as after an interrupted copy. Copy it again, or " + save;
    // File name without ending, and the message after the path. Where the advice opens a sentence,
    // "S" + save.substr(1) gives it a capital letter.
    const std::pair<std::string, std::string> cases[] = {
        {"half", "is an SPSS data file (.sav) cut short: it ends before the last of its 50 cases, " + cut},
        {"head", "is an SPSS data file (.sav) cut short: it ends inside its dictionary, " + cut},
        {"text", "is an SPSS data file (.sav) cut short: it ends inside its dictionary, " + cut},
        {"empty", "is empty. S" + save.substr(1)},
        {"more", "is an SPSS data file (.sav) cut short: it ends before the last of its 60 cases, " + cut},
        {"huge", "is an SPSS data file (.sav) cut short: it ends before the last of its 2000000000 cases, " + cut},
        {"novars",
         "is an SPSS data file (.sav) that cannot be read: invalid file, or file has unsupported "
         "features. S" +
             save.substr(1)}};
    for (const auto& [name, what] : cases) {
        const std::string path = dir + "/" + name + ".sav";
        EXPECT_TRUE(convert("SPSS", path).empty()) << name;
        EXPECT_EQ(status, 1) << name;
        EXPECT_EQ(err, "kelinput - The file " + path + " " + what + "\n") << name;
    }
    test::writefile(dir + "/csv.sav", "person,item\r\n1,2\r\n");
    EXPECT_TRUE(convert("SPSS", dir + "/csv.sav").empty());
    EXPECT_EQ(err, "kelinput - The file " + dir +
                       "/csv.sav is a text file, not an SPSS data file (.sav). Data= reads text files as they are: "
                       "give it an ending such as .txt and name it in Data=.\n");
    // The undamaged file still converts, 4 comment lines and 50 cases, so the refusals above come
    // from the damage.
    EXPECT_EQ(convert("SPSS", dir + "/good.sav").size(), 54u);
}

TEST_F(SpssReader, ManyVariablesAreWritten) {
    test::SavFile file;
    std::vector<std::string> row;
    for (int i = 1; i <= 10000; ++i) {
        file.columns.push_back({"v" + std::to_string(i), 0, "F8.0", ""});
        row.push_back(std::to_string(i));
    }
    // One case in which variable i holds the value i, so a lost or shifted column shows in the
    // last fields.
    file.rows = {row};
    test::writesav(dir + "/wide.sav", file);
    const std::vector<std::string> lines = convert("SPSS", dir + "/wide.sav");
    ASSERT_EQ(lines.size(), 5u);
    // 10000 names are parted by 9999 TABs. The 11 characters compared below are the last two
    // fields with the TAB before each.
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '\t'), 9999);
    EXPECT_EQ(lines[4].substr(lines[4].size() - 11), "\t9999\t10000");
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kelvor::kelinput
