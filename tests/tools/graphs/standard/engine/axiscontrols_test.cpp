// The axis controls headless: the sliders' gap rules and positions, the
// spinners' steps and limits, the divisions, the empirical bin-width steps,
// the recompute table, the typed boxes, the guard and the bad input, on a
// small hand-set state: x natural -5..5 shown -2..2, y natural 0..1; and the
// empirical controls on the engine's own routines.
#include "tools/graphs/standard/engine/axiscontrols.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/numbertext.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/buttons.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/variant.h"

using namespace kelvor::plotmill32;
using kelvor::NumberSeparators;
using kelvor::plotmill32::test::RecordingHost;

namespace {

// Every action as "setaxes" or "<routine> <flag>", and whether the guard was
// held while it ran.
class RecordingActions : public AxisActions {
public:
    // Keeps a reference to the state, which must outlive this object; a copy would not show the
    // guard as it stands during a call.
    explicit RecordingActions(const GraphState& s) : s_(s) {}
    void setaxes() override { record("setaxes"); }
    void computeempirical(std::int32_t flag) override { record("empcomputj " + std::to_string(flag)); }
    void categoryshares(std::int32_t flag) override { record("catempcomputj " + std::to_string(flag)); }
    void optionshares(std::int32_t flag) override { record("optempcomputj " + std::to_string(flag)); }
    void computefitcurves(std::int32_t flag) override { record("xrancomputj " + std::to_string(flag)); }
    std::vector<std::string> calls;
    std::vector<bool> guarded;

private:
    // Reads the guard at the moment of the call, so guarded[i] tells whether calls[i] ran while
    // the flag was held. Both lists must grow together.
    void record(const std::string& call) {
        calls.push_back(call);
        guarded.push_back(s_.busyvaluechanged);
    }
    const GraphState& s_;
};

// The shown ends' spinners by name.
void spin(AxisControls& controls, const std::string& name) {
    // A name that matches none of these does nothing and reports nothing. A misspelt name in a
    // table row that expects no action would therefore pass unnoticed.
    if (name == "xmindown") controls.xmindown();
    if (name == "xminup") controls.xminup();
    if (name == "xmaxdown") controls.xmaxdown();
    if (name == "xmaxup") controls.xmaxup();
    if (name == "ymindown") controls.ymindown();
    if (name == "yminup") controls.yminup();
    if (name == "ymaxdown") controls.ymaxdown();
    if (name == "ymaxup") controls.ymaxup();
}

using Calls = std::vector<std::string>;
// Comparing with this list asks for exactly one call, so a control that reapplied the axes twice
// would fail too.
const Calls kSetaxes{"setaxes"};

// The member order matters: the actions refer to the state, and the controls are built from the
// host, the actions and the state, so these must be declared first. Don't copy a Window, because
// the copied actions would still look at the first one's state.
struct Window {
    RecordingHost host;
    GraphState s;
    RecordingActions actions{s};
    AxisControls controls{host, actions, s};

    Window() {
        s.ytype = 1;
        s.xtype = 1;
        s.xhold[1] = XTemplate{10, -5, 5, -2, 2};
        s.yhold[1] = YTemplate{10, 0, 1, "", "", 0, 1};
        Controls& c = s.controls;
        // Slider positions are per cents of the natural range: -2 lies (-2 + 5) / 10 = 30 per cent
        // along -5 to 5, and 2 lies at 70. Texts carry a leading blank where a minus sign would
        // stand.
        c.xlow = {{0, 100, 30}, "-2"};
        c.xhigh = {{0, 100, 70}, " 2"};
        c.ylow = {{0, 100, 0}, " 0"};
        c.yhigh = {{0, 100, 100}, " 1"};
        c.xdivisions = {{0, 50, 10}, " 10"};
        c.ydivisions = {{0, 50, 10}, " 10"};
        c.SliderEmp = {1, 200, 100};
        // Matches the slider's position, so moving the slider to 100 counts as no change until
        // something else has been applied.
        s.empdivisions = 100;
        s.chart.x.minimum = -2, s.chart.x.maximum = 2, s.chart.y.minimum = 0, s.chart.y.maximum = 1;
        // This range, 10 wide, sets the largest bin width the empirical box accepts and the width
        // that puts its slider at position 1.
        s.rlowvalueRel = -5, s.rhighvalueRel = 5;
    }
    // Both helpers return record 1 whatever graph or axis type is set. A test that changes the
    // type must index the records itself to see what the controls then change.
    XTemplate& x() { return s.xhold[1]; }
    YTemplate& y() { return s.yhold[1]; }
};

}  // namespace

TEST(AxisSliders, GapRulesLeaveThePartnersShownValueAlone) {
    // Each row gives both slider positions before the move, the position asked for, and both
    // positions afterwards. The maximum slider keeps one above its partner, but with the partner
    // at 100 that would be 101, so the range holds it at 100.
    const struct {
        const char* slider;
        std::int32_t self, partner, moveto, selfafter, partnerafter;
    } cases[] = {
        {"Sliderxl", 30, 50, 60, 49, 50},                                   // onto the maximum: one below it
        {"Sliderxl", 30, 0, 5, 0, 1},                                       // maximum at 0: moved to 1 first
        {"Sliderxh", 70, 99, 90, 100, 99},                                  // minimum at 99 or 100: 99 and 100
        {"Sliderxh", 70, 100, 40, 100, 99},   {"Slideryl", 0, 0, 0, 0, 0},  // both at 0: the gap gives -1, the range 0
        {"Slideryh", 100, 100, 30, 100, 100}, {"Slideryl", 0, 40, 70, 39, 40},
    };
    for (const auto& c : cases) {
        Window w;
        Controls& k = w.s.controls;
        const std::string name = c.slider;
        const bool xmin = name == "Sliderxl", xmax = name == "Sliderxh", ymin = name == "Slideryl";
        AxisControl& self = xmin ? k.xlow : xmax ? k.xhigh : ymin ? k.ylow : k.yhigh;
        AxisControl& partner = xmin ? k.xhigh : xmax ? k.xlow : ymin ? k.yhigh : k.ylow;
        self.slider.Value = c.self;
        partner.slider.Value = c.partner;
        // The partner's text, records and chart end are kept from before the move, since a gap
        // rule may shift the partner's slider but nothing else. With the maximum slider pushed
        // from 0 to 1, its box still reads 2 and the chart still ends at 2.
        const std::string partnertext = partner.text;
        const XTemplate x = w.x();
        const YTemplate y = w.y();
        if (xmin) w.controls.xminslide(c.moveto);
        if (xmax) w.controls.xmaxslide(c.moveto);
        if (ymin) w.controls.yminslide(c.moveto);
        if (name == "Slideryh") w.controls.ymaxslide(c.moveto);
        EXPECT_EQ(self.slider.Value, c.selfafter) << name << " to " << c.moveto;
        EXPECT_EQ(partner.slider.Value, c.partnerafter) << name << " to " << c.moveto;
        EXPECT_EQ(partner.text, partnertext) << name;
        if (xmin) {
            EXPECT_EQ(w.x().xhighshown, x.xhighshown);
            EXPECT_EQ(w.s.chart.x.maximum, 2);
        }
        if (xmax) {
            EXPECT_EQ(w.x().xlowshown, x.xlowshown);
            EXPECT_EQ(w.s.chart.x.minimum, -2);
        }
        if (ymin) {
            EXPECT_EQ(w.y().yhighshown, y.yhighshown);
            EXPECT_EQ(w.s.chart.y.maximum, 1);
        }
        EXPECT_EQ(w.actions.calls, kSetaxes) << name;
        // The guard has to be held while the axes are reapplied, so that slider changes made by
        // the program itself do not start another action, and it must be free again afterwards.
        EXPECT_EQ(w.actions.guarded, std::vector<bool>{true});
        EXPECT_FALSE(w.s.busyvaluechanged);
    }
}

