/*
 * Converts the plain looks of a chart description into Qt colours, fonts and pens, and paints the
 * marker picture. Numbers that Qt could not use, such as NaN or a negative width, are replaced or
 * left out on the way. Each function works from its arguments alone.
 */
#include "tools/graphs/chart/chartlooks.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace kelvor::graphs {

namespace {

// A marker is a picture made for every drawing: keep it a sane size.
constexpr double largestmarker = 100;

double usablewidth(double width) { return std::isfinite(width) && width > 0 ? width : 1; }

}  // namespace

QString qtext(const std::string& text) { return QString::fromStdString(text); }

QColor rgbcolor(Rgb rgb) { return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QColor tablecolor(const std::vector<Rgb>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return QColor(Qt::black);
    return rgbcolor(table[static_cast<std::size_t>(index)]);
}

QFont qtfont(const Font& font) {
    QFont qfont;
    if (!font.family.empty()) qfont.setFamily(qtext(font.family));
    // A size that is not positive is not passed on, since Qt accepts only point sizes above 0.
    if (std::isfinite(font.points) && font.points > 0) qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

QPen linepen(QColor color, double width, bool dashed) {
    QPen pen(color, usablewidth(width));
    pen.setJoinStyle(Qt::RoundJoin);
    if (dashed) {
        // Qt counts dashes in pen widths; flat ends keep them at their length.
        double span = dashpixels / std::max(pen.widthF(), 1.0);
        // A pen 2 pixels wide gets a span of 2.5 widths, which is 5 pixels again.
        pen.setDashPattern({span, span});
        // Qt's default square cap would lengthen each dash by half the pen width at both ends and
        // narrow the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

QImage xmarker(double size, QColor fill, QColor edge) {
    // NaN must be caught before the clamp, which would let it through to the integer cast.
    double side = std::isfinite(size) ? std::clamp(size, 1.0, largestmarker) : 1.0;
    int pixels = static_cast<int>(std::ceil(side));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the background has to be cleared before
    // painting.
    image.fill(Qt::transparent);
    // The outline inside the pixel square, so that the edge stays on the picture.
    double s = pixels - 1.0, o = 0.5, q = s / 4, h = s / 2;
    // The corners run clockwise from the top left, and their order makes the shape. For 10 pixels
    // s is 9, q 2.25 and h 4.5, so the top notch is at (4.5, 2.25) before the half-pixel shift.
    QPolygonF outline;
    for (auto [x, y] : {std::pair{0.0, 0.0},
                        {q, 0.0},
                        {h, h - q},
                        {s - q, 0.0},
                        {s, 0.0},
                        {s, q},
                        {h + q, h},
                        {s, s - q},
                        {s, s},
                        {s - q, s},
                        {h, h + q},
                        {q, s},
                        {0.0, s},
                        {0.0, s - q},
                        {h - q, h},
                        {0.0, q}})
        outline << QPointF(x + o, y + o);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(QPen(edge, 1));
    painter.drawPolygon(outline);
    return image;
}

}  // namespace kelvor::graphs
