#include "tools/graphs/standard/engine/axiscontrols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"
#include "tools/graphs/model/guards.h"
#include "tools/graphs/standard/engine/chartmodel.h"
#include "tools/graphs/standard/engine/empirical.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"

namespace kelvor::plotmill32 {

namespace {

constexpr std::int32_t kInvalidCall = 5;
// The width at the right end of `SliderEmp`'s logarithmic scale, and the
// narrowest bin there is.
constexpr double kNarrowestBin = 0.015;
constexpr double kSmallestBin = 0.01;

// The recomputation of the empirical curves as a table: per graph type (0
// for every type no row names) the curve flag it needs and the routine.
enum class EmpiricalRoutine { computeempirical, categoryshares, optionshares, computefitcurves };
enum class CurveNeeded { none, empiricalcurve, optioncurve };
struct RecomputeRow {
    GraphType type;  // kOtherTypes: every type no other row names
    CurveNeeded needs;
    EmpiricalRoutine routine;
};

constexpr GraphType kOtherTypes{};
constexpr std::array<RecomputeRow, 5> kRecompute{{
    {GraphType::categoryprobability, CurveNeeded::empiricalcurve, EmpiricalRoutine::categoryshares},
    {GraphType::categoryprobability, CurveNeeded::optioncurve, EmpiricalRoutine::optionshares},
    {GraphType::empiricalrandomness, CurveNeeded::none, EmpiricalRoutine::computefitcurves},
    {GraphType::testrandomness, CurveNeeded::none, EmpiricalRoutine::computefitcurves},
    {kOtherTypes, CurveNeeded::empiricalcurve, EmpiricalRoutine::computeempirical},
}};

bool named(GraphType type) {
    return std::any_of(kRecompute.begin(), kRecompute.end(), [&](const RecomputeRow& r) { return r.type == type; });
}

// A value that fits the float it is stored in.
bool storable(double value, float& out) {
    const auto single = static_cast<float>(value);
    if (!std::isfinite(value) || !std::isfinite(single)) return false;
    out = single;
    return true;
}

// The chart's major divisions are a 16-bit whole number, halves to even.
bool fitsdivisions(double value, std::int32_t& out) {
    std::int32_t whole = 0;
    if (!fitslong(value, whole) || whole < std::numeric_limits<std::int16_t>::min() ||
        whole > std::numeric_limits<std::int16_t>::max())
        return false;
    out = whole;
    return true;
}

std::int32_t held(const SliderControl& slider, long long position) {
    return static_cast<std::int32_t>(std::clamp<long long>(position, slider.Min, std::max(slider.Min, slider.Max)));
}

// "inf" or "nan", signed or not, after the blanks the number scan skips: text
// the scan would read as 0 but that stands for no number at all.
bool nonfinitetext(const std::string& text) {
    std::string letters;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || ((c == '+' || c == '-') && letters.empty())) continue;
        letters += asciiupper(c);
        if (letters.size() == 3) break;
    }
    return letters == "INF" || letters == "NAN";
}

// What a typed box takes, as its refusal names it. A shown end is kept in
// single precision; the divisions are a 16-bit count that is not negative.
constexpr double kLargestEnd = 3.4e38;
constexpr const char* kEndRange = "a number from -3.4E+38 to 3.4E+38";
constexpr const char* kDivisionsRange = "a whole number from 0 to 32767";
constexpr const char* kSmoothingRange = "a whole number from 0 to 10";

// The typed number, or nothing when it is no finite value.
bool typednumber(const std::string& text, double& out) {
    if (nonfinitetext(text)) return false;
    out = valuenumber(text);
    return std::fabs(out) < std::numeric_limits<double>::max();
}

// One shown end of an axis with everything that mirrors it.
enum End { kXLow, kXHigh, kYLow, kYHigh };
struct AxisEnd {
    AxisControl& control;  // its slider and box
    AxisControl& partner;  // the other end's
    float& shown;
    float& partnershown;
    float low, high;  // the natural range
    float& chartend;  // the chart axis's minimum or maximum
};

// The box of a shown end as its refusal names it.
const char* endbox(int end) {
    switch (end) {
        case kXLow: return "Minimum x-value";
        case kXHigh: return "Maximum x-value";
        case kYLow: return "Minimum y-value";
        default: return "Maximum y-value";
    }
}