TEST(AxisSliders, ThePositionIsAPerCentOfTheNaturalRangeStoredAsSingle) {
    Window w;
    w.controls.xminslide(49);  // -5 + 10 × 49 / 100
    // 490 / 100.0 is 4.9, so the shown value is -.1. The expected value is worked out in double
    // and narrowed once, as the comparison is exact and other rounding could differ in the last
    // bit.
    EXPECT_EQ(w.x().xlowshown, static_cast<float>(-5 + 10 * 49 / 100.0));
    EXPECT_EQ(w.s.controls.xlow.text, "-.1");
    EXPECT_EQ(w.s.chart.x.minimum, w.x().xlowshown);
    w.controls.ymaxslide(75);
    EXPECT_EQ(w.y().yhighshown, 0.75f);
    EXPECT_EQ(w.s.controls.yhigh.text, " .75");
    EXPECT_EQ(w.s.chart.y.maximum, 0.75f);
}

TEST(AxisSpinners, StepByATenthWithinTheirLimits) {
    enum Field { xlow, xhigh, ylow, yhigh };
    // Where a row does not act, its position is only a filler and is not compared. Where it acts,
    // the position follows from the new value: -4.5 steps to -4.6, which is .4 / 10 or 4 per cent
    // of the way along the natural range.
    const struct {
        const char* spinner;
        Field field;
        float before, other, after;  // `other` the partner's shown value
        bool acts;
        std::int32_t position;
    } cases[] = {
        {"xmindown", xlow, -4.95f, 2, -4.95f, false, 0},  // no whole step left to the natural end
        {"xmindown", xlow, -4.5f, 2, static_cast<float>(-4.5f - 0.1), true, 4},
        {"xminup", xlow, 1.95f, 2, 1.95f, false, 0},
        {"xminup", xlow, 1.5f, 2, static_cast<float>(1.5f + 0.1), true, 66},
        {"xmaxdown", xhigh, -1.95f, -2, -1.95f, false, 0},
        {"xmaxup", xhigh, 4.95f, -2, 4.95f, false, 0},
        {"xmaxup", xhigh, 4.5f, -2, static_cast<float>(4.5f + 0.1), true, 96},
        {"ymindown", ylow, 0.05f, 1, 0, true, 0},  // the last part of a step, onto the natural end
        {"ymindown", ylow, 0, 1, 0, false, 0},
        {"yminup", ylow, 0.95f, 1, 0.95f, false, 0},
        {"ymaxdown", yhigh, 0.55f, 0.5f, 0.55f, false, 0},  // not more than .1 above the minimum
        {"ymaxdown", yhigh, 0.7f, 0.5f, static_cast<float>(0.7f - 0.1), true, 60},
        {"ymaxdown", yhigh, 0.05f, -1, 0.1f, true, 10},  // at or below the natural low: low + .1
        {"ymaxup", yhigh, 0.95f, 0, 1, true, 100},       // stops exactly at the natural high
        {"ymaxup", yhigh, 1, 0, 1, false, 0},
    };
    for (const auto& c : cases) {
        Window w;
        // Both are references into the window's own records, so the assignments below set up the
        // state and the later comparison sees what the spinner stored.
        float& shown = c.field == xlow    ? w.x().xlowshown
                       : c.field == xhigh ? w.x().xhighshown
                       : c.field == ylow  ? w.y().ylowshown
                                          : w.y().yhighshown;
        float& other = c.field == xlow    ? w.x().xhighshown
                       : c.field == xhigh ? w.x().xlowshown
                       : c.field == ylow  ? w.y().yhighshown
                                          : w.y().ylowshown;
        AxisControl& control = c.field == xlow    ? w.s.controls.xlow
                               : c.field == xhigh ? w.s.controls.xhigh
                               : c.field == ylow  ? w.s.controls.ylow
                                                  : w.s.controls.yhigh;
        // Only the records are written; the sliders and texts keep the window's opening values. A
        // step must therefore work from the record and not from the slider's position.
        shown = c.before;
        other = c.other;
        const AxisControl old = control;
        const std::string name = c.spinner;
        spin(w.controls, name);
        EXPECT_EQ(shown, c.after) << name << " from " << c.before;
        if (c.acts) {
            EXPECT_EQ(control.slider.Value, c.position) << name << " from " << c.before;
            EXPECT_EQ(control.text, kelvor::numbertext(c.after)) << name;
            const ChartAxis& axis = c.field == xlow || c.field == xhigh ? w.s.chart.x : w.s.chart.y;
            EXPECT_EQ(c.field == xlow || c.field == ylow ? axis.minimum : axis.maximum, c.after) << name;
            EXPECT_EQ(w.actions.calls, kSetaxes) << name;
        } else {
            // A refused step must leave slider and text exactly as they were, even though they do
            // not agree with the hand-set shown value.
            EXPECT_EQ(control.slider.Value, old.slider.Value) << name;
            EXPECT_EQ(control.text, old.text) << name;
            EXPECT_TRUE(w.actions.calls.empty()) << name;
        }
        EXPECT_FALSE(w.s.busyvaluechanged);
    }
}

