/*
 * Turns a chart model into pixel geometry for painting. computeLayout first trims the target by
 * the control border and margins. It then reserves header, footer and legend strips and passes the
 * remaining chart area to the pie placement or the axes placement. ValueMapping converts between
 * data values and plot pixels, and ChartLayout applies the zoom-and-shift view transform on top of
 * it. Screen points therefore pass through both, and back through their inverses. The bar helpers
 * place bars from the layout's cluster width, bar width, depth offset and series depth order.
 */
#include "chart/control/render/ChartLayout.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "chart/control/render/Borders.h"
#include "chart/control/render/ChartText.h"
#include "chart/control/render/LayoutParts.h"

namespace kg::control {

namespace {
constexpr double kMargin = 6;     // inside the control's border
constexpr double kTitleGap = 4;   // below the header, above the footer
// Whatever value is mapped, its pixel coordinate stays within 100000 of the plot edges.
constexpr double kFarAway = 1e5;  // pixel coordinates are kept this close to the plot

// NaN and infinities take the fallback.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

namespace layout {

// Only labels attached to a data point count. A label's height is the label font height plus
// padding, plus twice its border width clamped to 0..10, plus 3 for a shadow border. Widths are
// measured only when asked for.
LabelRoom valueLabelRoom(const ChartControl& chart, const ChartFonts& fonts, bool measureWidths)
{
    LabelRoom room;
    for (const ChartLabel& l : chart.chartLabels()) {
        if (l.attachMethod != kAttachToDataPoint) continue;
        room.any = true;
        const double border = 2 * std::clamp(double(l.borderWidth), 0.0, 10.0) + (l.border == kBorderShadow ? 3 : 0);
        room.height = std::max(room.height, fonts.label.height + 2 * kLabelPadY + border);
        const double offset = std::clamp(double(l.offset), 0.0, 200.0);
        room.above = std::max(room.above, offset);
        if (measureWidths)
            room.width = std::max(room.width, fonts.label.width(displayText(l.text)) + 2 * kLabelPadX + border);
    }
    // The room above is the largest offset (clamped to 0..200) plus the tallest label plus 4, and
    // the same room is kept below. For example, offset 20 and label height 20 give 44 above and 44
    // below. With no point labels all room stays zero.
    if (room.any) {
        room.above += room.height + 4;
        room.below = room.above;
    }
    return room;
}

}  // namespace layout

// Any other type, 0 included, draws as bars.
ChartKind chartKindOf(int16_t chartType)
{
    switch (chartType) {
    case kPlot: return ChartKind::Plot;
    case kPie: return ChartKind::Pie;
    case kArea: return ChartKind::Area;
    default: return ChartKind::Bar;
    }
}

// Linear map from the value range onto the plot's width. For example, xMin 1, xMax 5, plot left
// 100 and width 400 put x=3 at 300. A zero span puts every x at the centre.
double ValueMapping::xPixel(double x) const
{
    const double span = xMax - xMin;
    const double px = span != 0 ? plot.left() + (x - xMin) / span * plot.width() : plot.center().x();
    return std::clamp(finiteOr(px, plot.left()), plot.left() - kFarAway, plot.right() + kFarAway);
}

// Pixel y grows downward, so yMin lands on the plot's bottom edge.
double ValueMapping::yPixel(double y) const
{
    const double span = yMax - yMin;
    const double py = span != 0 ? plot.bottom() - (y - yMin) / span * plot.height() : plot.center().y();
    return std::clamp(finiteOr(py, plot.bottom()), plot.top() - kFarAway, plot.bottom() + kFarAway);
}

// Inverse of the two mappings without their clamping. A plot with no width or no height answers
// with the minimum value.
QPointF ValueMapping::toValue(QPointF pixel) const
{
    const double x = plot.width() > 0 ? xMin + (pixel.x() - plot.left()) / plot.width() * (xMax - xMin) : xMin;
    const double y = plot.height() > 0 ? yMin + (plot.bottom() - pixel.y()) / plot.height() * (yMax - yMin) : yMin;
    return {x, y};
}

QPointF ChartLayout::toScreen(double x, double y) const { return view.map(mapping.toPixel(x, y)); }

// When the view cannot be inverted, this returns false and leaves value untouched.
bool ChartLayout::toValue(QPointF screen, QPointF& value) const
{
    bool invertible = false;
    const QTransform back = view.inverted(&invertible);
    if (!invertible) return false;
    value = mapping.toValue(back.map(screen));
    return true;
}

// A point number outside xPositions is used as its own x value.
double ChartLayout::xOf(int32_t point) const
{
    if (point >= 1 && size_t(point) <= xPositions.size()) return xPositions[size_t(point - 1)];
    return point;
}

// Depth pointing up (negative y) shows the top face, otherwise the bottom one. Depth pointing
// right shows the right face, otherwise the left one.
ChartLayout::BarFaces ChartLayout::barFaces(const QRectF& r) const
{
    const QPointF d = barDepth;
    return {d.y() <= 0 ? QPolygonF({r.topLeft(), r.topLeft() + d, r.topRight() + d, r.topRight()})
                       : QPolygonF({r.bottomLeft(), r.bottomLeft() + d, r.bottomRight() + d, r.bottomRight()}),
            d.x() >= 0 ? QPolygonF({r.topRight(), r.topRight() + d, r.bottomRight() + d, r.bottomRight()})
                       : QPolygonF({r.topLeft(), r.topLeft() + d, r.bottomLeft() + d, r.bottomLeft()})};
}

// Out-of-range indices and non-finite values give an empty rectangle. Bars rise from 0 clamped
// into the y range. Series s starts (s-1) bar widths right of the cluster's left edge. For
// example, a centre at 300, cluster width 60 and bar width 20 put series 2 at 290..310.
QRectF ChartLayout::barRect(const ChartControl& chart, int32_t series, int32_t point) const
{
    const ChartData& d = chart.data();
    if (series < 1 || series > d.seriesCount() || point < 1 || point > d.pointCount(series)) return {};
    const double value = d.ys(series)[size_t(point - 1)];
    if (!std::isfinite(value)) return {};
    const ValueMapping& m = mappingOf(series);
    const double base = std::clamp(0.0, m.yMin, m.yMax);
    const double left = m.xPixel(xOf(point)) - clusterWidth / 2 + (series - 1) * barWidth;
    const double y0 = m.yPixel(base), y1 = m.yPixel(value);
    return QRectF(QPointF(left, std::min(y0, y1)), QPointF(left + barWidth, std::max(y0, y1))).translated(barShift);
}

// A series missing from depthOrder is not shifted. With the order {2,1,3}, series 2 moves two
// slots and series 3 none.
QPointF ChartLayout::seriesShift(int32_t series) const
{
    const auto at = std::find(depthOrder.begin(), depthOrder.end(), series);
    if (at == depthOrder.end()) return {};
    // The last in the order stands at the front plane.
    return slot * double(depthOrder.end() - at - 1);
}

namespace {
// Non-finite values are skipped, and an empty series gives 0.
double largestMagnitude(const std::vector<double>& ys)
{
    double m = 0;
    for (double v : ys)
        if (std::isfinite(v)) m = std::max(m, std::fabs(v));
    return m;
}
}  // namespace

// A right axis needs exactly two series in a chart that is not a pie, with nonzero values in both.
// One series' largest magnitude must also be over five times the other's. For example, 100 against
// 10 qualifies, while 40 against 10 does not.
bool hasRightAxis(const ChartControl& chart)
{
    if (chart.data().seriesCount() != 2 || chartKindOf(chart.group1().chartType) == ChartKind::Pie) return false;
    const double a = largestMagnitude(chart.data().ys(1)), b = largestMagnitude(chart.data().ys(2));
    if (!(a > 0) || !(b > 0)) return false;
    return std::max(a, b) / std::min(a, b) > 5;
}

int32_t pieCount(const ChartControl& chart)
{
    // Several series of several points, as the general drawing path leaves them: every series
    // with the same point count and named by the series labels. The single-series pie names its
    // slices by the point labels and may leave older point counts behind.
    const ChartData& d = chart.data();
    const int32_t series = d.seriesCount();
    if (series < 2 || d.pointCount(1) < 2) return 1;
    for (int32_t s = 2; s <= series; ++s)
        if (d.pointCount(s) != d.pointCount(1)) return 1;
    // Labels past the series count are not counted. With 3 series, 5 point labels and 3 series
    // labels both sides cover 3, so the pie count is pointCount(1).
    const auto covered = [series](const std::vector<std::string>& list) { return std::min<size_t>(list.size(), size_t(series)); };
    if (covered(chart.group1().pointLabels) > covered(chart.group1().seriesLabels)) return 1;
    return d.pointCount(1);
}

// Scales about the rectangle's centre, then moves that centre by the offsets, given as fractions
// of the rectangle's size. For example, offsetX 0.5 on a 400-wide rectangle moves it 200 right.
// Scale is clamped to 0.02..50 and offsets to -10..10, and non-finite values take the neutral
// ones.
QTransform viewTransform(const ViewState& view, const QRectF& r)
{
    QTransform t;
    if (view.isIdentity()) return t;
    const double scale = std::isfinite(view.scale) ? std::clamp(view.scale, 0.02, 50.0) : 1.0;
    const double dx = std::isfinite(view.offsetX) ? std::clamp(view.offsetX, -10.0, 10.0) : 0.0;
    const double dy = std::isfinite(view.offsetY) ? std::clamp(view.offsetY, -10.0, 10.0) : 0.0;
    const QPointF c = r.center();
    t.translate(c.x() + dx * r.width(), c.y() + dy * r.height());
    t.scale(scale, scale);
    t.translate(-c.x(), -c.y());
    return t;
}

ChartLayout computeLayout(const ChartControl& chart, const QRectF& target, QPaintDevice* device)
{
    (void)device;  // fonts are sized in pixels, so their measures do not depend on the device
    return computeLayout(chart, target, ChartFonts(chart));
}

ChartLayout computeLayout(const ChartControl& chart, const QRectF& target, const ChartFonts& fonts)
{
    ChartLayout L;
    L.kind = chartKindOf(chart.group1().chartType);
    L.bounds = target.normalized();
    // A target under one pixel in either direction returns a layout with only its kind and bounds
    // set.
    if (L.bounds.width() < 1 || L.bounds.height() < 1) return L;

    // The border inset is capped at half the smaller side.
    const double controlInset = std::min(borderInset(chart.border()), std::min(L.bounds.width(), L.bounds.height()) / 2);
    QRectF inner = L.bounds.adjusted(controlInset, controlInset, -controlInset, -controlInset)
                       .adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (!chart.header().text.empty()) {
        L.header = QRectF(inner.left(), inner.top(), inner.width(), fonts.header.height);
        inner.setTop(L.header.bottom() + kTitleGap);
    }
    if (!chart.footer().text.empty()) {
        L.footer = QRectF(inner.left(), inner.bottom() - fonts.footer.height, inner.width(), fonts.footer.height);
        inner.setBottom(L.footer.top() - kTitleGap);
    }
    layout::placeLegend(chart, L, fonts, inner);
    // A squeezed area shrinks to 1x1 at its top-left, so the placement that follows works on a
    // nonzero size.
    if (inner.width() < 1 || inner.height() < 1) inner = QRectF(inner.topLeft(), QSizeF(1, 1));
    L.chartArea = inner;
    const double areaInset = std::min(borderInset(chart.chartArea().border), std::min(inner.width(), inner.height()) / 2);
    L.chartContent = inner.adjusted(areaInset, areaInset, -areaInset, -areaInset);
    // The view transform is built on the chart content, so zooming centres on the content rather
    // than on the whole control.
    L.view = viewTransform(chart.view(), L.chartContent);
    if (L.kind == ChartKind::Pie)
        layout::placePie(chart, L, fonts);
    else
        layout::placeAxesAndPlot(chart, L, fonts);
    return L;
}

}  // namespace kg::control