// The slider and box of one shown end.
AxisControl& endcontrol(Controls& c, int end) {
    switch (end) {
        case kXLow: return c.xlow;
        case kXHigh: return c.xhigh;
        case kYLow: return c.ylow;
        default: return c.yhigh;
    }
}

XTemplate& xrecord(GraphState& s) {
    if (s.xtype < 0 || s.xtype >= static_cast<std::int32_t>(s.xhold.size()))
        throw Fault{"xhold", 1, kOutOfRange, "Subscript out of range"};
    return s.xhold[static_cast<std::size_t>(s.xtype)];
}

YTemplate& yrecord(GraphState& s) {
    if (s.ytype < 0 || s.ytype > kGraphTypes) throw Fault{"yhold", 1, kOutOfRange, "Subscript out of range"};
    return s.yhold[static_cast<std::size_t>(s.ytype)];
}

AxisEnd axisend(GraphState& s, int end) {
    Controls& c = s.controls;
    if (end == kXLow || end == kXHigh) {
        XTemplate& x = xrecord(s);
        if (end == kXLow)
            return {c.xlow, c.xhigh, x.xlowshown, x.xhighshown, x.xlowvalue, x.xhighvalue, s.chart.x.minimum};
        return {c.xhigh, c.xlow, x.xhighshown, x.xlowshown, x.xlowvalue, x.xhighvalue, s.chart.x.maximum};
    }
    YTemplate& y = yrecord(s);
    if (end == kYLow) return {c.ylow, c.yhigh, y.ylowshown, y.yhighshown, y.ylowvalue, y.yhighvalue, s.chart.y.minimum};
    return {c.yhigh, c.ylow, y.yhighshown, y.ylowshown, y.ylowvalue, y.yhighvalue, s.chart.y.maximum};
}

// The spinners of the shown ends: each acts only while `reference` +
// `offset`, rounded to a float, stands as `acts` says against the shown
// value, steps it by `step` and then holds it to `limit`.
enum class Reference { naturallow, naturalhigh, partner };
enum class Acts { atmost, below, above, atleast };
enum class Limit { none, naturallow, naturalhigh, abovenaturallow };
struct SpinRule {
    const char* source;
    End end;
    Reference reference;
    double offset;
    Acts acts;
    double step;
    Limit limit;
};
constexpr std::array<SpinRule, 8> kSpinners{{
    {"xmindown", kXLow, Reference::naturallow, 0.1, Acts::atmost, -0.1, Limit::naturallow},
    {"xminup", kXLow, Reference::partner, -0.1, Acts::above, 0.1, Limit::none},
    {"xmaxdown", kXHigh, Reference::partner, 0.1, Acts::below, -0.1, Limit::none},
    {"xmaxup", kXHigh, Reference::naturalhigh, -0.1, Acts::atleast, 0.1, Limit::naturalhigh},
    {"ymindown", kYLow, Reference::naturallow, 0, Acts::below, -0.1, Limit::naturallow},
    {"yminup", kYLow, Reference::partner, -0.1, Acts::above, 0.1, Limit::none},
    {"ymaxdown", kYHigh, Reference::partner, 0.1, Acts::below, -0.1, Limit::abovenaturallow},
    {"ymaxup", kYHigh, Reference::naturalhigh, 0, Acts::above, 0.1, Limit::naturalhigh},
}};

const SpinRule& spinrule(const char* source) {
    return *std::find_if(kSpinners.begin(), kSpinners.end(),
                         [&](const SpinRule& r) { return std::string(r.source) == source; });
}

}  // namespace

void setaxes(GraphState& s) {
    const YTemplate& y = yrecord(s);
    const XTemplate& x = xrecord(s);
    ChartModel& chart = s.chart;
    if (graphmodel::randomnesstype(s.graphtype())) {
        chart.x.crossingautomatic = true;
    } else {
        chart.x.crossingautomatic = false;
        chart.x.crossing = y.ylowshown;
    }
    chart.y.crossingautomatic = false;
    chart.y.crossing = x.xlowshown;
}

