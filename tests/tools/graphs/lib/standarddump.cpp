/*
 * Writes the state of the graph engine as text lines, in two parts: dumpstandard() prints the
 * data, axis templates and curve points, dumpchart() the chart with its controls. Both read a
 * const GraphState, collect lines in a DumpLines in the order of the calls and return that list,
 * so moving a call moves its line in the output. Small helpers turn axes, sliders and colours into
 * parts of one line. Nothing is calculated for the graph here, so the state must already hold what
 * is to be shown.
 */
#include "tests/tools/graphs/lib/standarddump.h"

#include <cstdio>

#include "tests/tools/graphs/lib/dumplines.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::graphtest {

using namespace plotmill32;

// The first argument of a call is the label in the output and need not match the field: gridsteps
// is printed as "rrangej" and currentitem as "fcountji". Renaming a field leaves the dump as it
// is, while changing a label alters it.
std::vector<std::string> dumpstandard(const GraphState& s) {
    DumpLines d;
    d.scalar("apptitle", s.apptitle);
    curveflags(d, s);

    itemdata(d, s);
    // This is the highest index, not the size. The cast to a signed type comes before the
    // subtraction, so an empty container gives -1 instead of wrapping round to a huge number.
    d.scalar("eSj.bound", static_cast<std::int64_t>(s.pointprobabilities.size()) - 1);
    d.grid("tgraphdataj", s.testpoints);
    d.scalar("tgraphpresent", s.tgraphpresent);
    d.scalar("maxtinfo", s.maxtinfo);
    d.grid("edata1j", s.binmeasures);
    d.grid("edata2j", s.binscores);
    d.grid("edata3j", s.bincounts);
    d.grid("edata4j", s.binrandomfirst);
    d.grid("edata4j1", s.binrandomsecond);
    d.grid("edata4j2", s.binrandomthird);
    d.scalar("empranpresent", s.empranpresent);
    d.scalar("maxrinfo", s.maxrinfo);
    d.scalar("allcats", s.allcats);
    d.grid("empcatmeas", s.empcatmeas);
    d.grid("empcatcnt", s.empcatcnt);
    d.scalar("categs", s.categs);
    d.list("catcodes", s.catcodes);
    d.list("alloptref", s.alloptref);
    d.grid("empoptmeas", s.empoptmeas);
    d.grid("empoptcnt", s.empoptcnt);
    d.list("trdata1j", s.randomnessmeasures);
    d.list("trdata3j", s.randomnesscounts);
    d.list("trdata4j", s.randomnessfirst);
    d.list("trdata4j1", s.randomnesssecond);
    d.list("trdata4j2", s.randomnessthird);
    d.scalar("trehighSj", s.randomnesshigh);
    d.scalar("trelowSj", s.randomnesslow);
    d.scalar("trmaxrinfo", s.trmaxrinfo);
    d.scalar("difnumber", s.difnumber);
    d.list("diflabel", s.diflabel);
    d.list("difcode", s.difcode);
    d.list("difcurveselect", s.difcurveselect);
    d.scalar("pdif", s.pdif);
    d.scalar("bdmin", s.bdmin);
    d.scalar("bdslot", s.bdslot);
    d.list("bdmeas", s.bdmeas);
    d.list("bdcount", s.bdcount);
    d.list("bdscore", s.bdscore);
    d.places("bdplace", s.bdplaceitems, s.difnumber, s.bdplacerows);

    d.scalar("TCCButton.Visible", s.controls.TCCButtonVisible);
    d.scalar("TIFButton.Visible", s.controls.TIFButtonVisible);
    d.scalar("Command1Opt.Visible", s.controls.OptionButtonVisible);
    d.scalar("Command1ProbOpt.Visible", s.controls.OptionProbabilityButtonVisible);
    // Range and position share one line: Min 1, Max 20 and Value 5 give "SliderEmp = 1..20 at 5".
    d.out.push_back("SliderEmp = " + std::to_string(s.controls.SliderEmp.Min) + ".." +
                    std::to_string(s.controls.SliderEmp.Max) + " at " + std::to_string(s.controls.SliderEmp.Value));

    // Templates count from 1, so element 0 is passed over and a list with no more than that prints
    // nothing. The index printed is the one used to reach the template.
    for (std::size_t t = 1; t < s.yhold.size(); ++t) {
        const YTemplate& y = s.yhold[t];
        d.out.push_back("yhold(" + std::to_string(t) + ") = " + std::to_string(y.ydivisions) + " " +
                        exact(y.ylowvalue) + ".." + exact(y.yhighvalue) + " shown " + exact(y.ylowshown) + ".." +
                        exact(y.yhighshown) + " \"" + y.ycaption + "\" \"" + y.ytitle + "\"");
    }
    // As with the y templates, the first range is the value range and the one after "shown" the
    // displayed range. Here the divisions go through exact() too.
    for (std::size_t t = 1; t < s.xhold.size(); ++t) {
        const XTemplate& x = s.xhold[t];
        d.out.push_back("xhold(" + std::to_string(t) + ") = " + exact(x.xdivisions) + " " + exact(x.xlowvalue) + ".." +
                        exact(x.xhighvalue) + " shown " + exact(x.xlowshown) + ".." + exact(x.xhighshown));
    }
    d.scalar("xtype", s.xtype);
    d.scalar("ytype", s.ytype);
    d.scalar("fcountji", s.currentitem);
    d.scalar("rlowI", s.rlowI);
    d.scalar("rhighI", s.rhighI);
    d.scalar("lowvalu", s.lowvalu);
    d.scalar("highvalued", s.highvalued);
    d.scalar("rrangej", s.gridsteps);
    d.scalar("colunits", s.colunits);
    d.scalar("dlow", s.dlow);
    d.scalar("dhigh", s.dhigh);
    d.scalar("empdivisions", s.empdivisions);
    d.scalar("maxinfo", s.maxinfo);
    d.scalar("maxcinfo", s.maxcinfo);

    // Both arrays share the index and the loop is bounded by igraphlow, so igraphhigh must be at
    // least as long. Pairs (1, 4) and (5, 8) from index 1 on print as "1..4 5..8".
    std::string kinds = "igraphlow..igraphhigh =";
    for (std::size_t k = 1; k < s.igraphlow.size(); ++k)
        kinds += " " + std::to_string(s.igraphlow[k]) + ".." + std::to_string(s.igraphhigh[k]);
    d.out.push_back(kinds);
    // Points and rows both count from 1 with the upper bound included: 2 points and 3 rows give
    // two lines of three values. No points means no lines; no rows leaves the bare labels.
    for (std::int32_t i = 1; i <= s.igraphpoints; ++i) {
        std::string line = "igraphdata(" + std::to_string(i) + ") =";
        for (std::int32_t r = 1; r <= s.igraphrows; ++r) line += " " + exact(s.igraphdata(i, r));
        d.out.push_back(line);
    }
    return d.out;
}

