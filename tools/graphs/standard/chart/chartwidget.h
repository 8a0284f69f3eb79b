#pragma once
// The graph window's chart: the chart model drawn with the shared drawing,
// and the footnote as a line under it. Clicks on its parts are handed to the
// window's callbacks: a curve by its series number (the x column of its
// pair), the legend, the footnote, anywhere else.
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QChart;
class QChartView;
class QLabel;

namespace kelvor::plotmill32 {

class ChartModel;

class ChartWidget : public QWidget {
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // Replaces the drawing by the model's chart, its footnote included.
    void draw(const ChartModel& model);
    QChart* chart() const;
    QChartView* view() const { return view_; }
    QLabel* footnote() const { return footnote_; }
    // The series number of each curve drawn, in drawing order.
    const std::vector<std::int32_t>& series() const { return series_; }
    // The backdrop's colour (0xRRGGBB), kept through every drawing.
    void setbackdrop(std::uint32_t rgb);
    std::uint32_t backdrop() const { return backdrop_; }

    // The series number of the curve drawn within a few pixels of `position`
    // (the view's coordinates), the nearest; 0 for none.
    std::int32_t seriesat(QPoint position) const;

    std::function<void(std::int32_t series)> seriesclicked, seriesdoubleclicked;
    std::function<void()> legendclicked, footnoteclicked, elsewhereclicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(QPoint position, bool doubleclick);

    QChartView* view_;
    QLabel* footnote_;
    std::vector<std::int32_t> series_;
    std::uint32_t backdrop_ = 0xFFFFFF;
};

}  // namespace kelvor::plotmill32
