// Importing an existing specification file: what is kept, what is dropped,
// the labels it defines and where it stops.
#include "tools/kelform/spinput.h"

#include <gtest/gtest.h>
#include <sstream>

#include "tests/tools/kelform/loghost.h"
#include "tools/kelform/specout.h"

using namespace kelvor::kelform;
using kelvor::kelform::test::RecordingLog;

namespace {

// One label as the tests compare it. The defaulted equality lets whole vectors of entries be
// compared in one check.
struct Entry {
    int facet;
    int element;
    std::string label;
    bool operator==(const Entry&) const = default;
};

// Runs the import in its constructor, so a test only has to look at the log, the state and the
// returned message afterwards.
struct Imported {
    RecordingLog log;
    RunState state;
    std::string message;
    explicit Imported(const std::vector<std::string>& lines, int facets = 0) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        std::istringstream in(text);
        // Must be set before the import, which treats a facet count already given differently from
        // 0, the case where the file's own Facets line is used.
        state.controlvalues[kFacets] = facets;
        message = readspinput(log, in, state);
    }
    // The imported labels in table order, leaving out entries whose facet isn't positive.
    std::vector<Entry> entries() const {
        std::vector<Entry> result;
        const LabelTable& t = state.labels;
        for (std::size_t k = 0; k < t.entries(); ++k)
            if (t.entryfacet[k] > 0) result.push_back({t.entryfacet[k], t.entryelement[k], t.label(t.entryslot[k])});
        return result;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(Readspinput, KeepsOtherLinesAndImportsLabels) {
    // The star closes each facet's list, and the Models line after the last star is a header line
    // again. None of the label lines end up among the headers.
    Imported in({"Title = Pilot", "Facets = 2", "Labels =", "1, Raters", "1 = Ann", "*", "2, Tasks", "5 = Essay", "*",
                 "Models = ?,?,R9"});
    EXPECT_EQ(in.message, "");
    EXPECT_EQ(in.state.keys.headers, (Lines{"Title = Pilot", "Facets = 2", "Models = ?,?,R9"}));
    EXPECT_EQ(in.state.controlvalues[kFacets], 2);
    EXPECT_EQ(in.state.keys.facetnames[1], "Raters");
    EXPECT_EQ(in.state.keys.facetnames[2], "Tasks");
    EXPECT_EQ(in.entries(), (std::vector<Entry>{{1, 1, "Ann"}, {2, 5, "Essay"}}));
    // The Models line counts as a header line: no default model block.
    std::ostringstream out;
    writespecfile(out, in.state);
    // With the line end right after the equals sign, this matches only the heading of the default
    // block, not the imported Models line.
    EXPECT_EQ(out.str().find("Models =\r\n"), std::string::npos);
    EXPECT_NE(out.str().find("Models = ?,?,R9\r\n"), std::string::npos);
}

TEST(Readspinput, DataLinesAndEntered) {
    // A Data line naming a file is dropped but reading goes on, as the kept Dvalues line shows. An
    // empty Data line stops the import, so neither the data nor the After line gets through.
    // Dvalues also shows that a leading D alone isn't enough to drop a line.
    Imported in({"Title = T", "Data = old.txt", "Entered = 1,2", "Dvalues = 1, 1", "Labels =", "1, Raters", "3 = Kim",
                 "*", "Data =", "1,1,5", "After = no"});
    EXPECT_EQ(in.state.keys.headers, (Lines{"Title = T", "Dvalues = 1, 1"}));
    EXPECT_EQ(in.entries(), (std::vector<Entry>{{1, 3, "Kim"}}));
}

TEST(Readspinput, FacetsAlreadyGivenAreNotStoredOrChecked) {
    // With 3 facets set beforehand, the out-of-range 300 is neither refused nor kept as a header.
    // The minus sign in "-2, Items" is not part of the facet number: the label lands in facet 2.
    Imported in({"Facets = 300", "Labels =", "-2, Items", "1 = Q1", "*"}, 3);
    EXPECT_EQ(in.message, "");
    EXPECT_TRUE(in.state.keys.headers.empty());
    EXPECT_EQ(in.state.controlvalues[kFacets], 3);
    EXPECT_EQ(in.entries(), (std::vector<Entry>{{2, 1, "Q1"}}));
}

TEST(Readspinput, FacetRangeIsChecked) {
    Imported in({"Title = T", "Facets = 300", "Labels =", "1, A", "1 = x", "*"});
    // The returned message is bare; the logged one adds the program prefix and the line number, 2
    // here.
    EXPECT_EQ(in.message, "Valid facet range is 1 thru 255.  You specified 300");
    const auto lines = in.log.all();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "(Kelform:) Valid facet range is 1 thru 255.  You specified 300  (in line 2)"),
              lines.end());
    // The failure stops the import, so the labels after the bad line are not read.
    EXPECT_TRUE(in.entries().empty());
}

TEST(Readspinput, ALabelsSectionFollowedByAKeyword) {
    // A keyword line right after "Labels =" ends the section at once, and it and the lines after
    // it are kept as headers.
    Imported in({"Labels =", "Title = T", "Facets = 1"});
    EXPECT_EQ(in.state.keys.headers, (Lines{"Title = T", "Facets = 1"}));
    EXPECT_TRUE(in.entries().empty());
}

TEST(Readspinput, QuotedLabelsKeepOnePairOfQuotes) {
    // The comma inside the quotes belongs to the label and doesn't start the extra text, which is
    // ",F" without its blank. A lone apostrophe doesn't act as a quote. A facet heading keeps what
    // follows its second comma as part of the name.
    Imported in({"Labels =", "1, People, extra", "2 = \"Smith, Ann\", F", "3 = O'Hara", "*"});
    EXPECT_EQ(in.state.keys.facetnames[1], "People,extra");
    EXPECT_EQ(in.entries(), (std::vector<Entry>{{1, 2, "Smith, Ann"}, {1, 3, "O'Hara"}}));
    EXPECT_EQ(in.state.labels.extra(in.state.labels.entryslot[0]), ",F");
}
