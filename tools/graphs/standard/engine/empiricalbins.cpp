// The bin set-up, the nearest grid point, the colour cycle and the hand-over
// of a series to the smoothing spline: the small routines every empirical
// curve and the replot share.
#include <cmath>
#include <string>

#include "common/numbertext.h"
#include "tools/graphs/standard/engine/empirical.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/fixedtext.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"

namespace kelvor::plotmill32 {

namespace {

constexpr const char* kSlots = "empslotsub";
// The narrowest bin the slider's far end stands for, and the narrowest bin
// there is.
constexpr double kNarrowest = 0.015;
constexpr float kSmallestWidth = 0.01f;

// The whole range, rounded up to a whole number.
float wholerange(float range) {
    float w = std::floor(range);
    if (range > w) w = w + 1;
    return w;
}

}  // namespace

EmpiricalFrame setupbins(GraphState& s, std::int32_t fromslider) {
    const bool absolute = s.xabsolutebutton != 0;
    const float hi = absolute ? s.rhighvalueAbs : s.rhighvalueRel;
    const float lo = absolute ? s.rlowvalueAbs : s.rlowvalueRel;
    const auto range = static_cast<float>(static_cast<double>(hi) - lo);
    // The logarithmic scale needs a range wider than the narrowest bin.
    if (!(range > kNarrowest) || !std::isfinite(range)) throw Fault{kSlots, 1, 5, "Invalid procedure call or argument"};
    SliderControl& slider = s.controls.SliderEmp;
    const double span = std::log(static_cast<double>(range)) - std::log(kNarrowest);

    // The width is the user's: a redraw keeps it, and the slider gives a new
    // one only when it stands elsewhere than the width shown (the user moved
    // it) or no width was taken yet. Reading it back from the position each
    // time would narrow it by the position's rounding at every redraw.
    float w = s.binwidth;
    if (fromslider != 0 && (slider.Value != s.empdivisions || !(w >= kSmallestWidth))) {
        if (slider.Value <= slider.Min) {
            w = wholerange(range);
        } else if (slider.Value >= slider.Max) {
            w = kSmallestWidth;
        } else {
            w = static_cast<float>(span * (slider.Max - slider.Value) / (slider.Max - slider.Min));
            w = static_cast<float>(std::exp(static_cast<double>(w) + std::log(kNarrowest)));
            w = static_cast<float>(std::floor(100.0 * static_cast<double>(w)) * 0.01);
        }
    }
    if (!(w >= kSmallestWidth)) w = kSmallestWidth;  // a width that is no number too
    if (range < w) w = wholerange(range);
    s.binwidth = w;

    std::int32_t position = roundlong(
        slider.Max - (std::log(static_cast<double>(w)) - std::log(kNarrowest)) * (slider.Max - slider.Min) / span,
        kSlots, 4);
    if (position > slider.Max) position = slider.Max;
    if (position < slider.Min) position = slider.Min;
    s.empdivisions = position;
    {
        const ProgramMove moving(s, slider, "No", "Yes");
        slider.Value = position;
    }

    std::string text = fixedtext(w, 10, 2);
    text.erase(0, text.find_first_not_of(' '));
    s.binwidth = static_cast<float>(leadingnumber(text));
    s.controls.textemp = numbertext(s.binwidth);
    s.controls.LabelEmp = "Empirical\n" + text + " Interval";

    // Whole bins of the range laid symmetrically about 0: an even count puts
    // an edge on 0, an odd one the middle of a bin.
    EmpiricalFrame frame;
    w = s.binwidth;
    if (w >= range) {
        frame.firstedge = static_cast<float>(static_cast<double>(lo) + range);
    } else {
        const double q = std::floor(static_cast<double>(range) / w);
        frame.firstedge = static_cast<float>(-q * w);
        if (std::fmod(q, 2.0) != 0) frame.firstedge = static_cast<float>(-q * w - w * 0.5);
    }
    const YTemplate& y = s.yhold[static_cast<std::size_t>(s.ytype < 0 || s.ytype > kGraphTypes ? 0 : s.ytype)];
    frame.ylow = roundlong(y.ylowvalue, kSlots, 8);
    frame.yhigh = roundlong(y.yhighvalue, kSlots, 8);
    frame.margin = static_cast<float>((static_cast<double>(frame.yhigh) - frame.ylow) * 0.01);
    return frame;
}

std::int32_t bisearch(const GraphState& s, float target, std::int32_t row) {
    const std::int32_t K = s.igraphpoints;
    if (K < 1) throw Fault{"bisearch", 1, kOutOfRange, "Subscript out of range"};
    std::int32_t lo = 1, hi = K;
    float vlo = s.igraphdata(1, row), vhi = s.igraphdata(K, row);
    if (vhi > vlo) {
        while (true) {
            const auto mid = static_cast<std::int32_t>(std::nearbyint((static_cast<double>(lo) + hi) / 2));
            if (mid == lo || mid == hi) break;
            const float v = s.igraphdata(mid, row);
            if (v == target) {
                lo = hi = mid;
                break;
            }
            if (v < target)
                lo = mid, vlo = v;
            else
                hi = mid, vhi = v;
            if (vhi <= vlo) break;
        }
    }
    const auto farlo = static_cast<float>(std::fabs(static_cast<double>(vlo) - target));
    const auto farhi = static_cast<float>(std::fabs(static_cast<double>(vhi) - target));
    return farlo > farhi ? hi : lo;
}

std::uint32_t nextcolor(std::string& pattern) {
    pattern.resize(3, '0');
    // A carry through three places, the first the lowest; a place that is not
    // "1" becomes "1" and carries on, the third making the pattern "211".
    if (pattern[0] == '1') {
        pattern[0] = '2';
    } else {
        pattern[0] = '1';
        if (pattern[1] == '1') {
            pattern[1] = '2';
        } else {
            pattern[1] = '1';
            if (pattern[2] == '1')
                pattern[2] = '2';
            else
                pattern = "211";
        }
    }
    if (pattern == "122") pattern = "111";  // never yellow
    const auto level = [&](std::size_t i) { return static_cast<std::uint32_t>(pattern[i] - '1') * 255u; };
    return level(1) << 16 | level(2) << 8 | level(0);
}

std::int32_t fitsmoothingspline(GraphState& s, std::span<const graphmodel::BinPoint<float>> points, std::int32_t rows,
                                std::int32_t chartcolumn, float xshift) {
    const graphmodel::SmoothedCurve curve = graphmodel::smoothCurve<float>(points, s.RHO, s.userscale, rows, xshift);
    std::int32_t row = 0;
    for (const graphmodel::CurvePoint& p : curve.rows) {
        ++row;
        const auto x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        // A value that is no number is a missing point, never a drawn one.
        const bool missing = !std::isfinite(x) || !std::isfinite(y);
        chartsetdataXY(s.chart, row, chartcolumn, x, missing ? 1 : 0);
        chartsetdataXY(s.chart, row, chartcolumn + 1, y, missing ? 1 : 0);
    }
    return row;
}

}  // namespace kelvor::plotmill32
