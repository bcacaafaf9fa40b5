#pragma once
// Where every part of the chart goes for a given target rectangle: the geometry that the painter
// draws and that a view uses to hit-test (which element is under the mouse, which data value a
// pixel shows).
//
//   ChartLayout layout = computeLayout(chart, QRectF(0, 0, 800, 600));
//   QPointF p = layout.toScreen(3, 120.5);        // device position of point 3, value 120.5
//   QPointF v; layout.toValue(mousePos, v);       // the data value under the mouse
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <optional>
#include <vector>

#include "control/model/ChartControl.h"
#include "control/render/NiceScale.h"

class QPaintDevice;

namespace kg::control {

struct ChartFonts;
struct MeasuredFont;
class ChartKind;  // ChartKind.h: how the chart type code is drawn
const ChartKind& barKind();

// Data values to pixels of the plot's front plane, before the view transform.
struct ValueMapping {
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    QRectF plot;
    double xPixel(double x) const;
    double yPixel(double y) const;
    QPointF toPixel(double x, double y) const { return {xPixel(x), yPixel(y)}; }
    QPointF toValue(QPointF pixel) const;
};

struct AxisLabel {
    double value = 0;  // position on the axis
    QString text;
    QString second;    // a wrapped category label's second line, else empty
    double shift = 0;  // a category label at an end moved inwards, in pixels
};

// One pie slice: a series with a positive value at point 1. Angles in degrees, Qt's convention
// (counter-clockwise from three o'clock); slices run clockwise, so span is negative.
struct PieSlice {
    int32_t series = 0;
    double value = 0;
    double startAngle = 0, spanAngle = 0;
    double midAngle() const { return startAngle + spanAngle / 2; }
};

// One pie: the slices of one point. Several series make one pie per point (small multiples),
// each captioned with its point label.
struct PieGeometry {
    int32_t point = 1;
    QPointF centre;
    double rx = 0, ry = 0;  // radii of the top face
    double rim = 0;         // visible thickness (3-D)
    std::vector<PieSlice> slices;
    QString caption;  // empty for a single pie
    QRectF captionBox;

    QRectF topFace() const { return QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry); }
    // A slice's wedge on the top face: what is painted, outlined and hit.
    QPainterPath slicePath(const PieSlice& slice) const
    {
        QPainterPath path(centre);
        path.arcTo(topFace(), slice.startAngle, slice.spanAngle);
        path.closeSubpath();
        return path;
    }
};

// A value label where it stands: `label` indexes the chart's label list; `box` is the label's own
// box (a shadow border draws kLabelShadow beyond it); a label standing off its value is joined to
// it by a leader from `leaderFrom`.
struct PlacedLabel {
    size_t label = 0;
    QRectF box;
    std::optional<QPointF> leaderFrom;
};

struct LegendItem {
    int32_t series = 0;  // colour index: series or slice number
    QRectF swatch;
    QPointF textOrigin;  // baseline start
    QString text;        // elided to the column width
};

// Where the picture is seen: a window, whose reader can enlarge it or read View Data, or paper
// and exported files, which are laid out anew for their size.
enum class Medium { Paper, Screen };

struct ChartLayout {
    const ChartKind* kind = &barKind();  // as chartKindOf chose it for the chart
    QRectF bounds;        // the whole control
    QRectF header;        // empty when the header has no text
    QRectF footer;        // empty when the footer has no text
    QRectF chartArea;     // the chart area with its border
    QRectF chartContent;  // inside that border: the frame of the view transform, and the clip
    QRectF plotArea;      // front plane of the plot (bar, plot, area) or the pie's box
    QRectF legend;        // empty when no legend is shown
    QTransform view;      // scale and move of the chart area's content (identity by default)

    // Cartesian charts.
    // The value scale reaches beyond the values far enough for a label to stand there.
    bool scaleRoomForLabels = false;
    ValueMapping mapping;
    QPointF depth;  // offset of the back plane for the 3-D look; (0, 0) when flat
    AxisScale yScale;
    std::vector<AxisLabel> yLabels;
    std::vector<AxisLabel> xLabels;  // already wrapped, turned or thinned so that none overlap
    bool xLabelsRotated = false;
    bool xLabelsSmall = false;   // in the smaller tick font, which fitted where the tick font did not
    int32_t xLabelsEvery = 1;    // every n-th category named: the points stand too close for more
    // A second measure: the series the chart reads against the right axis, when one is shown.
    bool rightAxis = false;
    std::vector<ValueAxis> seriesAxes;  // as the chart group names them
    ValueMapping rightMapping;
    AxisScale rightScale;
    std::vector<AxisLabel> rightLabels;
    QRectF xTitle, yTitle;           // empty when the axis has no title
    std::vector<double> xPositions;  // X value of point p at index p - 1
    double pointSpacing = 0;         // pixels between neighbouring points
    double barWidth = 0;             // one bar of a cluster
    double clusterWidth = 0;         // all bars of one point
    // 3-D bars are square columns standing in the middle of the depth: `barDepth` is a column's
    // own depth offset, `barShift` moves its front face back from the front plane.
    QPointF barDepth, barShift;

