#pragma once
// The second, colour-free mark of a series, for charts drawn with patterns: a texture over its
// bars, 3-D faces, areas and slices, and a marker shape and dash on its line. One table; the
// painters and the legend swatches ask it, so that a swatch shows what the plot shows.
//
//   const SeriesMark mark = seriesMark(series);
//   paintTexture(ctx, shape, mark.texture, fill);     // after the fill, before the outline
//   paintMarker(painter, centre, mark.marker);
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <cstdint>

#include <Qt>

class QColor;
class QPainter;

namespace kg::control {

struct PaintContext;

// Layers a texture is made of, as bits: lines rising or falling to the right, level and upright
// lines, dots.
enum TextureLayer : uint8_t {
    kRisingLines = 1,
    kFallingLines = 2,
    kLevelLines = 4,
    kUprightLines = 8,
    kDotGrid = 16,
};

enum class MarkerShape : uint8_t { Circle, Square, Diamond, Triangle, DownTriangle, Plus, Cross, Star };

struct SeriesMark {
    uint8_t texture = 0;  // TextureLayer bits; 0 plain
    MarkerShape marker = MarkerShape::Circle;
    Qt::PenStyle dash = Qt::SolidLine;
};

// The mark of series (or slice) `series`, counted from 1. The first twelve series differ in
// texture, and in marker or dash; later ones combine them anew.
SeriesMark seriesMark(int32_t series);
// The marker of a series drawn without patterns: the first four shapes in turn.
MarkerShape plainMarker(int32_t series);

// A polygon or box as the closed shape a texture is clipped to.
QPainterPath shapeOf(const QPolygonF& polygon);
QPainterPath shapeOf(const QRectF& box);

// Draws the texture over `shape` (already filled with `fill`), clipped to it, in an ink that
// stands apart from the fill in lightness, so that it reads in greyscale too.
void paintTexture(const PaintContext& ctx, const QPainterPath& shape, uint8_t texture, const QColor& fill);
// A marker of `size` pixels across centred on `c`, with the painter's pen and brush.
void paintMarker(QPainter& p, QPointF c, MarkerShape shape, double size);

}  // namespace kg::control
