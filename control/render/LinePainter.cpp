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
#include "control/render/SeriesMarks.h"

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

// How a series' line and markers look: its colours, and with patterns its dash, marker and texture.
struct LineLook {
    QColor fill, line, outline;
    SeriesMark mark;
    bool patterns = false;
};

LineLook lookOf(const PaintContext& ctx, int32_t series)
{
    const bool patterns = ctx.chart.group1().patterns;
    SeriesMark mark = patterns ? seriesMark(series) : SeriesMark{0, plainMarker(series), Qt::SolidLine};
    return {seriesColor(series), seriesLine(ctx.chart, series), seriesOutline(ctx.chart, series), mark, patterns};
}

QPen linePen(const PaintContext& ctx, const LineLook& look, const QColor& color, double width)
{
    QPen pen = ctx.thinPen(color, width);
    pen.setStyle(look.mark.dash);
    return pen;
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
void paintRibbon(const PaintContext& ctx, const QPolygonF& run, QPointF d, const LineLook& look)
{
    QPainter& p = ctx.painter;
    const QPen edge = ctx.thinPen(look.outline, 0.75);
    p.setPen(edge);
    const qsizetype n = run.size();
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const qsizetype i = d.x() >= 0 ? k : n - 2 - k;
        const QPointF a = run[i], b = run[i + 1];
        const double facing = (b.x() - a.x()) * d.y() - (b.y() - a.y()) * d.x();
        const QColor face = facing <= 0 ? look.fill : sideShade(look.fill);
        const QPolygonF quad({a, b, b + d, a + d});
        p.setBrush(face);
        p.drawPolygon(quad);
        if (look.mark.texture) {
            paintTexture(ctx, shapeOf(quad), look.mark.texture, face);
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(quad);
        }
    }
}

// A slab: the ribbon of its profile, the end walls, then the front face in the legend colour.
void paintSlab(const PaintContext& ctx, const QPolygonF& run, double base, QPointF d, const LineLook& look)
{
    QPainter& p = ctx.painter;
    const QPolygonF area = areaOf(run, base);
    const QPointF endTop = d.x() >= 0 ? run.back() : run.front();
    const QPointF endBase(endTop.x(), base);
    const QPolygonF end({endBase, endTop, endTop + d, endBase + d});
    p.setPen(ctx.thinPen(look.outline, 0.75));
    p.setBrush(sideShade(look.fill));
    p.drawPolygon(end);
    paintTexture(ctx, shapeOf(end), look.mark.texture, sideShade(look.fill));
    paintRibbon(ctx, run, d, look);
    p.setPen(ctx.thinPen(look.outline, 1));
    p.setBrush(look.fill);
    p.drawPolygon(area);
    if (look.mark.texture) {
        paintTexture(ctx, shapeOf(area), look.mark.texture, look.fill);
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(area);
    }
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
            const LineLook look = lookOf(ctx, series);
            for (const QPolygonF& run : seriesRuns(ctx, series)) {
                if (filled)
                    paintSlab(ctx, run, baseOf(series), L.slab, look);
                else
                    paintRibbon(ctx, run, L.slab, look);
                if (!filled) {
                    p.setPen(ctx.thinPen(look.outline, lineWidthOf(data.pointCount(series))));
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
            const LineLook look = lookOf(ctx, series);
            p.setPen(ctx.thinPen(look.outline, 1));
            p.setBrush(look.fill);
            for (const QPolygonF& run : seriesRuns(ctx, series)) {
                const QPolygonF area = areaOf(run, baseOf(series));
                p.drawPolygon(area);
                paintTexture(ctx, shapeOf(area), look.mark.texture, look.fill);
            }
        }
        p.setBrush(Qt::NoBrush);
        for (int32_t series : order) {
            p.setPen(ctx.thinPen(seriesOutline(ctx.chart, series), lineWidthOf(data.pointCount(series))));
            for (const QPolygonF& run : seriesRuns(ctx, series)) p.drawPolyline(run);
        }
        p.restore();
        return;
    }
    for (int32_t series = 1; series <= data.seriesCount(); ++series) {
        const int32_t points = data.pointCount(series);
        const LineLook look = lookOf(ctx, series);
        const std::vector<QPolygonF> runs = seriesRuns(ctx, series);
        p.setPen(linePen(ctx, look, look.line, lineWidthOf(points)));
        for (const QPolygonF& run : runs) p.drawPolyline(run);
        if (points <= kMostMarkedPoints) {
            p.setPen(ctx.thinPen(look.outline, 1));
            p.setBrush(look.fill);
            for (const QPolygonF& run : runs)
                for (const QPointF& pt : run) paintMarker(p, pt, look.mark.marker, kMarkerSize);
        }
    }
    p.restore();
}

void paintLineSwatch(const PaintContext& ctx, const QRectF& box, int32_t series, bool shown)
{
    QPainter& p = ctx.painter;
    const LineLook look = lookOf(ctx, series);
    const int32_t points = series <= ctx.chart.data().seriesCount() ? ctx.chart.data().pointCount(series) : 0;
    const QColor off = switchedOffGrey();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double y = box.center().y();
    p.setPen(linePen(ctx, look, shown ? look.line : off, lineWidthOf(points)));
    p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    if (points <= kMostMarkedPoints) {
        p.setPen(ctx.thinPen(shown ? look.outline : off, 1));
        p.setBrush(shown ? look.fill : QColor(Qt::white));
        paintMarker(p, box.center(), look.mark.marker, std::min(kMarkerSize, box.height() - 2));
    }
    p.restore();
}

}  // namespace kg::control
