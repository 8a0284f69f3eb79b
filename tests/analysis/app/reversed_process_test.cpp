// A model term written with "-" reverses the orientation of its position.
#include <gtest/gtest.h>

#include "tests/analysis/app/runminikel.h"

using kelvor::test::anchoredvalues;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::writefile;

// Runs minikel on the same responses with the item position written "?" and then "-?", and
// compares the element measures read back from the two anchor files. Both runs must exit with 0
// before their files are read.
class ReversedTerm : public kelvor::test::ScratchFolderTest {};

TEST_F(ReversedTerm, ItemMeasuresChangeSignAndPersonsStay) {
    const std::string head = "Facets = 2\nLabels=\n1,Persons\n1-3\n*\n2,Items\n1-3\n*\nData = d.txt\n";
    // Persons score 2, 1 and 2 of 3 and items 2, 2 and 1, so nobody has an extreme score, for
    // which a Rasch measure would be infinite.
    writefile(dir + "/d.txt", "1,1,1\n1,2,0\n1,3,1\n2,1,0\n2,2,1\n2,3,0\n3,1,1\n3,2,1\n3,3,0\n");
    writefile(dir + "/plain.txt", "Models = ?,?,D\n" + head);
    writefile(dir + "/minus.txt", "Models = ?,-?,D\n" + head);
    auto plain = runminikel({"plain.txt", "p.out.txt", "p.anc.txt", "BATCH=Y"}, dir);
    auto minus = runminikel({"minus.txt", "m.out.txt", "m.anc.txt", "BATCH=Y"}, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(minus.status, 0) << minus.err;
    const auto p = anchoredvalues(readfile(dir + "/p.anc.txt"));
    const auto m = anchoredvalues(readfile(dir + "/m.anc.txt"));
    // Three persons and three items; a missing key would make at() below throw.
    ASSERT_EQ(p.size(), 6u);
    ASSERT_EQ(m.size(), p.size());
    // Reversing the items' scoring (x becomes 1 - x) mirrors their difficulties.
    for (const char* item : {"2/1", "2/2", "2/3"}) EXPECT_NEAR(m.at(item), -p.at(item), .01) << item;
}
