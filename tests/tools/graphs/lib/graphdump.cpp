/*
 * Writes plotmill64's state as lines of text in a fixed order, from two sides: the data and flags
 * that drawing starts from, and the chart and window that the engine leaves behind. The first dump
 * goes through a DumpLines and the helpers shared with the other graph program; the second builds
 * its lines itself and borrows only the number formatting. Both just read their arguments, so the
 * chart dump shows whatever the engine had assembled by the time of the call.
 */
#include "tests/tools/graphs/lib/graphdump.h"

#include <algorithm>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::graphtest {

using namespace plotmill64;

// The labels are plain text apart from the field names: pointprobabilities prints as eSj. Renaming
// a field therefore leaves old and new dumps comparable, while changing a label or moving a line
// does not.
std::vector<std::string> dumpgraphdata(const DisplayState& s, const GraphData& g) {
    DumpLines d;
    d.scalar("actiontype", s.actiontype);
    curveflags(d, s);

    itemdata(d, g);
    d.list("eSj", g.pointprobabilities);
    d.grid("tgraphdataj", g.testpoints);
    d.list("tgraphlow", g.tgraphlow);
    d.list("tgraphhigh", g.tgraphhigh);
    d.scalar("maxtinfo", g.maxtinfo);
    d.grid("edata1j", g.binmeasures);
    d.grid("edata2j", g.binscores);
    d.grid("edata3j", g.bincounts);
    d.grid("edata4j", g.binrandomfirst);
    d.grid("edata4j1", g.binrandomsecond);
    d.grid("edata4j2", g.binrandomthird);
    d.scalar("maxrinfo", g.maxrinfo);
    d.scalar("hideButton7EmpRan", g.hideRandomnessButton);
    d.scalar("allcats", g.allcats);
    d.grid("empcatmeas", g.empcatmeas);
    d.grid("empcatcnt", g.empcatcnt);
    d.scalar("categs", g.categs);
    d.list("catcodes", g.catcodes);
    d.list("alloptref", g.alloptref);
    d.grid("empoptmeas", g.empoptmeas);
    d.grid("empoptcnt", g.empoptcnt);
    d.list("trdata1j", g.randomnessmeasures);
    d.list("trdata3j", g.randomnesscounts);
    d.list("trdata4j", g.randomnessfirst);
    d.list("trdata4j1", g.randomnesssecond);
    d.list("trdata4j2", g.randomnessthird);
    d.scalar("trmaxrinfo", g.trmaxrinfo);
    d.scalar("difnumber", g.difnumber);
    d.scalar("difmodel", g.difmodel);
    d.scalar("difempiricalall", g.difempiricalall);
    d.list("difcode", g.difcode);
    d.list("diflabel", g.diflabel);
    d.list("difcurveselect", g.difcurveselect);
    d.list("difcurvetype", g.difcurvetype);
    d.scalar("pdif", g.pdif);
    d.scalar("bdmin", g.bdmin);
    d.scalar("bdslot", g.bdslot);
    d.list("bdmeas", g.bdmeas);
    d.list("bdcount", g.bdcount);
    d.list("bdscore", g.bdscore);
    // Only pairs present in the map are printed; a key (3,2) with the range 5 to 9 gives
    // "(3,2)=5..9". The two extents go into the heading alone.
    d.places("bdplace", g.bdplaceitems, g.bdplaceclasses, g.bdplacerows);
    d.grid("uniformdif", g.uniformdif);
    return d.out;
}

std::vector<std::string> dumpchart(const GraphEngine& e, const HeadlessWindow& w) {
    const ChartTables& c = e.chart;
    const DisplayState& s = e.s;
    // A line break inside a title becomes a backslash and an n, so that each entry stays on one
    // line of the dump.
    auto quoted = [](const std::string& t) {
        std::string q = "\"";
        for (char ch : t) q += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        return q + "\"";
    };
    std::vector<std::string> out;
    out.push_back("window title = " + quoted(w.title));
    out.push_back("chart title = " + quoted(c.mbstitle));
    out.push_back("x title = " + quoted(c.mbsxtitle));
    out.push_back("y title = " + quoted(c.mbsytitle));
    out.push_back("legend = " + valuetext(c.MBSLegendVisible));
    out.push_back("ytype = " + valuetext(s.ytype) + ", xtype = " + valuetext(s.xtype) +
                  ", item = " + valuetext(s.currentitem));
    // The clamps keep both indices inside the tables: an xtype of -1 reads template 0 and one of 7
    // reads template 2. The line above still prints the unclamped types, so an odd value stays
    // visible.
    const XTemplate& x = e.axes.xhold[std::size_t(std::clamp<std::int64_t>(s.xtype, 0, 2))];
    const YTemplate& y = e.axes.yhold[std::size_t(std::clamp<std::int64_t>(s.ytype, 0, kGraphTypes))];
    out.push_back("x axis = " + exact(x.xlowshown) + ".." + exact(x.xhighshown) + " in " + valuetext(x.xdivisions) +
                  " (full " + exact(x.xlowvalue) + ".." + exact(x.xhighvalue) + ")");
    out.push_back("y axis = " + exact(y.ylowshown) + ".." + exact(y.yhighshown) + " in " + valuetext(y.ydivisions));
    out.push_back("points = " + valuetext(c.dataXY.columns()) + " columns, " + valuetext(c.dataXY.rows()) + " rows");
    // Layers count from 1, so slot 0 is passed over. The size is made signed to match k, and an
    // empty table gives no lines.
    for (std::int64_t k = 1; k < std::int64_t(c.mbsline.size()); ++k) {
        const LayerRecord& l = c.mbsline[std::size_t(k)];
        out.push_back("layer " + valuetext(k) + " = " + quoted(l.mbscurvenames) + ", colour " +
                      valuetext(l.mbscolorcode) + ", width " + valuetext(l.mbslinewidth) + ", style " +
                      valuetext(l.mbslinestyle) + ", point size " + valuetext(l.mbspointsize) + ", kind " +
                      valuetext(l.mbscurvekind) + ", display " + valuetext(l.mbsdisplay));
    }
    // Buttons and slider groups are numbered from 1. Nothing after the equals sign means that none
    // is hidden.
    std::string hidden = "hidden buttons =";
    for (int b = 1; b <= kRightButtons; ++b)
        if (!w.buttonshown(b)) hidden += " " + std::to_string(b);
    out.push_back(hidden);
    std::string sliders = "hidden sliders =";
    for (int g = 1; g <= kSliderGroups; ++g)
        if (!w.slidershown(g)) sliders += " " + std::to_string(g);
    out.push_back(sliders);
    // Hidden groups are written here too, with the text and range they hold in the display state.
    for (int g = 1; g <= kSliderGroups; ++g) {
        const SliderTemplate& slider = s.sliderreal[std::size_t(g)];
        out.push_back("slider " + std::to_string(g) + " = " + quoted(s.slidertextstring[std::size_t(g)]) + ", value " +
                      exact(slider.slidervalue) + " of " + exact(slider.sliderlow) + ".." + exact(slider.sliderhigh));
    }
    out.push_back("smoothing = " + exact(s.RHO) + ", bin width = " + exact(x.xbinwidth));
    for (RightButton b : {RightButton::legend, RightButton::xaxis, RightButton::pointstyle})
        out.push_back("caption " + std::to_string(int(b)) + " = " + quoted(w.caption(b)));
    // The messages come last, in their stored order, so a different number of them shifts no other
    // line.
    for (const std::string& m : w.messages) out.push_back("message = " + quoted(m));
    return out;
}

}  // namespace kelvor::graphtest
