// Plot and area charts: each series one polyline (a polygon when filled), so that large series
// stay on the painter's fast path for thin lines. Fills are opaque in the legend colours, the
// larger series behind; in 3-D every series is a ribbon (plot) or slab (area) at its own depth,
// drawn from the back.
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "control/render/Colors.h"
#include "control/render/PaintContext.h"

namespace kg::control {

namespace {
constexpr int32_t kMostMarkedPoints = 50;  // more points than this per series: no markers
constexpr int32_t kThickLineUpTo = 200;    // short series get a slightly stronger line
constexpr double kMarkerSize = 6;

// The runs of finite values of a series as pixel polylines (a missing value breaks the line).
std::vector<QPolygonF> seriesRuns(const PaintContext& ctx, int32_t series)
{
    const ChartLayout& L = ctx.layout;
    const std::vector<double>& ys = ctx.chart.data().ys(series);
    const size_t n = std::min(ys.size(), L.xPositions.size());
    const ValueMapping& m = L.mappingOf(series);
    const QPointF shift = L.seriesShift(series);
    std::vector<QPolygonF> runs(1);
    runs.back().reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(ys[i])) {
            if (!runs.back().isEmpty()) runs.emplace_back();
            continue;
        }
        runs.back().append(m.toPixel(L.xPositions[i], ys[i]) + shift);
    }
    if (runs.back().isEmpty()) runs.pop_back();
    return runs;
}

double lineWidthOf(int32_t points) { return points <= kThickLineUpTo ? 2 : 1; }

void paintMarker(QPainter& p, QPointF c, int shape)
{
    const double h = kMarkerSize / 2;
    switch (shape % 4) {
    case 0: p.drawEllipse(c, h, h); break;
    case 1: p.drawRect(QRectF(c.x() - h, c.y() - h, kMarkerSize, kMarkerSize)); break;
    case 2:
        p.drawPolygon(
            QPolygonF({c + QPointF(0, -h - 1), c + QPointF(h + 1, 0), c + QPointF(0, h + 1), c + QPointF(-h - 1, 0)}));
        break;
    default: p.drawPolygon(QPolygonF({c + QPointF(0, -h - 1), c + QPointF(h + 1, h), c + QPointF(-h - 1, h)})); break;
    }
}

// The area below a run, down to the base line of its axis.
QPolygonF areaOf(const QPolygonF& run, double base)
{
    QPolygonF area = run;
    area.prepend(QPointF(run.front().x(), base));
    area.append(QPointF(run.back().x(), base));
    return area;
}

// A ribbon's faces along a run, `d` deep, from the faces furthest from the viewer; those seen
// from above in the legend colour, those seen from below in its shade.
void paintRibbon(const PaintContext& ctx, const QPolygonF& run, QPointF d, const QColor& color)
{
    QPainter& p = ctx.painter;
    p.setPen(ctx.thinPen(color.darker(150), 0.75));
    const qsizetype n = run.size();
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const qsizetype i = d.x() >= 0 ? k : n - 2 - k;
        const QPointF a = run[i], b = run[i + 1];
        const double facing = (b.x() - a.x()) * d.y() - (b.y() - a.y()) * d.x();
        p.setBrush(facing <= 0 ? color : sideShade(color));
        p.drawPolygon(QPolygonF({a, b, b + d, a + d}));
    }
}

// A slab: the ribbon of its profile, the end walls, then the front face in the legend colour.
void paintSlab(const PaintContext& ctx, const QPolygonF& run, double base, QPointF d, const QColor& color)
{
    QPainter& p = ctx.painter;
    const QPolygonF area = areaOf(run, base);
    const QPointF endTop = d.x() >= 0 ? run.back() : run.front();
    const QPointF endBase(endTop.x(), base);
    p.setPen(ctx.thinPen(color.darker(150), 0.75));
    p.setBrush(sideShade(color));
    p.drawPolygon(QPolygonF({endBase, endTop, endTop + d, endBase + d}));
    paintRibbon(ctx, run, d, color);
    p.setPen(ctx.thinPen(color.darker(150), 1));
    p.setBrush(color);
    p.drawPolygon(area);
}
}  // namespace

void paintLines(const PaintContext& ctx, bool filled)
{
    const ChartLayout& L = ctx.layout;
    const ChartData& data = ctx.chart.data();
    QPainter& p = ctx.painter;
    p.save();
    p.setClipRect(L.seriesArea(), Qt::IntersectClip);
    const auto baseOf = [&](int32_t series) {
        const ValueMapping& m = L.mappingOf(series);
        return m.yPixel(std::clamp(0.0, m.yMin, m.yMax)) + L.seriesShift(series).y();
    };
    if (!L.slab.isNull()) {
        for (int32_t series : L.depthOrder) {
            const QColor color = seriesColor(series);
            for (const QPolygonF& run : seriesRuns(ctx, series)) {
                if (filled)
                    paintSlab(ctx, run, baseOf(series), L.slab, color);
                else
                    paintRibbon(ctx, run, L.slab, color);
                if (!filled) {
                    p.setPen(ctx.thinPen(color.darker(150), lineWidthOf(data.pointCount(series))));
                    p.drawPolyline(run);
                }
            }
        }
        p.restore();
        return;
    }
    if (filled) {
        // Opaque fills, the larger series behind, then every profile on top in its darker edge
        // colour, so that each series shows where the areas overlap.
        const std::vector<int32_t>& order = L.depthOrder;
        for (int32_t series : order) {
            const QColor color = seriesColor(series);
            p.setPen(ctx.thinPen(color.darker(150), 1));
            p.setBrush(color);
            for (const QPolygonF& run : seriesRuns(ctx, series)) p.drawPolygon(areaOf(run, baseOf(series)));
        }
        p.setBrush(Qt::NoBrush);
        for (int32_t series : order) {
            p.setPen(ctx.thinPen(seriesColor(series).darker(150), lineWidthOf(data.pointCount(series))));
            for (const QPolygonF& run : seriesRuns(ctx, series)) p.drawPolyline(run);
        }
        p.restore();
        return;
    }
    for (int32_t series = 1; series <= data.seriesCount(); ++series) {
        const int32_t points = data.pointCount(series);
        const QColor color = seriesColor(series);
        const std::vector<QPolygonF> runs = seriesRuns(ctx, series);
        p.setPen(ctx.thinPen(color, lineWidthOf(points)));
        for (const QPolygonF& run : runs) p.drawPolyline(run);
        if (points <= kMostMarkedPoints) {
            p.setPen(ctx.thinPen(color.darker(160), 1));
            p.setBrush(color);
            for (const QPolygonF& run : runs)
                for (const QPointF& pt : run) paintMarker(p, pt, int(series - 1));
        }
    }
    p.restore();
}

}  // namespace kg::control
