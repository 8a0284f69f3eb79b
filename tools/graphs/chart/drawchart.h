#pragma once
// Draws a chart description with Qt Charts, on a chart the caller owns or
// into a picture. Qt stays out of this header: callers of drawchart and
// renderchart include <QChart> or <QImage> themselves.
#include "tools/graphs/chart/chartdescription.h"

class QAbstractSeries;
class QChart;
class QImage;

namespace kelvor::graphs {

// Empties the chart of series and axes and draws the description on it at
// the chart's present size. Each curve becomes one line series per run of
// two or more points between missing ones and, with markers, one scatter
// series; a listed curve shows exactly one legend entry.
void drawchart(const ChartDescription& description, QChart& chart);

// The description drawn as a width x height picture on white; a null
// picture when either size is 0 or less.
QImage renderchart(const ChartDescription& description, int width, int height);

// The height from the top of its box that every row of the drawn chart's
// legend takes, as laid out for the box's width; 0 without an entry shown.
double legendrowsheight(QChart& chart);

// The index in the description's curves of the curve a series of a drawn
// chart belongs to; -1 for a series drawchart did not make.
int curveofseries(const QAbstractSeries& series);

}  // namespace kelvor::graphs