TEST(DivisionControls, SpinnersShowOrHideTheScaleAndMoveNoSlider) {
    Window w;
    w.x().xdivisions = 1;
    w.s.controls.xdivisions.text = " 1";
    // Stepping from 1 to 0 hides the scale. The chart itself is left with 1 division, and the box
    // keeps its last text, so only the record holds the 0.
    w.controls.xdivdown();
    EXPECT_EQ(w.x().xdivisions, 0);
    EXPECT_TRUE(w.s.chart.x.scalehidden);
    EXPECT_EQ(w.s.chart.x.majordivisions, 1);
    EXPECT_EQ(w.s.controls.xdivisions.text, " 1");
    // At 0 a further step down changes nothing, so the count never becomes negative and a single
    // step up brings the scale back.
    w.controls.xdivdown();
    EXPECT_EQ(w.x().xdivisions, 0);
    w.controls.xdivup();
    EXPECT_FALSE(w.s.chart.x.scalehidden);
    EXPECT_EQ(w.s.chart.x.majordivisions, 1);
    EXPECT_EQ(w.s.controls.xdivisions.text, " 1");

    // The spinner is not bound by the slider's upper limit of 50. The record and the chart go on
    // to 51, while the slider stays at 10, where the window put it.
    w.x().xdivisions = 50;
    w.controls.xdivup();
    EXPECT_EQ(w.x().xdivisions, 51);
    EXPECT_EQ(w.s.chart.x.majordivisions, 51);
    EXPECT_EQ(w.s.controls.xdivisions.slider.Value, 10);

    w.y().ydivisions = 1;
    w.controls.ydivdown();
    EXPECT_EQ(w.y().ydivisions, 0);
    EXPECT_TRUE(w.s.chart.y.scalehidden);
    w.controls.ydivup();
    EXPECT_EQ(w.y().ydivisions, 1);
    EXPECT_FALSE(w.s.chart.y.scalehidden);
    EXPECT_EQ(w.s.controls.ydivisions.text, " 1");
    EXPECT_EQ(w.s.controls.ydivisions.slider.Value, 10);
    // The division spinners change the chart directly and never reapply the axes, unlike the
    // division sliders.
    EXPECT_TRUE(w.actions.calls.empty());
}

TEST(DivisionControls, SlidersSetTheDivisionsAndReapplyTheAxes) {
    Window w;
    w.controls.xdivslide(7);
    EXPECT_EQ(w.x().xdivisions, 7);
    EXPECT_EQ(w.s.chart.x.majordivisions, 7);
    EXPECT_EQ(w.s.controls.xdivisions.text, " 7");
    // Position 0 hides the scale and leaves the box at its last visible count, but still reapplies
    // the axes, which is why three calls are expected below.
    w.controls.xdivslide(0);
    EXPECT_TRUE(w.s.chart.x.scalehidden);
    EXPECT_EQ(w.s.controls.xdivisions.text, " 7");
    w.controls.ydivslide(4);
    EXPECT_EQ(w.y().ydivisions, 4);
    EXPECT_EQ(w.s.chart.y.majordivisions, 4);
    EXPECT_EQ(w.s.controls.ydivisions.text, " 4");
    EXPECT_EQ(w.actions.calls, (Calls{"setaxes", "setaxes", "setaxes"}));
}

TEST(DivisionControls, TheSixteenBitDivisionsNeverWrap) {
    Window w;
    // 32767 is the largest signed 16-bit number. One more step is reported as an overflow and the
    // old count kept, where unchecked arithmetic could wrap to -32768.
    w.y().ydivisions = 32767;
    w.controls.ydivup();
    EXPECT_EQ(w.y().ydivisions, 32767);
    w.x().xdivisions = 32767;
    w.controls.xdivup();
    EXPECT_EQ(w.x().xdivisions, 32767);
    // One report for each spinner, in the order they were pressed, so the first names ydivup. The
    // host lets the program carry on, and the guard is free afterwards.
    ASSERT_EQ(w.host.failures.size(), 2u);
    EXPECT_NE(w.host.failures[0].find("ydivup 2 : 6 Overflow"), std::string::npos) << w.host.failures[0];
    EXPECT_FALSE(w.s.busyvaluechanged);
}

TEST(EmpiricalDivisions, SpinnersStepTheWidthByTwoSignificantDigits) {
    // Down means fewer divisions and so a wider interval; up narrows it. The step is one unit of
    // the second significant digit, and further digits are dropped first: .123 counts as .12 and
    // goes to .13 or .11. From .01 a full step up would reach 0, so .001 is used.
    const struct {
        float from, down, up;
    } cases[] = {
        {0.5f, 0.51f, 0.49f}, {1.3f, 1.4f, 1.2f},     {0.99f, 1, 0.98f},
        {10, 11, 9},          {0.123f, 0.13f, 0.11f}, {0.01f, 0.02f, 0.001f},
    };
    for (const auto& c : cases) {
        Window w;
        w.s.ytype = 2;
        w.s.empiricalcurve = true;
        w.s.binwidth = c.from;
        w.controls.empdivdown();
        EXPECT_FLOAT_EQ(w.s.binwidth, c.down) << c.from;
        EXPECT_EQ(w.s.controls.textemp, kelvor::numbertext(w.s.binwidth));
        // The width is set back, since the step down has just changed it and both directions start
        // from the same value.
        w.s.binwidth = c.from;
        w.controls.empdivup();
        EXPECT_FLOAT_EQ(w.s.binwidth, c.up) << c.from;
        // The spinners recompute with flag 0, whereas the slider and the typed box pass 1.
        EXPECT_EQ(w.actions.calls, (Calls{"empcomputj 0", "empcomputj 0"}));
    }
}

TEST(EmpiricalDivisions, TheTenfoldLoopAndTheHundredthsNeverWrap) {
    // In hundredths 3e7 is 3e9, more than the 2147483647 a 32-bit integer holds; 2.1e7 is 2.1e9
    // and still fits, but ten times that does not. For both the width must stay, with one report
    // and no recompute.
    for (const float width : {2.1e7f, 3e7f}) {
        Window w;
        w.s.binwidth = width;
        w.controls.empdivdown();
        EXPECT_EQ(w.s.binwidth, width);
        EXPECT_EQ(w.host.failures.size(), 1u) << width;
        EXPECT_TRUE(w.actions.calls.empty());
        EXPECT_FALSE(w.s.busyvaluechanged);
    }
}

TEST(EmpiricalDivisions, TheSliderRecomputesOnlyAwayFromTheLastAppliedPosition) {
    Window w;
    w.s.ytype = 2;
    w.s.empiricalcurve = true;
    // 100 is the position already applied, so nothing is computed. 120 differs and recomputes
    // once, and 130 is ignored because the guard is held by then.
    w.controls.empdivslide(100);
    EXPECT_TRUE(w.actions.calls.empty());
    w.controls.empdivslide(120);
    EXPECT_EQ(w.actions.calls, Calls{"empcomputj 1"});
    w.s.busyvaluechanged = true;
    w.controls.empdivslide(130);
    EXPECT_EQ(w.actions.calls.size(), 1u);
}

