#pragma once
// Graph hand-over files for plotmill64's tests and scripts, all made by the
// suite's own writer: the example analysed in process and handed over by the
// Graphs menu; small files written from hand-built items for hand-worked
// numbers; the sections the analysis never writes ("14*", "17*" to "20*")
// spliced in the reader's layout; and broken copies for bad input.
#include <cstddef>
#include <string>
#include <vector>

namespace kelvor {
struct HandoverInput;
struct GraphData;
}  // namespace kelvor

namespace kelvor::graphtest {

using Lines = std::vector<std::string>;

struct NamedFile {
    std::string name;  // what it shows, also its file name without ".txt"
    Lines lines;
};

// examples/essays.txt analysed in process, then the Graphs menu's Enhanced
// request for Scales and for each facet, with empirical curves ("essays-scales",
// "essays-facet1" ...) and without ("...-nocurves"). Made once per process.
const std::vector<NamedFile>& essaysfiles();
// One of them by name.
const Lines& essays(const std::string& name);
// The essays example with its scale defined by `Rating scale=` and its
// categories 1-5 labelled "weak", "fair", "good", "strong", "excellent":
// the Scales entry handed over without curves. Made once per process.
const Lines& labelledessays();

// The essays example with its ratings 1..5 as counts 0..4 under `model`
// (B4 binomial trials, P Poisson counts): its control text.
std::string countessays(const std::string& model);
// Its Scales entry handed over with and without curves: "count-binomial-scales",
// "count-binomial-scales-nocurves", "count-poisson-scales" ... Made once per process.
const std::vector<NamedFile>& countfiles();
const Lines& countscales(const std::string& name);

// The writer's lines for hand-built items (the writer's own function).
Lines written(const HandoverInput& in, const GraphData& g);

// One rating scale (an item of the Scales entry): categories 0-2 labelled
// "0 Disagree", "1 Neutral", "2 Agree", thresholds -1 and 1, x range -4..4,
// no empirical curves.
Lines onescale();
// The same scale with empirical curves: three bins (x, observed total, count,
// then the three randomness sums) (.1, 1, 2, .8, .5, .4), (.2, 2, 2, 1, 1, 1)
// and (1.5, 8, 4, 4, 2, 2).
Lines onescalecurves();

// One count scale "Counts" of model type `modeltype` (1 binomial trials, 2
// Poisson counts) with `discrimination` and top category `top` (also M),
// thresholds 0, x range -3..3, no empirical curves; category k labelled
// "k nk", but category 1 left empty.
Lines countscale(std::int16_t modeltype, float discrimination, std::int16_t top);

// Two elements of a facet entry: "7. Élément 7" at .5 logit (thresholds
// -1, 1, anchors 1, 2) and "8.  Zed " at -1.25 (dichotomous); Uscale 2;
// expected score and information 1 and .25 at every point; empirical bins
// (x, observed, count, z², W, y²): element 1 (-1, 1.5, 3, 9, .75, .25) and
// (0, 2, 4, 1, 1, .5), element 2 (.5, 0, 0 ...: not written) and
// (1, 1, 2, 0, .5, .25); category cells 0-4: (-1, 1) | (0, 2) (1, 3) | none |
// (.5, 1) | (1, 2); one test randomness bin (0, count 5, 10, 1, .5).
Lines twoelements();

// `count` dichotomous elements "Item k" at .25 k logits, x range -3..3, no
// empirical curves.
Lines dichotomies(int count);

// Quillmar's option frequencies in "14*": C 2, R 3 (row 2 empty), Q 2,
// 3 categories of width 2 on the code line "A B C ".
Lines withoptions(Lines lines);
// The DIF sections "17*" to "20*" in place of the file's end: the class lines
// as written (their count first), the title, the "18*" rows after their
// count and `bdmin` and `bdslot`, and the "19*" uniform values.
struct DifSections {
    Lines classes;
    std::string title, bdmin, bdslot;
    Lines rows, uniform;
};
Lines withdif(Lines lines, const DifSections& dif);
// Two DIF classes ("Girls" quoted, 'Boys'), title "Gender", three "18*" rows
// (bdmin -2, bdslot .5) and the "19*" uniform values 1..N×D, then "20*".
Lines withdif(Lines lines);
// The one scale with curves and two classes "A" and "B" of "Gender": "18*"
// rows (item, class, slot, count, score) 1 1 2 3 2, 1 1 6 2 3, 1 2 3 4 2,
// 1 2 5 1 1 with bdmin -2 and bdslot .5 (class A: 2 of 3 at -1 and 3 of 2 at
// 1; class B: 2 of 4 at -.5 and 1 of 1 at .5), uniform values .3 and -.3.
Lines onescaledif();

// Header numbers against the axes' limits: the line's index (0 user mean,
// 1 user scale, 4 to 7 the x ranges), the number put there, and whether the
// reader refuses it.
struct HeaderNumber {
    std::size_t index;
    const char* text;
    bool refused;
};
inline constexpr HeaderNumber headernumbers[] = {
    {1, "1E38", true},  {1, "-1000000", false}, {0, "2e6", true},    {0, "1000000", false},
    {4, "-1E39", true}, {5, "1E39", true},      {6, "-1e7", true},   {7, "1e999", true},
    {1, "1e999", true}, {5, "999999", false},   {1, "1E-38", false},
};

// Index of the first line that begins with `marker` (a section marker line).
std::size_t markerline(const Lines& lines, const std::string& marker);
// The lines with line `index` replaced by `text`.
Lines replaced(Lines lines, std::size_t index, const std::string& text);
// The first `count` lines.
Lines firstlines(const Lines& lines, std::size_t count);

// The file's bytes: every line followed by `lineend`.
std::string filetext(const Lines& lines, const std::string& lineend = "\r\n");
void writehandover(const std::string& path, const Lines& lines, const std::string& lineend = "\r\n");

// Every file above, for scripts (makehandover).
std::vector<NamedFile> allfiles();

}  // namespace kelvor::graphtest
