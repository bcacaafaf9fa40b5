// Clustered bars, one colour per series; boxes with a top and a side face in 3-D. With patterns
// every face carries the series' texture too.
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "control/render/Colors.h"
#include "control/render/PaintContext.h"
#include "control/render/SeriesMarks.h"

namespace kg::control {

namespace {
constexpr double kOutlineFrom = 4;  // bars narrower than this get no outline
constexpr double kFacesFrom = 2;    // nor 3-D faces, which would not show

struct BarLook {
    QColor fill, outline;
    uint8_t texture = 0;  // none without patterns
};

void fillBox(const PaintContext& ctx, const QRectF& front, const QPolygonF& top, const QPolygonF& side,
             const BarLook& look)
{
    QPainter& p = ctx.painter;
    p.setPen(Qt::NoPen);
    p.setBrush(topShade(look.fill));
    p.drawPolygon(top);
    paintTexture(ctx, shapeOf(top), look.texture, topShade(look.fill));
    p.setBrush(sideShade(look.fill));
    p.drawPolygon(side);
    paintTexture(ctx, shapeOf(side), look.texture, sideShade(look.fill));
    p.setBrush(look.fill);
    p.drawRect(front);
    paintTexture(ctx, shapeOf(front), look.texture, look.fill);
}

void paintBox(const PaintContext& ctx, const QRectF& r, const BarLook& look, bool outline)
{
    QPainter& p = ctx.painter;
    const auto [top, side] = ctx.layout.barFaces(r);
    if (!outline) {
        fillBox(ctx, r, top, side, look);
        return;
    }
    // Antialiasing large slanted faces is the slowest part of a bar chart (four times a plain
    // fill): the faces are filled without it, and their antialiased outlines cover the steps.
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    fillBox(ctx, r, top, side, look);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setPen(ctx.thinPen(look.outline, 0.75));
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
    const bool patterns = ctx.chart.group1().patterns;
    const int32_t seriesCount = data.seriesCount();
    const int32_t points = int32_t(L.xPositions.size());
    // A scaled or moved view narrows the ranges (the layout's view stays plain), so a bar outside
    // the plot's room shows nothing and costs its rasterising for nothing.
    const QRectF shown = L.seriesArea();
    // Outlines and antialiased edges reach a little past a bar's box (and a bar of 0 is a line).
    const double edge = 2;
    std::vector<BarLook> looks;
    for (int32_t s = 1; s <= seriesCount; ++s)
        looks.push_back({seriesColor(s), seriesOutline(ctx.chart, s), patterns ? seriesMark(s).texture : uint8_t(0)});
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
            const BarLook& look = looks[size_t(series - 1)];
            if (!flat && faces) {
                paintBox(ctx, r, look, outline);
            } else if (outline) {
                p.setPen(ctx.thinPen(look.outline, 0.75));
                p.setBrush(look.fill);
                p.drawRect(r);
                if (look.texture) {
                    // The texture goes under the outline, which is drawn again over it.
                    paintTexture(ctx, shapeOf(r), look.texture, look.fill);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
            } else {
                p.fillRect(r, look.fill);  // thin bars: the quickest fill, no outline to see
                paintTexture(ctx, shapeOf(r), look.texture, look.fill);
            }
        }
    }
    p.restore();
}

}  // namespace kg::control
