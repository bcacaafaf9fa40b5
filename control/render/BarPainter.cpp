// Clustered bars, one colour per series; boxes with a top and a side face in 3-D.
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "control/render/Colors.h"
#include "control/render/PaintContext.h"

namespace kg::control {

namespace {
constexpr double kOutlineFrom = 4;  // bars narrower than this get no outline
constexpr double kFacesFrom = 2;    // nor 3-D faces, which would not show

void fillBox(QPainter& p, const QRectF& front, const QPolygonF& top, const QPolygonF& side, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(topShade(color));
    p.drawPolygon(top);
    p.setBrush(sideShade(color));
    p.drawPolygon(side);
    p.setBrush(color);
    p.drawRect(front);
}

void paintBox(const PaintContext& ctx, const QRectF& r, const QColor& color, bool outline)
{
    QPainter& p = ctx.painter;
    const auto [top, side] = ctx.layout.barFaces(r);
    if (!outline) {
        fillBox(p, r, top, side, color);
        return;
    }
    // Antialiasing large slanted faces is the slowest part of a bar chart (four times a plain
    // fill): the faces are filled without it, and their antialiased outlines cover the steps.
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    fillBox(p, r, top, side, color);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setPen(ctx.thinPen(color.darker(170), 0.75));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(top);
    p.drawPolygon(side);
    p.drawRect(r);
}
}  // namespace

void paintBars(const PaintContext& ctx)
{
    const ChartLayout& L = ctx.layout;
    const ChartData& data = ctx.chart.data();
    QPainter& p = ctx.painter;
    p.save();
    p.setClipRect(L.seriesArea(), Qt::IntersectClip);
    const bool flat = L.depth.isNull();
    const bool outline = L.barWidth >= kOutlineFrom;
    const bool faces = L.barWidth >= kFacesFrom;
    const int32_t seriesCount = data.seriesCount();
    const int32_t points = int32_t(L.xPositions.size());
    // A scaled or moved view narrows the ranges (the layout's view stays plain), so a bar outside
    // the plot's room shows nothing and costs its rasterising for nothing.
    const QRectF shown = L.seriesArea();
    // Outlines and antialiased edges reach a little past a bar's box (and a bar of 0 is a line).
    const double edge = 2;
    // In 3-D, bars further from the viewer are drawn first so that nearer faces cover them.
    const bool leftToRight = L.depth.x() >= 0;
    for (int32_t i = 0; i < points; ++i) {
        const int32_t point = leftToRight ? i + 1 : points - i;
        const double x = L.mapping.xPixel(L.xOf(point));
        if (x + L.clusterWidth < L.plotArea.left() - std::fabs(L.depth.x()) ||
            x - L.clusterWidth > L.plotArea.right() + std::fabs(L.depth.x()))
            continue;
        for (int32_t j = 0; j < seriesCount; ++j) {
            const int32_t series = leftToRight ? j + 1 : seriesCount - j;
            const QRectF r = L.barRect(ctx.chart, series, point);
            if (r.isNull()) continue;
            // A thin bar of 0 has neither area nor outline to show: an export need not carry it.
            if (!outline && (flat || !faces) && r.height() <= 0) continue;
            if (!r.united(r.translated(L.barDepth)).adjusted(-edge, -edge, edge, edge).intersects(shown)) continue;
            const QColor color = seriesColor(series);
            if (!flat && faces) {
                paintBox(ctx, r, color, outline);
            } else if (outline) {
                p.setPen(ctx.thinPen(color.darker(170), 0.75));
                p.setBrush(color);
                p.drawRect(r);
            } else {
                p.fillRect(r, color);  // thin bars: the quickest fill, no outline to see
            }
        }
    }
    p.restore();
}

}  // namespace kg::control
