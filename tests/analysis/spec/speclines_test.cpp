// The specification reader on its own, with lines a test keeps: included
// files, the report's ";;" lines, the run's outputs that may not be read, and
// the list readers that return their refusals.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

#include "analysis/spec/esubtotals.h"
#include "analysis/spec/scalelist.h"
#include "analysis/spec/specreader.h"
#include "analysis/state/arrays.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "analysis/state/textreader.h"
#include "tests/analysis/spec/keptlines.h"

using namespace kelvor;

namespace {

// Stands in for the run: it keeps what the reader says, so a test can compare it. Messages go to
// KeptLines, while report lines and the names of input files have lists of their own.
class KeptSpecLines : public SpecLineHost {
public:
    void show(const std::string& line) override { kept.show(line); }
    void warn(const std::string& line) override { kept.warn(line); }
    void internalerror(const std::string& where) override { kept.internalerror(where); }
    void failure(int number, const std::string& text, const std::string& contact) override {
        kept.failure(number, text, contact);
    }
    void report(const std::string& line) override { reported.push_back(line); }
    // An empty string means no clash. The comparison is exact, so a test has to set writing to the
    // path just as the reader passes it.
    std::string outputclash(const std::string& path) override { return path == writing ? path : std::string(); }
    void noteinput(const std::string& path) override { inputs.push_back(path); }

