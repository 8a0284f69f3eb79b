// A child's standard error held in bounded memory: the last lines, and the
// first marked line however far back it came, fed whole or in pieces.
#include "common/platform/collectederrors.h"

#include <gtest/gtest.h>
#include <string>

using kelvor::platform::CollectedErrors;

namespace {

// Nine numbered lines of twelve bytes each.
std::string ninelines() {
    std::string lines;
    for (int i = 1; i <= 9; ++i) lines += "line 00000" + std::to_string(i) + "\n";
    return lines;
}

}  // namespace

TEST(CollectedErrors, KeepsTheTailAndTheFirstMarkedLine) {
    const struct {
        const char* what;
        std::string marker, in, kept;
    } cases[] = {
        {"short: all of it", "k - ", "one\ntwo\n", "one\ntwo\n"},
        {"the marked line, then the tail's whole lines", "k - ", "k - why\n" + ninelines(), "k - why\nline 000009\n"},
        {"a marked line still in the tail once", "k - ", "x\nk - why\n", "x\nk - why\n"},
        {"only the first marked line", "k - ", "k - first\n" + ninelines() + "k - second\n", "k - first\nk - second\n"},
        {"an unfinished marked line at the end", "k - ", ninelines() + "k - last", "k - last"},
        {"a marked line longer than the room: its start", "k - ", "k - " + std::string(40, 'x') + "\nend\n",
         "k - " + std::string(12, 'x') + "\nend\n"},
        {"no marker: the tail", "", "k - why\n" + ninelines(), "line 000009\n"},
        {"a line that only begins like the marker", "k - ", "k -\n" + ninelines(), "line 000009\n"},
    };
    for (const auto& c : cases) {
        // Piece 0 stands for adding the text in one call. Pieces of 1 and 5 bytes split the marker
        // or the lines across calls, and the result must not depend on where the cuts fall.
        for (const std::size_t piece : {std::size_t(0), std::size_t(1), std::size_t(5)}) {
            CollectedErrors collected(c.marker, 16);
            if (piece == 0) {
                collected.add(c.in);
            } else {
                // substr shortens the last piece when fewer bytes remain, so the text's length
                // need not be a multiple of the piece.
                for (std::size_t at = 0; at < c.in.size(); at += piece) collected.add(c.in.substr(at, piece));
            }
            EXPECT_EQ(collected.text(), c.kept) << c.what << ", pieces of " << piece;
        }
    }
}
