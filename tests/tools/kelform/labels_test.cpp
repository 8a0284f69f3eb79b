// The $LABEL table: definitions in the label pass, lookups in the data pass.
#include "tools/kelform/labels.h"

#include <gtest/gtest.h>

#include "tests/tools/kelform/loghost.h"

using namespace kelvor::kelform;
using kelvor::kelform::test::RecordingLog;

namespace {

// Runs $LABEL values through both passes over one shared table. define() splits the values, counts
// a record and stores or merges an entry; resolve() splits them the same way and looks up the
// element number for the current facet. Definitions have to come first, as lookups by label find
// only what they stored. The log, the current elements and the warning switch persist within one
// object, so each scenario starts with a fresh one.
struct Labels {
    // One $LABEL line's values, as the keyword line carried them.
    std::string define(const std::string& values, int limit = 3) {
        std::string line = values;
        splitkeyline(count, line, fields, false);
        ++controlvalues[kRecords];
        const std::string keyword = "$LABEL = " + values;
        return labeldefine(log, table, current, controlvalues, count, fields,
                           {variablelist, keyword, record, limit, controlvalues[kRecords]});
    }
    std::string resolve(const std::string& values) {
        std::string line = values;
        // No count is passed on to the lookup, so it relies on splitting to blank the slot after
        // the last field. Otherwise "1,12" after "1,0,Anne" would still see Anne as its label.
        splitkeyline(count, line, fields, false);
        const std::string keyword = "$LABEL = " + values;
        return labelresolve(log, table, current, controlvalues, fields,
                            {variablelist, keyword, record, 3, controlvalues[kRecords]});
    }
    RecordingLog log;
    LabelTable table;
    FacetArray current{};
    ControlValues controlvalues = startcontrolvalues();
    std::string variablelist, record;
    FieldList fields;
    int count = 0;
};

}  // namespace

TEST(Labels, DifferingLabelKeepsFirstAndWarnsOnce) {
    Labels l;
    EXPECT_EQ(l.define("2,7,Kim"), "");
    EXPECT_EQ(l.define("2,7,Kym"), "");
    // The same clash again adds nothing to the log, though the table still holds Kim.
    EXPECT_EQ(l.define("2,7,Kym"), "");
    ASSERT_EQ(l.table.entries(), 1u);
    EXPECT_EQ(l.table.entryfacet[0], 2);
    EXPECT_EQ(l.table.entryelement[0], 7);
    EXPECT_EQ(l.table.label(l.table.entryslot[0]), "Kim");
    // The warning ends the progress line that the first entry began.
    const std::vector<std::string> log = {
        "Number of facet - number of elements found: 2-1 Ignoring differing element LABEL of Kym for element "
        "number 7 of facet  2 from: Kim on line 2",
    };
    EXPECT_EQ(l.log.lines, log);
    EXPECT_EQ(l.log.open, "");

    Labels quiet;
    quiet.controlvalues[kLabelWarnings] = 0;
    quiet.define("2,7,Kim");
    quiet.define("2,7,Kym");
    // Only finished lines are compared here; progress text may still stand in the open line.
    EXPECT_EQ(quiet.log.lines, std::vector<std::string>{});
}

TEST(Labels, LabelWithoutNumberGetsItLater) {
    Labels l;
    EXPECT_EQ(l.define("1,,Lee"), "");
    // Element number 0 marks an entry whose number is not known yet. The later "1,9,Lee" finds it
    // by label, fills in 9 and raises the facet's maximum instead of adding a second entry.
    EXPECT_EQ(l.table.entryelement[0], 0);
    EXPECT_EQ(l.current[1], 1);
    EXPECT_EQ(l.define("1,9,Lee"), "");
    ASSERT_EQ(l.table.entries(), 1u);
    EXPECT_EQ(l.table.entryelement[0], 9);
    EXPECT_EQ(l.table.facetmax[1], 9);
}

TEST(Labels, EntriesByNumberLabelAndFacet) {
    Labels l;
    // Number and label together decide what is new. Bob with 5 is a second entry beside Bob with
    // 4, Carl with the taken number 4 is dropped with a warning, and facet 2 has its own number 4.
    l.define("1,4,Bob");
    l.define("1,5,Bob");
    l.define("1,4,Carl");
    l.define("2,4,Bob, F, 23");
    ASSERT_EQ(l.table.entries(), 3u);
    EXPECT_EQ(l.table.label(l.table.entryslot[0]), "Bob");
    EXPECT_EQ(l.table.entryelement[1], 5);
    EXPECT_EQ(l.table.entryfacet[2], 2);
    // Values after the label are kept as one text with their leading comma and without blanks.
    EXPECT_EQ(l.table.extra(l.table.entryslot[2]), ",F,23");
    EXPECT_EQ(l.table.label(l.table.entryslot[0]), "Bob");

    // A label without a number that two numbered entries share is ambiguous.
    l.define("1,,Bob");
    ASSERT_EQ(l.table.entries(), 3u);
    const std::vector<std::string> log = {
        "Number of facet - number of elements found: 1-1 1-2 Ignoring differing element LABEL of Carl for element "
        "number 4 of facet  1 from: Bob on line 3",
        " 2-1Label Bob without an element number is ambiguous.  Matching with first element with same label of "
        "facet  1 from: $LABEL = 1,,Bob",
    };
    EXPECT_EQ(l.log.all(), log);
}

