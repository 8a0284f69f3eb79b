/*
 * Checks how output file names are completed, numbered and sorted into kinds. A default extension
 * is filled in first, in the caller's own string, and the facet number then goes in before that
 * extension. The kind is read from the end of the name alone.
 */
#include "analysis/output/outputnames.h"

#include <gtest/gtest.h>

using namespace kelvor;

TEST(OutputNames, FacetNumberGoesAfterTheExtensionsDot) {
    struct Case {
        const char* name;
        int facet;
        const char* expected;
    };
    // The last dot of the file name counts: "a.b.rda" with facet 2 gives "a.b.2.rda", and the dot
    // in the folder run.2 is passed over.
    const Case cases[] = {
        {"scores.xls", 1, "scores.1.xls"},
        {"scores.txt", 12, "scores.12.txt"},
        {"/data/run.2/scores.txt", 3, "/data/run.2/scores.3.txt"},
        {"a.b.rda", 2, "a.b.2.rda"},
        {".txt", 1, ".1.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(perfacetname(c.name, c.facet), c.expected) << c.name;
}

TEST(OutputNames, NameWithoutExtensionTakesTheKindsDefaultFirst) {
    std::string name = "scores";
    defaultextension(name, ".txt");
    EXPECT_EQ(name, "scores.txt");
    EXPECT_EQ(perfacetname(name, 1), "scores.1.txt");
    EXPECT_EQ(perfacetname(name, 2), "scores.2.txt");

    // A dot in a folder name is no extension.
    std::string infolder = "out.d/scores";
    defaultextension(infolder, ".xls");
    EXPECT_EQ(infolder, "out.d/scores.xls");

    std::string given = "scores.csv";
    defaultextension(given, ".txt");
    EXPECT_EQ(given, "scores.csv");
}

TEST(OutputNames, KindFollowsTheLastCharactersInAnyCase) {
    struct Case {
        const char* name;
        OutputKind kind;
    };
    // "xls" lacks the dot and "x.xls.txt" ends in another extension, so both are text, as is an
    // empty name.
    const Case cases[] = {
        {"x.XLSX", OutputKind::spreadsheet}, {"x.Xls", OutputKind::spreadsheet},
        {".xls", OutputKind::spreadsheet},   {"x.sav", OutputKind::spss},
        {"x.RDA", OutputKind::rdata},        {"x.rdata", OutputKind::rdata},
        {"xls", OutputKind::text},           {"x.txt", OutputKind::text},
        {"x.xls.txt", OutputKind::text},     {"", OutputKind::text},
    };
    for (const Case& c : cases) EXPECT_EQ(outputkind(c.name), c.kind) << c.name;
}

TEST(OutputNames, ScoreFilesEditMenuKinds) {
    EXPECT_EQ(scorekind(1), "Score File (1)");
    EXPECT_EQ(excelscorekind(2), "Excel Score 2 output file");
}