    test::KeptLines kept;
    std::vector<std::string> reported, inputs;
    std::string writing;  // the one output "open" in the run
};

// A folder of files and a reader over it, no run around it.
struct Reading {
    Reading() {
        // A random number in the folder name keeps tests that run side by side out of each other's
        // files.
        std::random_device seed;
        folder = (std::filesystem::temp_directory_path() / ("speclines-" + std::to_string(seed()))).string();
        std::filesystem::create_directories(folder);
    }
    ~Reading() {
        // Files are closed before the folder goes, because some platforms refuse to delete an open
        // file. The error code keeps remove_all from throwing out of a destructor.
        files.closeall();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void file(const std::string& name, const std::string& text) {
        // Binary mode writes the line ends just as the test gives them on each platform.
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }

    std::string folder;
    SpecState state;
    TextFiles files;
    Settings settings;
    KeptSpecLines host;
    // Declared last because it is built from the members above, which must exist first. The folder
    // is still empty at that moment and gets its name in the constructor body, so a reader holding
    // a copy would miss it.
    SpecLines lines{state, files, folder, settings, host};
};

}  // namespace

TEST(SpecLines, IncludesCommentsAndLineCountWithoutARun) {
    Reading r;
    r.file("spec.txt", "Title = t ;; for the report\n%inc.txt\nFacets = 3\n");
    r.file("inc.txt", "Umean = 50 ;; kept\n");
    ASSERT_TRUE(r.lines.open("spec.txt"));
    r.lines.nextlist(false);
    EXPECT_EQ(r.state.listline, "Title = t");
    // The report gets the whole line with its ";;" part, while listline above holds just the text
    // before it.
    EXPECT_EQ(r.host.reported, std::vector<std::string>{"Title = t ;; for the report"});
    r.lines.nextlist(true);  // collected: to Table 1's comments, not the report
    EXPECT_EQ(r.state.listline, "Umean = 50");
    EXPECT_EQ(r.state.commentlist.back(), "Umean = 50 ;; kept");
    EXPECT_EQ(r.host.reported.size(), 1u);
    EXPECT_EQ(r.host.inputs, std::vector<std::string>{"inc.txt"});
    EXPECT_EQ(r.host.kept.shown, std::vector<std::string>{"Reading % include file: inc.txt"});
    r.lines.readfields();
    EXPECT_EQ(r.state.fields[0], "Facets");
    // Included lines count too: three lines of spec.txt, with the "%" line among them, and one of
    // inc.txt make 4.
    EXPECT_EQ(r.state.linecount, 4);
    // The end of the input is a "*" line.
    ASSERT_TRUE(r.lines.nextnonempty());
    EXPECT_EQ(r.state.splitlast, 1);
    EXPECT_EQ(r.state.fields[1], "*");
    EXPECT_EQ(r.lines.error(), 0);
}

TEST(SpecLines, FailuresAreTheReadersNumber) {
    struct Case {
        const char* spec;
        std::int16_t error;
    };
    const Case cases[] = {
        {"%\n", 41},
        {"%nosuch.txt\n", 43},
        {"%out.txt\n", 37},   // the run is writing it
        {"%spec.txt\n", 37},  // a cycle
    };
    for (const Case& c : cases) {
        Reading r;
        // out.txt does exist in the folder, so error 37 comes from the clash with an output and
        // not from a file that cannot be found.
        r.host.writing = "out.txt";
        r.file("out.txt", "Title = x\n");
        r.file("spec.txt", c.spec);
        ASSERT_TRUE(r.lines.open("spec.txt"));
        EXPECT_FALSE(r.lines.nextnonempty()) << c.spec;
        EXPECT_EQ(r.lines.error(), c.error) << c.spec;
    }
    Reading r;
    EXPECT_FALSE(r.lines.open("missing.txt"));
    EXPECT_EQ(r.lines.error(), 50);
    ASSERT_EQ(r.host.kept.warned.size(), 2u);
    EXPECT_EQ(r.host.kept.warned[0], "Failure opening input file: missing.txt");
}

TEST(SpecLines, ScaleCategoryRefusalsComeBackAsNumbers) {
    struct Case {
        const char* spec;
        std::int16_t error;
    };
    const Case cases[] = {
        {"Rating scale = S, R3\n1, one\n1, again\n*\n", 3},   // a category given twice
        {"Rating scale = S, R3\n4, four\n*\n", 15},           // above the highest category
        {"Rating scale = S, R3\n1, one, 0, , 1-x\n*\n", 69},  // a recode range that is no range
        {"Rating scale = S, R3\n0, none\n3, top\n*\n", 0},
    };
    for (const Case& c : cases) {
        Reading r;
        r.file("spec.txt", c.spec);
        ASSERT_TRUE(r.lines.open("spec.txt"));
        // Takes the heading line, so that scalelist begins at the first category line.
        r.lines.readfields();
        std::string record;
        EXPECT_EQ(scalelist(r.lines, 3, record), c.error) << c.spec;
        if (c.error == 0) {
            // The closing "*" is left in the fields, where the caller can still see what ended the
            // list.
            EXPECT_EQ(r.state.fields[1], "*");  // the line that ended it stays
        }
    }
}

TEST(SpecLines, EsubtotalsListFillsTheArraysAndLabels) {
    Reading r;
    r.file("spec.txt", "Esubtotals = *\n2, 1, 3, 7\n*\n");
    ASSERT_TRUE(r.lines.open("spec.txt"));
    r.lines.readfields();
    ModelArrays m;
    m.nfacets = 3;
    LabelsState l;
    ASSERT_EQ(esubtotalsread(r.lines, m, l), 0);
    ASSERT_EQ(m.esubtotals.size(), 4u);
    // The leading 2 picks the row. Its entry 0 is the number of facets taken, and each facet then
    // stands at its own index: 1 at index 1, 0 for the absent facet 2, and 3 at index 3.
    EXPECT_EQ(m.esubtotals[2], (std::vector<std::int16_t>{2, 1, 0, 3}));  // facet 7 is passed over
    EXPECT_TRUE(l.esubtotalsflag);

    Reading bad;
    bad.file("spec.txt", "Esubtotals = 4, 1\n");
    ASSERT_TRUE(bad.lines.open("spec.txt"));
    bad.lines.readfields();
    // With three facets the rows end at 3, so a leading 4 is refused, unlike facet 7 further along
    // a line, which is skipped.
    EXPECT_EQ(esubtotalsread(bad.lines, m, l), 54);
    Reading uncomputable;
    uncomputable.file("spec.txt", "Esubtotals = 2, 1+\n");
    ASSERT_TRUE(uncomputable.lines.open("spec.txt"));
    uncomputable.lines.readfields();
    // An expression that cannot be worked out, such as "1+", gives error 1 and also leaves a
    // warning with the host.
    EXPECT_EQ(esubtotalsread(uncomputable.lines, m, l), 1);
    EXPECT_EQ(uncomputable.host.kept.warned.size(), 1u);
}
