// The main window's rules that need no window.
#include "analysis/app/menulogic.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/state/settings.h"
#include "tests/support/scratch.h"

namespace kelvor {
namespace {

// Calls the rules behind the menus and dialogs directly, using real files in scratch folders where
// a rule depends on the disk. Several functions answer twice, by their return value and through a
// reference argument: the cleaned text, the edit list, the help context or the settings. The
// settings tests follow one path: startsettings gives a known state, settingsform turns it into a
// form, the test edits the form, and applysettingsform writes it back and returns an error text,
// empty on success.
struct ExtraCase {
    const char* text;
    bool valid;
};

class ExtraSpecCheck : public ::testing::TestWithParam<ExtraCase> {};

TEST_P(ExtraSpecCheck, MarksInvalidText) {
    std::string items;
    EXPECT_EQ(extraspecvalid(GetParam().text, items), GetParam().valid) << GetParam().text;
}

// Blanks at the ends are harmless, but two between settings are not, and a tab counts as one
// blank. A lone word passes, yet the same word followed by another setting fails. Each setting may
// hold one equals sign, with something before it.
INSTANTIATE_TEST_SUITE_P(Cases, ExtraSpecCheck,
                         ::testing::Values(ExtraCase{"iter=1 arrange=m", true}, ExtraCase{"iter=1  arrange=m", false},
                                           ExtraCase{"=1", false}, ExtraCase{"iter==1", false},
                                           ExtraCase{"iter=1=2", false}, ExtraCase{"iter", true},
                                           ExtraCase{"iter arrange=m", false}, ExtraCase{"iter=1\tarrange=m", true},
                                           ExtraCase{"", true}, ExtraCase{"  iter=1  ", true}));

TEST(ExtraSpecCheck, TabBecomesABlankAndTheTextIsTrimmed) {
    std::string items;
    ASSERT_TRUE(extraspecvalid(" iter=1\tarrange=m ", items));
    EXPECT_EQ(items, "iter=1 arrange=m");
}

TEST(NewtonValue, EdgeCases) {
    // The value is cut to at most 1, loses its sign and becomes 0 when the text is no number. The
    // caption then prints it without the leading zero, so -0.3 is shown as .3.
    EXPECT_EQ(newtonvalue("2"), 1.0f);
    EXPECT_FLOAT_EQ(newtonvalue("-0.3"), 0.3f);
    EXPECT_EQ(newtonvalue("abc"), 0.0f);
    EXPECT_EQ(newtoncaption(0.0f), "Newton-Raphson = 0");
    EXPECT_EQ(newtoncaption(0.5f), "Newton-Raphson = .5");
    EXPECT_EQ(newtoncaption(newtonvalue("-0.3")), "Newton-Raphson = .3");
}

TEST(Captions, ProgramNameAndKelform) {
    EXPECT_EQ(programname("minikel"), "Minikel");
    EXPECT_EQ(programname("MINIKEL"), "Minikel");
    const std::string dir = test::scratchfolder();
    EXPECT_EQ(kelformcaption(dir, "Minikel"), "kelform not in same folder as Minikel");
    std::filesystem::remove_all(dir);
}

TEST(EditLists, CaptionsFoldersAndRepeats) {
    std::vector<std::string> items;
    // The call with true puts its caption at the front, the others append. A path ending in a
    // slash names no file and is refused, as is a path already listed. An entry with a caption but
    // no path is accepted, which leaves three items from five calls.
    EXPECT_TRUE(addeditcaption(items, "/a/out.txt", "", false));
    EXPECT_TRUE(addeditcaption(items, "/a/anc.txt", "Anchor", true));
    EXPECT_FALSE(addeditcaption(items, "/a/", "", false));
    EXPECT_FALSE(addeditcaption(items, "/a/out.txt", "", false));
    EXPECT_TRUE(addeditcaption(items, "", "new file", false));
    EXPECT_EQ(items, (std::vector<std::string>{"Edit Anchor = /a/anc.txt", "Edit = /a/out.txt", "Edit new file = "}));
    // The path begins after the first " = ", so a later one inside the file name is kept. The
    // blank at the end is dropped.
    EXPECT_EQ(editmenupath("Edit Anchor = /a/x = y.txt "), "/a/x = y.txt");
}

// The Edit menu opens a file for another program with the desktop's opener,
// a text file with the editor: by the file's bytes, else by its name.
TEST(EditLists, BinaryFilesOpenWithTheDesktopTextWithTheEditor) {
    using namespace std::string_literals;
    const std::string dir = test::scratchfolder();
    // The s suffix keeps the zero bytes inside the literals. Without it odd.out would be cut to
    // "ab", which is ordinary text, and its case would fail.
    const struct {
        const char* name;
        std::string bytes;  // "" leaves the file out
        bool desktop;
    } cases[] = {
        {"scores.1.xlsx", "PK\x03\x04\x14\0\0\0"s, true},
        {"scores.1.rdata", "\x1F\x8B\x08\0\0\0"s, true},
        {"resid.rda", "RDX3\nX\n"s, true},
        {"scores.sav", "$FL2@(#) SPSS DATA FILE"s, true},
        {"odd.out", "ab\0cd"s, true},  // bytes no text holds
        {"missing.xlsx", "", true},
        {"missing.rdata", "", true},
        {"MISSING.SAV", "", true},
        {"report.txt", "Table 7\r\n", false},
        {"SPSS.txt", "text\r\n", false},
        {"text named.rdata", "Measure\tLabel\r\n", false},  // what it holds decides
        {"missing.txt", "", false},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        if (!c.bytes.empty()) test::writefile(path, c.bytes);
        EXPECT_EQ(editopenswithdesktop(path), c.desktop) << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST(MailLink, SubjectAndBodyAreEncoded) {
    // Blanks, colons, ampersands, question marks and line breaks are escaped, while dots and
    // hyphens stay. An unescaped & in the body would start a new field of the link.
    EXPECT_EQ(mailtolink("", "Minikel 3.87.0 dated: 2024-01-02", "Hi & bye\n?"),
              "mailto:?subject=Minikel%203.87.0%20dated%3A%202024-01-02&body=Hi%20%26%20bye%0A%3F");
    // An address that already has the scheme, in whatever case, does not get a second one. With no
    // subject the body is the first field and so follows the question mark.
    EXPECT_EQ(mailtolink("MAILTO:x@y", "", "b"), "MAILTO:x@y?body=b");
}

TEST(HelpPages, ContextPageElseIndexElseNothing) {
    namespace fs = std::filesystem;
    const std::string dir = test::scratchfolder();
    // The context is passed by reference: a negative one is changed to 1, even though no page is
    // found.
    int context = -5;
    EXPECT_EQ(helppage(dir, context), "");
    EXPECT_EQ(context, 1);
    test::writefile(dir + "/index.html", "i");
    test::writefile(dir + "/115.html", "p");
    context = 115;
    EXPECT_EQ(helppage(dir, context), dir + "/115.html");
    // There is no 7.html in the folder, so the index stands in for it.
    context = 7;
    EXPECT_EQ(helppage(dir, context), dir + "/index.html");
    context = 3;
    EXPECT_EQ(helppage("", context), "");
    fs::remove_all(dir);
}

TEST(DialogFilter, PairsBecomeQtFilters) {
    // The Qt patterns come from the part after each bar, not from the label: the label shows only
    // *.htm, but its pair lists *.htm;*.html, which becomes (*.htm *.html).
    EXPECT_EQ(dialogfilterlist("Text Files (*.txt)|*.txt|Webpage Files (*.htm)|*.htm;*.html|All files (*.*)|*.*"),
              "Text Files (*.txt);;Webpage Files (*.htm *.html);;All files (*.*)");
}

TEST(DialogFilter, SaveDialogsAddTheFirstPatternsExtension) {
    // Only the first pattern of the first pair counts, with blanks around it removed. An extension
    // containing a wildcard, such as *.* or *.t?t, gives no suffix, since it could not be added to
    // a file name.
    const std::pair<const char*, const char*> cases[] = {
        {"Report Output Text Files (*.txt)|*.txt|Webpages (*.htm)|*.htm;*.html|All Files (*.*)|*.*||", "txt"},
        {"Webpage Files (*.htm)|*.htm;*.html|Text Files (*.txt)|*.txt", "htm"},
        {"Data (*.dta)| *.dta |Text Files (*.txt)|*.txt", "dta"},
        {"All Files (*.*)|*.*", ""},
        {"All Files (*)|*", ""},
        {"Odd|*.t?t", ""},
        {"No patterns", ""},
    };
    for (const auto& [filter, suffix] : cases) EXPECT_EQ(dialogdefaultsuffix(filter), suffix) << filter;
}

// The ask values show as the letter A, so a test that puts N or Y in the form can tell whether the
// form was taken over.
Settings startsettings() {
    Settings s;
    s.closeonexit = YesNoAsk::ask;
    s.graphempirical = YesNoAsk::ask;
    s.webpagefonts = "Arial";
    s.csvalues = " ";
    s.ascii = TextForm::ascii;
    return s;
}

TEST(SettingsEditorOk, TakesTheFormOver) {
    Settings s = startsettings();
    SettingsForm f = settingsform(s);
    // The nested quotes must be stripped before the file is looked up, or an existing editor would
    // be refused.
    f.editor = "\"'/bin/sh'\"";
    f.separator = SettingsForm::Separator::character;
    // Letters stand for characters that are awkward to type in the box: S is stored as a semicolon
    // and, below, d as a double quote.
    f.separatorcharacter = "S";
    f.quotes = true;
    f.quotecharacter = "d";
    f.closeonexit = 'N';
    f.webpagefonts = "";
    ASSERT_EQ(applysettingsform(f, s), "");
    EXPECT_EQ(s.editor, "/bin/sh");
    EXPECT_EQ(s.csvalues, ";");
    EXPECT_EQ(s.qm, "\"");
    EXPECT_EQ(lettertext(s.closeonexit), "N");
    EXPECT_EQ(s.webpagefonts, "Arial");  // an empty box keeps the fonts
    EXPECT_FALSE(s.folder.empty());      // a blank box: the system's folder
}

TEST(SettingsEditorOk, EmptySeparatorMeansFixedFields) {
    Settings s = startsettings();
    SettingsForm f = settingsform(s);
    f.separator = SettingsForm::Separator::character;
    f.separatorcharacter = "";
    ASSERT_EQ(applysettingsform(f, s), "");
    EXPECT_EQ(s.csvalues, " ");
}

TEST(SettingsEditorOk, MissingEditorIsRefusedButTheFolderTaken) {
    Settings s = startsettings();
    s.editor = "/bin/sh";
    SettingsForm f = settingsform(s);
    f.editor = "/no/such/editor";
    const std::string folder = std::filesystem::temp_directory_path().string() + "/";
    f.folder = folder;
    f.closeonexit = 'Y';
    // The folder is stored before the editor is checked and the other fields after it. A refused
    // editor therefore leaves the new folder in place, but the old editor and the old closeonexit.
    EXPECT_EQ(applysettingsform(f, s), "Editor not found ... please re-enter");
    EXPECT_EQ(s.folder, folder);
    EXPECT_EQ(s.editor, "/bin/sh");
    EXPECT_EQ(lettertext(s.closeonexit), "A");
}

TEST(SettingsEditorOk, FolderThatIsNoWritableFolderIsRefusedByName) {
    const std::string dir = test::scratchfolder();
    const std::string file = dir + "/plain.txt";
    test::writefile(file, "x");
    const std::string locked = dir + "/locked";
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    // A path that does not exist and a plain file are refused with the same message as a folder
    // without write permission.
    std::vector<std::string> refused = {"/nonexistent/dir", file};
    if (::geteuid() != 0) refused.push_back(locked);  // root writes anywhere
    for (const std::string& folder : refused) {
        Settings s = startsettings();
        const std::string before = s.folder;
        SettingsForm f = settingsform(s);
        f.folder = folder;
        f.closeonexit = 'N';
        EXPECT_EQ(applysettingsform(f, s), "Folder not found or not writable: " + folder + " ... please re-enter")
            << folder;
        EXPECT_EQ(s.folder, before) << folder;
        EXPECT_EQ(lettertext(s.closeonexit), "A") << folder;  // nothing taken over
    }
    ::chmod(locked.c_str(), 0700);
    Settings s = startsettings();
    SettingsForm f = settingsform(s);
    f.folder = dir;
    EXPECT_EQ(applysettingsform(f, s), "");
    EXPECT_EQ(s.folder, dir);
    std::filesystem::remove_all(dir);
}

TEST(Unquote, QuotesAndApostrophesAtBothEnds) {
    // Both kinds of quote are peeled off in turn, after the outer blanks. In the next case the
    // quote in the middle stays, because only the ends are stripped.
    EXPECT_EQ(unquote("  \"'abc'\"  "), "abc");
    EXPECT_EQ(unquote("\"a\"b\""), "a\"b");
}

}  // namespace
}  // namespace kelvor
