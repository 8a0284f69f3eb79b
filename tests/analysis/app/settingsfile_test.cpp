// The settings file: its reading rules, the seventeen lines the settings
// editor writes, and its failures.
#include "analysis/run/settingsfile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/core/defaults.h"
#include "analysis/state/analysis.h"
#include "common/platform/settingsfolder.h"
#include "common/platform/tempfolder.h"
#include "tests/analysis/core/recordingreport.h"
#include "tests/support/scratch.h"

namespace kelvor {
namespace {

// Starting values that the tests hand to the reader or change before writing. The reading
// functions fill in a Settings that already exists, so a field keeps its value from here unless
// some line sets it. That is how a case can show that a line was ignored.
Settings defaults() {
    Settings s;
    s.closeonexit = YesNoAsk::ask;
    s.graphempirical = YesNoAsk::ask;
    s.outputask = YesNo::yes;
    s.xtraask = YesNo::yes;
    s.webpagefonts = "Lucida Console, Andale Mono, Courier New";
    s.webpagebold = " ";
    s.scorefields = std::string(29, 'Y');
    // Eleven Y, then 2, then four Y: sixteen characters with the 2 in twelfth place, the same
    // shape the reader gives a short yni value.
    s.residualfields = std::string(11, 'Y') + "2YYYY";
    s.csvalues = " ";
    s.hlines = YesNo::yes;
    s.ascii = TextForm::ascii;
    s.boxshow = YesNo::yes;
    s.iterationbars = YesNo::yes;
    s.utf8encoded = "?";
    s.utf8sub = ".";
    return s;
}

// A settings field read back as the text the file holds.
struct FieldText {
    // Hides the field's type, so that one table of cases can cover both string fields and letter
    // choices, with each compared as a string.
    std::function<std::string(const Settings&)> get;
    // Neither constructor is explicit, because the cases pass a bare &Settings::field and rely on
    // the conversion. For a string field both constructors fit, and the compiler prefers this one
    // because it is not a template; choice fields go through lettertext.
    FieldText(std::string Settings::*f) : get([f](const Settings& s) { return s.*f; }) {}
    template <class Choice>
    FieldText(Choice Settings::*f) : get([f](const Settings& s) { return lettertext(s.*f); }) {}
};

// One settings text and the single field it is judged by; a change to some other field would go
// unnoticed.
struct ReadCase {
    const char* name;
    std::string text;
    FieldText field;
    std::string expected;
};

class ReadingRule : public ::testing::TestWithParam<ReadCase> {};

// Each case starts from fresh defaults, so none depends on another. Where the expected value
// equals the default, as with "Closeonexit Y" giving A, the case shows that the line had no
// effect.
TEST_P(ReadingRule, GivesTheValue) {
    Settings s = defaults();
    readsettingstext(s, GetParam().text);
    EXPECT_EQ(GetParam().field.get(s), GetParam().expected) << GetParam().name;
}

// A std::string, not a literal, so that the literals on either side of it can be joined with +.
const std::string kTab = "\t";

// Short values are treated differently by field. 28 score flags are dropped for 29 Y, while yni
// NNNN is kept and filled up: 4 N + 7 Y + 2 + 4 Y = 16. A yni value of 20 N is cut to 16 and its
// twelfth flag stays N. The binary case passes its length, 8, because its first byte is a null
// that would otherwise end the string. Tests are named by index, since gtest names may not hold
// the blanks found in the case names.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadingRule,
    ::testing::Values(
        ReadCase{"lower-case key and value upper-cased", "closeonexit = no\r\n", &Settings::closeonexit, "N"},
        ReadCase{"only the key's first letter counts", "Cabbage = y\n", &Settings::closeonexit, "Y"},
        ReadCase{"later line wins over the block", "Closeonexit = N\r\nASCII = W\r\nCloseonexit = Y\r\n",
                 &Settings::closeonexit, "Y"},
        ReadCase{"Xtraask keeps its case", "Xtraask = y\n", &Settings::xtraask, "y"},
        ReadCase{"three score fields give 29 Y", "Score fields = NNN\n", &Settings::scorefields, std::string(29, 'Y')},
        ReadCase{"28 score fields give 29 Y", "Score fields = " + std::string(28, 'N') + "\n", &Settings::scorefields,
                 std::string(29, 'Y')},
        ReadCase{"29 score fields stand in their case", "Score selection = " + std::string(28, 'n') + "Y\n",
                 &Settings::scorefields, std::string(28, 'n') + "Y"},
        ReadCase{"four yni flags padded, twelfth becomes 2", "yni selection = NNNN\n", &Settings::residualfields,
                 "NNNNYYYYYYY2YYYY"},
        ReadCase{"four Y yni flags", "yni selection = YYYY\n", &Settings::residualfields, "YYYYYYYYYYY2YYYY"},
        ReadCase{"long yni value cut", "yni selection = " + std::string(20, 'N') + "\n", &Settings::residualfields,
                 std::string(16, 'N')},
        ReadCase{"fonts and bold split at the tab", "Webpagefonts = Arial" + kTab + "Y\n", &Settings::webpagebold, "Y"},
        ReadCase{"fonts before the tab", "Webpagefonts = Arial" + kTab + "Y\n", &Settings::webpagefonts, "Arial"},
        ReadCase{"no tab: bold is a blank", "Webpagefonts = Arial\n", &Settings::webpagebold, " "},
        ReadCase{"empty fonts value ignored", "Webpagefonts = \n", &Settings::webpagefonts,
                 "Lucida Console, Andale Mono, Courier New"},
        ReadCase{"editor with a blank is quoted", "Editor = /opt/my editor/ed\n", &Settings::editor,
                 "\"/opt/my editor/ed\""},
        ReadCase{"editor without a blank unchanged", "Editor = /usr/bin/gedit\n", &Settings::editor, "/usr/bin/gedit"},
        ReadCase{"two Folder lines: the later wins", "Folder = /a\nFolder = /b\n", &Settings::folder, "/b"},
        ReadCase{"quote name read as its character", "Quotes around labels = d\n", &Settings::qm, "\""},
        ReadCase{"quote character itself", "Quotes around labels = x\n", &Settings::qm, "x"},
        ReadCase{"separator name Semicolons", "Tab-type separators = Semicolons\n", &Settings::csvalues, ";"},
        ReadCase{"a line without = is skipped", "Closeonexit Y\n", &Settings::closeonexit, "A"},
        ReadCase{"UTF8sub not read", "UTF8sub= X\n", &Settings::utf8sub, "."},
        ReadCase{"leading blanks removed", "   Box show = n\n", &Settings::boxshow, "N"},
        ReadCase{"binary junk changes nothing", std::string("\0\x01\xff=\x02\n\xfe\xfd", 8), &Settings::ascii, "Y"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return "Case" + std::to_string(info.index); });

// Some fields are written in another form than they are held: the editor loses its quotes, the
// quote character and the semicolon become names, and fonts and bold share one line with a tab
// between them.
TEST(SettingsLines, SeventeenLinesInTheirOrder) {
    Settings s = defaults();
    s.editor = "\"/opt/my editor/ed\"";
    s.folder = "/tmp/";
    s.qm = "\"";
    s.csvalues = ";";
    s.webpagebold = "Y";
    const std::vector<std::string> lines = settingslines(s);
    const std::vector<std::string> expected = {
        "Closeonexit = A",
        "Editor = /opt/my editor/ed",
        "Folder = /tmp/",
        "Graph empirical curves = A",
        "Heading lines on output files = Y",
        "Iteration bars = Y",
        "Outputask = Y",
        "Quotes around labels = Double-quotes",
        "Score fields = " + std::string(29, 'Y'),
        "Tab-type separators = Semicolons",
        "Webpagefonts = Lucida Console, Andale Mono, Courier New\tY",
        "Xtraask = Y",
        "ASCII = Y",
        "Box show = Y",
        "V-UTF8encoded= ?",
        "UTF8sub= .",
        "yni selection = YYYYYYYYYYY2YYYY",
    };
    // Comparing whole vectors checks count, order and exact spacing, including the two UTF8 keys
    // that have no blank before the equals sign.
    EXPECT_EQ(lines, expected);
}

// Points XDG_CONFIG_HOME into the scratch folder, so that the settings path resolves there and the
// user's own settings file is left alone. The variable belongs to the whole process, so it has to
// be put back after each test.
class SettingsFileTest : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied at once, because the pointer from getenv may no longer hold the old value after
        // setenv. had_ keeps "not set" apart from "set to empty", which saved_ alone could not
        // tell.
        saved_ = old != nullptr ? old : "";
        had_ = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    }
    void TearDown() override {
        if (had_)
            ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ::chmod((dir + "/config/kelvor").c_str(), 0700);
        // Comes after the chmod, since files cannot be deleted from a folder that a test left at
        // 0500. Where a test made no such folder, the chmod fails and its result is ignored.
        ScratchFolderTest::TearDown();
    }
    std::string saved_;
    bool had_ = false;
};

