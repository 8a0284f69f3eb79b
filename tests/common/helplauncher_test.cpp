#include <gtest/gtest.h>

#include "common/platform/helplauncher.h"

using kelvor::platform::helpaddress;

TEST(HelpLauncher, ContextBecomesTheTopicAndThePathAFileUrl) {
    struct Case {
        std::string file;
        int context;
        std::string address;
    };
    const Case cases[] = {
        {"/opt/kelvor/help.html", 0, "file:///opt/kelvor/help.html#1"},
        {"/opt/kelvor/help.html", -5, "file:///opt/kelvor/help.html#1"},
        {"/opt/kelvor/help.html", 137, "file:///opt/kelvor/help.html#137"},
        {"/a b/c#d%?.html", 2, "file:///a%20b/c%23d%25%3F.html#2"},
    };
    for (const Case& c : cases) EXPECT_EQ(helpaddress(c.file, c.context), c.address) << c.file;
}
