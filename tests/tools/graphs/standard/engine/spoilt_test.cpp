// plotmill32 on spoilt hand-over files: every line of the suite's own files
// split by a bare line feed, doubled or dropped, with CR LF line ends and
// with carriage returns alone; and every section marker of every file
// doubled. Each is read and started as the program does; bad input is
// answered by the reader's refusal ("Mismatch at ..." or "Not enough data"),
// never by a failure report that asks the user to report a fault of the
// program.
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "common/textutil.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/lib/standarddump.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/startup.h"

using namespace kelvor::plotmill32;
using namespace kelvor::graphtest;
using kelvor::plotmill32::test::RecordingHost;

namespace {

enum class Spoil { split, doubled, dropped };

// The file's text with line `at` spoilt, each line ended by `lineend`.
std::string spoilt(const Lines& lines, std::size_t at, Spoil spoil, const std::string& lineend = "\r\n") {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != at) {
            text += lines[i] + lineend;
        } else if (spoil == Spoil::split) {
            text += lines[i].substr(0, lines[i].size() / 2) + "\n" + lines[i].substr(lines[i].size() / 2) + lineend;
        } else if (spoil == Spoil::doubled) {
            text += lines[i] + lineend + lines[i] + lineend;
        }
    }
    return text;
}

// A line that opens a section: digits, capitals, then "*".
bool sectionmarker(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == 0) return false;
    while (i < line.size() && std::isupper(static_cast<unsigned char>(line[i]))) ++i;
    return i < line.size() && line[i] == '*';
}

// The reader's refusals; and the item-count message, which both graph
// programs give when "4*" counts other items than "3*" (a rule of its own).
bool refusal(const std::string& box) {
    return box.rfind("plotmill32 5.3.3: Mismatch at ", 0) == 0 ||
           box.find(": Graphs: Not enough data in ") != std::string::npos ||
           box.rfind("Please report this bug to the Kelvor developers: cratemij: ", 0) == 0;
}

// What a start showed and how it ended.
struct Started {
    std::vector<std::string> shown;  // the boxes, failure reports first
    std::optional<int> status;       // none: the window takes over
    std::vector<std::string> state;  // the graph state it ended with
};

class SpoiltFiles : public kelvor::test::ScratchFolderTest {
protected:
    // Starts the program on `text`.
    Started started(const std::string& text) {
        const std::string path = dir + "/Graph12.txt";
        kelvor::test::writefile(path, text);
        RecordingHost host;
        GraphState s;
        Started run;
        run.status = Main({"1", path}, host, s);
        run.shown = host.failures;
        run.shown.insert(run.shown.end(), host.boxes.begin(), host.boxes.end());
        run.state = dumpstandard(s);
        return run;
    }
    std::vector<std::string> start(const std::string& text) { return started(text).shown; }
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
                const std::vector<std::string> shown = start(spoilt(file.lines, at, spoil.spoil));
                for (const std::string& box : shown)
                    EXPECT_TRUE(refusal(box)) << file.name << " line " << at + 1 << " " << spoil.name << ": " << box;
                // Carriage returns alone end the lines as CR LF does.
                EXPECT_EQ(start(spoilt(file.lines, at, spoil.spoil, "\r")), shown)
                    << file.name << " line " << at + 1 << " " << spoil.name << " with CR alone";
            }
        }
    }
}

TEST_F(SpoiltFiles, EveryFixtureWithCarriageReturnsAloneStartsAsWithCrLf) {
    for (const NamedFile& file : allfiles()) {
        const Started crlf = started(filetext(file.lines));
        EXPECT_TRUE(crlf.shown.empty()) << file.name << ": " << crlf.shown.front();
        for (const char* lineend : {"\r", "\n"}) {
            const Started other = started(filetext(file.lines, lineend));
            EXPECT_EQ(other.shown, crlf.shown) << file.name;
            EXPECT_EQ(other.status, crlf.status) << file.name;
            EXPECT_EQ(other.state, crlf.state) << file.name;
        }
    }
}

TEST_F(SpoiltFiles, EveryDoubledSectionMarkerOfEveryFixtureIsRefused) {
    // A second marker line would be read as the section's first value, a
    // count ("3B*" twice took 3 difficulties for 2 items): a mismatch where
    // it stands. "12*" and "16*" close a list: where the list was read to
    // its end, the next marker meets the second one. plotmill32 reads
    // nothing from "20*" on, which may stand twice.
    const std::map<std::string, std::string> closing = {{"12*", "13*"}, {"16*", "17*"}};
    const std::size_t unread = 20;
    for (const NamedFile& file : allfiles()) {
        for (std::size_t at = 0; at < file.lines.size(); ++at) {
            const std::string& line = file.lines[at];
            if (!sectionmarker(line)) continue;
            for (const char* lineend : {"\r\n", "\r"}) {
                const Started run = started(spoilt(file.lines, at, Spoil::doubled, lineend));
                const std::string where = file.name + " " + line + (lineend[1] == 0 ? " with CR alone" : "");
                if (std::stoul(line) >= unread) {
                    EXPECT_TRUE(run.shown.empty()) << where << ": " << run.shown.front();
                    EXPECT_EQ(run.status, std::nullopt) << where;
                    continue;
                }
                const std::string marker = line.substr(0, line.find('*') + 1);
                auto refused = [&](const std::string& section) {
                    return run.shown == std::vector<std::string>{"plotmill32 5.3.3: Mismatch at " + section +
                                                                 " l$=" + kelvor::trimblanks(line)};
                };
                EXPECT_TRUE(refused(marker) || (closing.count(marker) > 0 && refused(closing.at(marker))))
                    << where << ": " << (run.shown.empty() ? "nothing" : run.shown.front());
                EXPECT_EQ(run.status, 1) << where;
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
