// The specification file's lines: header lines, the default model block,
// labels sorted by facet and number, unnumbered elements numbered after them.
#include "tools/kelform/specout.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace kelvor::kelform;

namespace {

// Builds a run state by hand, without running a keyword file, and returns the specification file
// written from it as lines. element() returns the object itself, so that calls can be chained.
struct Spec {
    RunState state;
    Spec(int facets) { state.controlvalues[kFacets] = facets; }
    Spec& element(int facet, int number, const std::string& label, const std::string& extra = "") {
        LabelTable& t = state.labels;
        t.entryfacet.push_back(facet);
        t.entryelement.push_back(number);
        t.labelpool.push_back(label);
        t.extrapool.push_back(extra);
        // Slots count from 1: the label is already in the pool, so the pool's size is the new
        // label's slot. The first label gets slot 1. Taking the size before the push would make
        // every slot one too low.
        t.entryslot.push_back(static_cast<std::int32_t>(t.labelpool.size()));
        return *this;
    }
    std::vector<std::string> lines() {
        std::ostringstream out;
        writespecfile(out, state);
        std::vector<std::string> result;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            // getline removes only the LF, so the CR still has to be at the end. This checks the
            // CRLF ending of every line before the CR is dropped for the comparison.
            EXPECT_EQ(line.back(), '\r');
            line.pop_back();
            result.push_back(line);
        }
        return result;
    }
};

using Lines = std::vector<std::string>;
// The block for two facets, with one question mark for each. It is six lines long whatever the
// facet count.
const Lines kModelBlock = {"Models =",
                           "?,?,R ; Edit this before running Kelvor",
                           "*",
                           "Positive = 1 ; Edit this",
                           "Noncenter = 1 ; Edit this",
                           "Arrange = mN"};

// Takes `a` by value, so the shared kModelBlock stays unchanged when lines are added to the copy.
Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Writespecfile, AHeaderLineBeginningWithMDropsTheModelBlock) {
    Spec spec(2);
    // The blank header line is dropped. The models line counts in spite of its leading space and
    // small letter, and is written as given.
    spec.state.keys.headers = {"Facets = 2", "   ", " models = ?,?,R9"};
    EXPECT_EQ(spec.lines(), (Lines{"Facets = 2", " models = ?,?,R9", "Labels =", "*"}));
}

TEST(Writespecfile, ModelLineHasOneMarkPerFacet) {
    Spec spec(3);
    const Lines lines = spec.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "?,?,?,R ; Edit this before running Kelvor");
}

TEST(Writespecfile, NoLabelsGiveLabelsThenStar) {
    Spec spec(2);
    EXPECT_EQ(spec.lines(), concat(kModelBlock, {"Labels =", "*"}));
}

TEST(Writespecfile, UnnumberedElementsFollowTheHighestNumberInLabelOrder) {
    Spec spec(2);
    spec.state.keys.facetnames[1] = "Judges";
    // 5 is the highest number given, so the unnumbered ones go on from 6 in label order: Amy 6,
    // Zed 7. Facet 2 has neither a name nor elements and gets no section.
    spec.element(1, 0, "Zed").element(1, 5, "Eve").element(1, 0, "Amy").element(1, 3, "Cy");
    EXPECT_EQ(spec.lines(), concat(kModelBlock, {"Labels =", "1,Judges", "3=Cy", "5=Eve", "6=Amy", "7=Zed", "*"}));
    // The numbers stay in the table for the data pass.
    EXPECT_EQ(spec.state.labels.entryelement, (std::vector<std::int32_t>{7, 5, 6, 3}));
}

TEST(Writespecfile, FacetHeadingsAndLabelsEqualToNumbers) {
    Spec spec(4);
    spec.state.keys.facetnames = {"", "A", "B", "C", "D"};
    // Covers four label rules: facet -1 isn't written, blanks around labels and extras are
    // trimmed, and element 4 labelled "4" drops its label but keeps the extra, giving "4=,F".
    // Facet 2 is empty but lies before facet 3, so it still gets a heading and a star; facet 4
    // comes after the last facet with elements and gets nothing.
    spec.element(3, 2, "x").element(1, 4, "4", ",F").element(-1, 9, "merged").element(1, 1, " Ann ", " ,M ");
    const Lines lines = spec.lines();
    // Skips the six lines of the default model block.
    const Lines labels(lines.begin() + 6, lines.end());
    EXPECT_EQ(labels, (Lines{"Labels =", "1,A", "1=Ann,M", "4=,F", "*", "2,B", "*", "3,C", "2=x", "*"}));
}

TEST(Sortlabels, ManyEntriesSortByFacetNumberAndLabel) {
    LabelTable t;
    // 40 entries in reverse, so that the sort passes through its gaps 13, 4, 1.
    for (int k = 40; k >= 1; --k) {
        t.entryfacet.push_back(k % 3 + 1);
        t.entryelement.push_back(k % 4 == 0 ? 0 : k);
        // Labels run from L60 to L99, all with two digits, so their text order is also their
        // number order.
        t.labelpool.push_back("L" + std::to_string(100 - k));
        t.extrapool.emplace_back();
        t.entryslot.push_back(static_cast<std::int32_t>(t.labelpool.size()));
    }
    sortlabels(t);
    ASSERT_EQ(t.writeorder.size(), 40u);
    for (std::size_t k = 1; k < 40; ++k) {
        // writeorder holds entry numbers counted from 1, while the table's vectors count from 0.
        const std::size_t a = static_cast<std::size_t>(t.writeorder[k - 1]) - 1;
        const std::size_t b = static_cast<std::size_t>(t.writeorder[k]) - 1;
        ASSERT_LE(t.entryfacet[a], t.entryfacet[b]);
        if (t.entryfacet[a] != t.entryfacet[b]) continue;
        const int ea = t.entryelement[a], eb = t.entryelement[b];
        if (ea != 0 && eb != 0) {
            EXPECT_LT(ea, eb);
        }
        // Once an unnumbered entry appears in a facet, only unnumbered ones may follow, in rising
        // label order.
        if (ea == 0) {
            EXPECT_EQ(eb, 0);
            EXPECT_LT(t.label(t.entryslot[a]), t.label(t.entryslot[b]));
        }
    }
}
