/*
 * Checks how a help file and topic number become a file URL, and how the help folder and a topic's
 * page are found on disk. The address cases work on text alone, while the folder cases build up a
 * scratch folder step by step. Their order matters, because each check relies on the folders made
 * so far.
 */
#include "common/platform/helplauncher.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/scratch.h"

using kelvor::platform::helpaddress;

TEST(HelpLauncher, ContextBecomesTheTopicAndThePathAFileUrl) {
    struct Case {
        std::string file;
        int context;
        std::string address;
    };
    // Topic numbers below 1 become topic 1. A # or ? in the path has to be encoded, or a browser
    // would take the rest as a fragment or query, and % is encoded because it introduces the
    // codes.
    const Case cases[] = {
        {"/opt/kelvor/help.html", 0, "file:///opt/kelvor/help.html#1"},
        {"/opt/kelvor/help.html", -5, "file:///opt/kelvor/help.html#1"},
        {"/opt/kelvor/help.html", 137, "file:///opt/kelvor/help.html#137"},
        {"/a b/c#d%?.html", 2, "file:///a%20b/c%23d%25%3F.html#2"},
    };
    for (const Case& c : cases) EXPECT_EQ(helpaddress(c.file, c.context), c.address) << c.file;
}

TEST(HelpLauncher, HelpFolderAndTopicPages) {
    namespace fs = std::filesystem;
    const std::string dir = kelvor::test::scratchfolder();
    using kelvor::platform::helpfolder;
    using kelvor::platform::helptopicpage;
    // Nothing beside the program: the source tree's own help folder.
    EXPECT_TRUE(helpfolder(dir).ends_with("/docs/help")) << helpfolder(dir);
    // rfind with position 0 can match only at the start, so this says that the fallback lies
    // outside the scratch folder.
    EXPECT_NE(helpfolder(dir).rfind(dir, 0), 0u);
    fs::create_directories(dir + "/help");
    EXPECT_EQ(helpfolder(dir), dir + "/help");
    fs::create_directories(dir + "/docs/help");
    // Both folders exist by now, which is what makes this a test of precedence.
    EXPECT_EQ(helpfolder(dir), dir + "/docs/help");  // docs/help comes first
    kelvor::test::writefile(dir + "/docs/help/Graph_Window.html", "<html></html>");
    EXPECT_EQ(helptopicpage(dir + "/docs/help", "Graph_Window"), dir + "/docs/help/Graph_Window.html");
    // A page without a file gives an empty string, not a path that leads nowhere.
    EXPECT_EQ(helptopicpage(dir + "/docs/help", "Other"), "");
    EXPECT_EQ(helptopicpage("", "Graph_Window"), "");
    EXPECT_EQ(kelvor::platform::pageaddress("/a b/c.html"), "file:///a%20b/c.html");
    fs::remove_all(dir);
}