TEST(Recompute, TheTablePicksTheRoutinesByGraphTypeAndCurves) {
    // Graph type 1 can need two routines, the category shares before the option shares, each only
    // if its curve is on. Types 8 and 11 recompute with both curve flags off. Type 5 answers only
    // to the divisions, while types 12 and 13 answer to smoothing as well, and type 3 has nothing
    // to recompute for smoothing.
    const struct {
        std::int32_t ytype;
        bool empirical, option;
        RecomputeCaller caller;
        Calls calls;
    } cases[] = {
        {1, true, true, RecomputeCaller::divisions, {"catempcomputj 1", "optempcomputj 1"}},
        {1, false, true, RecomputeCaller::divisions, {"optempcomputj 1"}},
        {1, false, false, RecomputeCaller::divisions, {}},
        {8, false, false, RecomputeCaller::divisions, {"xrancomputj 1"}},
        {11, false, false, RecomputeCaller::smoothing, {"xrancomputj 1"}},
        {2, true, false, RecomputeCaller::divisions, {"empcomputj 1"}},
        {2, false, false, RecomputeCaller::divisions, {}},
        {5, true, false, RecomputeCaller::divisions, {"empcomputj 1"}},
        {5, true, false, RecomputeCaller::smoothing, {}},
        {3, true, false, RecomputeCaller::smoothing, {}},
        {12, true, false, RecomputeCaller::smoothing, {"empcomputj 1"}},
        {13, true, false, RecomputeCaller::smoothing, {"empcomputj 1"}},
    };
    for (const auto& c : cases) {
        Window w;
        w.s.ytype = c.ytype;
        w.s.empiricalcurve = c.empirical;
        w.s.optioncurve = c.option;
        // The flag 1 is handed on unchanged to whichever routine is picked, which is why each
        // expected call ends in 1.
        recomputeempirical(w.actions, w.s, 1, c.caller);
        EXPECT_EQ(w.actions.calls, c.calls) << "type " << c.ytype;
    }
}

TEST(Smoothing, SliderAndSpinnerSetRhoAndIgnoreTheGuard) {
    Window w;
    w.s.ytype = 2;
    w.s.empiricalcurve = true;
    // The guard is held on purpose here: unlike the axis sliders, the smoothing controls must
    // still act.
    w.s.busyvaluechanged = true;
    w.controls.smoothingslide(3);
    EXPECT_EQ(w.s.RHO, 3);
    EXPECT_EQ(w.s.controls.textsmooth, " 3");
    w.controls.smoothingup();
    EXPECT_EQ(w.s.controls.SmoothingValue, 4);
    w.s.busyvaluechanged = false;
    w.controls.smoothingslide(10);
    w.controls.smoothingup();
    EXPECT_EQ(w.s.RHO, 10);
    w.controls.smoothingslide(0);
    w.controls.smoothingdown();
    EXPECT_EQ(w.s.RHO, 0);
    // The four calls belong to the changes to 3, 4, 10 and 0. The step up at 10 and the step down
    // at 0 change nothing and so recompute nothing.
    EXPECT_EQ(w.actions.calls, Calls(4, "empcomputj 1"));
}

TEST(AxisBoxes, DivisionBoxes) {
    // Halves go to the even number, so 4.5 gives 4 and 5.5 gives 6. Reading stops at a comma, and
    // &H starts a hexadecimal number, 1 × 16 + 15 = 31. Text without a number counts as 0, which
    // hides the scale and leaves the box as typed.
    const struct {
        const char* text;
        std::int32_t stored;
        std::int32_t major;
        bool hidden;
        const char* textafter;
    } ycases[] = {
        {"4.5", 4, 4, false, " 4"}, {"5.5", 6, 6, false, " 6"}, {"abc", 0, 1, true, "abc"},
        {"", 0, 1, true, ""},       {"1,5", 1, 1, false, " 1"}, {"&H1F", 31, 31, false, " 31"},
    };
    for (const auto& c : ycases) {
        Window w;
        w.controls.ydivisionsentered(c.text);
        EXPECT_EQ(w.y().ydivisions, c.stored) << c.text;
        EXPECT_EQ(w.s.chart.y.majordivisions, c.major) << c.text;
        EXPECT_EQ(w.s.chart.y.scalehidden, c.hidden) << c.text;
        EXPECT_EQ(w.s.controls.ydivisions.text, c.textafter) << c.text;
        if (!c.hidden) {
            EXPECT_EQ(w.s.controls.ydivisions.slider.Value, c.stored) << c.text;
        }
        EXPECT_EQ(w.actions.calls, kSetaxes);
    }
    Window w;
    // The x record keeps the fraction while the chart and the slider get it rounded to 0. The
    // scale stays visible because the stored value is not 0, so the test for hiding must look at
    // the record and not at the rounded count.
    w.controls.xdivisionsentered(".4");
    EXPECT_EQ(w.x().xdivisions, 0.4f);
    EXPECT_EQ(w.s.chart.x.majordivisions, 0);
    EXPECT_EQ(w.s.controls.xdivisions.slider.Value, 0);
    EXPECT_EQ(w.s.controls.xdivisions.text, ".4");
    EXPECT_FALSE(w.s.chart.x.scalehidden);
    w.controls.xdivisionsentered("0");
    EXPECT_TRUE(w.s.chart.x.scalehidden);
    EXPECT_EQ(w.s.chart.x.majordivisions, 1);
}

TEST(AxisBoxes, RangeBoxesStoreAsTypedAndMoveTheSlider) {
    Window w;
    w.controls.yhighentered("1");
    EXPECT_EQ(w.s.controls.yhigh.slider.Value, 100);
    w.controls.ylowentered("0");
    EXPECT_EQ(w.s.controls.ylow.slider.Value, 0);
    w.controls.xlowentered("1,5");
    EXPECT_EQ(w.x().xlowshown, 1);
    w.controls.xlowentered("3");  // above the maximum 2: stored and sent as typed
    EXPECT_EQ(w.x().xlowshown, 3);
    EXPECT_EQ(w.s.chart.x.minimum, 3);
    // 3 lies (3 + 5) / 10 = 80 per cent along the natural range. The box does not apply the
    // sliders' gap rule, so the minimum may pass the maximum.
    EXPECT_EQ(w.s.controls.xlow.slider.Value, 80);
    EXPECT_EQ(w.s.controls.xlow.text, "3");
    // D works as an exponent letter like E, so this is 100. Blanks inside a number are skipped, so
    // the later entry 1 2 is read as 12.
    w.controls.xhighentered("1D2");
    EXPECT_EQ(w.x().xhighshown, 100);
    EXPECT_EQ(w.s.controls.xhigh.slider.Value, 100);  // beyond the natural range: held at the end
    w.controls.xhighentered("1 2");
    EXPECT_EQ(w.x().xhighshown, 12);
    EXPECT_EQ(w.actions.calls, Calls(6, "setaxes"));
    EXPECT_TRUE(w.host.failures.empty());
}

