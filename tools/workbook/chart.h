#pragma once
// The chart of a chart sheet: series whose data are references into a
// worksheet, two axes, titles, legend, trend lines and custom error bars.
// Colours are indexes into the standard 56-colour palette (0: automatic).
#include <string>
#include <vector>

namespace kelvor::workbook {

// A block of cells on a named worksheet, rows and columns from 1. A reference
// whose sheet is empty names nothing.
struct Reference {
    std::string sheet;
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool empty() const { return sheet.empty(); }
    // A range that ends above or left of its start holds no cell.
    bool backwards() const { return row2 < row1 || col2 < col1; }
};

// "Worksheet!$D$11:$G$11" ("$F$5" alone for one cell); sheet names that are
// not plain words are quoted.
std::string absolute(const Reference& ref);
// The column letters of column c (1: A, 27: AA).
std::string columnletters(int c);

enum class ChartType { scatter, line, bubble };
enum class Marker { automatic, none, plus };
enum class Line { automatic, none, solid, dotted };
enum class LabelPlace { automatic, centre, right, above };
enum class Crossing { automatic, minimum, maximum };

struct Trendline {
    bool present = false;
    int order = 1;  // 1: linear; 2 or more: polynomial of that order
    std::string name;
    int colour = 0;  // the trend line's colour; 0 the chart's default
};

// Custom error bars: plus and minus amounts both from `amounts`, drawn along
// the x axis (or along y).
struct ErrorBars {
    bool present = false;
    bool alongx = true;
    Reference amounts;
};

struct Series {
    std::string name;      // a fixed name, or
    Reference nameref;     // a name taken from a cell
    Reference categories;  // x values (scatter, bubble) or categories (line)
    Reference values;
    Reference bubblesizes;  // bubble charts only
    Marker marker = Marker::automatic;
    int markersize = 0;  // 0: the chart's default
    int markercolour = 0;
    Line line = Line::automatic;
    int linecolour = 0;
    double lineweight = 0;  // points; 0: the chart's default
    bool smooth = false;
    int fillcolour = 0;  // bubble fill
    // One label per point ("" for none); no labels when empty.
    std::vector<std::string> labels;
    LabelPlace labelplace = LabelPlace::automatic;
    int labelangle = 0;
    bool labelbold = true, labelitalic = false;
    Trendline trendline;
    ErrorBars errorbars;
};

struct Axis {
    std::string title;
    int titleangle = 0;  // 0: the default; 90 reads upwards, -90 downwards
    int titlesize = 0;   // points; 0: 14 across, 16 upright
    bool hasmin = false, hasmax = false;
    double min = 0, max = 0;
    bool reverse = false;
    bool logarithmic = false;             // base 10
    double majorunit = 0, minorunit = 0;  // 0: automatic
    int labelangle = 0;
    bool labels = true;   // tick labels shown
    bool line = true;     // the axis line shown
    bool hidden = false;  // the axis deleted, with its gridlines
    bool gridlines = false;
    Crossing crosses = Crossing::automatic;  // where the other axis crosses this one
    int linecolour = 0;
    bool dotted = false;
};

struct Chart {
    ChartType type = ChartType::scatter;
    std::string title;  // "" : no title
    Axis x, y;          // category (horizontal) and value (vertical) axes
    bool legend = false;
    bool legendborder = false;
    int plotareafill = 0;
    int plotborder = 0;
    // Bubble charts: negative bubbles shown, size by width, scale in percent.
    int bubblescale = 100;
    std::vector<Series> series;
};

// The palette colour of a colour index as "RRGGBB"; "" (automatic) outside 1-56.
std::string palettecolour(int index);

}  // namespace kelvor::workbook