void EngineActions::setaxes() { plotmill32::setaxes(s_); }
void EngineActions::computeempirical(std::int32_t fromslider) { plotmill32::computeempirical(host_, s_, fromslider); }
void EngineActions::optionshares(std::int32_t fromslider) { plotmill32::optionshares(host_, s_, fromslider); }
void EngineActions::computefitcurves(std::int32_t fromslider) { plotmill32::computefitcurves(host_, s_, fromslider); }

void EngineActions::categoryshares(std::int32_t fromslider) {
    if (!s_.optioncurve) return plotmill32::categoryshares(host_, s_, fromslider);
    const std::int32_t options = s_.emplowcolumn;
    s_.emplowcolumn = options - 2 * (std::max(s_.topcategories[s_.currentitem], 0) + 1);
    plotmill32::categoryshares(host_, s_, fromslider);
    s_.emplowcolumn = options;
}

void recomputeempirical(AxisActions& actions, const GraphState& s, std::int32_t fromslider, RecomputeCaller caller) {
    const GraphType type = s.graphtype();
    const bool othertype = !named(type);
    for (const RecomputeRow& row : kRecompute) {
        if (othertype ? row.type != kOtherTypes : row.type != type) continue;
        if (row.needs == CurveNeeded::empiricalcurve && !s.empiricalcurve) continue;
        if (row.needs == CurveNeeded::optioncurve && !s.optioncurve) continue;
        if (othertype && caller == RecomputeCaller::smoothing && type != GraphType::expectedscore &&
            type != GraphType::multipleitems && type != GraphType::dif)
            continue;
        switch (row.routine) {
            case EmpiricalRoutine::computeempirical: actions.computeempirical(fromslider); break;
            case EmpiricalRoutine::categoryshares: actions.categoryshares(fromslider); break;
            case EmpiricalRoutine::optionshares: actions.optionshares(fromslider); break;
            case EmpiricalRoutine::computefitcurves: actions.computefitcurves(fromslider); break;
        }
    }
}

// The one report a procedure makes; later faults of the same call are not
// shown again.
struct AxisControls::Trap {
    EngineHost& host;
    GraphState& s;
    const char* source;
    bool reported = false;

    void operator()(const Fault& fault) {
        if (reported) return;
        reported = true;
        graphfailure(host, s, faulttext(fault));
    }
    void operator()(std::int32_t statement, std::int32_t number, const char* description) {
        (*this)(Fault{source, statement, number, description});
    }
    void overflow(std::int32_t statement) { (*this)(statement, kOverflow, "Overflow"); }
};

namespace {

// The typed text as a refusal quotes it: its first 40 bytes at most, cut
// between two characters, and "..." when there is more.
std::string quoted(const std::string& typed) {
    constexpr std::size_t kShown = 40;
    const std::string text = trimblanks(typed);
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = std::max<std::size_t>(utf8sequence(text, end), 1);
        if (end + length > kShown) return text.substr(0, end) + "...";
        end += length;
    }
    return text;
}

}  // namespace

void AxisControls::refuse(const char* box, const std::string& typed, const std::string& takes, std::string& boxtext,
                          const std::string& kept) {
    boxtext = kept;
    host_.message(
        std::string(box) + ": \"" + quoted(typed) + "\" is not " + takes + "; the value stays " + trimblanks(kept),
        exenameversion(s_.exename));
}

template <typename Work>
void AxisControls::framed(const char* source, Work work) {
    if (s_.variant->guard == SliderGuard::busyflag && s_.busyvaluechanged) return;
    // The built-in form guards by tags alone: its busy flag stays down.
    bool unused = false;
    graphmodel::BusyFlag busy(s_.variant->guard == SliderGuard::busyflag ? s_.busyvaluechanged : unused);
    Trap trap{host_, s_, source};
    try {
        work(trap);
    } catch (const Fault& fault) {
        trap(fault);
    }
}