TEST(AxisBoxes, TheEmpiricalBoxPlacesTheSliderOnItsLogarithmicScale) {
    Window w;
    w.s.ytype = 2;
    w.s.empiricalcurve = true;
    // The scale runs backwards: the narrow width .015 belongs to position 200 and the full range
    // 10 to position 1.
    w.controls.binwidthentered(".015");
    EXPECT_EQ(w.s.controls.SliderEmp.Value, 200);
    w.controls.binwidthentered("10");  // the whole relative x range
    EXPECT_EQ(w.s.controls.SliderEmp.Value, 1);
    EXPECT_EQ(w.actions.calls, (Calls{"empcomputj 1", "empcomputj 1"}));
    // Beyond .01 .. the range rounded up (10): refused, the width kept.
    w.s.binwidth = 0.5f;
    // These are too small, too large, no number, or beyond any finite value. Each brings a message
    // instead of a failure report, and the box goes back to the width in force.
    for (const char* typed : {"0", ".005", "10.01", "x", "1e999"}) {
        w.controls.binwidthentered(typed);
        EXPECT_EQ(w.host.boxes.back(), "plotmill32 5.3.3: Empirical interval: \"" + std::string(typed) +
                                           "\" is not a width from .01 to 10; the value stays .5");
        EXPECT_EQ(w.s.controls.textemp, " .5");
    }
    EXPECT_EQ(w.s.controls.SliderEmp.Value, 1);
    EXPECT_EQ(w.actions.calls.size(), 2u);
    w.controls.ydivup();  // every control keeps working
    // The graph type is 2 in this test, so the spinner counts up record 2, which started at 0, and
    // not the record the window filled.
    EXPECT_EQ(w.s.yhold[2].ydivisions, 1);
}

TEST(AxisBoxes, TheSmoothingBoxReadsAWholeNumberByTheLocale) {
    // The first separator is the decimal sign. With the comma set, 1,5 is one and a half; with the
    // plain set, reading stops at the comma and gives 1.
    const NumberSeparators plain, comma{',', '.'};
    Window w;
    w.s.ytype = 2;
    w.s.empiricalcurve = true;
    w.controls.smoothingentered("1,5", comma);
    EXPECT_EQ(w.s.RHO, 2);  // 1.5 to the even 2
    EXPECT_EQ(w.s.controls.SmoothingValue, 2);
    w.controls.smoothingentered("1,5", plain);
    EXPECT_EQ(w.s.RHO, 1);
    for (const char* text : {"-2", "11", "", "abc"}) {
        w.controls.smoothingentered(text, plain);
        EXPECT_EQ(w.s.RHO, 1) << text;
        EXPECT_EQ(w.host.boxes.back(), "plotmill32 5.3.3: Smoothing: \"" + std::string(text) +
                                           "\" is not a whole number from 0 to 10; the value stays 1");
        EXPECT_EQ(w.s.controls.textsmooth, " 1");
        EXPECT_FALSE(w.s.busyvaluechanged);
    }
    // Only the two accepted entries recomputed; the four refused ones left the smoothing, its box
    // and the curves alone.
    EXPECT_EQ(w.actions.calls, Calls(2, "empcomputj 1"));
    // For type 3 the new value is still stored and the slider moved, but no routine runs. The
    // slide after it shows that the guard is free.
    w.s.ytype = 3;
    w.controls.smoothingentered("4", plain);
    EXPECT_EQ(w.s.RHO, 4);
    EXPECT_EQ(w.s.controls.SmoothingValue, 4);
    EXPECT_EQ(w.actions.calls.size(), 2u);
    w.controls.xminslide(10);
    EXPECT_EQ(w.actions.calls.back(), "setaxes");
}

TEST(AxisBoxes, BoxTextsHaveALeadingBlankAndNoZeroBeforeThePoint) {
    Window w;
    // 55 per cent of -5 to 5 is .5, written without a zero before the point and with a blank in
    // place of the sign. A negative number has the minus there and no blank.
    w.controls.xminslide(55);
    EXPECT_EQ(w.s.controls.xlow.text, " .5");
    w.x().xlowshown = -0.15f;
    w.controls.xmindown();
    EXPECT_EQ(w.s.controls.xlow.text, "-.25");
    w.y().yhighvalue = 2;
    w.y().yhighshown = 1.6f;
    w.controls.ymaxup();
    EXPECT_EQ(w.s.controls.yhigh.text, " 1.7");
    w.y().ydivisions = 3;
    w.controls.ydivup();
    EXPECT_EQ(w.s.controls.ydivisions.text, " 4");
}