namespace {

// The minimum and maximum are printed even when the axis is automatic, with that word in front of
// them. An automatic crossing prints the word in place of its value.
std::string axistext(const ChartAxis& a) {
    return "\"" + a.title + "\" " + (a.logarithmic ? "log10" : "linear") + (a.automatic ? " automatic" : "") + " " +
           exact(a.minimum) + ".." + exact(a.maximum) + " divisions " + std::to_string(a.majordivisions) + "/" +
           std::to_string(a.minordivisions) + " crossing " + (a.crossingautomatic ? "automatic" : exact(a.crossing));
}

// Slider and text box are printed side by side, so a box that disagrees with its slider shows up
// in the dump.
std::string control(const AxisControl& c) {
    return std::to_string(c.slider.Min) + ".." + std::to_string(c.slider.Max) + " at " +
           std::to_string(c.slider.Value) + " \"" + c.text + "\"";
}

// %06X pads to six digits, so 0xFF becomes "0000FF". A 32-bit value takes at most eight digits,
// which fits the buffer, and the return copies the text into a string before the array goes.
std::string hexcolour(std::uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb));
    return text;
}

// A text on one line: a line break written as a backslash and "n".
std::string oneline(std::string text) {
    // The replacement is two characters long, so the search goes on at at + 2, just behind it. Two
    // line breaks in a row are both replaced.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    return text;
}

}  // namespace