namespace {

// The slider put at the position of the shown value; a natural range of
// zero width, or a position beyond any slider, leaves it where it stands.
template <typename Trap>
void placeslider(Trap& trap, const GraphState& s, std::int32_t statement, AxisControl& control, float shown, float low,
                 float high) {
    if (high == low) {
        trap(statement, kDivisionByZero, "Division by zero");
        return;
    }
    std::int32_t position = 0;
    if (!sliderat(s, control.slider, shown, low, high, position)) {
        trap.overflow(statement);
        return;
    }
    control.slider.Value = held(control.slider, position);
}

// The end's chart value, slider and box from its shown value.
template <typename Trap>
void showend(Trap& trap, const GraphState& s, const AxisEnd& e) {
    e.chartend = e.shown;
    placeslider(trap, s, 3, e.control, e.shown, e.low, e.high);
    e.control.text = numbertext(e.shown);
}

void showxdivisions(GraphState& s) {
    const XTemplate& x = s.xhold[static_cast<std::size_t>(s.xtype)];
    ChartAxis& axis = s.chart.x;
    if (x.xdivisions <= 0) {
        axis.majordivisions = 1;
        axis.scalehidden = true;
        return;
    }
    fitsdivisions(x.xdivisions, axis.majordivisions);  // the setters hold it within range
    s.controls.xdivisions.text = numbertext(x.xdivisions);
    axis.scalehidden = false;
}

void showydivisions(GraphState& s) {
    const YTemplate& y = s.yhold[static_cast<std::size_t>(s.ytype)];
    ChartAxis& axis = s.chart.y;
    if (y.ydivisions < 1) {
        axis.majordivisions = 1;
        axis.scalehidden = true;
        return;
    }
    axis.majordivisions = y.ydivisions;
    s.controls.ydivisions.text = numbertext(y.ydivisions);
    axis.scalehidden = false;
}

}  // namespace

void AxisControls::minmaxslide(const char* source, int end, std::int32_t position) {
    const bool x = end == kXLow || end == kXHigh;
    // The built-in form runs the procedure only while the slider's tag is a
    // blank (x ends) or anything but "1" (y ends).
    const std::string& tag = endcontrol(s_.controls, end).slider.Tag;
    if (s_.variant->guard == SliderGuard::tags && (x ? tag != " " : tag == "1")) return;
    framed(source, [&](Trap& trap) {
        const AxisEnd e = axisend(s_, end);
        SliderControl& self = e.control.slider;
        SliderControl& other = e.partner.slider;
        self.Value = held(self, position);
        // A minimum ends one position below its maximum, a maximum one above;
        // plotmill32's x sliders first keep the partner off the end of the
        // range, the y sliders (and the built-in form's x sliders) afterwards
        // hold the moved one within its own.
        switch (x && !s_.variant->xpartnerrule ? (end == kXLow ? kYLow : kYHigh) : end) {
            case kXLow:
                if (other.Value < 2) other.Value = 1;
                if (self.Value >= other.Value) self.Value = other.Value - 1;
                break;
            case kXHigh:
                if (other.Value > 98) other.Value = 99;
                if (self.Value <= other.Value) self.Value = other.Value + 1;
                break;
            case kYLow:
                if (self.Value >= other.Value) self.Value = std::max(other.Value - 1, self.Min);
                break;
            default:
                if (self.Value <= other.Value) self.Value = std::min(other.Value + 1, self.Max);
                break;
        }
        if (self.Max == self.Min) {
            trap(2, kDivisionByZero, "Division by zero");
        } else {
            const double shown = e.low + (static_cast<double>(e.high) - e.low) * (self.Value - self.Min) /
                                             (static_cast<double>(self.Max) - self.Min);
            if (!storable(shown, e.shown)) trap.overflow(2);
        }
        e.control.text = numbertext(e.shown);
        e.chartend = e.shown;
        actions_.setaxes();
    });
}

void AxisControls::xminslide(std::int32_t position) { minmaxslide("xminslide", kXLow, position); }
void AxisControls::xmaxslide(std::int32_t position) { minmaxslide("xmaxslide", kXHigh, position); }
void AxisControls::yminslide(std::int32_t position) { minmaxslide("yminslide", kYLow, position); }
void AxisControls::ymaxslide(std::int32_t position) { minmaxslide("ymaxslide", kYHigh, position); }

