// Pie chart: one slice per series, clockwise from the top, in one pie or one pie per point (each
// captioned); in 3-D a tilted disc whose front rim shows the depth.
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "control/render/Colors.h"
#include "control/render/PaintContext.h"
#include "control/render/SeriesMarks.h"

namespace kg::control {

namespace {
double radians(double degrees) { return degrees * kPi / 180; }

QPointF onEllipse(const PieGeometry& pie, double degrees, double drop = 0)
{
    return {pie.centre.x() + pie.rx * std::cos(radians(degrees)),
            pie.centre.y() - pie.ry * std::sin(radians(degrees)) + drop};
}

// The part of a slice's rim that faces the viewer: the lower half of the disc (180 to 360 degrees).
void paintRim(const PaintContext& ctx, const PieGeometry& pie, const PieSlice& slice, const QColor& color,
              uint8_t texture)
{
    QPainter& p = ctx.painter;
    const double lo = slice.startAngle + slice.spanAngle, hi = slice.startAngle;
    const QRectF top = pie.topFace(), bottom = top.translated(0, pie.rim);
    for (int k = -2; k <= 2; ++k) {
        const double a = std::max(lo, 180.0 + 360.0 * k), b = std::min(hi, 360.0 + 360.0 * k);
        if (b <= a) continue;
        QPainterPath path(onEllipse(pie, a));
        path.arcTo(top, a, b - a);
        path.lineTo(onEllipse(pie, b, pie.rim));
        path.arcTo(bottom, b, a - b);
        path.closeSubpath();
        p.setBrush(sideShade(color));
        p.drawPath(path);
        if (texture) {
            paintTexture(ctx, path, texture, sideShade(color));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    }
}
}  // namespace

namespace {
void paintOnePie(const PaintContext& ctx, const PieGeometry& pie)
{
    QPainter& p = ctx.painter;
    if (pie.slices.empty()) {
        // Nothing to share out: the empty disc's outline.
        p.setPen(ctx.thinPen(QColor(0x80, 0x80, 0x80)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(pie.topFace());
    } else {
        const QPen edge = ctx.thinPen(QColor(0x30, 0x30, 0x30, 170), 0.75);
        p.setPen(edge);
        const bool patterns = ctx.chart.group1().patterns;
        const auto textureOf = [&](const PieSlice& s) { return patterns ? seriesMark(s.series).texture : uint8_t(0); };
        if (pie.rim > 0) {
            for (const PieSlice& s : pie.slices) paintRim(ctx, pie, s, seriesColor(s.series), textureOf(s));
        }
        for (const PieSlice& s : pie.slices) {
            const QPainterPath slice = pie.slicePath(s);
            p.setBrush(seriesColor(s.series));
            p.drawPath(slice);
            if (const uint8_t texture = textureOf(s)) {
                paintTexture(ctx, slice, texture, seriesColor(s.series));
                p.setBrush(Qt::NoBrush);
                p.drawPath(slice);
            }
        }
    }
    if (!pie.caption.isEmpty()) {
        p.setPen(Qt::black);
        drawTextCentred(p, ctx.fonts.tick, pie.captionBox, pie.caption);
    }
}
}  // namespace

void paintPie(const PaintContext& ctx)
{
    for (const PieGeometry& pie : ctx.layout.pies) paintOnePie(ctx, pie);
}

}  // namespace kg::control
