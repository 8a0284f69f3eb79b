/*
 * Drains a pending list of data file names through nextdatafile, which takes one name off the list
 * per call until it returns an empty string.
 */
#include "analysis/run/datafiles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/state/datastate.h"
#include "analysis/state/specstate.h"

using namespace kelvor;

TEST(NextDataFile, NamesJoinedByPlusComeOneByOneWithoutQuotesOrEmptyParts) {
    struct Case {
        std::string list;
        bool datainspec;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a.txt + \"b c.txt\"", false, {"a.txt", "b c.txt"}},
        {"a.txt++ b.txt +", false, {"a.txt", "b.txt"}},
        {"  ", false, {}},
        {"", false, {}},
        // Data in the specification: the list is one name, "+" and all.
        {"x+y", true, {"x+y"}},
    };
    for (const Case& c : cases) {
        DataState d;
        SpecState s;
        s.datainspec = c.datainspec ? 1 : 0;
        d.pendingfiles = c.list;
        std::vector<std::string> names;
        // An empty name ends the loop, so the empty part inside "a.txt++ b.txt" has to be skipped:
        // returned as a name, it would hide b.txt.
        for (std::string name = nextdatafile(d, s); !name.empty(); name = nextdatafile(d, s)) names.push_back(name);
        EXPECT_EQ(names, c.names) << c.list;
        EXPECT_TRUE(d.pendingfiles.empty()) << c.list;
    }
}