namespace {

// True when the click acted.
template <typename Trap>
bool spin(Trap& trap, GraphState& s, const SpinRule& rule) {
    const AxisEnd e = axisend(s, rule.end);
    const float base = rule.reference == Reference::naturallow    ? e.low
                       : rule.reference == Reference::naturalhigh ? e.high
                                                                  : e.partnershown;
    const auto reference = static_cast<float>(base + rule.offset);
    const float shown = e.shown;
    const bool acts = rule.acts == Acts::atmost  ? reference <= shown
                      : rule.acts == Acts::below ? reference < shown
                      : rule.acts == Acts::above ? reference > shown
                                                 : reference >= shown;
    if (!acts) return false;
    float stepped = 0;
    if (!storable(shown + rule.step, stepped)) {
        trap.overflow(2);
        return false;
    }
    switch (rule.limit) {
        case Limit::none: break;
        case Limit::naturallow:
            if (stepped < e.low) stepped = e.low;
            break;
        case Limit::naturalhigh:
            if (stepped > e.high) stepped = e.high;
            break;
        case Limit::abovenaturallow:
            if (stepped <= e.low) stepped = static_cast<float>(e.low + 0.1);
            break;
    }
    e.shown = stepped;
    showend(trap, s, e);
    return true;
}

}  // namespace

void AxisControls::spinend(const char* source) {
    const SpinRule& rule = spinrule(source);
    if (s_.variant->spinnerpositions && (rule.end == kYLow || rule.end == kYHigh)) {
        // The built-in form's y spinners move their slider one position, short
        // of its ends; the slider's own procedure then applies it.
        SliderControl& slider = endcontrol(s_.controls, rule.end).slider;
        const bool down = rule.step < 0;
        if (down ? slider.Min + 1 < slider.Value : slider.Value < slider.Max - 1)
            minmaxslide(source, rule.end, slider.Value + (down ? -1 : 1));
        return;
    }
    framed(source, [&](Trap& trap) {
        // The built-in form's x spinners mark the slider they move.
        std::optional<ProgramMove> moving;
        if (s_.variant->guard == SliderGuard::tags && (rule.end == kXLow || rule.end == kXHigh))
            moving.emplace(s_, endcontrol(s_.controls, rule.end).slider, "U", " ");
        if (spin(trap, s_, rule)) actions_.setaxes();
    });
}

void AxisControls::xmindown() { spinend("xmindown"); }
void AxisControls::xminup() { spinend("xminup"); }
void AxisControls::xmaxdown() { spinend("xmaxdown"); }
void AxisControls::xmaxup() { spinend("xmaxup"); }
void AxisControls::ymindown() { spinend("ymindown"); }
void AxisControls::yminup() { spinend("yminup"); }
void AxisControls::ymaxdown() { spinend("ymaxdown"); }
void AxisControls::ymaxup() { spinend("ymaxup"); }

void AxisControls::xdivslide(std::int32_t position) {
    framed("xdivslide", [&](Trap&) {
        XTemplate& x = xrecord(s_);
        SliderControl& slider = s_.controls.xdivisions.slider;
        slider.Value = held(slider, position);
        x.xdivisions = static_cast<float>(slider.Value);
        showxdivisions(s_);
        actions_.setaxes();
    });
}

void AxisControls::ydivslide(std::int32_t position) {
    framed("ydivslide", [&](Trap&) {
        YTemplate& y = yrecord(s_);
        SliderControl& slider = s_.controls.ydivisions.slider;
        slider.Value = held(slider, position);
        y.ydivisions = slider.Value;
        showydivisions(s_);
        actions_.setaxes();
    });
}

// The division spinners move no slider and leave the crossings alone.
void AxisControls::xdivdown() {
    framed("xdivdown", [&](Trap&) {
        XTemplate& x = xrecord(s_);
        if (x.xdivisions > 0) x.xdivisions = static_cast<float>(x.xdivisions - 1.0);
        showxdivisions(s_);
    });
}

void AxisControls::xdivup() {
    framed("xdivup", [&](Trap& trap) {
        XTemplate& x = xrecord(s_);
        const auto more = static_cast<float>(x.xdivisions + 1.0);
        std::int32_t divisions = 0;
        if (!fitsdivisions(more, divisions)) return trap.overflow(2);
        x.xdivisions = more;
        showxdivisions(s_);
    });
}

void AxisControls::ydivdown() {
    framed("ydivdown", [&](Trap&) {
        YTemplate& y = yrecord(s_);
        if (y.ydivisions > 0) y.ydivisions = y.ydivisions - 1;
        showydivisions(s_);
    });
}

void AxisControls::ydivup() {
    framed("ydivup", [&](Trap& trap) {
        YTemplate& y = yrecord(s_);
        std::int32_t divisions = 0;
        if (!fitsdivisions(static_cast<double>(y.ydivisions) + 1, divisions)) return trap.overflow(2);
        y.ydivisions = divisions;
        showydivisions(s_);
    });
}

