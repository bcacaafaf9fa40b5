#include "control/render/SeriesMarks.h"

#include <QPainter>
#include <QPolygonF>
#include <array>
#include <cmath>

#include "control/render/Colors.h"
#include "control/render/PaintContext.h"

namespace kg::control {

namespace {
// Twelve textures, the plainest first; the first six tell bars apart at a glance in greyscale.
constexpr std::array<uint8_t, 12> kTextures = {
    0,
    kRisingLines,
    kDotGrid,
    kFallingLines,
    kLevelLines,
    kRisingLines | kFallingLines,
    kUprightLines,
    kLevelLines | kUprightLines,
    kRisingLines | kDotGrid,
    kLevelLines | kDotGrid,
    kFallingLines | kDotGrid,
    kUprightLines | kDotGrid,
};
constexpr std::array<MarkerShape, 8> kMarkers = {
    MarkerShape::Circle, MarkerShape::Square, MarkerShape::Diamond, MarkerShape::Triangle,
    MarkerShape::DownTriangle, MarkerShape::Plus, MarkerShape::Cross, MarkerShape::Star,
};
// Five dashes against eight markers: no two of the first forty series share both.
constexpr std::array<Qt::PenStyle, 5> kDashes = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                 Qt::DashDotDotLine};

constexpr double kTextureStep = 5;   // pixels between the level and upright lines, and the dots, of a texture
constexpr double kDiagonalStep = 7;  // along x between diagonal lines: about 5 pixels apart

size_t cycledIndex(int64_t series, size_t n)
{
    const int64_t i = series - 1;
    return size_t(((i % int64_t(n)) + int64_t(n)) % int64_t(n));
}

// Dark ink on a light fill, light ink on a dark one: the texture must differ in lightness.
QColor textureInk(const QColor& fill)
{
    return fill.lightnessF() > 0.45 ? fill.darker(260) : fill.lighter(250).lighter(130);
}
}  // namespace

SeriesMark seriesMark(int32_t series)
{
    // Past the twelfth series the textures start one further on, so that a colour coming round
    // again comes with another texture.
    const int64_t round = (int64_t(series) - 1) / int64_t(kTextures.size());
    SeriesMark mark;
    mark.texture = kTextures[cycledIndex(int64_t(series) + round, kTextures.size())];
    mark.marker = kMarkers[cycledIndex(series, kMarkers.size())];
    mark.dash = kDashes[cycledIndex(series, kDashes.size())];
    return mark;
}

QPainterPath shapeOf(const QPolygonF& polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QPainterPath shapeOf(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box);
    return path;
}

MarkerShape plainMarker(int32_t series) { return kMarkers[cycledIndex(series, 4)]; }

void paintTexture(const PaintContext& ctx, const QPainterPath& shape, uint8_t texture, const QColor& fill)
{
    if (texture == 0 || shape.isEmpty()) return;
    QPainter& p = ctx.painter;
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    // Only what shows is textured: a bar of a zoomed view may reach far beyond the plot. A region
    // larger than any page is left plain rather than drawn line by line.
    const QRectF box = p.clipBoundingRect();
    if (!(box.width() >= 2 && box.height() >= 2 && box.width() * box.height() < 1e8)) {
        p.restore();
        return;
    }
    const QColor ink = textureInk(fill);
    p.setPen(ctx.thinPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    // Lines on a grid fixed to the page, not to the shape, so that the bars of one series show one
    // texture, lined up, and a legend swatch shows the same.
    const double s = kTextureStep, d = kDiagonalStep;
    const double left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
    QVector<QLineF> lines;
    if (texture & kLevelLines)
        for (double y = std::floor(top / s) * s + s / 2; y < bottom; y += s) lines.append(QLineF(left, y, right, y));
    if (texture & kUprightLines)
        for (double x = std::floor(left / s) * s + s / 2; x < right; x += s) lines.append(QLineF(x, top, x, bottom));
    // Rising lines keep x + y, falling ones x - y, on a multiple of the diagonal step; each cut to
    // the box, so that a tall bar's lines cost their length inside it, not the bar's height.
    if (texture & kRisingLines)
        for (double c = std::floor((left + top) / d) * d; c < right + bottom; c += d) {
            const double x0 = std::max(left, c - bottom), x1 = std::min(right, c - top);
            if (x0 < x1) lines.append(QLineF(x0, c - x0, x1, c - x1));
        }
    if (texture & kFallingLines)
        for (double c = std::floor((left - bottom) / d) * d; c < right - top; c += d) {
            const double x0 = std::max(left, c + top), x1 = std::min(right, c + bottom);
            if (x0 < x1) lines.append(QLineF(x0, x0 - c, x1, x1 - c));
        }
    if (!lines.isEmpty()) p.drawLines(lines);
    if (texture & kDotGrid) {
        // Round points of a wide pen: one call, far quicker than a circle each on a large bar.
        QPen dot = ctx.thinPen(ink, 2.2);
        dot.setCapStyle(Qt::RoundCap);
        p.setPen(dot);
        QVector<QPointF> dots;
        // Every other row shifted by half a step: a dot grid, not dotted lines.
        for (double y = std::floor(top / s) * s + s / 2; y < bottom + s; y += s) {
            const double shift = std::fmod(std::floor(y / s), 2.0) != 0 ? s / 2 : 0;
            for (double x = std::floor(left / s) * s + shift; x < right + s; x += s) dots.append(QPointF(x, y));
        }
        p.drawPoints(dots.constData(), int(dots.size()));
    }
    p.restore();
}

void paintMarker(QPainter& p, QPointF c, MarkerShape shape, double size)
{
    const double h = size / 2, k = h + 1;
    auto poly = [&](std::initializer_list<QPointF> points) {
        QPolygonF polygon;
        for (const QPointF& q : points) polygon << c + q;
        p.drawPolygon(polygon);
    };
    const double t = h / 2.5;  // half the width of a plus's arm
    switch (shape) {
    case MarkerShape::Circle: p.drawEllipse(c, h, h); break;
    case MarkerShape::Square: p.drawRect(QRectF(c.x() - h, c.y() - h, size, size)); break;
    case MarkerShape::Diamond: poly({{0, -k}, {k, 0}, {0, k}, {-k, 0}}); break;
    case MarkerShape::Triangle: poly({{0, -k}, {k, h}, {-k, h}}); break;
    case MarkerShape::DownTriangle: poly({{0, k}, {k, -h}, {-k, -h}}); break;
    case MarkerShape::Plus:
        poly({{-t, -k}, {t, -k}, {t, -t}, {k, -t}, {k, t}, {t, t}, {t, k}, {-t, k}, {-t, t}, {-k, t}, {-k, -t}, {-t, -t}});
        break;
    case MarkerShape::Cross: {
        QPolygonF plus;
        for (const QPointF& q : {QPointF(-t, -k), QPointF(t, -k), QPointF(t, -t), QPointF(k, -t), QPointF(k, t),
                                 QPointF(t, t), QPointF(t, k), QPointF(-t, k), QPointF(-t, t), QPointF(-k, t),
                                 QPointF(-k, -t), QPointF(-t, -t)})
            plus << c + QTransform().rotate(45).map(q);
        p.drawPolygon(plus);
        break;
    }
    case MarkerShape::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = i % 2 ? k * 0.45 : k;
            star << c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    }
}

}  // namespace kg::control
