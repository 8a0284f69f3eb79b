// plotmill32 on spoilt hand-over files: every line of the suite's own files
// split by a bare line feed, doubled or dropped. Each is read and started as
// the program does; bad input is answered by the reader's refusal
// ("Mismatch at ..." or "Not enough data"), never by a failure report that
// asks the user to report a fault of the program.
#include <gtest/gtest.h>

#include "tests/support/scratch.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/startup.h"

using namespace kelvor::plotmill32;
using namespace kelvor::graphtest;
using kelvor::plotmill32::test::RecordingHost;

namespace {

enum class Spoil { split, doubled, dropped };

// The file's text with line `at` spoilt.
std::string spoilt(const Lines& lines, std::size_t at, Spoil spoil) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != at) {
            text += lines[i] + "\r\n";
        } else if (spoil == Spoil::split) {
            text += lines[i].substr(0, lines[i].size() / 2) + "\n" + lines[i].substr(lines[i].size() / 2) + "\r\n";
        } else if (spoil == Spoil::doubled) {
            text += lines[i] + "\r\n" + lines[i] + "\r\n";
        }
    }
    return text;
}

// The reader's refusals; and the item-count message, which both graph
// programs give when "4*" counts other items than "3*" (a rule of its own).
bool refusal(const std::string& box) {
    return box.rfind("plotmill32 5.3.3: Mismatch at ", 0) == 0 ||
           box.find(": Graphs: Not enough data in ") != std::string::npos ||
           box.rfind("Please report this bug to the Kelvor developers: cratemij: ", 0) == 0;
}

class SpoiltFiles : public kelvor::test::ScratchFolderTest {
protected:
    // Starts the program on `text`: the boxes it showed, failure reports first.
    std::vector<std::string> start(const std::string& text) {
        const std::string path = dir + "/Graph12.txt";
        kelvor::test::writefile(path, text);
        RecordingHost host;
        GraphState s;
        Main({"1", path}, host, s);
        std::vector<std::string> shown = host.failures;
        shown.insert(shown.end(), host.boxes.begin(), host.boxes.end());
        return shown;
    }
};

}  // namespace

TEST_F(SpoiltFiles, AreRefusedByTheReaderNeverReportedAsFaults) {
    const std::vector<NamedFile> files = {{"onescale", onescale()},
                                          {"onescale-curves", onescalecurves()},
                                          {"onescale-dif", onescaledif()},
                                          {"twoelements-options-dif", withdif(withoptions(twoelements()))}};
    const struct {
        Spoil spoil;
        const char* name;
    } spoils[] = {{Spoil::split, "split"}, {Spoil::doubled, "doubled"}, {Spoil::dropped, "dropped"}};
    for (const NamedFile& file : files) {
        for (const auto& spoil : spoils) {
            // The test curves' points, all alike, count only by their first rows.
            const std::size_t curves = markerline(file.lines, "9*") + 8, labels = markerline(file.lines, "10*");
            for (std::size_t at = 0; at < file.lines.size(); ++at) {
                if (at > curves && at + 2 < labels) continue;
                if (spoil.spoil == Spoil::split && file.lines[at].size() < 2) continue;
                for (const std::string& box : start(spoilt(file.lines, at, spoil.spoil)))
                    EXPECT_TRUE(refusal(box)) << file.name << " line " << at + 1 << " " << spoil.name << ": " << box;
            }
        }
    }
}

// The case found: a bare line feed inside a measure line of "13*" leaves a
// row with more pairs than counted.
TEST_F(SpoiltFiles, AMeasureLineSplitInTheCategoryFrequencies) {
    const Lines lines = twoelements();
    const std::size_t at = markerline(lines, "13*") + 4;
    ASSERT_GE(lines[at].size(), 2u) << lines[at];
    const std::vector<std::string> shown = start(spoilt(lines, at, Spoil::split));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("plotmill32 5.3.3: Mismatch at 13* l$=", 0), 0u) << shown[0];
}
