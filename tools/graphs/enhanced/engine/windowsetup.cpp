/*
 * Brings the shared display state, the axis records and the window's controls into agreement
 * before the first graph. setupstartingchart settles the graph type and x-axis kind first, because
 * they choose which axis records are repaired and copied into the sliders. Each repaired range
 * then goes through setgroup, which stores it and has the window show the value. It does not ask
 * for a drawing itself.
 */
#include "tools/graphs/enhanced/engine/windowsetup.h"

#include <algorithm>
#include <cmath>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

namespace {

// A group's range and value; the text field and slider follow.
void setgroup(GraphEngine& e, SliderGroup group, double low, double high, double value) {
    // The range must be stored before sliderreset, since resetslider clamps the value into the
    // range it finds in this record.
    SliderTemplate& slider = e.s.sliderreal[std::size_t(group)];
    slider.sliderlow = low;
    slider.sliderhigh = high;
    slider.slidervalue = value;
    e.window.sliderreset(group, value);
}

// A shown range kept inside its full range, the full range made non-empty
// first (`fallbacklow`..`fallbackhigh`).
void repairrange(double& low, double& high, double& lowshown, double& highshown, double fallbacklow,
                 double fallbackhigh) {
    // Written as a negated comparison so that a NaN at either end also takes the fallback.
    if (!(low < high)) {
        low = fallbacklow;
        high = fallbackhigh;
    }
    // The low end is settled first because the high end is tested against it and derived from it.
    // With a full range 0 to 100 and both shown ends unusable, low becomes 25 and high ceil(0.66 *
    // 75 + 25) = 75. A NaN passes the comparisons, hence the isfinite tests.
    if (lowshown < low || lowshown > high || !std::isfinite(lowshown)) lowshown = std::floor(0.25 * (high - low) + low);
    if (highshown < low || highshown > high || highshown <= lowshown || !std::isfinite(highshown))
        highshown = std::ceil(0.66 * (high - lowshown) + lowshown);
}

}  // namespace

int sliderrealtopointer(double low, double high, double value) {
    if (!(high > low) || !std::isfinite(value)) return 0;
    // Rounds halves up: 49 in -100 to 100 is 74.5 and gives 75. Values beyond the range stop at 0
    // or 100.
    return int(std::lround(std::clamp(100 * (value - low) / (high - low), 0.0, 100.0)));
}

void setupstartingchart(GraphEngine& e) {
    DisplayState& s = e.s;
    const GraphData& g = e.g;
    WindowControls& w = e.window;
    fillcolortable(s);
    w.settitle(graphcaption(g.bignamef));
    w.buttonvisible(RightButton::dif, g.difnumber >= 1);
    // ytypehold keeps the code as it came; only ytype is clamped, as it later indexes yhold.
    s.ytype = s.ytypehold = s.actiontype;
    s.ytype = std::clamp<std::int64_t>(s.ytype, 1, kGraphTypes);
    s.xtype = s.ytype <= typenumber(GraphType::empiricalrandomness) && s.xabsolutebutton == 0 ? 1 : 2;
    for (RightButton button : {RightButton::empiricaloptions, RightButton::probabilityoption})
        w.buttonvisible(button, g.categs != 0);
    w.buttonvisible(RightButton::empiricalrandomness, !g.hideRandomnessButton);
    // The empirical graphs have nothing to draw from a file without bins.
    for (RightButton button : {RightButton::empiricalcategories, RightButton::empiricalicc})
        w.buttonvisible(button, g.binmeasures.rows() > 0);
    for (RightButton button :
         {RightButton::testcharacteristic, RightButton::testinformation, RightButton::testrandomness})
        w.buttonvisible(button, g.testpoints.rows() >= 2);

    // A reference, so the repair changes the engine's own axis record and the sliders below get
    // the repaired numbers.
    XTemplate& x = e.axes.xhold[std::size_t(s.xtype)];
    repairrange(x.xlowvalue, x.xhighvalue, x.xlowshown, x.xhighshown, -100, 100);
    setgroup(e, SliderGroup::xlow, x.xlowvalue, x.xhighvalue, x.xlowshown);
    setgroup(e, SliderGroup::xhigh, x.xlowvalue, x.xhighvalue, x.xhighshown);
    // The widest bin is the whole x range, 200 for -100 to 100, and the starting width is at least
    // the slider's lower end of 0.1.
    setgroup(e, SliderGroup::binwidth, 0.1, x.xhighvalue - x.xlowvalue, std::max(x.xbinwidth, 0.1));
    setgroup(e, SliderGroup::smoothing, 0, 10, 0);
    setgroup(e, SliderGroup::xdivisions, 0, 50, 4);
    setgroup(e, SliderGroup::ydivisions, 0, 50, 4);

    YTemplate& y = e.axes.yhold[std::size_t(s.ytype)];
    repairrange(y.ylowvalue, y.yhighvalue, y.ylowshown, y.yhighshown, 0, 100);
    setgroup(e, SliderGroup::ylow, y.ylowvalue, y.yhighvalue, y.ylowshown);
    setgroup(e, SliderGroup::yhigh, y.ylowvalue, y.yhighvalue, y.yhighshown);
}

}  // namespace kelvor::plotmill64
