/*
 * Works out the axis ranges and the computing grid from the limits held in `GraphState`. The
 * relative x range is first widened to whole numbers, then the grid's ends are aligned to a tidy
 * tick step, and from these the x records, the empirical slider and the y ranges are filled. The
 * steps hand their results on through fields of the state, so their order matters: `axesfromends`
 * relies on `rlowI`, `rhighI`, `lowvalu` and `highvalued` being set. Faults carry the number of
 * the step that raised them.
 */
#include "tools/graphs/standard/engine/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"

namespace kelvor::plotmill32 {

namespace {

constexpr const char* kSource = "main_s1010";

// A whole-number result that must fit a Long.
std::int32_t checked(long long value, std::int32_t statement) {
    return roundlong(static_cast<double>(value), kSource, statement);
}

double divided(double a, double b, std::int32_t statement) {
    // Floating-point division by zero would go on silently as infinity or NaN; here it stops the
    // set-up with a fault.
    if (b == 0) throw Fault{kSource, statement, kDivisionByZero, "Division by zero"};
    return a / b;
}

// -Int(-x - 0.5): the smallest whole number not below x + 0.5.
float aboveByHalf(float x) { return static_cast<float>(-std::floor(-static_cast<double>(x) - 0.5)); }

// Natural y range of one type, shown in full.
void fixedrange(GraphState& s, std::int32_t type, float low, float high, std::int32_t divisions) {
    YTemplate& y = s.yhold[static_cast<std::size_t>(type)];
    y.ylowvalue = low;
    y.yhighvalue = high;
    y.ydivisions = divisions;
    // `resetyrange` works on the current type, so the type is switched first. It is not put back:
    // after `axesfromends` the current type is the last one set, 8 or, with a test graph, 11.
    s.ytype = type;
    resetyrange(s);
}

// Steps 1 to 5: the relative x range as whole numbers, then the grid's ends.
void wholerange(GraphState& s) {
    if (s.rlowvalueRel > s.rhighvalueRel) std::swap(s.rlowvalueRel, s.rhighvalueRel);
    s.rlowI = roundlong(s.rlowvalueRel, kSource, 2);
    // Takes back a rounding that went upwards, so the result is the floor: 2.7 rounded to 3
    // becomes 2. The high end is corrected the other way, to the ceiling.
    if (static_cast<float>(s.rlowI) > s.rlowvalueRel) s.rlowI = checked(s.rlowI - 1LL, 2);
    s.rhighI = roundlong(s.rhighvalueRel, kSource, 2);
    if (static_cast<float>(s.rhighI) < s.rhighvalueRel) s.rhighI = checked(s.rhighI + 1LL, 2);

    const long long span = checked(static_cast<long long>(s.rhighI) - s.rlowI, 3);
    // A span over 20 that is no multiple of ten is widened to one, half of the extra at each end:
    // -10..14 spans 24, becomes 30 wide and ends as -13..17.
    if (span > 20) {
        const long long n = roundlong(static_cast<double>(span) / 10, kSource, 3);
        if (n * 10 != span) {
            const long long wider = (n + 1) * 10;
            s.rlowI = roundlong(s.rlowI - static_cast<double>(wider - span) / 2, kSource, 3);
            s.rhighI = checked(s.rlowI + wider, 3);
        }
    }
    // A range with zero inside is made symmetric by its farther end: -13..17 becomes -17..17.
    // Negating `rlowI` is done in 64 bits because the lowest 32-bit value has no positive
    // counterpart.
    if (s.rlowI < 0 && s.rhighI > 0) {
        if (-static_cast<long long>(s.rlowI) > s.rhighI)
            s.rhighI = checked(-static_cast<long long>(s.rlowI), 4);
        else
            s.rlowI = -s.rhighI;
    }
    // The margin widens only the grid's ends; `rlowI` and `rhighI` stay as the shown range. A
    // `userscale` of 1 gives 2.2, rounded to 2, so -17..17 gets the grid -19..19.
    const std::int32_t margin = roundlong(2 * (std::fabs(static_cast<double>(s.userscale)) + 0.1), kSource, 5);
    s.highvalued = checked(static_cast<long long>(s.rhighI) + margin, 5);
    s.lowvalu = checked(static_cast<long long>(s.rlowI) - margin, 5);
}

// Steps 6 to 9: the tick step, the ends aligned to it, and the grid.
void grid(GraphState& s) {
    // Characters of the longer end label, minus sign included, at least 3, plus 3 for spacing.
    float w = static_cast<float>(std::max(std::to_string(s.highvalued).size(), std::to_string(s.lowvalu).size()));
    if (w < 3) w = 3;
    w = w + 3;
    double range = static_cast<double>(s.highvalued) - s.lowvalu;
    // The range divided by the label width, rounded up: for -19..19 the width is 6, 43 / 6 gives
    // 7, and the tidy step is 10. An empty range gives step 0, which `divided` below turns into a
    // fault.
    const float step = tidystep(static_cast<float>(std::floor((w + range - 1) / w)));

    // Rounding may land inside the range, so each end is then moved one step outwards where
    // needed: -19 and 19 become -20 and 20.
    std::int32_t m = roundlong(divided(s.lowvalu, step, 8), kSource, 8);
    const double low = static_cast<double>(m) * step;
    s.lowvalu = roundlong(low <= s.lowvalu ? low : low - step, kSource, 8);
    m = roundlong(divided(s.highvalued, step, 8), kSource, 8);
    const double high = static_cast<double>(m) * step;
    s.highvalued = roundlong(high < s.highvalued ? high + step : high, kSource, 8);

    range = static_cast<double>(s.highvalued) - s.lowvalu;
    const std::int32_t steps = floorlong(divided(step + range - 1, step, 9), kSource, 9);
    // Intervals per tick step, rounded down so that the total stays within 200: 4 steps get 50
    // each, 200 in all, while 3 steps get 66 each, 198 in all.
    const std::int32_t per = floorlong(divided(200, steps, 9), kSource, 9);
    s.gridsteps = checked(static_cast<long long>(steps) * per, 9);
    s.highvalued = roundlong(static_cast<double>(step) * steps + s.lowvalu, kSource, 9);
    s.colunits = static_cast<float>(divided(static_cast<double>(s.highvalued) - s.lowvalu, s.gridsteps, 9));
}

}  // namespace

float axisdivisions(float d) {
    // Starting from 1 also guarantees that the doubling below ends. A span of 7 gives 14 and one
    // of 1 gives 16.
    if (d < 1) d = 1;
    while (2.0 * d < 20) d = 2 * d;
    if (d <= 20) return d;
    // The largest divisor wins: 24 gives 8 and 36 gives 9, while 34 has none from 10 to 3 and
    // falls back to 10.
    for (int k = 10; k >= 3; --k)
        if (static_cast<float>(std::floor(static_cast<double>(d) / k) * k) == d) return static_cast<float>(k);
    return 10;
}

float tidystep(float step) {
    if (step <= 5) return step;
    if (step <= 10) return 10;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(step));
    const std::string s = text;
    const std::string zeros(s.size() - 1, '0');
    const double power = std::pow(10.0, static_cast<double>(zeros.size()));
    // Both texts have the same number of digits, so comparing them as text orders them as numbers.
    // 62 is above 50 and becomes 100; 37 goes on to the next line and becomes 40; 50 and 20 are
    // kept.
    if (s > "5" + zeros) return static_cast<float>(10 * power);
    if (s.substr(1) != zeros) return static_cast<float>((s[0] - '0' + 1) * power);
    return step;
}