// A typing mistake is the user's, not the program's: a plain message names
// the box and what it takes, the box shows the value it had again, nothing
// changes, and the box takes the next good value.
TEST(AxisBadInput, ATypingMistakeNamesTheBoxAndItsRangeAndKeepsTheValue) {
    using Enter = void (AxisControls::*)(const std::string&);
    // The message ends with the value that stays in force, so each row adds the number the window
    // starts with. The ends are limited by the range of a single, the divisions by a 16-bit count.
    const std::string ends = " is not a number from -3.4E+38 to 3.4E+38; the value stays ";
    const std::string divisions = " is not a whole number from 0 to 32767; the value stays 10";
    // The last two rows test the 40-byte cut. In the first, 2 + 36 bytes and a two-byte character
    // make exactly 40, so the character stays and only the x goes. In the second, 39 nines and the
    // same character make 41, so the whole character is dropped.
    const struct {
        Enter enter;
        std::string typed;
        std::string message;
        const char* good;
    } cases[] = {
        {&AxisControls::xlowentered, "1E999", "Minimum x-value: \"1E999\"" + ends + "-2", "-1"},
        {&AxisControls::xlowentered, "-1e999", "Minimum x-value: \"-1e999\"" + ends + "-2", "-1"},
        {&AxisControls::xlowentered, " nan", "Minimum x-value: \"nan\"" + ends + "-2", "-1"},
        {&AxisControls::xhighentered, "-Infinity", "Maximum x-value: \"-Infinity\"" + ends + "2", "3"},
        {&AxisControls::ylowentered, "1E39", "Minimum y-value: \"1E39\"" + ends + "0", ".1"},
        {&AxisControls::yhighentered, "inf", "Maximum y-value: \"inf\"" + ends + "1", ".9"},
        {&AxisControls::xdivisionsentered, "99999", "x-axis divisions: \"99999\"" + divisions, "4"},
        {&AxisControls::xdivisionsentered, "-3", "x-axis divisions: \"-3\"" + divisions, "4"},
        {&AxisControls::ydivisionsentered, "1e999", "y-axis divisions: \"1e999\"" + divisions, "4"},
        {&AxisControls::ydivisionsentered, "32768", "y-axis divisions: \"32768\"" + divisions, "32767"},
        // A long text is quoted by its first 40 bytes, cut between characters.
        {&AxisControls::ylowentered, "9E" + std::string(36, '9') + "\xC3\xA9" + "x",
         "Minimum y-value: \"9E" + std::string(36, '9') + "\xC3\xA9" + "...\"" + ends + "0", ".2"},
        {&AxisControls::ylowentered, std::string(39, '9') + "\xC3\xA9",
         "Minimum y-value: \"" + std::string(39, '9') + "...\"" + ends + "0", ".2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Window w;
        // A full copy from before the entry, so that each box and slider can be compared with its
        // own earlier state.
        const GraphState before = w.s;
        (w.controls.*c.enter)(c.typed);
        EXPECT_EQ(w.host.boxes, Calls{"plotmill32 5.3.3: " + c.message});
        EXPECT_TRUE(w.host.failures.empty());
        EXPECT_TRUE(w.actions.calls.empty());
        EXPECT_EQ(w.x().xlowshown, -2);
        EXPECT_EQ(w.x().xhighshown, 2);
        EXPECT_EQ(w.y().ylowshown, 0);
        EXPECT_EQ(w.y().yhighshown, 1);
        EXPECT_EQ(w.x().xdivisions, 10);
        EXPECT_EQ(w.y().ydivisions, 10);
        // Pointers to members let one loop check all six controls, because a refused entry in one
        // box must not disturb the others either.
        for (auto box : {&Controls::xlow, &Controls::xhigh, &Controls::ylow, &Controls::yhigh, &Controls::xdivisions,
                         &Controls::ydivisions}) {
            EXPECT_EQ((w.s.controls.*box).text, (before.controls.*box).text);
            EXPECT_EQ((w.s.controls.*box).slider.Value, (before.controls.*box).slider.Value);
        }
        EXPECT_FALSE(w.s.busyvaluechanged);
        (w.controls.*c.enter)(c.good);
        // The good value reapplies the axes exactly once and adds no message, so a refusal leaves
        // neither the guard held nor the box blocked.
        EXPECT_EQ(w.actions.calls, kSetaxes);
        EXPECT_EQ(w.host.boxes.size(), 1u);
    }
    // An end past the slider's reach is no mistake: stored, the slider at its end.
    Window w;
    // 3E38 still fits in a single, so it is stored as typed; only the slider is held at 100, or at
    // 0 for the opposite end.
    w.controls.xhighentered("3E38");
    EXPECT_EQ(w.x().xhighshown, 3e38f);
    EXPECT_EQ(w.s.controls.xhigh.slider.Value, 100);
    w.controls.xlowentered("-3E38");
    EXPECT_EQ(w.s.controls.xlow.slider.Value, 0);
    EXPECT_TRUE(w.host.boxes.empty() && w.host.failures.empty());
}

TEST(AxisBadInput, AZeroWidthNaturalRangeLeavesTheSliderAndReportsOnce) {
    Window w;
    // With both natural ends at 1 a per cent cannot be worked out, as it would divide by a width
    // of 0. The step gives .9, which is below the natural low, so 1 + .1 is stored. Value, text
    // and axes are still updated, and only the slider keeps its position.
    w.y().ylowvalue = w.y().yhighvalue = 1;
    w.y().ylowshown = 0.5f;
    w.controls.ymaxdown();  // at or below the natural low: low + .1
    EXPECT_EQ(w.y().yhighshown, static_cast<float>(1 + 0.1));
    EXPECT_EQ(w.s.controls.yhigh.slider.Value, 100);
    EXPECT_EQ(w.s.controls.yhigh.text, kelvor::numbertext(w.y().yhighshown));
    EXPECT_EQ(w.actions.calls, kSetaxes);
    w.controls.yhighentered(".7");
    EXPECT_EQ(w.s.controls.yhigh.slider.Value, 100);
    // One report for the spinner and one for the typed box. A position tried twice within one
    // action would show up here as a third.
    ASSERT_EQ(w.host.failures.size(), 2u);
    EXPECT_NE(w.host.failures[1].find("Division by zero"), std::string::npos);
    EXPECT_FALSE(w.s.busyvaluechanged);
}

TEST(AxisGuard, AHeldGuardStopsEverySetterAndCancelStillReleasesIt) {
    Window w;
    // Set by hand to stand for a change already in progress. The four calls below cover a slider,
    // a range spinner, a division spinner and a box, and none of them may store anything.
    w.s.busyvaluechanged = true;
    w.controls.xminslide(5);
    w.controls.xmindown();
    w.controls.ydivup();
    w.controls.xlowentered("1");
    EXPECT_EQ(w.x().xlowshown, -2);
    EXPECT_EQ(w.y().ydivisions, 10);
    EXPECT_EQ(w.s.controls.xlow.slider.Value, 30);
    EXPECT_TRUE(w.actions.calls.empty());

    // A failure report's Cancel (here: a natural range of no width).
    w.s.busyvaluechanged = false;
    // The host now refuses to carry on, so the division by zero ends in an EndProgram exception.
    // The guard must be released on that way out too, or each later guarded control would be
    // ignored.
    w.host.carryon = false;
    w.y().ylowvalue = w.y().yhighvalue = 1;
    EXPECT_THROW(w.controls.ylowentered(".5"), EndProgram);
    EXPECT_FALSE(w.s.busyvaluechanged);
}

TEST(SetAxes, TheCrossingsFollowTheShownMinima) {
    Window w;
    // The engine's own actions replace the recording ones here, so the slide runs the real axis
    // set-up.
    EngineActions actions(w.host, w.s);
    AxisControls controls(w.host, actions, w.s);
    w.y().ylowshown = 0.2f;
    controls.xminslide(20);  // -5 + 10 × 20 / 100
    EXPECT_FALSE(w.s.chart.x.crossingautomatic);
    // Each axis crosses at the other's shown minimum: the x axis takes .2 from y, and the y axis
    // takes -5 + 10 × 20 / 100 = -3 from x.
    EXPECT_EQ(w.s.chart.x.crossing, 0.2f);
    EXPECT_FALSE(w.s.chart.y.crossingautomatic);
    EXPECT_EQ(w.s.chart.y.crossing, -3);
    w.s.ytype = 8;
    setaxes(w.s);
    EXPECT_TRUE(w.s.chart.x.crossingautomatic);
    // The y crossing is read from the record of the current x axis type, so changing the type to 2
    // moves it to that record's -1.
    w.s.xtype = 2;
    w.s.xhold[2].xlowshown = -1;
    setaxes(w.s);
    EXPECT_EQ(w.s.chart.y.crossing, -1);
}

TEST(AxisControlsOnTheEngine, TheEmpiricalControlsRecomputeInPlace) {
    test::ReplotHost window;
    GraphState s;
    test::startwith(kelvor::graphtest::onescalecurves(), window, s, 2);
    ASSERT_TRUE(press(window, s, "Command2ExEm"));
    // Counted after the button press, which may itself replot. The controls below must recompute
    // without adding to this number.
    const std::size_t replots = window.replots.size();
    EngineActions actions(window, s);
    AxisControls controls(window, actions, s);

    s.binwidth = 0.01f;
    controls.empdivup();  // .001, raised to .01 again by the binning
    EXPECT_FLOAT_EQ(s.binwidth, 0.01f);
    EXPECT_EQ(s.controls.textemp, " .01");
    controls.binwidthentered(".015");
    EXPECT_EQ(s.controls.SliderEmp.Value, 200);
    EXPECT_EQ(s.empdivisions, 200);
    // The slider is at 200 after the typed .015, so 100 counts as a move. It sets the division
    // count and gives a wider interval than the .01 limit.
    controls.empdivslide(100);
    EXPECT_EQ(s.empdivisions, 100);
    EXPECT_GT(s.binwidth, 0.01f);
    EXPECT_EQ(window.replots.size(), replots);
    EXPECT_TRUE(window.failures.empty());
}

TEST(AxisControlsOnTheEngine, DivisionsPastFiftyAreCappedByTheNextReplot) {
    test::ReplotHost window;
    GraphState s;
    test::startwith(kelvor::graphtest::onescalecurves(), window, s, 1);
    EngineActions actions(window, s);
    AxisControls controls(window, actions, s);
    XTemplate& x = s.xhold[static_cast<std::size_t>(s.xtype)];
    // The controls act on the record of the current x axis type, so the test must take that one
    // and not a fixed index.
    x.xdivisions = 50;
    const std::int32_t position = s.controls.xdivisions.slider.Value;
    controls.xdivup();
    controls.xdivup();
    EXPECT_EQ(x.xdivisions, 52);
    EXPECT_EQ(s.chart.x.majordivisions, 52);
    EXPECT_EQ(s.controls.xdivisions.slider.Value, position);
    // The replot brings the count back to the slider's limit of 50 and makes record, slider and
    // box agree again. Until then the spinner's 52 stands in both record and chart.
    replotgraph(window, s, -1);
    EXPECT_EQ(x.xdivisions, 50);
    EXPECT_EQ(s.controls.xdivisions.slider.Value, 50);
    EXPECT_EQ(s.controls.xdivisions.text, " 50");
}

namespace {

// The built-in form on the same kind of state: x natural -6..6 shown -4..4,
// y natural 0..10 shown 2..8, the four sliders over the natural ranges with
// the shown values as positions, every tag a blank.
struct BuiltinWindow : Window {
    // The base constructor has already filled the state, so this replaces the variant, the
    // records, the four range sliders and the chart ends. The rest, including the graph type and
    // the empirical slider, stays as the base set it.
    BuiltinWindow() {
        s.variant = &builtinvariant();
        s.xhold[1] = XTemplate{16, -6, 6, -4, 4};
        s.yhold[1] = YTemplate{10, 0, 10, "", "", 2, 8};
        Controls& c = s.controls;
        c.xlow = {{-6, 6, -4}, "-4"};
        c.xhigh = {{-6, 6, 4}, " 4"};
        c.ylow = {{0, 10, 2}, " 2"};
        c.yhigh = {{0, 10, 8}, " 8"};
        s.chart.x.minimum = -4, s.chart.x.maximum = 4, s.chart.y.minimum = 2, s.chart.y.maximum = 8;
    }
};

}  // namespace

TEST(BuiltinAxisControls, SlidersRangeOverTheRecordAndPlaceTheShownValue) {
    BuiltinWindow w;
    SliderControl slider;
    // The variant held by the state decides the limits: this form takes the range itself, while a
    // state left at its default variant gets 0 to 100, as the end of the test shows.
    sliderlimits(w.s, slider, -6, 6);
    EXPECT_EQ(slider.Min, -6);
    EXPECT_EQ(slider.Max, 6);
    std::int32_t position = 0;
    // The position comes back through the last argument, and the return value tells whether one
    // could be worked out, so it is asserted before the position is read.
    ASSERT_TRUE(sliderat(w.s, slider, -4, -6, 6, position));
    EXPECT_EQ(position, -4);
    ASSERT_TRUE(sliderat(w.s, slider, 2.5f, -6, 6, position));
    EXPECT_EQ(position, 2);  // halves to even
    // A range that is no whole numbers is widened to whole limits.
    sliderlimits(w.s, slider, -0.5f, 0.83f);
    EXPECT_EQ(slider.Min, -1);
    EXPECT_EQ(slider.Max, 1);
    // plotmill32 keeps its per cent.
    GraphState p;
    sliderlimits(p, slider, -6, 6);
    EXPECT_EQ(slider.Min, 0);
    EXPECT_EQ(slider.Max, 100);
    // A moved slider's position is its shown value.
    w.controls.xminslide(-5);
    EXPECT_EQ(w.x().xlowshown, -5.0f);
    EXPECT_EQ(w.s.chart.x.minimum, -5.0f);
    EXPECT_EQ(w.s.controls.xlow.text, "-5");
}

TEST(BuiltinAxisControls, NoPartnerRuleOnTheXSliders) {
    // The moving slider keeps one unit away from its partner, but its own range comes last. With
    // the minimum at 6, the maximum slider would need 7 and is held at 6, so the two may meet
    // there.
    const struct {
        const char* slider;
        std::int32_t partner, moveto, selfafter;
    } cases[] = {
        {"Sliderxl", 0, -5, -5},   // plotmill32 would first move a partner below 2 to 1
        {"Sliderxl", -3, 0, -4},   // onto the maximum: one below it
        {"Sliderxh", -4, -6, -3},  // onto the minimum: one above it
        {"Sliderxh", 6, 6, 6},     // plotmill32 would move a partner above 98 to 99
        {"Sliderxl", 6, 6, 5},
    };
    for (const auto& c : cases) {
        BuiltinWindow w;
        const bool low = std::string(c.slider) == "Sliderxl";
        AxisControl& self = low ? w.s.controls.xlow : w.s.controls.xhigh;
        AxisControl& partner = low ? w.s.controls.xhigh : w.s.controls.xlow;
        // Only the partner's slider is moved, not its shown value, so the expected results show
        // that the gap is measured between slider positions.
        partner.slider.Value = c.partner;
        if (low)
            w.controls.xminslide(c.moveto);
        else
            w.controls.xmaxslide(c.moveto);
        EXPECT_EQ(self.slider.Value, c.selfafter) << c.slider << " to " << c.moveto;
        EXPECT_EQ(partner.slider.Value, c.partner) << c.slider << " to " << c.moveto;
        // In this form the position is the value, so the shown end must equal the corrected
        // position and not the one asked for.
        EXPECT_EQ(low ? w.x().xlowshown : w.x().xhighshown, static_cast<float>(c.selfafter)) << c.slider;
    }
}

TEST(BuiltinAxisControls, TagsGuardEachSliderAndTheBusyFlagIsNotRead) {
    // An x slider acts only with a blank tag. A y slider also acts when tagged U, and the tag 1
    // stops all four range sliders. The divisions slider ignores its tag.
    const struct {
        const char* slider;
        const char* tag;
        bool acts;
    } cases[] = {
        {"Sliderxl", " ", true},  {"Sliderxl", "1", false}, {"Sliderxl", "U", false},
        {"Sliderxh", "U", false}, {"Slideryl", " ", true},  {"Slideryl", "U", true},
        {"Slideryl", "1", false}, {"Slideryh", "1", false}, {"SliderDiv", "1", true},
    };
    for (const auto& c : cases) {
        BuiltinWindow w;
        w.s.busyvaluechanged = true;  // plotmill32's guard: not the built-in form's
        Controls& k = w.s.controls;
        const std::string name = c.slider;
        // All the sliders get the same tag, so a row cannot pass because a control looked at
        // another slider's tag.
        k.xlow.slider.Tag = k.xhigh.slider.Tag = k.ylow.slider.Tag = k.yhigh.slider.Tag = c.tag;
        k.xdivisions.slider.Tag = c.tag;
        if (name == "Sliderxl") w.controls.xminslide(-5);
        if (name == "Sliderxh") w.controls.xmaxslide(5);
        if (name == "Slideryl") w.controls.yminslide(3);
        if (name == "Slideryh") w.controls.ymaxslide(7);
        if (name == "SliderDiv") w.controls.xdivslide(12);
        EXPECT_EQ(w.actions.calls.size(), c.acts ? 1u : 0u) << name << " tagged '" << c.tag << "'";
    }
    // SliderEmp acts unless the program marked it "No".
    BuiltinWindow w;
    w.s.ytype = 2;
    w.s.empiricalcurve = true;
    w.s.busyvaluechanged = true;
    w.s.controls.SliderEmp.Tag = "No";
    w.controls.empdivslide(120);
    EXPECT_TRUE(w.actions.calls.empty());
    w.s.controls.SliderEmp.Tag = "Yes";
    w.controls.empdivslide(130);
    EXPECT_EQ(w.actions.calls, Calls{"empcomputj 1"});
}

TEST(BuiltinAxisControls, XSpinnersStepThePositionYSpinnersMoveTheSlider) {
    enum Field { xlow, xhigh, ylow, yhigh };
    // An x spinner adds .1 to the shown value and then places the slider at the nearest whole
    // number: -3.45 becomes -3.35 and the slider goes to -3, while 4.5 goes to the even 4. A y
    // spinner moves its slider by 1 and the shown value follows.
    const struct {
        const char* spinner;
        Field field;
        std::int32_t position;  // the slider's position before
        float before;           // the shown value before
        float after;
        std::int32_t positionafter;
    } cases[] = {
        {"xminup", xlow, -4, -4, static_cast<float>(-4.0f + 0.1), -4},
        {"xminup", xlow, -4, -3.45f, static_cast<float>(-3.45f + 0.1), -3},
        {"xmindown", xlow, -4, -4, static_cast<float>(-4.0f - 0.1), -4},
        {"xmaxup", xhigh, 4, 4, static_cast<float>(4.0f + 0.1), 4},
        {"xmaxdown", xhigh, 4, 4.6f, static_cast<float>(4.6f - 0.1), 4},
        {"yminup", ylow, 2, 2, 3, 3},
        {"ymindown", ylow, 2, 2, 1, 1},
        {"ymindown", ylow, 1, 1, 1, 1},  // down only while its minimum + 1 is below it
        {"ymaxdown", yhigh, 8, 8, 7, 7},
        {"ymaxup", yhigh, 8, 8, 9, 9},
        {"ymaxup", yhigh, 9, 9, 9, 9},  // up only while it is below its maximum - 1
    };
    for (const auto& c : cases) {
        BuiltinWindow w;
        float& shown = c.field == xlow    ? w.x().xlowshown
                       : c.field == xhigh ? w.x().xhighshown
                       : c.field == ylow  ? w.y().ylowshown
                                          : w.y().yhighshown;
        AxisControl& control = c.field == xlow    ? w.s.controls.xlow
                               : c.field == xhigh ? w.s.controls.xhigh
                               : c.field == ylow  ? w.s.controls.ylow
                                                  : w.s.controls.yhigh;
        shown = c.before;
        // Set apart from the shown value on purpose: a row may start at -3.45 with the slider at
        // -4, which tells a step on the value from a step on the position.
        control.slider.Value = c.position;
        const std::string name = c.spinner;
        spin(w.controls, name);
        EXPECT_EQ(shown, c.after) << name << " from " << c.before;
        EXPECT_EQ(control.slider.Value, c.positionafter) << name << " from " << c.before;
        EXPECT_EQ(control.slider.Tag, " ") << name;  // the x spinners' "U" is put back
        // An x step moves the slider as well, yet only one call may result. A refused y step makes
        // none.
        EXPECT_EQ(w.actions.calls.size(), c.after != c.before ? 1u : 0u) << name;
    }
}