    // Plot and area charts: the series from the back (the larger behind the smaller). In 3-D
    // every series is a ribbon or slab at a depth of its own: each has a `slot` of the depth and
    // is a `slab` thick (a little less, so that neighbours stay apart); both are null when flat.
    std::vector<int32_t> depthOrder;  // series, back to front
    QPointF slot, slab;

    // Pie charts: one pie, or one per point.
    std::vector<PieGeometry> pies;

    // Value labels that could be placed as their own value's, of `labelsWanted` labels whose value
    // is on show. When some are left out, or some categories go unnamed, `note` is where the chart
    // says so (else empty).
    std::vector<PlacedLabel> valueLabels;
    int32_t labelsWanted = 0;
    bool labelsWantRoom = false;  // some left out had a place free but for the plot's edge
    QRectF note;
    Medium medium = Medium::Paper;  // what the note may ask of its reader

    // Legend entries that fit; `legendTruncated` when some did not.
    std::vector<LegendItem> legendItems;
    bool legendTruncated = false;

    // Device position of a data value (view transform included), and back.
    QPointF toScreen(double x, double y) const;
    bool toValue(QPointF screen, QPointF& value) const;
    // The mapping of a series' values: the right axis' for a series read against it.
    const ValueMapping& mappingOf(int32_t series) const
    {
        const bool right = series >= 1 && size_t(series) <= seriesAxes.size() &&
                           seriesAxes[size_t(series - 1)] == ValueAxis::Right;
        return rightAxis && right ? rightMapping : mapping;
    }
    // Where a series' front edge lies from the front plane (3-D plot and area charts).
    QPointF seriesShift(int32_t series) const;
    // Pixel of the value of (series, point) on a plot or area chart, at its series' depth.
    QPointF valuePoint(int32_t series, int32_t point, double value) const
    {
        return mappingOf(series).toPixel(xOf(point), value) + seriesShift(series);
    }
    // X value of point p (from 1).
    double xOf(int32_t point) const;
    // Front face of the bar of (series, point) (barShift included), or a null box when there is none.
    QRectF barRect(const ChartControl& chart, int32_t series, int32_t point) const;
    // The faces of a 3-D bar beside its front face: the top (or bottom, seen from below) and the
    // side towards the back plane.
    struct BarFaces {
        QPolygonF top, side;
    };
    BarFaces barFaces(const QRectF& front) const;
    // Where bars and lines are drawn: the plot's front plane and, in 3-D, its back plane.
    QRectF seriesArea() const { return plotArea.united(plotArea.translated(depth)); }
};

// The layout for painting the chart into `target`. Sizes are logical pixels and fonts are set in
// pixels, so the device does not change the result; it is accepted for callers that have one.
ChartLayout computeLayout(const ChartControl& chart, const QRectF& target, QPaintDevice* device = nullptr);
// The same with fonts already measured for this chart (the painter measures them once per paint).
ChartLayout computeLayout(const ChartControl& chart, const QRectF& target, const ChartFonts& fonts,
                          Medium medium = Medium::Paper);

// The view state as a transform of the chart area's content: scale about its centre, then move
// by fractions of its size.
QTransform viewTransform(const ViewState& view, const QRectF& chartContent);

// Whether the chart shows a right axis: a chart with axes where a shown series is read against it.
bool hasRightAxis(const ChartControl& chart);
// The number of pies: one per point when several series are charted as a pie.
int32_t pieCount(const ChartControl& chart);
// Whether one pie's slices are named by the point labels: the list that covers more of them (the
// series labels when equal).
bool slicesByPointLabels(const ChartControl& chart);

// The pie's angles are in degrees; the painters, the layout and the hit test turn them with this.
constexpr double kPi = 3.14159265358979323846;

// Inner padding of a value label box around its text; the gap between a label and its value; the
// offset of a shadow border.
constexpr double kLabelPadX = 4, kLabelPadY = 1;
constexpr double kLabelGap = 2;
constexpr double kLabelShadow = 3;
constexpr double kMostLabelBorderWidth = 10;

// A value label's border width as drawn, and the room its box takes (its shadow included).
double labelBorderWidth(const ChartLabel& label);
QSizeF labelFootprint(const ChartLabel& label, const ChartFonts& fonts);

// What the chart says when not every value could be labelled or not every category named at its
// size; empty when all were.
QString chartNoteText(const ChartLayout& layout);
// The note as its box shows it, line by line.
QStringList noteLines(const ChartLayout& layout, const MeasuredFont& font);

}  // namespace kg::control
