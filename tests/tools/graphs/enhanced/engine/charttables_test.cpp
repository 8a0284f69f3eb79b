// The chart tables: the point table's bounds and no-value cells, the layer
// names, the colour cycle, and the data text with its number text.
#include "tools/graphs/enhanced/engine/charttables.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/exporttext.h"

using namespace kelvor::plotmill64;

// Pins how the chart table is sized, written and turned into text, plus the cutting of layer
// names, the colour cycle and number formatting. The table tests follow one order: set the column
// and row counts, call redimdataxy, then size the layers or write cells. chartsetdataXY takes the
// row first while dataXY takes the column first, so the two calls for one cell have their indices
// swapped. Row 0 and column 0 hold 0; the cells from 1 up start as NaN, which marks a gap.
TEST(ChartTables, PointTableBoundsAndNoValueCells) {
    ChartTables t;
    t.xyplotcolumncount = 4;
    t.xyplotrowcount = 10;
    t.redimdataxy();
    EXPECT_EQ(t.dataXY.columns(), 4);
    EXPECT_EQ(t.dataXY.rows(), 10);
    for (std::int64_t c = 0; c <= 4; ++c)
        for (std::int64_t r = 0; r <= 10; ++r) {
            if (c == 0 || r == 0)
                EXPECT_EQ(t.dataXY(c, r), 0) << c << " " << r;
            else
                EXPECT_TRUE(std::isnan(t.dataXY(c, r))) << c << " " << r;
        }
    t.layersfromtable();
    // Four columns make two layers, an x and a y column each. The vector has three entries because
    // layers count from 1.
    EXPECT_EQ(t.layerend, 2);
    EXPECT_EQ(t.mbsline.size(), 3u);

    // Row or column 0 and past the bounds: nothing written.
    for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {11, 1}, {1, 5}, {-1, 2}}) t.chartsetdataXY(r, c, 7, 0);
    // The refused write {1, 0} is row 1, column 0, read back here as (0, 1); a 7 would mean the
    // border had been overwritten.
    EXPECT_EQ(t.dataXY(0, 1), 0);
    EXPECT_EQ(t.dataXY(1, 0), 0);
    EXPECT_TRUE(std::isnan(t.dataXY(1, 11)));  // outside reads as no value
    t.chartsetdataXY(3, 2, 7, 0);
    EXPECT_EQ(t.dataXY(2, 3), 7);
    t.chartsetdataXY(3, 2, 7, 1);  // missing: the marker whatever the value
    EXPECT_TRUE(std::isnan(t.dataXY(2, 3)));
    for (double v : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        t.chartsetdataXY(4, 4, v, 0);  // a value that is not finite is a gap
        EXPECT_TRUE(std::isnan(t.dataXY(4, 4)));
    }
    // A layer's columns for the drawing, row 0 first.
    t.chartsetdataXY(1, 3, -2, 0);
    // Ten data rows plus row 0 give 11 cells, so index 1 is data row 1.
    EXPECT_EQ(t.dataXY.column(3).size(), 11u);
    EXPECT_EQ(t.dataXY.column(3)[1], -2);
    // A column past the table gives an empty range, not an error.
    EXPECT_TRUE(t.dataXY.column(9).empty());

    ChartTables norows;
    norows.xyplotcolumncount = 2;
    norows.xyplotrowcount = 0;
    norows.redimdataxy();
    // With no data rows the column still keeps its row 0 cell.
    EXPECT_EQ(norows.dataXY.column(1).size(), 1u);
    EXPECT_EQ(norows.dataXY(1, 0), 0);
}

TEST(ChartTables, LayerNamesAreCutOnACharacterBoundary) {
    EXPECT_EQ(layername("Model ICC/IRF"), "Model ICC/IRF");  // never padded
    const std::string ascii(90, 'a');
    // The limit is 80 bytes, not characters.
    EXPECT_EQ(layername(ascii), std::string(80, 'a'));
    // 79 bytes, then a two-byte "É": the cut falls before it.
    const std::string accented = std::string(79, 'b') + "\xC3\x89" + "c";
    EXPECT_EQ(layername(accented), std::string(79, 'b'));
    // 78 + 2 bytes fill the limit exactly, so the accent stays and just the "c" goes.
    const std::string fits = std::string(78, 'b') + "\xC3\x89" + "c";
    EXPECT_EQ(layername(fits), std::string(78, 'b') + "\xC3\x89");
}

TEST(ChartTables, ColourCycleAndTable) {
    DisplayState s;
    std::vector<std::int64_t> cycle;
    // The place in the cycle lives in the DisplayState, so the eleventh call on the same state
    // wraps from 10 to 1.
    for (int i = 0; i < 11; ++i) cycle.push_back(nextcolor(s));
    EXPECT_EQ(cycle, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
    fillcolortable(s);
    EXPECT_EQ(s.colorarray[1], 0xFF0000u);
    EXPECT_EQ(s.colorarray[3], 0x6A0DADu);
    EXPECT_EQ(s.colorarray[10], 0x98989Cu);
    EXPECT_EQ(s.colorarray[13], 0x006400u);
    EXPECT_EQ(s.colorarray[6], 0u);
    for (std::size_t i = 14; i <= 20; ++i) EXPECT_EQ(s.colorarray[i], 0u);
}

TEST(DataText, GeneralNumberText) {
    // Seven significant digits: 123.456789 gives 123.4568. Plain numbers drop trailing zeros, the
    // exponent form keeps them. Size alone does not pick the form: 1000000 stays plain, 1234567
    // does not.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5"},
        {2, "2"},
        {123.456789, "123.4568"},
        {1234567, "1.234567e+6"},
        {0.000001234, "1.234000e-6"},
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {1000000, "1000000"},
        {0.00001, "0.00001"},
        {0.2119416, "0.2119416"},
        {-1.2727272727, "-1.272727"},
        {0.999999999, "1"},
        {6.103053e-6, "6.103053e-6"},
        {1e300, "1.000000e+300"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(generalnumber(v), text) << v;
}

TEST(DataText, HeadingsCellsAndLineEnds) {
    ChartTables t;
    t.xyplotcolumncount = 5;  // an odd last column gets no heading
    t.xyplotrowcount = 2;
    t.redimdataxy();
    t.sizelayers(3);
    t.layer(1).mbscurvenames = " Model ";
    // A name with text keeps its spaces in the heading; the blank name below is replaced by its
    // layer number, 2.
    t.layer(2).mbscurvenames = "   ";
    t.chartsetdataXY(1, 1, -1, 0);
    t.chartsetdataXY(1, 2, 0.25, 0);
    t.chartsetdataXY(1, 5, 3, 0);
    t.chartsetdataXY(2, 3, 1, 0);
    // NaN cells become empty fields but keep their tabs, so both data lines have five fields under
    // four headings.
    EXPECT_EQ(datatext(t), "Measure\t Model \tMeasure\t2\r\n-1\t0.25\t\t\t3\r\n\t\t1\t\t\r\n");

    ChartTables empty;
    empty.xyplotcolumncount = 0;
    empty.xyplotrowcount = 2;
    empty.redimdataxy();
    // The heading and the two rows each leave a bare line end; the default table below has the
    // heading's alone.
    EXPECT_EQ(datatext(empty), "\r\n\r\n\r\n");
    EXPECT_EQ(datatext(ChartTables{}), "\r\n");
}
