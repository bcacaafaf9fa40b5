// The pie's place: centred in the chart area, as large as it fits; in 3-D a disc
// tilted by the elevation with a rim as thick as the depth asks.
#include <algorithm>
#include <cmath>

#include "control/render/LayoutParts.h"

namespace kg::control::layout {

namespace {
// The slices of point `point`: every series with a positive value there, clockwise from `start`.
void shareOut(const ChartData& d, PieGeometry& pie, double start)
{
    double total = 0;
    const auto valueOf = [&](int32_t s) {
        return d.pointCount(s) >= pie.point ? d.ys(s)[size_t(pie.point - 1)] : 0.0;
    };
    for (int32_t s = 1; s <= d.seriesCount(); ++s) {
        const double value = valueOf(s);
        if (std::isfinite(value) && value > 0) total += std::min(value, 1e300);
    }
    if (!(total > 0) || !std::isfinite(total)) return;
    double angle = start;
    for (int32_t s = 1; s <= d.seriesCount(); ++s) {
        const double value = valueOf(s);
        if (!std::isfinite(value) || value <= 0) continue;
        PieSlice slice;
        slice.series = s;
        slice.value = value;
        slice.startAngle = angle;
        slice.spanAngle = -360.0 * std::min(value, 1e300) / total;
        angle += slice.spanAngle;
        pie.slices.push_back(slice);
    }
}
}  // namespace

void placePie(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts)
{
    const QRectF box = L.chartContent.adjusted(kContentPad, kContentPad, -kContentPad, -kContentPad);
    const View3D& v = chart.chartArea().view3D;
    double ratio = 1, rimShare = 0, start = 90;
    if (!v.isFlat()) {
        // Tilt strongest at an elevation of 45 degrees; the rim grows with the depth.
        const double elevation = std::clamp(std::fabs(double(v.elevation)), 0.0, 90.0);
        const double tilt = std::sin(2 * elevation * kPi / 180);
        ratio = 1 - 0.5 * tilt;
        rimShare = std::clamp(double(v.depth), 0.0, 100.0) / 100 * 0.8 * tilt;
        start = 90 - std::fmod(double(v.rotation), 360.0);
    }
    const int32_t count = pieCount(chart);
    if (count == 1) {
        // Labels take no room from the pie: they stand inside it or beside it where there is room.
        double rx = std::min(box.width() / 2, box.height() / (2 * ratio + rimShare));
        rx = std::max(rx, std::min(box.width(), box.height()) / 6);
        rx = std::max(rx, 4.0);
        PieGeometry pie;
        pie.rx = rx;
        pie.ry = rx * ratio;
        pie.rim = rx * rimShare;
        pie.centre = QPointF(box.center().x(), box.center().y() - pie.rim / 2);
        L.plotArea = QRectF(pie.centre.x() - pie.rx, pie.centre.y() - pie.ry, 2 * pie.rx, 2 * pie.ry + pie.rim);
        shareOut(chart.data(), pie, start);
        L.pies.push_back(std::move(pie));
        return;
    }
    // One pie per point in the grid of columns that gives the largest pies whose captions fit
    // (any grid's largest pies when none does), each captioned below.
    const MeasuredFont& f = fonts.tick;
    const std::vector<std::string>& captions = chart.group1().pointLabels;
    double widestCaption = 0;
    for (int32_t p = 1; p <= count; ++p)
        widestCaption = std::max(widestCaption, size_t(p) <= captions.size()
                                                    ? f.width(displayText(captions[size_t(p - 1)]))
                                                    : f.width(QStringLiteral("Point %1").arg(p)));
    const double captionH = f.height + 2, gap = 6;
    int bestColumns = 1;
    double bestR = -1;
    bool bestFits = false;
    for (int cols = 1; cols <= count; ++cols) {
        const int rows = (count + cols - 1) / cols;
        const double cellW = box.width() / cols, cellH = box.height() / rows;
        const double r = std::min((cellW - gap) / 2, (cellH - gap - captionH) / (2 * ratio + rimShare));
        const bool fits = widestCaption + 4 <= cellW;
        if ((fits && !bestFits) || (fits == bestFits && r > bestR)) {
            bestFits = fits;
            bestR = r;
            bestColumns = cols;
        }
    }
    const int rows = (count + bestColumns - 1) / bestColumns;
    const double cellW = box.width() / bestColumns, cellH = box.height() / rows;
    const double rx = std::max(bestR, 2.0);
    L.plotArea = box;
    for (int32_t p = 1; p <= count; ++p) {
        const int col = (p - 1) % bestColumns, row = (p - 1) / bestColumns;
        const QRectF cell(box.left() + col * cellW, box.top() + row * cellH, cellW, cellH);
        PieGeometry pie;
        pie.point = p;
        pie.rx = rx;
        pie.ry = rx * ratio;
        pie.rim = rx * rimShare;
        const double bodyH = 2 * pie.ry + pie.rim;
        const double bodyTop = cell.center().y() - (bodyH + captionH) / 2;
        pie.centre = QPointF(cell.center().x(), bodyTop + pie.ry);
        pie.caption = size_t(p) <= captions.size() ? displayText(captions[size_t(p - 1)]) : QString();
        if (pie.caption.trimmed().isEmpty()) pie.caption = QStringLiteral("Point %1").arg(p);
        // Cut only when a caption is wider than its whole cell.
        pie.caption = f.metrics.elidedText(pie.caption, Qt::ElideRight, cellW - 2);
        pie.captionBox = QRectF(cell.left(), bodyTop + bodyH + 2, cellW, f.height);
        shareOut(chart.data(), pie, start);
        L.pies.push_back(std::move(pie));
    }
}

}  // namespace kg::control::layout
