// The item branch of the assembly: the layer set-up of graph types 1 to 8,
// then the shared item stage that sizes the point table, copies the model
// curves of the current item, draws the reference lines and has the empirical
// curves built; and the test graphs.
#include <algorithm>
#include <string>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"

namespace kelvor::plotmill64 {

namespace {

// The model layers as the first block: layers 1..n, columns 1..2n.
void modelblock(ChartTables& next, std::int64_t n) {
    next.xyplotcolumncount = 2 * n;
    next.exlow = 1;
    next.layerend = n;
    next.sizelayers(n);
}

// A block of `count` layers after those laid out; returns its first layer.
std::int64_t appendblock(ChartTables& next, std::int64_t count) {
    // With 6 columns laid out, the next layer is 4; adding 2 layers makes 10 columns and 5 layers.
    // Blocks therefore have to be appended in the order they are to stand in the table.
    const std::int64_t first = next.xyplotcolumncount / 2 + 1;
    next.xyplotcolumncount += 2 * count;
    next.layerend = next.xyplotcolumncount / 2;
    next.sizelayers(next.layerend);
    return first;
}

// The reference line as the table's last layer.
LayerRecord& referencelayer(ChartTables& next, const std::string& name) {
    // The layer count follows from the columns, so the line's two columns must be counted before
    // this is called.
    next.layerend = next.xyplotcolumncount / 2;
    next.sizelayers(next.layerend);
    LayerRecord& line = next.layer(next.layerend);
    style(line, name, 0, 2, kDashed, 0);
    line.mbscurvekind = kReferenceLine;
    return line;
}

// The outfit and infit layers of the randomness graphs and, last, their
// reference line.
void randomnesslayers(ChartTables& next, DisplayState& s) {
    // Columns 1 to 4 hold the outfit and infit pairs, and columns 5 and 6 are kept for the
    // reference line.
    next.emplowcolumn = 1;
    next.emphighcolumn = 4;
    next.xyplotcolumncount = 6;
    next.layerend = 3;
    next.sizelayers(3);
    style(next.layer(1), "Mean-square (Outfit)", nextcolor(s), 3, kSolid, 10);
    style(next.layer(2), "Variance ratio (Infit)", nextcolor(s), 3, kSolid, 10);
    // This layer gets its name and curve kind later, when `referencelayer` takes it as the last
    // one.
    style(next.layer(3), "", 0, 2, kDashed, 0);
}

// The randomness curves, then the line at 1.0 across the shown range of `r`.
void randomnessstep(ChartTables& next, const EmpiricalInputs& in, const XTemplate& r) {
    // The curves go in first; the line then fills only rows 1 and 2 of the last column pair, as
    // two points are enough for a straight line.
    fillrandomness(next, in);
    referencelayer(next, "Expected randomness = 1.0");
    next.zonevalue = 1.0;
    const std::int64_t ycolumn = next.xyplotcolumncount;
    next.chartsetdataXY(1, ycolumn - 1, r.xlowshown, 0);
    next.chartsetdataXY(1, ycolumn, next.zonevalue, 0);
    next.chartsetdataXY(2, ycolumn - 1, r.xhighshown, 0);
    next.chartsetdataXY(2, ycolumn, next.zonevalue, 0);
}

// Category m's name: its label, or its number where the label is empty or
// missing (`keepempty`: the Thurstone plot keeps an empty label).
std::string categorylabel(const GraphData& g, std::int64_t item, std::int64_t m, bool keepempty = false) {
    // The column bound is checked before the label is read, so a category beyond the label grid
    // falls through to its number.
    if (g.categorylabels.columns() >= m) {
        const std::string& label = g.categorylabels(item, m);
        if (keepempty || !label.empty()) return label;
    }
    return std::to_string(m);
}

}  // namespace

// Lays out the layers in drawing order for the current graph type and sets the column bounds the
// builders use later. It also forces the curve flags the type does not support, so code that reads
// those flags has to run after it.
void GraphEngine::itemlayers(ChartTables& next) {
    const GraphType t = s.graphtype();
    const std::int64_t item = s.currentitem;
    const auto index = std::size_t(s.ytype);
    // The curves of a graph type are neighbouring grid columns, so their number is the span of
    // that range, with 0 for an empty one.
    const std::int64_t n = std::max<std::int64_t>(grid.igraphhigh[index] - grid.igraphlow[index] + 1, 0);
    if (t == GraphType::categoryprobability) {
        s.bands = false;
        s.zones = false;
        if (s.expectedcurve) {
            modelblock(next, n);
            for (std::int64_t j = 1; j <= n; ++j)
                style(next.layer(j), categorylabel(g, item, j - 1), nextcolor(s), 3, kSolid, 0);
        }
        // Empirical layers take the colour of the model layer of their place.
        auto colour = [&](std::int64_t j) { return s.expectedcurve ? next.layer(j).mbscolorcode : nextcolor(s); };
        // With the model curves shown, `colour` reads the layer of the same place and takes no new
        // colour, so category 2 has one colour in both blocks. Without them each layer takes the
        // next colour.
        if (s.empiricalcurve) {
            // Categories count from 0, so a top category of 3 needs 4 layers.
            const std::int64_t top = std::max<std::int64_t>(g.topcategories[item], 0);
            const std::int64_t first = appendblock(next, top + 1);
            next.emplowcolumn = 2 * first - 1;
            next.emphighcolumn = next.xyplotcolumncount;
            for (std::int64_t i = 1; i <= top + 1; ++i)
                style(next.layer(first + i - 1), categorylabel(g, item, i - 1), colour(i), 2, kSolid, 10);
        }
        if (s.optioncurve) {
            const std::int64_t first = appendblock(next, g.categs);
            // This overwrites the bounds of the category block when both are shown. With 4 model
            // and 4 category layers the options start at column 17, and `itemgraph` steps back 2 *
            // (3 + 1) columns to find the categories at 9.
            next.emplowcolumn = 2 * first - 1;
            next.emphighcolumn = next.xyplotcolumncount;
            for (std::int64_t m = 1; m <= g.categs; ++m) {
                // The flags of all items stand in one list, one run of codes per item: with 4
                // codes, item 3 and code 2 are entry 10.
                const bool points = g.alloptref[(item - 1) * g.categs + m] > 0;
                // A code without points keeps its layer under an empty name, so the codes after it
                // keep their columns and colours.
                style(next.layer(first + m - 1), points ? g.catcodes[m] : std::string(), colour(m), 2, kSolid, 10);
            }
        }
        return;
    }
    if (t == GraphType::expectedscore) {
        s.optioncurve = false;
        if (s.expectedcurve) {
            modelblock(next, n);
            for (std::int64_t j = 1; j <= n; ++j) style(next.layer(j), "Model ICC/IRF", nextcolor(s), 3, kSolid, 0);
        }
        if (s.empiricalcurve) {
            const std::int64_t first = appendblock(next, 1);
            next.emplowcolumn = 2 * first - 1;
            next.emphighcolumn = 2 * first;
            style(next.layer(first), "Empirical ICC/IRF", nextcolor(s), 2, kSolid, 10);
            // The bands belong to the empirical curve, so without that curve the flag adds no
            // layers.
            if (s.bands) {
                const std::int64_t band = appendblock(next, 2);
                next.blowcolumn = 2 * band - 1;
                next.bhighcolumn = next.xyplotcolumncount;
                style(next.layer(band), "Upper 95% 2-sided confidence interval", 10, 2, kSolid, 0);
                style(next.layer(band + 1), "Lower 95% 2-sided confidence interval", 10, 2, kSolid, 0);
            }
        }
        return;
    }
    if (t == GraphType::empiricalrandomness) {
        s.optioncurve = false;
        // The randomness graph has no model curve; its empirical curves and its reference line are
        // always on, whatever was chosen before.
        s.expectedcurve = false;
        s.empiricalcurve = true;
        s.zones = true;
        randomnesslayers(next, s);
        return;
    }
    // The remaining types show model curves alone, and the zone flag only follows whether the type
    // has a line at 0.5.
    s.expectedcurve = true;
    s.empiricalcurve = s.bands = s.optioncurve = false;
    s.zones = graphmodel::halflinetype(t);
    modelblock(next, n);
    for (std::int64_t j = 1; j <= n; ++j) {
        LayerRecord& layer = next.layer(j);
        const std::string label = categorylabel(g, item, j - 1);
        switch (t) {
            case GraphType::cumulativeprobability:
                style(
                    layer,
                    (s.flipped != 0 ? "Cumulative probabilities above: " : "Cumulative probabilities up to: ") + label,
                    nextcolor(s), 3, kSolid, 0);
                break;
            case GraphType::iteminformation:
                style(layer, "Item information function", nextcolor(s), 3, kSolid, 0);
                break;
            case GraphType::categoryinformation:
                style(layer, "Category information function: " + label, nextcolor(s), 3, kSolid, 0);
                break;
            case GraphType::conditionalprobability: style(layer, label, nextcolor(s), 3, kSolid, 0); break;
            default:  // cumulative thresholds: a pair of curves in one colour per threshold
                // Curves 1 and 2 form the pair of category 1, curves 3 and 4 that of category 2.
                // The even curve copies the colour of the odd one before it, which the loop has
                // already styled.
                if (j % 2 == 1)
                    style(layer, "Cum. prob. up to: " + categorylabel(g, item, (j + 1) / 2, true), nextcolor(s), 3,
                          kSolid, 0);
                else
                    style(layer, "Cum. prob. above: " + categorylabel(g, item, j / 2, true),
                          next.layer(j - 1).mbscolorcode, 3, kSolid, 0);
        }
    }
    // Only the columns and the layer are reserved here; `halfline` styles and fills them once the
    // table has its size.
    if (s.zones) appendblock(next, 1);
}

bool GraphEngine::itemgraph(ChartTables& next, bool& pointspresent) {
    const GraphType t = s.graphtype();
    const std::int64_t top = std::max<std::int64_t>(g.topcategories[s.currentitem], 0);
    // Must come first: it settles the flags and the column count that the row count and the table
    // size below depend on.
    itemlayers(next);
    pointspresent =
        std::any_of(next.mbsline.begin(), next.mbsline.end(), [](const LayerRecord& l) { return l.mbspointsize != 0; });

    std::int64_t rows = 0;
    if (s.expectedcurve) rows = grid.points();
    if ((s.empiricalcurve || s.optioncurve) && g.binmeasures.rows() > rows) rows = g.binmeasures.rows();
    // Each score zone uses up to four rows, which 5 * top covers. The two columns are added before
    // the table is sized, while their layer is set up later by `scorezones`.
    if (s.zones && t == GraphType::expectedscore) {
        rows = std::max(rows, 5 * top);
        next.xyplotcolumncount += 2;
    }
    // Without rows or columns there is nothing to draw, and the caller is told so before the table
    // is sized.
    if (rows < 1 || next.xyplotcolumncount < 1) return false;
    next.xyplotrowcount = rows;
    // Sizing has to follow the last change to the row and column counts, and everything below
    // writes into the sized table.
    next.redimdataxy();

    if (s.expectedcurve && t <= GraphType::cumulativethresholds) {
        const auto index = std::size_t(s.ytype);
        const std::int64_t low = grid.igraphlow[index], high = grid.igraphhigh[index];
        const bool flip = t == GraphType::cumulativeprobability && s.flipped != 0;
        for (std::int64_t c = low; c <= high; ++c) {
            const std::int64_t k = c - low;
            // Curve k, counted from 0, goes to layer k + 1: with `exlow` at 1, the second curve
            // fills columns 3 and 4.
            const std::int64_t xcolumn = 2 * k + next.exlow;
            next.layer(k + 1).mbscurvekind = kModelCurve;
            for (std::int64_t p = 1; p <= grid.points(); ++p) {
                const double v = grid.igraphdata(p, c);
                if (flip) {
                    // A negative value marks a point without a probability. Flipping it would turn
                    // -1 into 2, so the whole point is skipped; a real 0.3 becomes 0.7.
                    if (v < 0) continue;
                    next.chartsetdataXY(p, xcolumn, grid.x(p), 0);
                    next.chartsetdataXY(p, xcolumn + 1, 1 - v, 0);
                    continue;
                }
                next.chartsetdataXY(p, xcolumn, grid.x(p), 0);
                // Here the x value is written in any case, and a negative value only leaves the y
                // cell unset.
                if (v >= 0) next.chartsetdataXY(p, xcolumn + 1, v, 0);
            }
        }
    }
    next.zonevalue = 0;
    if (s.zones) {
        if (t == GraphType::expectedscore)
            scorezones(next);
        else if (graphmodel::halflinetype(t))
            halfline(next);
    }

    const EmpiricalInputs in{g, s, axes, grid};
    if (t == GraphType::expectedscore && s.empiricalcurve) {
        fillempiricalicc(next, in);
    } else if (t == GraphType::empiricalrandomness) {
        randomnessstep(next, in, axes.xhold[std::size_t(std::clamp<std::int64_t>(s.xabsolutebutton + 1, 1, 2))]);
    } else if (t == GraphType::categoryprobability) {
        // Each builder fills its own block; the option block comes last.
        if (s.empiricalcurve)
            fillcategoryshares(next, s.optioncurve ? next.emplowcolumn - 2 * (top + 1) : next.emplowcolumn, in);
        // The option layers were appended last, so `emplowcolumn` still points at their block and
        // needs no step back.
        if (s.optioncurve) filloptionshares(next, next.emplowcolumn, in);
    }
    return true;
}

// Draws one corner per half-score level: along the level from the left edge to the model curve,
// then down to the bottom category.
void GraphEngine::scorezones(ChartTables& next) {
    referencelayer(next, ".5 score zones");
    // Read after `referencelayer`, which has just moved `layerend` to the line's own layer.
    const std::int64_t ycolumn = 2 * next.layerend;
    const std::int64_t top = std::max<std::int64_t>(g.topcategories[s.currentitem], 0);
    const double bottom = double(g.bottomcategories[s.currentitem]);
    const double left = axes.xhold[std::size_t(s.xtype)].xlowshown;
    for (std::int64_t j = 1; j <= top; ++j) {
        // The levels lie halfway between neighbouring scores: with bottom category 0, j = 2 gives
        // 1.5.
        const double level = bottom + double(j) - 0.5;
        // Each corner takes three rows and leaves the fourth unwritten: j = 1 fills rows 1 to 3
        // and j = 2 rows 5 to 7. Row 4 keeps the two corners apart.
        const std::int64_t r = 4 * j - 3;
        // The crossing is the measure of the grid point found for this level in the expected score
        // column, so it is as fine as the grid.
        const double xg = grid.x(bisearch(grid, level, grid.igraphlow[typeindex(GraphType::expectedscore)]));
        next.chartsetdataXY(r, ycolumn - 1, left, 0);
        next.chartsetdataXY(r, ycolumn, level, 0);
        next.chartsetdataXY(r + 1, ycolumn - 1, xg, 0);
        next.chartsetdataXY(r + 1, ycolumn, level, 0);
        next.chartsetdataXY(r + 2, ycolumn - 1, xg, 0);
        next.chartsetdataXY(r + 2, ycolumn, bottom, 0);
    }
}

void GraphEngine::halfline(ChartTables& next) {
    referencelayer(next, s.graphtype() == GraphType::conditionalprobability
                             ? "Expected 0.5 zones = Andrich thresholds"
                             : "Expected 0.5 zones = Thurstone thresholds");
    next.zonevalue = 0.5;
    // The record the x-axis button chooses, also where the items are scales.
    const XTemplate& r = axes.xhold[std::size_t(std::clamp<std::int64_t>(s.xabsolutebutton + 1, 1, 2))];
    // The line uses the last column pair, which `itemlayers` reserved after the model curves.
    const std::int64_t ycolumn = next.xyplotcolumncount;
    next.chartsetdataXY(1, ycolumn - 1, r.xlowshown, 0);
    next.chartsetdataXY(1, ycolumn, next.zonevalue, 0);
    next.chartsetdataXY(2, ycolumn - 1, r.xhighshown, 0);
    next.chartsetdataXY(2, ycolumn, next.zonevalue, 0);
}

// Builds the same layers and line as the item randomness graph, but with the x range fixed to
// record 2, whatever the x-axis button says.
void GraphEngine::testrandomness(ChartTables& next) {
    s.optioncurve = s.expectedcurve = false;
    s.empiricalcurve = s.zones = true;
    randomnesslayers(next, s);
    randomnessstep(next, {g, s, axes, grid}, axes.xhold[2]);
}

void GraphEngine::testcurves(ChartTables& next) {
    // A test graph shows only its own curve, so every item curve flag is cleared.
    s.expectedcurve = s.empiricalcurve = s.bands = s.optioncurve = s.zones = false;
    // The test curve records count from the test characteristic curve's type.
    const std::int64_t t = s.ytype - typenumber(GraphType::empiricalrandomness);
    // Both lists run from 0 to 2, with entry 1 for the characteristic curve and entry 2 for the
    // information function. Each entry gives the columns of the test points to plot.
    const std::int64_t low = g.tgraphlow[t], high = g.tgraphhigh[t];
    // At least one layer is laid out, even for an empty range.
    const std::int64_t n = std::max<std::int64_t>(high - low + 1, 1);
    const char* name =
        s.graphtype() == GraphType::testcharacteristic ? "Test Characteristic Curve" : "Test Information Function";
    next.xyplotcolumncount = 2 * n;
    next.layerend = n;
    next.sizelayers(n);
    for (std::int64_t k = 1; k <= n; ++k) style(next.layer(k), name, nextcolor(s), 3, kSolid, 0);
    next.xyplotrowcount = g.testpoints.rows();
    next.redimdataxy();
    for (std::int64_t i = low; i <= high; ++i) {
        // The first curve's y goes to column 2 with its x in column 1, and each further curve
        // takes the next pair.
        const std::int64_t c = 2 * (i - low + 1);
        next.layer(c / 2).mbscurvekind = kModelCurve;
        for (std::int64_t j = 1; j <= next.xyplotrowcount; ++j) {
            next.chartsetdataXY(j, c - 1, g.testpoints(j, 1), 0);
            const double v = g.testpoints(j, i);
            // A negative value leaves the y cell unset, while the measure beside it is still
            // written.
            if (v >= 0) next.chartsetdataXY(j, c, v, 0);
        }
    }
}

}  // namespace kelvor::plotmill64
