/*
 * Feeds six data values to dataerror, once with messages off and once with them on, and checks
 * which become warnings and which become report lines. The DataState is created anew for each
 * pass, so both start with nothing seen.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/run/datastore.h"
#include "analysis/state/arrays.h"
#include "analysis/state/datastate.h"
#include "analysis/state/settings.h"
#include "tests/analysis/core/recordingreport.h"

using namespace kelvor;

using test::RecordingReport;

TEST(DataError, EachDatumOnceFirstThreeWarnedLaterOnesReportedWhenMessagesAreOn) {
    for (const bool messages : {false, true}) {
        Settings s;
        ModelArrays m;
        m.activepositions = 2;
        m.positionelement = {0, 3, 5};
        DataState d;
        d.curweight = 1.0f;
        RecordingReport lines;
        const DataErrorPlace place{s, m, 12, messages};
        // Four values are distinct: "7", "x" and "-1" use up the three warnings, "99" is reported
        // only with messages on, and the repeated "7" and "x" add nothing.
        for (const char* datum : {"7", "x", "7", "-1", "99", "x"}) dataerror(place, d, lines, datum);
        ASSERT_EQ(lines.warned.size(), 3u);
        EXPECT_EQ(lines.warned[0],
                  "Check (2)? Invalid datum location: 3,5,7 at or near line 12. Datum \"7\" is "
                  "too big or not a positive integer, treated as missing.");
        EXPECT_NE(lines.warned[1].find("Datum \"x\""), std::string::npos);
        EXPECT_NE(lines.warned[2].find("Datum \"-1\""), std::string::npos);
        ASSERT_EQ(lines.reported.size(), messages ? 1u : 0u);
        if (messages) {
            EXPECT_NE(lines.reported[0].find("Datum \"99\""), std::string::npos);
        }
    }
}
