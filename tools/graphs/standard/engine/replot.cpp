/*
 * Rebuilds the chart model and the window's controls for the current graph type. replotgraph
 * resets styles, x scale and column ranges in GraphState, then sends the type to a branch, either
 * a Replot method or a free function. A curve is a pair of grid columns, x in the odd one and y in
 * the even one. The item branch settles flags, column ranges and names first, then empties the
 * grid, then fills it, and each step relies on what the one before left in the state. After a
 * drawn graph commonend sets axes and sliders, and the collected names become column labels last.
 */
#include "tools/graphs/standard/engine/replot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/numbertext.h"
#include "tools/graphs/standard/engine/empirical.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/manycurves.h"

namespace kelvor::plotmill32 {

namespace {

constexpr const char* kSource = "Recharj";

// One replot: the state, and the one report it may make.
struct Replot {
    EngineHost& host;
    GraphState& s;
    bool reported = false;

    // The flag lives in the Replot that replotgraph makes anew, so a curve with hundreds of
    // unusable values still gives one message per replot.
    void report(std::int32_t statement, std::int32_t number, const char* description) {
        if (reported) return;
        reported = true;
        graphfailure(host, s, faulttext(Fault{kSource, statement, number, description}));
    }
    // A value that is no number becomes a missing point.
    void put(std::int32_t row, std::int32_t column, float value) {
        // Only this cell is marked: a bad y leaves its x in place, unlike a negative value, which
        // testcurves and fillmodelcurves drop as a pair.
        if (!std::isfinite(value)) {
            report(20, kOverflow, "Overflow");
            chartsetdataXY(s.chart, row, column, 0, 1);
            return;
        }
        chartsetdataXY(s.chart, row, column, value, 0);
    }
    void missing(std::int32_t row, std::int32_t column) { chartsetdataXY(s.chart, row, column, 0, 1); }

    // Columns so far, names so far.
    std::int32_t D = 0, n = 0;
    // Plans m more curves of two columns each. Slot 0 of curvenames stays unused: m = 3 on an
    // empty plan gives D = 6 and name slots 1 to 3.
    void addpairs(std::int32_t m) {
        D += 2 * m;
        s.curvenames.resize(static_cast<std::size_t>(std::max(0, D / 2)) + 1);
    }
    // Takes the next slot and grows the list when needed, as for testcurves, which names its curve
    // without calling addpairs.
    void name(const std::string& text) {
        ++n;
        if (static_cast<std::size_t>(n) >= s.curvenames.size()) s.curvenames.resize(static_cast<std::size_t>(n) + 1);
        s.curvenames[static_cast<std::size_t>(n)] = text;
    }
    // The last name slot. The loops in categorycolumns compare n with it so that they name no more
    // curves than addpairs made room for.
    std::int32_t upper() const { return static_cast<std::int32_t>(s.curvenames.size()) - 1; }
    // Category label k of the current item, or nothing beyond the labels.
    bool label(std::int32_t k, std::string& out) const {
        // k counts from 0. On false, out keeps what it had, so the callers pass in an empty
        // string.
        if (k < 0 || k > s.categorylabels.columns()) return false;
        out = s.categorylabels(s.currentitem, k);
        return true;
    }
    std::string labeltext(std::int32_t k) const {
        std::string out;
        label(k, out);
        return out;
    }

    // Every cell starts as missing because the branches write only the points they have; a shorter
    // curve could otherwise end in values of an earlier graph.
    void emptygrid(std::int32_t rows, std::int32_t columns) {
        s.chart.setcolumns(columns);
        s.chart.setrows(rows);
        for (std::int32_t r = 1; r <= rows; ++r)
            for (std::int32_t c = 1; c <= columns; ++c) missing(r, c);
    }

