#pragma once
// The Qt side of the looks both graph programs share: colours from the
// table, pens, fonts and the drawn "X" marker. Private to the chart library.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QString>
#include <string>
#include <vector>

#include "tools/graphs/chart/chartdescription.h"

namespace kelvor::graphs {

// Dashes and gaps of a dashed line, in pixels whatever the width.
inline constexpr double dashpixels = 5;

QString qtext(const std::string& text);
QColor rgbcolor(Rgb rgb);
// Entry `index` of the table; black for an index outside it.
QColor tablecolor(const std::vector<Rgb>& table, int index);
QFont qtfont(const Font& font);
// A line pen of `width` pixels (1 when not a positive number), solid or
// dashed 5 pixels on, 5 off.
QPen linepen(QColor color, double width, bool dashed);
// An "X" filling a square of `size` pixels: two bars along the diagonals,
// each cutting a quarter of the side from every corner, filled and edged.
QImage xmarker(double size, QColor fill, QColor edge);

}  // namespace kelvor::graphs