void AxisControls::empdivslide(std::int32_t position) {
    SliderControl& slider = s_.controls.SliderEmp;
    slider.Value = held(slider, position);
    const bool programs = s_.variant->guard == SliderGuard::tags ? slider.Tag == "No" : s_.busyvaluechanged;
    if (slider.Value == s_.empdivisions || programs) return;
    Trap trap{host_, s_, "empdivslide"};
    try {
        recomputeempirical(actions_, s_, 1);
    } catch (const Fault& fault) {
        trap(fault);
    }
}

// The bin width stepped along values of two significant digits: its first
// two digits in hundredths one up (down: wider) or one down (up: narrower),
// scaled back to the width's size.
void AxisControls::empdivstep(const char* source, bool down) {
    framed(source, [&](Trap& trap) {
        const long long hundredths = roundlong(s_.binwidth * 100.0, source, 2);
        const std::string digits = std::to_string(hundredths);
        long long d = std::stoll(digits.substr(0, std::min<std::size_t>(2, digits.size())));
        if (down)
            d = d + 1;
        else if (d > 1)
            d = d - 1;
        while (d < hundredths) d = d * 10;
        if (d > std::numeric_limits<std::int32_t>::max()) return trap.overflow(5);
        float width = 0;
        if (!storable(static_cast<double>(d) * (down ? 0.01 : 0.001), width)) return trap.overflow(6);
        s_.binwidth = width;
        s_.controls.textemp = numbertext(s_.binwidth);
        recomputeempirical(actions_, s_, 0);
    });
}

void AxisControls::empdivdown() { empdivstep("empdivdown", true); }
void AxisControls::empdivup() { empdivstep("empdivup", false); }

// The smoothing controls hold no guard: a smoothing change is applied while
// another control is at work.
void AxisControls::smoothingslide(std::int32_t position) {
    Controls& c = s_.controls;
    c.SmoothingValue = std::clamp(position, kSmoothingMin, kSmoothingMax);
    s_.RHO = static_cast<float>(c.SmoothingValue);
    c.textsmooth = numbertext(s_.RHO);
    Trap trap{host_, s_, "SmoothingSlider"};
    try {
        recomputeempirical(actions_, s_, 1, RecomputeCaller::smoothing);
    } catch (const Fault& fault) {
        trap(fault);
    }
}

void AxisControls::smoothingdown() {
    if (s_.controls.SmoothingValue > kSmoothingMin) smoothingslide(s_.controls.SmoothingValue - 1);
}

void AxisControls::smoothingup() {
    if (s_.controls.SmoothingValue < kSmoothingMax) smoothingslide(s_.controls.SmoothingValue + 1);
}

void AxisControls::ydivisionsentered(const std::string& text) {
    s_.controls.ydivisions.text = text;
    framed("textydivset", [&](Trap&) {
        YTemplate& y = yrecord(s_);
        double typed = 0;
        std::int32_t divisions = 0;
        if (!typednumber(text, typed) || !fitsdivisions(typed, divisions) || divisions < 0)
            return refuse("y-axis divisions", text, kDivisionsRange, s_.controls.ydivisions.text,
                          numbertext(y.ydivisions));
        y.ydivisions = divisions;
        if (divisions >= 1) {
            SliderControl& slider = s_.controls.ydivisions.slider;
            slider.Value = held(slider, divisions);
        }
        showydivisions(s_);
        actions_.setaxes();
    });
}

void AxisControls::xdivisionsentered(const std::string& text) {
    s_.controls.xdivisions.text = text;
    framed("textxdivset", [&](Trap&) {
        XTemplate& x = xrecord(s_);
        double typed = 0;
        float divisions = 0;
        std::int32_t major = 0;
        if (!typednumber(text, typed) || !storable(typed, divisions) || !fitsdivisions(divisions, major) || major < 0)
            return refuse("x-axis divisions", text, kDivisionsRange, s_.controls.xdivisions.text,
                          numbertext(x.xdivisions));
        x.xdivisions = divisions;
        ChartAxis& axis = s_.chart.x;
        if (divisions <= 0) {
            axis.majordivisions = 1;
            axis.scalehidden = true;
        } else {
            axis.majordivisions = major;
            SliderControl& slider = s_.controls.xdivisions.slider;
            slider.Value = held(slider, major);
            axis.scalehidden = false;
        }
        actions_.setaxes();
    });
}

