// The progress line, on a clock the test moves.
#include "analysis/core/progressline.h"

#include <gtest/gtest.h>

#include "tests/analysis/core/reportfixture.h"

using namespace kelvor;

namespace {
// The clock function takes no arguments, so the time it returns has to live outside the fixture.
// Each fixture sets it anew.
std::uint32_t fakeclock = 0;
std::uint32_t readclock() { return fakeclock; }

struct ProgressFixture : test::ReportFixture {
    ProgressFixture() {
        // The counter wraps 2296 ms after this start, so a comparison of absolute times would fail
        // where an unsigned difference still holds.
        fakeclock = 4294965000u;  // the next 5 s wrap of the 32-bit counter
        a.report.tickcount = readclock;
    }
    std::string screen() const {
        std::string s;
        for (const auto& t : host.texts) s += t.text + (t.kind == ScreenLine::mark ? "" : "\n");
        return s;
    }
};
}  // namespace

TEST(ProgressLine, FirstTickOpensTheLineAndQuickTicksWriteNothing) {
    ProgressFixture f;
    std::int64_t count = 7;
    progresstick(f.a, count);
    EXPECT_EQ(f.screen(), ">.");
    int polls = f.host.pumps;
    // Exactly 5000 ms is not yet enough: the next mark needs more than that, and the key poll is
    // held back with it.
    fakeclock += 5000;
    progresstick(f.a, count);
    EXPECT_EQ(f.screen(), ">.");
    EXPECT_EQ(f.host.pumps, polls);
    fakeclock += 1;  // past the wrap of the counter
    progresstick(f.a, count);
    EXPECT_EQ(f.screen(), ">..");
}

TEST(ProgressLine, LinesBreakWithTheCountAfterEightyMarks) {
    ProgressFixture f;
    std::int64_t count = 1200;
    progressstart(f.a);
    // The opening ">." takes two of the eighty places, so the first line breaks at its 79th tick
    // and the second at its 81st. The tick that breaks a line writes its own mark and then the
    // count.
    for (int i = 0; i < 79 + 81; ++i) {
        fakeclock += 5001;
        progresstick(f.a, count);
    }
    progressend(f.a);
    const std::string expected = ">." + std::string(78, '.') + ". 1200\n" + std::string(80, '.') + ". 1200\n<\n";
    EXPECT_EQ(f.screen(), expected);
    EXPECT_EQ(f.a.report.progressactive, 0);
}

TEST(ProgressLine, ZeroCountAndEndWithoutStart) {
    ProgressFixture f;
    progressend(f.a);
    EXPECT_EQ(f.screen(), "<\n");
    std::int64_t zero = 0;
    progressstart(f.a);
    // A full line is set directly, so the next tick breaks it. A count of zero is left out after
    // the mark.
    f.a.report.progresscount = 80;
    fakeclock += 6000;
    progresstick(f.a, zero);
    EXPECT_EQ(f.screen(), "<\n>..\n");
}

TEST(ProgressLine, IterationBarsOffStillPollsEveryFiveSeconds) {
    ProgressFixture f;
    // Without bars nothing is drawn, yet messages must still be pumped, or the user could not stop
    // a long iteration.
    f.a.settings.iterationbars = YesNo::no;
    std::int64_t count = 3;
    progressstart(f.a);
    int polls = f.host.pumps;
    fakeclock += 5001;
    progresstick(f.a, count);
    EXPECT_TRUE(f.host.texts.empty());
    EXPECT_GT(f.host.pumps, polls);
}
