// Bar charts: the points' clusters of bars, one bar per series; square columns in 3-D.
#include <algorithm>
#include <cmath>

#include "control/render/CartesianKind.h"
#include "control/render/LayoutParts.h"
#include "control/render/PaintContext.h"
#include "control/render/SvgValues.h"

namespace kg::control {

namespace {
constexpr double kFocusGap = 3;  // between a bar and its focus mark

// The faces of a 3-D bar beside its front face, as the bar painter draws them.
bool onBarFaces(const ChartLayout& L, const QRectF& r, QPointF p)
{
    if (L.barDepth.isNull()) return false;
    const auto [top, side] = L.barFaces(r);
    return top.containsPoint(p, Qt::OddEvenFill) || side.containsPoint(p, Qt::OddEvenFill);
}

// A bar's front face with its 3-D faces: all that it covers.
QRectF barBody(const ChartLayout& L, const QRectF& front) { return front.united(front.translated(L.barDepth)); }

// A box over (or under) its bar moved sideways into `room`, as long as it still stands over the
// bar's middle.
QRectF keptInside(QRectF box, double middle, const QRectF& room)
{
    if (box.width() > room.width()) return box;
    box.moveLeft(std::clamp(box.left(), room.left(), room.right() - box.width()));
    return box.left() <= middle && middle <= box.right() ? box : QRectF();
}

// The bar beside (series, point) towards `side` (-1 left, +1 right): the next series of the
// cluster, else the nearest of the neighbouring cluster; a null box where the chart ends.
QRectF neighbourBar(const ChartControl& chart, const ChartLayout& L, int32_t series, int32_t point, int side)
{
    const int32_t count = chart.data().seriesCount();
    int32_t s = series + side, p = point;
    if (s < 1 || s > count) {
        s = side < 0 ? count : 1;
        p = point + side;
    }
    return L.barRect(chart, s, p);
}

// Whether a value's label goes above its bar: a positive value's does, a negative one's below;
// a zero's goes where the axis has room, above unless every value is at or below zero.
bool labelAbove(const ChartLayout& L, int32_t series, double value)
{
    if (value != 0) return value > 0;
    return L.mappingOf(series).yMax > 0;
}

class BarKind final : public CartesianKind {
public:
    // Nearer bars are drawn later, so they are tried first.
    std::optional<ChartHit> hitAt(const ChartControl& chart, const ChartLayout& L, QPointF p,
                                  QPointF screen) const override
    {
        (void)screen;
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

    QPainterPath focusOutline(const ChartControl& chart, const ChartLayout& L, const ChartHit& hit) const override
    {
        QPainterPath path;
        const QRectF r = L.barRect(chart, hit.series, hit.point);
        if (r.isNull()) return path;
        path.addRect(barBody(L, r).adjusted(-kFocusGap, -kFocusGap, kFocusGap, kFocusGap));
        return L.view.map(path);
    }

    bool turnsIn3D() const override { return true; }
    bool followsRotation() const override { return true; }

    std::vector<ValueBox> valueBoxes(const ChartControl& chart, const ChartLayout& L) const override
    {
        std::vector<ValueBox> boxes;
        const ChartData& d = chart.data();
        for (int32_t s = 1; s <= d.seriesCount(); ++s)
            for (int32_t p = 1; p <= d.pointCount(s); ++p) {
                const QRectF r = L.barRect(chart, s, p);
                if (!r.isNull()) boxes.push_back({s, p, barBody(L, r)});
            }
        return boxes;
    }

    // Against the end of the bar: centred beyond it; else moved sideways (towards the lower
    // neighbour first), still over its own bar, into the gap beside it and over the column of a
    // neighbour that ends lower; else inside the end of the bar. A zero's bar is its axis line.
    std::optional<std::vector<LabelPlace>> labelPlaces(const ChartControl& chart, const ChartLayout& L, int32_t s,
                                                       int32_t p, QSizeF size, const QRectF& room,
                                                       const QRectF& shown) const override
    {
        const QRectF r = L.barRect(chart, s, p);
        // A zero's bar has no height: its line must lie inside what is shown.
        if (r.isNull() || !shown.intersects(r.adjusted(0, -0.5, 0, 0.5))) return std::nullopt;
        const double w = size.width(), h = size.height();
        const bool up = labelAbove(L, s, chart.data().ys(s)[size_t(p - 1)]);
        // Over the top face of a 3-D bar, which shows on the side the depth runs to.
        const QRectF body = barBody(L, r);
        const double dx = (up == (L.barDepth.y() <= 0)) ? L.barDepth.x() / 2 : 0;
        const double x = r.center().x() + dx;
        const double outside = up ? body.top() - kLabelGap - h / 2 : body.bottom() + kLabelGap + h / 2;
        const double point = L.mapping.xPixel(L.xOf(p));
        std::vector<LabelPlace> places;
        // Centred, or to either side flush with the bar; moved in from the plot's edge while it
        // still stands over the bar's middle.
        for (const double shift : {0.0, (r.width() - w) / 2, (w - r.width()) / 2})
            if (const QRectF over = keptInside(layout::centredBox(x + shift, outside, size), x, room);
                !over.isNull() && layout::withinBand(L, over, point, shift == 0))
                places.push_back({over, {}});
        // The gap to a neighbour is free; a neighbour lower than this bar (or none) leaves its
        // column free above this bar's end too.
        struct Side {
            int sign;
            double reach;  // how far past the own bar the label may go
            double depth;  // how much lower the neighbour ends (the free side first)
        };
        std::vector<Side> sides;
        for (const int sign : {-1, 1}) {
            const QRectF n = neighbourBar(chart, L, s, p, sign);
            const double gapTo = n.isNull() ? 0 : (sign < 0 ? r.left() - n.right() : n.left() - r.right());
            const double lower = n.isNull() ? h : up ? n.top() - r.top() : r.bottom() - n.bottom();
            const double column = lower > 0 ? (n.isNull() ? r.width() : n.width()) : 0;
            sides.push_back({sign, std::max(0.0, gapTo) + column, lower});
        }
        std::stable_sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.depth > b.depth; });
        const double step = std::max(1.0, w / 12);
        for (const Side& side : sides) {
            const double spanLeft = r.left() + dx - (side.sign < 0 ? side.reach : 0);
            const double spanRight = r.right() + dx + (side.sign > 0 ? side.reach : 0);
            // Steps out to where the box stands flush with the far end of its room, a pixel short.
            const double farthest = side.sign < 0 ? x - w / 2 - spanLeft - 1 : spanRight - 1 - x - w / 2;
            std::vector<double> shifts;
            for (double shift = step; shift < farthest; shift += step) shifts.push_back(shift);
            if (farthest > 0) shifts.push_back(farthest);
            for (const double shift : shifts) {
                // Kept inside the plot: a shift that would run past its edge stops at it.
                QRectF box = layout::centredBox(x + side.sign * shift, outside, size);
                if (box.width() <= room.width())
                    box.moveLeft(std::clamp(box.left(), room.left(), room.right() - box.width()));
                // Still over its own bar, and within its own and the neighbour's columns.
                if (box.right() <= r.left() + dx + 1 || box.left() >= r.right() + dx - 1) break;
                if (box.left() >= spanLeft && box.right() <= spanRight) places.push_back({box, {}});
            }
        }
        const double inside = up ? r.top() + kLabelGap + h / 2 : r.bottom() - kLabelGap - h / 2;
        const QRectF in = layout::centredBox(r.center().x(), inside, size);
        if (r.contains(in)) places.push_back({in, {}});
        return places;
    }

    const char* name() const override { return "Bar chart"; }
    SheetChartType sheetChartType() const override { return SheetChartType::Columns; }

    QString svgShape(const ChartControl& chart, const ChartLayout& L, int32_t series, int32_t point,
                     double value) const override
    {
        (void)value;
        const QRectF r = L.barRect(chart, series, point);
        return r.isNull() ? QString() : svgRectTag(barBody(L, r));
    }

protected:
    bool seriesAreBodies() const override { return false; }
    void paintSeries(const PaintContext& ctx) const override { paintBars(ctx); }
};
}  // namespace

const ChartKind& barKind()
{
    static const BarKind kind;
    return kind;
}

}  // namespace kg::control
