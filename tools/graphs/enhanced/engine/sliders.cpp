// The slider groups' arithmetic and their three ways in: the slider, the step
// segments and the typed text. Each way has its guard, so that the change
// events the program's own updates raise apply nothing twice.
#include "tools/graphs/enhanced/engine/sliders.h"

#include <algorithm>
#include <cmath>

#include "common/numbertext.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"
#include "tools/graphs/model/guards.h"

namespace kelvor::plotmill64 {

using graphmodel::BusyFlag;

namespace {

bool validgroup(int group) { return group >= 1 && group <= kSliderGroups; }

// Values this close count as unchanged.
constexpr double kNoChange = 0.01;
// The least gap a minimum keeps below its maximum.
constexpr double kPartnerGap = 0.1;

// The group another one is held against, and on which side of it.
struct Partner {
    int group = 0;
    bool above = false;
};
Partner partnerof(int group) {
    using enum SliderGroup;
    switch (SliderGroup(group)) {
        case xlow: return {int(xhigh), false};
        case xhigh: return {int(xlow), true};
        case ylow: return {int(yhigh), false};
        case yhigh: return {int(ylow), true};
        default: return {};
    }
}

// The groups that count divisions: whole numbers, stepped by one.
bool countsdivisions(int group) {
    return SliderGroup(group) == SliderGroup::ydivisions || SliderGroup(group) == SliderGroup::xdivisions;
}

}  // namespace

double sliderstep(int group) { return countsdivisions(group) ? 1 : 0.1; }

double sliderpointertoreal(const DisplayState& s, int group, std::int64_t position, std::int64_t lowest,
                           std::int64_t highest) {
    if (!validgroup(group)) return 0;
    const SliderTemplate& slider = s.sliderreal[std::size_t(group)];
    if (highest <= lowest) return slider.sliderlow;
    position = std::clamp(position, lowest, highest);
    return slider.sliderlow +
           ((slider.sliderhigh - slider.sliderlow) * double(position - lowest)) / double(highest - lowest);
}

std::int64_t sliderrealtopointer(DisplayState& s, int group, std::int64_t lowest, std::int64_t highest) {
    if (!validgroup(group)) return lowest;
    SliderTemplate& slider = s.sliderreal[std::size_t(group)];
    if (!std::isfinite(slider.slidervalue)) slider.slidervalue = slider.sliderlow;
    if (slider.slidervalue > slider.sliderhigh) slider.slidervalue = slider.sliderhigh;
    if (slider.slidervalue < slider.sliderlow) slider.slidervalue = slider.sliderlow;
    const double span = slider.sliderhigh - slider.sliderlow;
    if (!(span > 0)) return lowest;  // an empty range: no position to compute
    const double position =
        double(lowest) + ((slider.slidervalue - slider.sliderlow) * double(highest - lowest)) / span;
    return std::clamp(std::int64_t(position), lowest, highest);
}

SliderOutcome GraphEngine::pointerprocess(int group, double x) {
    if (!validgroup(group) || s.busypointerprocess) return SliderOutcome::nothing;
    BusyFlag busy(s.busypointerprocess);
    const SliderGroup named = SliderGroup(group);  // a group in range: checked above
    const auto value = [this](int g) { return s.sliderreal[std::size_t(g)].slidervalue; };
    if (!std::isfinite(x)) x = 0;

    // A minimum stays below its maximum and a maximum above its minimum.
    if (const Partner p = partnerof(group); p.group != 0) {
        const double other = value(p.group);
        if (p.above && x <= other) x = other + kPartnerGap;
        if (!p.above && x >= other) x = other - kPartnerGap;
    }
    if (countsdivisions(group)) x = std::round(x);  // divisions: halves away from zero
    SliderTemplate& slider = s.sliderreal[std::size_t(group)];
    if (x > slider.sliderhigh) x = slider.sliderhigh;
    if (x < slider.sliderlow) x = slider.sliderlow;
    if (!std::isfinite(x)) x = 0;  // a range with no value in it
    if (std::fabs(x - slider.slidervalue) < kNoChange) return SliderOutcome::nothing;

    window.sliderreset(named, x);
    slider.slidervalue = x;  // in range already: as applied, whatever the window kept

    XTemplate& xaxis = axes.xhold[std::size_t(std::clamp<std::int64_t>(s.xtype, 1, 2))];
    YTemplate& yaxis = axes.yhold[std::size_t(s.ytype >= 1 && s.ytype <= kGraphTypes ? s.ytype : 0)];
    // Divisions are counted; a range never holds more than an Int64 anyway.
    const auto count = [](double v) { return std::int64_t(std::clamp(v, -9.0e18, 9.0e18)); };
    using enum SliderGroup;
    switch (named) {
        case ydivisions: yaxis.ydivisions = count(x); break;
        case xlow: xaxis.xlowshown = x; break;
        case xdivisions: xaxis.xdivisions = count(x); break;
        case binwidth: xaxis.xbinwidth = x; break;
        case smoothing: s.RHO = x; break;
        case xhigh: xaxis.xhighshown = x; break;
        case ylow: yaxis.ylowshown = x; break;
        case yhigh: yaxis.yhighshown = x; break;
    }
    if (named == binwidth || named == smoothing) {
        replotgraph(0);
        return SliderOutcome::rebuild;
    }
    window.render();
    return SliderOutcome::redraw;
}

SliderOutcome GraphEngine::textprocess(int group, const std::string& text) {
    if (s.busytextprocess) return SliderOutcome::nothing;
    BusyFlag busy(s.busytextprocess);
    return pointerprocess(group, readtypednumber(text, separators));
}

SliderOutcome GraphEngine::sliderpressed(int group, int segment) {
    if (!validgroup(group) || s.busypressed) return SliderOutcome::nothing;
    BusyFlag busy(s.busypressed);
    const double step = segment == kStepUp ? sliderstep(group) : -sliderstep(group);
    return pointerprocess(group, s.sliderreal[std::size_t(group)].slidervalue + step);
}

SliderOutcome GraphEngine::slidermoved(int group, std::int64_t position, std::int64_t lowest, std::int64_t highest) {
    if (!validgroup(group) || s.busyvaluechanged) return SliderOutcome::nothing;
    BusyFlag busy(s.busyvaluechanged);
    return pointerprocess(group, sliderpointertoreal(s, group, position, lowest, highest));
}

}  // namespace kelvor::plotmill64