    bool testcurves();
    bool itemcurves();
    // The methods ending in "columns" plan the grid and fill nothing: they settle the curve flags,
    // record column ranges in s, collect names and return the grid's width.
    std::int32_t categorycolumns(std::int32_t item, std::int32_t top, std::int32_t M);
    std::int32_t scorecolumns(std::int32_t M);
    std::int32_t randomnesscolumns();
    std::int32_t modelcolumns(GraphType t, std::int32_t top, std::int32_t M);
    void probabilitynames(GraphType t, std::int32_t top);
    void fillmodelcurves(GraphType t);
    void fillzones(std::int32_t item, std::int32_t top, std::int32_t R);
    void commonend();
};

bool Replot::testcurves() {
    // The test curve records count from the test characteristic curve's type.
    s.tgraphindex = s.ytype - typenumber(GraphType::empiricalrandomness);
    // The type right after empiricalrandomness gives 1 and the next one 2. With low and high both
    // 2 for index 1, the grid gets a single pair, columns 1 and 2.
    const auto index = static_cast<std::size_t>(s.tgraphindex);
    const std::int32_t low = s.tgraphlow[index], high = s.tgraphhigh[index];
    const std::int32_t rows = static_cast<std::int32_t>(std::max<std::int64_t>(0, s.testpoints.rows()));
    emptygrid(rows, std::max(0, 2 * (high - low + 1)));
    for (std::int32_t i = 1; i <= rows; ++i) {
        for (std::int32_t c = low; c <= high; ++c) {
            const std::int32_t y = 2 * (c - low + 1);
            put(i, y - 1, s.testpoints(i, 1));
            // A negative value means no point here, so the x written just above is taken back as
            // well.
            if (s.testpoints(i, c) < 0) {
                missing(i, y - 1);
                missing(i, y);
            } else {
                put(i, y, s.testpoints(i, c));
            }
        }
    }
    const char* title = s.tgraphindex == 1 ? "Test Characteristic Curve" : "Test Information Function";
    s.chart.title = title;
    name(title);
    return true;
}

// Graph type 1: the category probability curves, their empirical shares and
// the option curves; returns the columns used.
std::int32_t Replot::categorycolumns(std::int32_t item, std::int32_t top, std::int32_t M) {
    // This changes the shared state, not a copy: both flags stay off after the replot until
    // something sets them again.
    s.bands = s.zones = false;
    if (s.expectedcurve) {
        // Model curves come first, so they start at column 1. With M = 3 and top = 2 they take
        // columns 1 to 6, and the observed shares 7 to 12.
        s.explowcolumn = 1;
        addpairs(M);
        for (std::int32_t k = 1; k <= M; ++k) {
            std::string text;
            // A category whose label is absent or empty is named by its curve number, which counts
            // from 1, while labels count from 0.
            if (!label(k - 1, text) || text.empty()) text = numbertext(k);
            name("Category probability: " + text);
        }
    }
    if (s.empiricalcurve) {
        s.emplowcolumn = D + 1;
        addpairs(top + 1);
        s.emphighcolumn = D;
        // The label grid can be wider than this item's top + 1 categories; the test against
        // upper() ends the names with the planned pairs.
        for (std::int32_t k = 0; k <= s.categorylabels.columns(); ++k)
            if (n < upper()) name("Scored category observed: " + labeltext(k));
    }
    if (s.optioncurve) {
        s.emplowcolumn = D + 1;
        addpairs(s.categs);
        s.emphighcolumn = D;
        // alloptref holds one entry per item and code: with 4 codes, item 3 starts at entry 9. A
        // code whose entry is 0 uses up no name slot, so the names after it move up.
        for (std::int32_t k = 1; k <= s.categs; ++k)
            if (s.alloptref[(item - 1) * s.categs + k] > 0 && n < upper()) name("Category code: " + s.catcodes[k]);
    }
    return D;
}

// Graph type 2: the expected score ogive, the empirical ICC, its confidence
// bands and the half-score zones; returns the columns used.
std::int32_t Replot::scorecolumns(std::int32_t M) {
    s.optioncurve = false;
    if (s.expectedcurve) {
        s.explowcolumn = 1;
        addpairs(M);
        for (std::int32_t k = 1; k <= M; ++k) name("Expected score ogive: Model ICC");
    }
    if (s.empiricalcurve) {
        s.emplowcolumn = D + 1;
        addpairs(1);
        s.emphighcolumn = D;
        name("Empirical ICC");
    }
    if (s.bands) {
        // Both bands share one range: with one model curve and the empirical ICC before them, D is
        // 4 and the bands take columns 5 to 8.
        s.blowcolumn = D + 1;
        addpairs(2);
        s.bhighcolumn = D;
        name("Upper 95% 2-sided confidence interval");
        name("Lower 95% 2-sided confidence interval");
    }
    if (!s.zones) return D;
    // The zone line gets a pair behind all others, and zonecolumn holds its y column. D = 8 gives
    // x in 9 and y in 10. D itself stays as it was, so the grid's width has to come from the
    // returned Z.
    const std::int32_t Z = D + 2;
    s.zonecolumn = Z;
    s.curvenames.resize(static_cast<std::size_t>(Z / 2) + 1);
    name("Expected 0.5 zones");
    return Z;
}

// Graph type 8: the outfit and infit curves and the expected randomness line;
// returns the columns used.
std::int32_t Replot::randomnesscolumns() {
    s.optioncurve = s.expectedcurve = false;
    s.empiricalcurve = s.zones = true;
    s.emplowcolumn = 1;
    addpairs(1);
    name("Mean-square (Outfit)");
    addpairs(1);
    name("Variance ratio (Infit)");
    s.emphighcolumn = 4;
    const std::int32_t Z = 6;
    s.zonecolumn = Z;
    s.curvenames.resize(static_cast<std::size_t>(Z / 2) + 1);
    name("Expected Randomness");
    return Z;
}

// The model-only types: cumulative and conditional probabilities with their
// 0.5 line, and the information functions; returns the columns used.
std::int32_t Replot::modelcolumns(GraphType t, std::int32_t top, std::int32_t M) {
    s.expectedcurve = true;
    s.empiricalcurve = s.bands = s.optioncurve = s.zones = false;
    // Set directly, without addpairs, so each path below has to size curvenames itself, with or
    // without room for the 0.5 line.
    D = 2 * M;
    s.explowcolumn = 1;
    if (graphmodel::halflinetype(t)) {
        const std::int32_t Z = D + 2;
        s.zones = true;
        s.zonecolumn = Z;
        s.curvenames.resize(static_cast<std::size_t>(Z / 2) + 1);
        // Must run before the line is named: name() takes the next free slot, and the line's
        // columns lie behind those of the model curves.
        probabilitynames(t, top);
        name("0.5 Probability line");
        return Z;
    }
    s.curvenames.resize(static_cast<std::size_t>(D / 2) + 1);
    if (t == GraphType::iteminformation) {
        name("Item information function");
    } else {
        for (std::int32_t k = 1; k <= D / 2; ++k) {
            std::string text;
            // An unlabelled category still uses up its slot; otherwise the later names would slide
            // onto the wrong columns.
            if (label(k - 1, text))
                name("Category information function for: " + text);
            else
                ++n;
        }
    }
    return D;
}

// The curve names of the cumulative (types 3, 7) or conditional (type 6)
// probabilities; a category without a label keeps its place unnamed.
void Replot::probabilitynames(GraphType t, std::int32_t top) {
    if (t == GraphType::cumulativethresholds) {
        // Two names per category and none for the top one: top = 2 gives four names, from labels 0
        // and 1.
        for (std::int32_t k = 0; k <= top - 1; ++k) {
            std::string text;
            if (!label(k, text)) {
                ++n;
                continue;
            }
            name("Cumulative probabilities up to: " + text);
            name("Cumulative probabilities above: " + text);
        }
    } else {
        // Curve k takes label k - 1, and a conditional curve adds the next one, so curve 1 names
        // labels 0 and 1.
        for (std::int32_t k = 1; k <= D / 2; ++k) {
            std::string text;
            if (!label(k - 1, text)) {
                ++n;
                continue;
            }
            // Variants without flippednames have one wording for both directions. The others name
            // the side shown, in step with fillmodelcurves, which draws 1 - v when flipped is not
            // 0.
            if (t == GraphType::cumulativeprobability && !s.variant->flippednames)
                name("Cumulative probabilities: " + text);
            else if (t == GraphType::cumulativeprobability)
                name((s.flipped == 0 ? "Cumulative probabilities up to: " : "Cumulative probabilities above: ") + text);
            else
                name("Conditional probability: " + text + " and " + labeltext(k));
        }
    }
}

// The curve values of the model columns from the current item's grid.
void Replot::fillmodelcurves(GraphType t) {
    const auto tt = static_cast<std::size_t>(s.ytype);
    const std::int32_t N = s.igraphpoints;
    for (std::int32_t i = 1; i <= N; ++i) {
        for (std::int32_t c = s.igraphlow[tt]; c <= s.igraphhigh[tt]; ++c) {
            // With explowcolumn 1, the first grid column of the type goes to y column 2 and the
            // next one to 4.
            const std::int32_t y = s.explowcolumn + 2 * (c - s.igraphlow[tt]) + 1;
            put(i, y - 1, s.igraphdata(i, 1));
            const float v = s.igraphdata(i, c);
            // The sign is tested before the flip: a marker of -1 turned into 1 - v would become 2
            // and be drawn as a point.
            if (v < 0) {
                missing(i, y - 1);
                missing(i, y);
            } else {
                put(i, y, t == GraphType::cumulativeprobability && s.flipped != 0 ? 1 - v : v);
            }
        }
    }
    // A curve's style sits on the x column of its pair, hence no + 1 here; fillzones styles y - 1
    // for the same reason.
    if (t == GraphType::categoryprobability)
        for (std::int32_t c = s.igraphlow[tt]; c <= s.igraphhigh[tt]; ++c)
            s.chart.style(s.explowcolumn + 2 * (c - s.igraphlow[tt])).probability = true;
}

// The zone lines: the half-score steps of type 2, else the level line at 0.5
// (at 1 for the randomness plot) across the x record.
void Replot::fillzones(std::int32_t item, std::int32_t top, std::int32_t R) {
    const GraphType t = s.graphtype();
    const std::int32_t y = s.zonecolumn;
    std::int32_t i = 1;
    // Each half-score step takes four rows: the left edge at the level, xstar at the level, xstar
    // at the bottom score, and a missing row that parts it from the next step. With bottom 1 and
    // top 2 the levels are 1.5 and 2.5, in rows 1 to 8. itemcurves has already raised R to at
    // least 4 * top to hold them.
    if (t == GraphType::expectedscore) {
        const auto bottom = static_cast<float>(s.bottomcategories[item]);
        const float xlow = s.xhold[static_cast<std::size_t>(s.xtype)].xlowvalue;
        for (std::int32_t k = 1; k <= top; ++k) {
            const auto level = static_cast<float>(k - 0.5 + bottom);
            // Despite its name this is a column of igraphdata, handed to bisearch along with the
            // level; the row that comes back supplies the x of the step down.
            const std::int32_t scorerow = s.igraphlow[typeindex(GraphType::expectedscore)];
            const float xstar = s.igraphdata(bisearch(s, level, scorerow), 1);
            put(i, y - 1, xlow), put(i, y, level), ++i;
            put(i, y - 1, xstar), put(i, y, level), ++i;
            put(i, y - 1, xstar), put(i, y, bottom), ++i;
            missing(i, y - 1), missing(i, y), ++i;
        }
    } else {
        s.zonevalue = t == GraphType::empiricalrandomness ? 1.0f : 0.5f;
        // The same record as xhold[xtype], since replotgraph keeps xtype equal to xabsolutebutton
        // + 1 in all its cases. The line spans the record's full range, not just the shown part.
        const XTemplate& x = s.xhold[static_cast<std::size_t>(s.xabsolutebutton + 1)];
        put(1, y - 1, x.xlowvalue), put(1, y, s.zonevalue);
        put(2, y - 1, x.xhighvalue), put(2, y, s.zonevalue);
        i = 3;
    }
    for (; i <= R; ++i) missing(i, y - 1), missing(i, y);
    CurveStyle& line = s.chart.style(y - 1);
    line.dashed = true;
    line.width = 1;
    line.automaticcolor = false;
    line.color = 0x000000;
}

bool Replot::itemcurves() {
    const std::int32_t item = s.currentitem;
    const GraphType t = s.graphtype();
    const auto tt = static_cast<std::size_t>(s.ytype);
    if (s.topcategories.bound() > 1)
        s.controls.SelectionButtonVisible = s.controls.PreviousVisible = s.controls.NextVisible = true;
    const std::int32_t top = s.topcategories[item];
    const std::int32_t M = s.igraphhigh[tt] - s.igraphlow[tt] + 1;
    std::int32_t Z = 0;
    // Columns have to be planned before the rows are counted, because the methods called here
    // change the curve flags that R depends on.
    if (t == GraphType::categoryprobability) {
        Z = categorycolumns(item, top, M);
    } else if (t == GraphType::expectedscore) {
        Z = scorecolumns(M);
    } else if (t == GraphType::empiricalrandomness) {
        Z = randomnesscolumns();
    } else {
        Z = modelcolumns(t, top, M);
    }

    std::int32_t R = 0;
    if (s.expectedcurve) R = s.igraphpoints;
    // All series share one grid, so the longest sets its height: 100 model points and 12 bins give
    // 100 rows, and the bins' columns end in missing cells.
    if (s.empiricalcurve || s.optioncurve) R = std::max(R, static_cast<std::int32_t>(s.binmeasures.rows()));
    if (t == GraphType::expectedscore && s.zones) R = std::max(R, 4 * top);
    // Both ends of the expected randomness line, however few the bins.
    if (t == GraphType::empiricalrandomness && R > 0) R = std::max(R, 2);
    if (R <= 0 || Z <= 0) {
        // Nothing to draw: no curve of an earlier graph stays behind.
        emptygrid(0, 0);
        // Returning false makes replotgraph skip commonend, so axes and sliders keep their
        // settings.
        s.controls.windowvisible = true;
        return false;
    }
    emptygrid(R, Z);

    if (s.expectedcurve) fillmodelcurves(t);
    // Stays 0 for the half-score zones, which have a level per step; fillzones sets it only for a
    // single level line.
    s.zonevalue = 0;
    const bool zoned =
        t == GraphType::expectedscore || graphmodel::halflinetype(t) || t == GraphType::empiricalrandomness;
    if (s.zones && zoned) fillzones(item, top, R);
    s.chart.title = s.descriptions[item];
    empiricalseries(host, s);
    return true;
}

// The minimum or maximum slider with its text box, the shown value clamped
// into the record's range first.
void minmaxcontrol(Replot& r, AxisControl& control, float& shown, float low, float high) {
    // Made first and held to the end of the function, so changes to the limits and to the position
    // are both marked as the program's own.
    const ProgramMove moving(r.s, control.slider, "1", " ");
    sliderlimits(r.s, control.slider, low, high);
    // shown refers to the field in the axis record itself, so the clamped value is kept for later
    // replots.
    if (shown < low) shown = low;
    if (shown > high) shown = high;
    std::int32_t position = 0;
    // Has to follow sliderlimits, whose limits it may read. It fails when the range has no width,
    // and the slider then keeps its value.
    if (sliderat(r.s, control.slider, shown, low, high, position))
        control.slider.Value = position;
    else
        r.report(30, kDivisionByZero, "Division by zero");
    control.text = numbertext(shown);
}

// Carries the records picked by ytype and xtype to the chart's axes and to the controls, so both
// types must be settled before the call.
void Replot::commonend() {
    Controls& c = s.controls;
    YTemplate& y = s.yhold[static_cast<std::size_t>(s.ytype)];
    XTemplate& x = s.xhold[static_cast<std::size_t>(s.xtype)];
    const bool randomness = graphmodel::randomnesstype(s.graphtype());
    c.caption = y.ycaption;
    ChartModel& chart = s.chart;
    // Randomness graphs leave the y range to the chart, on a logarithmic axis, so the record's
    // limits are not put on it and the y controls are hidden below.
    if (randomness) {
        chart.y.automatic = true;
        chart.y.logarithmic = true;
        chart.x.crossingautomatic = true;
    } else {
        chart.y.logarithmic = false;
        chart.y.automatic = false;
        chart.y.maximum = y.yhighshown;
        chart.y.minimum = y.ylowshown;
        chart.y.majordivisions = y.ydivisions;
        chart.y.minordivisions = 1;
        chart.x.crossingautomatic = false;
        chart.x.crossing = y.ylowshown;
    }
    chart.y.title = s.graphtype() == GraphType::categoryprobability && s.optioncurve ? "Option Probability" : y.ytitle;
    c.ydivisions.slider = SliderControl{0, 50, y.ydivisions};
    c.ydivisions.text = numbertext(y.ydivisions);
    minmaxcontrol(*this, c.ylow, y.ylowshown, y.ylowvalue, y.yhighvalue);
    minmaxcontrol(*this, c.yhigh, y.yhighshown, y.ylowvalue, y.yhighvalue);

    chart.x.title = s.xabsolutebutton == 1 ? "Measure on latent variable" : "Measure relative to item difficulty";
    chart.x.automatic = false;
    chart.x.logarithmic = false;
    chart.x.maximum = x.xhighshown;
    chart.x.minimum = x.xlowshown;
    std::int32_t divisions = 0;
    // The chart takes the count before it is held to 0..50, the slider and the record after: 60
    // gives the chart 60 divisions and the slider 50.
    fitslong(x.xdivisions, divisions);
    chart.x.majordivisions = divisions;
    if (x.xdivisions > 50) x.xdivisions = 50;
    if (x.xdivisions < 0) x.xdivisions = 0;
    fitslong(x.xdivisions, divisions);
    c.xdivisions.slider = SliderControl{0, 50, divisions};
    c.xdivisions.text = numbertext(x.xdivisions);
    minmaxcontrol(*this, c.xlow, x.xlowshown, x.xlowvalue, x.xhighvalue);
    minmaxcontrol(*this, c.xhigh, x.xhighshown, x.xlowvalue, x.xhighvalue);

    // Set a second time because minmaxcontrol may have clamped ylowshown since the first.
    if (!randomness) chart.x.crossing = y.ylowshown;
    chart.y.crossingautomatic = false;
    chart.y.crossing = x.xlowshown;

    // The flags alone are not enough: without any bins there is nothing for these controls to act
    // on.
    c.empiricalcontrolsvisible = (s.empiricalcurve || s.optioncurve) && s.binmeasures.rows() > 0;
    if (c.empiricalcontrolsvisible) c.textsmooth = numbertext(c.SmoothingValue);
    c.JoinButtonVisible = c.empiricalcontrolsvisible && s.RHO == 0;
    c.ycontrolsvisible = !randomness;
}

// 0..100 over low..high, halves to even; nothing when high equals low or
// the position is no int32_t.
bool sliderposition(float shown, float low, float high, std::int32_t& position) {
    // Half of the range gives half of the slider: 1 within -3..5 is 100 * 4 / 8 = 50. The
    // differences are taken as doubles, so two large floats do not overflow.
    if (high == low) return false;
    return fitslong(100.0 * (static_cast<double>(shown) - low) / (static_cast<double>(high) - low), position);
}

}  // namespace

void sliderlimits(const GraphState& s, SliderControl& slider, float low, float high) {
    if (!s.variant->spinnerpositions) {
        slider.Min = 0;
        slider.Max = 100;
        return;
    }
    // Whole-number limits that take the whole range in; a range beyond any
    // slider keeps the limits it had.
    std::int32_t min = 0, max = 0;
    // Both ends must fit before either is stored, so the slider never gets one new and one old
    // limit. A range of -3.4..4.2 becomes -4..5.
    if (fitslong(std::floor(static_cast<double>(low)), min) && fitslong(std::ceil(static_cast<double>(high)), max)) {
        slider.Min = min;
        slider.Max = std::max(min, max);
    }
}

bool sliderat(const GraphState& s, const SliderControl& slider, float shown, float low, float high,
              std::int32_t& position) {
    if (!s.variant->spinnerpositions) return sliderposition(shown, low, high, position);
    // Limits and range are separate reasons to fail: the first would divide by zero, the second
    // leaves the slider no room to move.
    if (high == low || slider.Max == slider.Min) return false;
    // Maps the real range onto the whole-number limits, so the position is not simply the rounded
    // value: with -2.5..2.5 on limits -3..3, a shown 2.5 lands on 3.
    return fitslong(slider.Min + (static_cast<double>(shown) - low) * (static_cast<double>(slider.Max) - slider.Min) /
                                     (static_cast<double>(high) - low),
                    position);
}

// Marks slider changes as the program's own for as long as the object lives, by a tag on this
// slider or by one flag for the whole state. The flag is not counted, so an inner ProgramMove
// would clear it for an outer one.
ProgramMove::ProgramMove(GraphState& s, SliderControl& slider, const char* during, const char* after)
    : s_(s), slider_(slider), after_(after) {
    if (s_.variant->guard == SliderGuard::tags)
        slider_.Tag = during;
    else
        s_.busyvaluechanged = true;
}

// Undoes the mark on every way out of the scope, an exception included.
ProgramMove::~ProgramMove() {
    if (s_.variant->guard == SliderGuard::tags)
        slider_.Tag = after_;
    else
        s_.busyvaluechanged = false;
}

void replotgraph(EngineHost& host, GraphState& s, std::int32_t keepseries) {
    Replot r{host, s};
    trapped(host, s, [&] {
        Controls& c = s.controls;
        const GraphType entrytype = s.graphtype();
        c.windowvisible = false;
        // The button's caption names what a click would do, so "Display Legend" means the legend
        // is off now.
        s.chart.legendvisible = c.LegendButtonCaption != "Display Legend";
        c.FlipButtonVisible = s.graphtype() == GraphType::cumulativeprobability;
        s.chart.footnotevisible = false;
        s.chart.footnote.clear();
        for (std::int32_t col = 1; col <= s.chart.columns(); ++col) {
            CurveStyle& style = s.chart.style(col);
            // With keepseries -1 a hidden curve stays hidden, remembered by column number and not
            // by name; the rest of its style is reset either way.
            const bool hidden = keepseries == -1 && style.hidden;
            style = CurveStyle{};
            style.hidden = hidden;
        }
        if (graphmodel::testcurvetype(s.graphtype())) {
            s.xtype = 2;
            c.XscaleButtonVisible = false;
            s.xabsolutebutton = 1;
        } else if (s.byitem != "Y") {
            c.XscaleButtonVisible = false;
            s.xabsolutebutton = 0;
            s.xtype = 1;
        } else {
            c.XscaleButtonVisible = true;
            // The caption names the scale to switch to: "Relative" on the button means the
            // absolute scale is in use, which gives xtype 2.
            s.xabsolutebutton = c.XscaleButtonCaption.find("Relative") != std::string::npos ? 1 : 0;
            s.xtype = s.xabsolutebutton + 1;
        }
        s.curvenames.assign(1, "");
        // A last column of -1 below a first of 0 makes an empty range, so a series that the branch
        // does not plan has no columns left over from an earlier graph.
        s.explowcolumn = 0, s.zonecolumn = -1, s.blowcolumn = 0, s.bhighcolumn = -1, s.emplowcolumn = 0,
        s.emphighcolumn = -1;
        c.PreviousVisible = c.NextVisible = c.SelectionButtonVisible = false;
        s.chart.title.clear();

        bool drawn = false;
        const GraphType type = s.graphtype();
        if (type == GraphType::multipleitems || type == GraphType::dif) {
            const BranchEnd end =
                type == GraphType::multipleitems ? multipleitemcurves(host, s) : nonuniformdifcurves(host, s);
            // Leaves only the lambda: the last statement of replotgraph still runs, and
            // windowunloaded decides there whether the window comes back.
            if (end == BranchEnd::refused) return;
            drawn = end == BranchEnd::drawn;
        } else if (type == GraphType::testcharacteristic || type == GraphType::testinformation)
            drawn = r.testcurves();
        else if (graphmodel::itemcurvetype(type))
            drawn = r.itemcurves();
        else if (type == GraphType::testrandomness)
            testrandomness(host, s), drawn = true;
        if (drawn) r.commonend();

        // The two many-curve types label their own columns, and clearing here would wipe those
        // labels out.
        if (entrytype != GraphType::multipleitems && entrytype != GraphType::dif) {
            for (std::int32_t col = 1; col <= s.chart.columns(); ++col) s.chart.label(col).clear();
            // Name j belongs to x column 2j - 1, so names 1, 2 and 3 go to columns 1, 3 and 5.
            for (std::int32_t col = 1, j = 1; col <= s.chart.columns() && j <= r.upper(); col += 2, ++j)
                s.chart.label(col) = s.curvenames[static_cast<std::size_t>(j)];
        }
        c.windowvisible = true;
    });
    // Covers the ways out of the body that skip its last line, where the window would otherwise
    // stay hidden; an unloaded window is left alone.
    if (!s.controls.windowunloaded) s.controls.windowvisible = true;
}

}  // namespace kelvor::plotmill32