// Prints titles and axes, then the curves, the controls and last the data sheet, whose heading and
// rows are separated by tabs and have no labels of their own.
std::vector<std::string> dumpchart(const GraphState& s) {
    DumpLines d;
    const ChartModel& chart = s.chart;
    const Controls& c = s.controls;
    d.scalar("caption", c.caption);
    d.scalar("title", chart.title);
    d.out.push_back("x axis = " + axistext(chart.x));
    d.out.push_back("y axis = " + axistext(chart.y));
    d.scalar("legend", chart.legendvisible);
    d.out.push_back("footnote = " + std::string(chart.footnotevisible ? "shown" : "hidden") + " \"" + chart.footnote +
                    "\"");
    // Columns come in pairs, and a curve's label and style are read from the odd one. Integer
    // division numbers the curves: columns 1, 3 and 5 give curves 1, 2 and 3.
    for (std::int32_t col = 1; col <= chart.columns(); col += 2) {
        const CurveStyle& st = chart.style(col);
        char colour[16];
        // The number is formatted in any case but printed just when the colour is not automatic.
        std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(st.color));
        d.out.push_back("curve " + std::to_string(col / 2 + 1) + " = \"" + chart.label(col) + "\" hidden " +
                        (st.hidden ? "1" : "0") + " line " + (st.line ? (st.dashed ? "dashed" : "1") : "0") +
                        " markers " + (st.markers ? "1" : "0") + " colour " +
                        (st.automaticcolor ? "automatic" : colour) + " width " + std::to_string(st.width) +
                        (st.crossmarker ? " X edge " + hexcolour(st.markeredge) : ""));
    }
    d.scalar("windowvisible", c.windowvisible);
    d.scalar("LegendButton.Caption", c.LegendButtonCaption);
    d.scalar("XscaleButton.Caption", c.XscaleButtonCaption);
    d.scalar("XscaleButton.Visible", c.XscaleButtonVisible);
    d.scalar("FlipButton.Visible", c.FlipButtonVisible);
    d.scalar("JoinButton.Caption", c.JoinButtonCaption);
    d.scalar("JoinButton.Visible", c.JoinButtonVisible);
    d.scalar("firstseries", s.firstseries);
    d.scalar("lastseries", s.lastseries);
    d.scalar("textemp", c.textemp);
    // The label may hold line breaks, and a raw one would split this entry over several lines of
    // the dump.
    d.scalar("LabelEmp", oneline(c.LabelEmp));
    d.scalar("Previous.Visible", c.PreviousVisible);
    d.scalar("Next.Visible", c.NextVisible);
    d.scalar("SelectionButton.Visible", c.SelectionButtonVisible);
    d.out.push_back("SliderY textydiv = " + control(c.ydivisions));
    d.out.push_back("Slideryl textyl = " + control(c.ylow));
    d.out.push_back("Slideryh textyh = " + control(c.yhigh));
    d.out.push_back("SliderDiv textxdiv = " + control(c.xdivisions));
    d.out.push_back("Sliderxl textxl = " + control(c.xlow));
    d.out.push_back("Sliderxh textxh = " + control(c.xhigh));
    d.scalar("ycontrols.Visible", c.ycontrolsvisible);
    d.scalar("empiricalcontrols.Visible", c.empiricalcontrolsvisible);
    // All columns are named here, the even ones included, so the heading lines up with the cells
    // below. A chart without columns still gives one empty line.
    std::string heading;
    for (std::int32_t col = 1; col <= chart.columns(); ++col) heading += (col > 1 ? "\t" : "") + chart.label(col);
    d.out.push_back(heading);
    for (std::int32_t r = 1; r <= chart.rows(); ++r) {
        std::string line;
        for (std::int32_t col = 1; col <= chart.columns(); ++col) {
            if (col > 1) line += "\t";
            const ChartCell cell = chart.cell(r, col);
            // A null cell leaves its field empty but keeps its tab, so later values stay under
            // their headings and a null differs from a 0.
            if (!cell.null) line += exact(cell.value);
        }
        d.out.push_back(line);
    }
    return d.out;
}

}  // namespace kelvor::graphtest