void resetyrange(GraphState& s) {
    // Tested before the cast below, which would turn a negative type into a huge index.
    if (s.ytype < 0 || s.ytype > kGraphTypes) throw Fault{"s2010yvalues", 1, kOutOfRange, "Subscript out of range"};
    YTemplate& y = s.yhold[static_cast<std::size_t>(s.ytype)];
    y.ylowshown = y.ylowvalue;
    y.yhighshown = y.yhighvalue;
}

void setabsolutex(GraphState& s, std::int32_t margin) {
    XTemplate& x = s.xhold[2];
    // With `dlow` -2.3, `dhigh` 3.4 and a margin of 1 the natural range is -4..5, the shown one
    // -3..4, and the 7 units shown get 14 divisions.
    x.xlowvalue = static_cast<float>(std::floor(s.dlow) - margin);
    x.xhighvalue = static_cast<float>(std::ceil(s.dhigh) + margin);
    x.xlowshown = x.xlowvalue + static_cast<float>(margin);
    x.xhighshown = x.xhighvalue - static_cast<float>(margin);
    x.xdivisions = axisdivisions(x.xhighshown - x.xlowshown);
}

void setaxesfromdata(GraphState& s) {
    wholerange(s);
    axesfromends(s);
}

void axesfromends(GraphState& s) {
    // Must come first: it moves `lowvalu` and `highvalued` to the tick steps, and the relative
    // record copies them.
    grid(s);

    XTemplate& relative = s.xhold[1];
    relative.xdivisions = axisdivisions(static_cast<float>(static_cast<long long>(s.rhighI) - s.rlowI));
    relative.xlowvalue = static_cast<float>(s.lowvalu);
    relative.xhighvalue = static_cast<float>(s.highvalued);

    SliderControl& slider = s.controls.SliderEmp;
    slider.Min = 1;
    slider.Max = 200;
    // Set before the slider moves: `empdivslide` does nothing when the slider's value equals
    // `empdivisions`, or when the tag guard is in use and the tag reads "No".
    s.empdivisions = roundlong((slider.Max + slider.Min) / 2.0, kSource, 11);
    {
        const ProgramMove moving(s, slider, "No", "Yes");
        slider.Value = s.empdivisions;
    }

    relative.xlowshown = static_cast<float>(s.rlowI);
    relative.xhighshown = static_cast<float>(s.rhighI);

    for (const std::int32_t type : {1, 3, 6, 7}) fixedrange(s, type, 0, 1, 10);
    // Leaves at least half a unit above the peak: 2.3 gives 3 and 2.6 gives 4, with one division
    // per unit.
    const float randomness = aboveByHalf(s.maxrinfo);
    fixedrange(s, 8, 0, randomness, roundlong(randomness, kSource, 14));

    if (s.tgraphpresent == 1) {
        const std::int32_t last = s.testpoints.rows();
        // Only the first and last rows are read as the curve's ends, so the table needs at least
        // one row; a falling curve has its ends swapped.
        float low = s.testpoints(1, 2), high = s.testpoints(last, 2);
        if (low > high) std::swap(low, high);
        const float bottom = std::floor(low), top = std::ceil(high);
        fixedrange(s, 9, bottom, top, roundlong(axisdivisions(top - bottom), kSource, 15));
        const float information = aboveByHalf(s.maxtinfo);
        fixedrange(s, 10, 0, information, roundlong(axisdivisions(information), kSource, 15));
        const float testrandomness = aboveByHalf(s.trmaxrinfo);
        fixedrange(s, 11, 0, testrandomness, roundlong(testrandomness, kSource, 15));
        s.dlow = s.testpoints(1, 1);
        s.dhigh = s.testpoints(last, 1);
        // With no margin the shown absolute range equals the natural one.
        setabsolutex(s, 0);
    }

    s.controls.OptionButtonVisible = s.categs != 0;
    s.controls.OptionProbabilityButtonVisible = s.categs != 0;
}

}  // namespace kelvor::plotmill32
