#include "control/view/ChartHitTest.h"

#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "control/render/ChartText.h"
#include "core/Convert.h"

namespace kg::control {

namespace {
// The faces of a 3-D bar beside its front face, as the bar painter draws them.
bool onBarFaces(const ChartLayout& L, const QRectF& r, QPointF p)
{
    if (L.barDepth.isNull()) return false;
    const auto [top, side] = L.barFaces(r);
    return top.containsPoint(p, Qt::OddEvenFill) || side.containsPoint(p, Qt::OddEvenFill);
}

// `p` in the chart's own coordinates (before scale and move). Nearer bars are drawn later, so
// they are tried first.
std::optional<ChartHit> hitBar(const ChartControl& chart, const ChartLayout& L, QPointF p)
{
    if (!L.seriesArea().contains(p)) return std::nullopt;
    const ChartData& data = chart.data();
    const int32_t seriesCount = data.seriesCount();
    const int32_t points = int32_t(L.xPositions.size());
    const bool leftToRight = L.depth.x() >= 0;
    for (int32_t i = points - 1; i >= 0; --i) {
        const int32_t point = leftToRight ? i + 1 : points - i;
        for (int32_t j = seriesCount - 1; j >= 0; --j) {
            const int32_t series = leftToRight ? j + 1 : seriesCount - j;
            const QRectF r = L.barRect(chart, series, point);
            if (r.isNull()) continue;
            if (r.contains(p) || onBarFaces(L, r, p)) return ChartHit{series, point, data.ys(series)[size_t(point - 1)]};
        }
    }
    return std::nullopt;
}

// The marker nearest to `screen` within the hit radius; later series are drawn over earlier ones.
std::optional<ChartHit> hitMarker(const ChartControl& chart, const ChartLayout& L, QPointF screen)
{
    const ChartData& data = chart.data();
    const QRectF shown = L.seriesArea().adjusted(-0.5, -0.5, 0.5, 0.5);
    std::optional<ChartHit> best;
    double bestDistance = kHitRadius;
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

// The slice under `p`: on the top face, or on the rim that the 3-D look shows below it.
std::optional<ChartHit> hitOnePie(const PieGeometry& pie, QPointF p)
{
    if (pie.slices.empty() || !(pie.rx > 0) || !(pie.ry > 0)) return std::nullopt;
    const double u = (p.x() - pie.centre.x()) / pie.rx;
    const double w = (pie.centre.y() - p.y()) / pie.ry;
    double angle = 0;
    if (u * u + w * w <= 1) {
        angle = std::atan2(w, u) * 180 / kPi;
    } else {
        if (pie.rim <= 0 || std::fabs(u) > 1) return std::nullopt;
        const double down = std::sqrt(1 - u * u);
        const double edge = pie.centre.y() + pie.ry * down;
        if (p.y() < edge || p.y() > edge + pie.rim) return std::nullopt;
        angle = std::atan2(-down, u) * 180 / kPi;
    }
    for (const PieSlice& s : pie.slices) {
        // Slices run clockwise from their start: how far clockwise the angle lies from it.
        double along = std::fmod(s.startAngle - angle, 360.0);
        if (along < 0) along += 360;
        if (along <= -s.spanAngle) return ChartHit{s.series, pie.point, s.value};
    }
    return std::nullopt;
}

std::optional<ChartHit> hitPie(const ChartLayout& L, QPointF p)
{
    for (const PieGeometry& pie : L.pies)
        if (auto hit = hitOnePie(pie, p)) return hit;
    return std::nullopt;
}
}  // namespace

std::optional<ChartHit> hitTest(const ChartControl& chart, const ChartLayout& layout, QPointF pos)
{
    // QRectF::contains takes a position that is no number for inside.
    if (!std::isfinite(pos.x()) || !std::isfinite(pos.y()) || !layout.chartContent.contains(pos)) return std::nullopt;
    bool invertible = false;
    const QTransform back = layout.view.inverted(&invertible);
    if (!invertible) return std::nullopt;
    const QPointF p = back.map(pos);
    switch (layout.kind) {
    case ChartKind::Pie: return hitPie(layout, p);
    case ChartKind::Bar: return hitBar(chart, layout, p);
    default: return hitMarker(chart, layout, pos);
    }
}

}  // namespace kg::control