// The values set here differ from the defaults, so finding them in back proves they came from the
// file. The editor goes in without quotes and returns with them, because the reader quotes a path
// that holds a blank.
TEST_F(SettingsFileTest, WrittenFileReadsBackTheSameValues) {
    Settings s = defaults();
    s.editor = "/opt/my editor/ed";
    s.closeonexit = YesNoAsk::no;
    s.qm = "x";
    s.csvalues = "\t";
    s.residualfields = "NNNNNNNNNNN3NNNN";
    std::string error;
    ASSERT_TRUE(writeini(s, error)) << error;
    const std::string text = test::readfile(platform::settingsFilePath());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
    EXPECT_NE(text.find("Editor = /opt/my editor/ed\r\n"), std::string::npos);
    Settings back = defaults();
    readini(back);
    EXPECT_EQ(back.editor, "\"/opt/my editor/ed\"");
    EXPECT_EQ(lettertext(back.closeonexit), "N");
    EXPECT_EQ(back.qm, "x");
    EXPECT_EQ(back.csvalues, "\t");
    EXPECT_EQ(back.residualfields, "NNNNNNNNNNN3NNNN");
}

TEST_F(SettingsFileTest, AppendedLineOverridesTheRewrittenBlock) {
    Settings s = defaults();
    std::string error;
    ASSERT_TRUE(writeini(s, error));
    ASSERT_TRUE(appendini("Closeonexit = Y"));
    Settings back = defaults();
    // Three different values tell the outcomes apart: N would mean nothing was read, A that the
    // written block won, and Y that the appended line won.
    back.closeonexit = YesNoAsk::no;
    readini(back);
    EXPECT_EQ(lettertext(back.closeonexit), "Y");
}