// A typed end is stored as typed: no bound against the other end or the
// natural range is tested. One past the slider's reach holds the slider at
// its nearer end.
void AxisControls::rangebox(const char* source, int end, const std::string& text) {
    axisend(s_, end).control.text = text;
    framed(source, [&](Trap& trap) {
        const AxisEnd e = axisend(s_, end);
        double typed = 0;
        float value = 0;
        if (!typednumber(text, typed) || !(std::fabs(typed) <= kLargestEnd) || !storable(typed, value))
            return refuse(endbox(end), text, kEndRange, e.control.text, numbertext(e.shown));
        e.shown = value;
        SliderControl& slider = e.control.slider;
        std::int32_t position = 0;
        if (e.high != e.low && !sliderat(s_, slider, e.shown, e.low, e.high, position))
            slider.Value = e.shown > e.high ? slider.Max : slider.Min;
        else
            placeslider(trap, s_, 2, e.control, e.shown, e.low, e.high);
        e.chartend = e.shown;
        actions_.setaxes();
    });
}

void AxisControls::xlowentered(const std::string& text) { rangebox("textxlset", kXLow, text); }
void AxisControls::xhighentered(const std::string& text) { rangebox("textxhset", kXHigh, text); }
void AxisControls::ylowentered(const std::string& text) { rangebox("textylset", kYLow, text); }
void AxisControls::yhighentered(const std::string& text) { rangebox("textyhset", kYHigh, text); }

// `SliderEmp` stands for the bin width on a logarithmic scale from the whole
// x range at `Min` to 0.015 at `Max`. The width typed is applied at once; it
// takes a width from the narrowest bin, .01, to the x range rounded up.
void AxisControls::binwidthentered(const std::string& text) {
    s_.controls.textemp = text;
    framed("textempset", [&](Trap& trap) {
        const double range = s_.xabsolutebutton != 0 ? static_cast<double>(s_.rhighvalueAbs) - s_.rlowvalueAbs
                                                     : static_cast<double>(s_.rhighvalueRel) - s_.rlowvalueRel;
        if (!(range > 0)) return trap(2, kInvalidCall, "Invalid procedure call or argument");
        const double widest = std::ceil(range);
        double width = 0;
        if (!typednumber(text, width) || !(width >= kSmallestBin) || !(width <= widest))
            return refuse(
                "Empirical interval", text,
                "a width from " + trimblanks(numbertext(kSmallestBin)) + " to " + trimblanks(numbertext(widest)),
                s_.controls.textemp, numbertext(s_.binwidth));
        const double scale = std::log(range) - std::log(kNarrowestBin);
        if (scale == 0) return trap(3, kDivisionByZero, "Division by zero");
        SliderControl& slider = s_.controls.SliderEmp;
        const double position =
            slider.Max - (static_cast<double>(slider.Max) - slider.Min) * std::log(width / kNarrowestBin) / scale;
        std::int32_t whole = 0;
        if (!fitslong(position, whole)) return trap.overflow(3);
        slider.Value = held(slider, whole);
        recomputeempirical(actions_, s_, 1);
    });
}

// The smoothing box reads its whole number by the user's locale; text that
// is no whole number 0..10 there, or whose plain reading is negative,
// changes nothing.
void AxisControls::smoothingentered(const std::string& text, const NumberSeparators& separators) {
    s_.controls.textsmooth = text;
    framed("textsmoothset", [&](Trap&) {
        bool found = false;
        const double typed = readtypednumber(text, separators, &found);
        std::int32_t position = 0;
        if (valuenumber(text) < 0 || !found || !fitslong(typed, position) || position < kSmoothingMin ||
            position > kSmoothingMax)
            return refuse("Smoothing", text, kSmoothingRange, s_.controls.textsmooth, numbertext(s_.RHO));
        s_.controls.SmoothingValue = position;
        s_.RHO = static_cast<float>(s_.controls.SmoothingValue);
        recomputeempirical(actions_, s_, 1, RecomputeCaller::smoothing);
    });
}

}  // namespace kelvor::plotmill32
