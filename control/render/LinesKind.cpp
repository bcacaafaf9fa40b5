#include <algorithm>
#include <cmath>

#include "control/render/CartesianKind.h"
#include "control/render/LayoutParts.h"
#include "control/render/PaintContext.h"
#include "control/render/SvgValues.h"

namespace kg::control {

namespace {
constexpr double kFocusRing = 7;  // radius of the focus mark's ring around a point

// The pixel of the value (series, point), when the chart draws one.
std::optional<QPointF> pointAt(const ChartControl& chart, const ChartLayout& L, int32_t s, int32_t p)
{
    const ChartData& d = chart.data();
    if (s < 1 || s > d.seriesCount() || p < 1 || p > d.pointCount(s) || size_t(p) > L.xPositions.size())
        return std::nullopt;
    const double v = d.ys(s)[size_t(p - 1)];
    if (!std::isfinite(v)) return std::nullopt;
    return L.valuePoint(s, p, v);
}

// What a point's value covers: the square the mouse reaches it in.
QRectF pointBox(QPointF at) { return layout::centredBox(at.x(), at.y(), QSizeF(2 * kPointReach, 2 * kPointReach)); }
}  // namespace

void LinesKind::paintSeries(const PaintContext& ctx) const { paintLines(ctx, filled()); }

// The point nearest to `screen` within reach; later series are drawn over earlier ones.
std::optional<ChartHit> LinesKind::hitAt(const ChartControl& chart, const ChartLayout& L, QPointF p,
                                         QPointF screen) const
{
    (void)p;  // a point answers within a reach of the screen, whatever the zoom
    const ChartData& data = chart.data();
    const QRectF shown = L.seriesArea().adjusted(-0.5, -0.5, 0.5, 0.5);
    std::optional<ChartHit> best;
    double bestDistance = kPointReach;
    for (int32_t s = 1; s <= data.seriesCount(); ++s) {
        const std::vector<double>& ys = data.ys(s);
        const size_t n = std::min(ys.size(), L.xPositions.size());
        for (size_t i = 0; i < n; ++i) {
            if (!std::isfinite(ys[i])) continue;
            const QPointF at = L.valuePoint(s, int32_t(i + 1), ys[i]);
            if (!shown.contains(at)) continue;
            const QPointF d = L.view.map(at) - screen;
            const double distance = std::hypot(d.x(), d.y());
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = ChartHit{s, int32_t(i + 1), ys[i]};
            }
        }
    }
    return best;
}

QPainterPath LinesKind::focusOutline(const ChartControl& chart, const ChartLayout& L, const ChartHit& hit) const
{
    QPainterPath ring;
    // The ring keeps its size at any zoom: it is drawn around the point's place on screen.
    if (const std::optional<QPointF> at = pointAt(chart, L, hit.series, hit.point))
        ring.addEllipse(L.view.map(*at), kFocusRing, kFocusRing);
    return ring;
}

std::vector<ChartKind::ValueBox> LinesKind::valueBoxes(const ChartControl& chart, const ChartLayout& L) const
{
    std::vector<ValueBox> boxes;
    const ChartData& d = chart.data();
    for (int32_t s = 1; s <= d.seriesCount(); ++s)
        for (int32_t p = 1; p <= d.pointCount(s); ++p)
            if (const std::optional<QPointF> at = pointAt(chart, L, s, p))
                boxes.push_back({s, p, pointBox(*at)});
    return boxes;
}

// Just above or below the point (on the side away from the axis first), centred or to either
// side; else beside it, left or right.
std::optional<std::vector<ChartKind::LabelPlace>> LinesKind::labelPlaces(const ChartControl& chart,
                                                                         const ChartLayout& L, int32_t series,
                                                                         int32_t point, QSizeF size,
                                                                         const QRectF& room, const QRectF& shown) const
{
    (void)room;
    const std::optional<QPointF> at = pointAt(chart, L, series, point);
    if (!at || !shown.contains(*at)) return std::nullopt;
    const double w = size.width(), h = size.height();
    const double reach = kPointReach + kLabelGap + h / 2;
    const bool up = chart.data().ys(series)[size_t(point - 1)] >= 0;
    std::vector<LabelPlace> places;
    for (const double side : {up ? -reach : reach, up ? reach : -reach})
        for (const double shift : {0.0, -w / 2 + 1, w / 2 - 1})
            if (const QRectF box = layout::centredBox(at->x() + shift, at->y() + side, size);
                layout::withinBand(L, box, at->x(), shift == 0))
                places.push_back({box, {}});
    const double beside = kPointReach + kLabelGap + w / 2;
    for (const double side : {-beside, beside})
        if (const QRectF box = layout::centredBox(at->x() + side, at->y(), size);
            layout::withinBand(L, box, at->x(), false))
            places.push_back({box, {}});
    return places;
}

QString LinesKind::svgShape(const ChartControl& chart, const ChartLayout& L, int32_t series, int32_t point,
                            double value) const
{
    (void)chart;
    if (size_t(point) > L.xPositions.size()) return {};
    return svgRectTag(pointBox(L.valuePoint(series, point, value)));
}

}  // namespace kg::control