TEST_F(SettingsFileTest, UnwritableFolderKeepsTheOldFileAndNamesThePath) {
    // Permission bits do not stop root, so the write expected to fail below would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    Settings s = defaults();
    std::string error;
    ASSERT_TRUE(writeini(s, error));
    const std::string before = test::readfile(platform::settingsFilePath());
    ::chmod((dir + "/config/kelvor").c_str(), 0500);
    // Changed so that a write that got through would show up in the comparison with the old text.
    // Mode 0500 still allows that text to be read.
    s.closeonexit = YesNoAsk::yes;
    EXPECT_FALSE(writeini(s, error));
    // rfind with position 0 looks for a match at the very start, so this tests a prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(error.rfind("Failure opening output file: " + platform::settingsFilePath(), 0), 0u) << error;
    EXPECT_FALSE(appendini("Closeonexit = N"));  // quietly lost
    EXPECT_EQ(test::readfile(platform::settingsFilePath()), before);
}

TEST_F(SettingsFileTest, UnusableFolderFallsBackToTheSystemsAndIsWrittenDown) {
    const std::string system = dir + "/system";
    std::filesystem::create_directories(system);
    const char* oldtmp = std::getenv("TMPDIR");
    const std::string savedtmp = oldtmp != nullptr ? oldtmp : "";
    ::setenv("TMPDIR", system.c_str(), 1);
    // The folder "gone" is never created, which makes this setting unusable and forces the
    // fallback to TMPDIR.
    ASSERT_TRUE(appendini("Folder = " + dir + "/gone"));
    ASSERT_TRUE(appendini("Editor = myeditor"));
    Settings s = defaults();
    platform::TempFolder temp;
    test::RecordingReport report;
    int asked = 0;
    // The callback counts its calls and answers true. The count has to stay 0: the fallback
    // happens without asking.
    const WorkFolder made = initialsettings(s, temp, report, [&asked] { return ++asked > 0; });
    if (oldtmp != nullptr)
        ::setenv("TMPDIR", savedtmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(made, WorkFolder::made);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(s.folder, system);
    // The work folder must be a direct child of the fallback folder, not that folder itself.
    EXPECT_EQ(std::filesystem::path(temp.path()).parent_path(), std::filesystem::path(system));
    const std::string text = test::readfile(platform::settingsFilePath());
    EXPECT_NE(text.find("Folder = " + system), std::string::npos) << text;
    EXPECT_EQ(report.shown, std::vector<std::string>{"Editor = myeditor"});
    temp.removeAll();
}

TEST_F(SettingsFileTest, MissingFileChangesNothing) {
    Settings s = defaults();
    readini(s);
    EXPECT_EQ(lettertext(s.closeonexit), "A");
    EXPECT_EQ(lettertext(s.xtraask), "Y");
}

TEST(EditorCommand, QuotedPathIsOneProgramAndWordsAfterItAreArguments) {
    const EditorCommand e = parseeditor("\"/opt/my editor/ed\" -n --wait");
    EXPECT_EQ(e.program, "/opt/my editor/ed");
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(e.args, (std::vector<std::string>{"-n", "--wait"}));
    const EditorCommand bare = parseeditor("gedit --new-window");
    EXPECT_EQ(bare.program, "gedit");
    EXPECT_EQ(bare.args, (std::vector<std::string>{"--new-window"}));
    // A command of blanks gives an empty program name, which callers can test for.
    EXPECT_TRUE(parseeditor("  ").program.empty());
}

}  // namespace
}  // namespace kelvor