TEST(Labels, LaterLabelledEntryIsAbsorbed) {
    Labels l;
    l.define("1,,Ann, x");  // entry 1: no number
    l.define("1,3,Ann");    // by label: entry 1 takes number 3
    EXPECT_EQ(l.table.entries(), 1u);
    // The extra text from the first definition survives when the number arrives on a line that has
    // none.
    EXPECT_EQ(l.table.extra(l.table.entryslot[0]), ",x");
}

TEST(Labels, Errors) {
    struct Case {
        const char* values;
        int limit;
        const char* message;
    };
    // The upper bound is the smaller of the given limit and 255, so a limit of 400 still refuses
    // 300. Number fields are expressions: "0-4" is computed to -4 and then refused. The table must
    // stay empty after each failure.
    const Case cases[] = {
        {"1", 3, "Format must be $LABEL = facet number, element number, element name, ..."},
        {"1, , ", 3, "Format must be $LABEL = facet number, element number, element name, ..."},
        {"7,1,A", 3, "Facet number outside range 1 thru 3:7"},
        {"5,1,A", 2, "Facet number outside range 1 thru 2:5"},
        {"0,1,A", 3, "Facet number outside range 1 thru 3:0"},
        {"300,1,A", 400, "Facet number outside range 1 thru 255:300"},
        {"1,0-4,A", 3, "Invalid element ordinal number: -4 from 0-4"},
        {"1,Q,A", 3, "Unknown variable name: Q"},
        // A label that fails and is not plain words is reported, never taken as written.
        {"1,1,Smith-Jones", 3, "Unknown variable name: Jones"},
        {"1,1,$C1 + 1", 3, "Unmatched character field: $C1 + 1"},
        {"1,1,\"Ann", 3, "Unmatched quote: \"Ann"},
    };
    for (const Case& c : cases) {
        Labels l;
        EXPECT_EQ(l.define(c.values, c.limit), c.message) << c.values;
        EXPECT_EQ(l.table.entries(), 0u) << c.values;
    }

    // The field in error is shown with the column inside the field.
    Labels l;
    l.define("1,2+,A");
    const auto all = l.log.all();
    const std::vector<std::string> report = {"(Kelform:) Invalid trailing operator: 2+  (in line 1)", " v", "2+",
                                             "Last keyword line: $LABEL = 1,2+,A"};
    EXPECT_EQ(all, report);
}

TEST(Labels, PlainWordsThatDoNotEvaluateAreTakenAsWritten) {
    Labels l;
    // Anne is no variable, so evaluating it fails and the text itself becomes the label. Blanks
    // and an apostrophe still count as plain words; a hyphen does not, as it reads as a minus
    // sign.
    EXPECT_EQ(l.define("1, 3, Anne"), "");
    EXPECT_EQ(l.define("1, 4, Anne Marie"), "");
    EXPECT_EQ(l.define("1, 5, O'Hara"), "");
    EXPECT_EQ(l.table.entries(), 3u);
    EXPECT_EQ(l.table.label(l.table.entryslot[1]), "Anne Marie");
    EXPECT_EQ(l.table.label(l.table.entryslot[2]), "O'Hara");
    EXPECT_EQ(l.resolve("1, , Anne Marie"), "");
    EXPECT_EQ(l.current[1], 4);
    EXPECT_EQ(l.resolve("1, , Bob-Ray"), "Unknown variable name: Ray");
}

TEST(Labels, DataPassLookups) {
    Labels l;
    l.define("1,3,Anne");
    l.define("1,,Otto");
    // Number 0 counts as not given, so the label decides and finds 3. A nonzero number needs no
    // definition: 12 is taken as it is.
    EXPECT_EQ(l.resolve("1,0,Anne"), "");
    EXPECT_EQ(l.current[1], 3);
    EXPECT_EQ(l.resolve("1,12"), "");
    EXPECT_EQ(l.current[1], 12);
    EXPECT_EQ(l.resolve("1,,Otto"), "");
    // Otto exists without a number, so the result is 0 with no error. An unknown label such as Zed
    // is an error, while a line with neither number nor label quietly gives 0.
    EXPECT_EQ(l.current[1], 0);
    EXPECT_EQ(l.resolve("1,,"), "");
    EXPECT_EQ(l.current[1], 0);
    EXPECT_EQ(l.resolve("1,,Zed"), "Label not found: Zed");
    EXPECT_EQ(l.log.all().back(), "in: $LABEL = 1,,Zed");
    EXPECT_EQ(l.resolve("4,1"), "Facet number outside range 1 thru 3:4");
}

TEST(Labels, ControlCharactersAreKeptNotFeared) {
    Labels l;
    // The zero byte is added as a single character because a literal holding it would be cut off
    // there. The label must keep all four characters, with only the quotes removed.
    const std::string odd = std::string("\"A\x01") + '\0' + "\x7f\"";
    EXPECT_EQ(l.define("1,1," + odd), "");
    EXPECT_EQ(l.define("1,1,\"B\""), "");
    ASSERT_EQ(l.table.entries(), 1u);
    EXPECT_EQ(l.table.label(l.table.entryslot[0]), std::string("A\x01") + '\0' + "\x7f");
}
