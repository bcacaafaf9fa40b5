// Value labels placed where they can only be read as their own value's: against the end of their
// bar (outside, else inside), just above or below their point, inside their slice or just beyond
// its rim. A place is taken only inside the plot and clear of every other bar, point and slice,
// of the axis texts and of the labels already placed; a label with no such place is left out and
// counted, so that the chart can say how many values carry a label.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "control/render/LayoutParts.h"

namespace kg::control::layout {

namespace {
constexpr double kMarkerReach = 6;  // as far as a point answers the mouse

// Boxes filed in a coarse grid so that each test looks at a few neighbours only. Each box belongs
// to a data value (series, point) or to none (-1): a label may cover its own value's boxes.
class BoxGrid {
public:
    explicit BoxGrid(const QRectF& area) : area_(area)
    {
        cols_ = std::clamp(int(area.width() / kCell) + 1, 1, 256);
        rows_ = std::clamp(int(area.height() / kCell) + 1, 1, 256);
        cells_.resize(size_t(cols_ * rows_));
    }

    bool overlaps(const QRectF& r, int64_t own = -2) const
    {
        for (int y = row(r.top()); y <= row(r.bottom()); ++y)
            for (int x = col(r.left()); x <= col(r.right()); ++x)
                for (int i : cells_[size_t(y * cols_ + x)])
                    if (owners_[size_t(i)] != own && boxes_[size_t(i)].intersects(r)) return true;
        return false;
    }

    void add(const QRectF& r, int64_t owner = -1)
    {
        if (!r.isValid()) return;
        const int index = int(boxes_.size());
        boxes_.push_back(r);
        owners_.push_back(owner);
        for (int y = row(r.top()); y <= row(r.bottom()); ++y)
            for (int x = col(r.left()); x <= col(r.right()); ++x) cells_[size_t(y * cols_ + x)].push_back(index);
    }

private:
    static constexpr double kCell = 48;
    int col(double x) const { return std::clamp(int((x - area_.left()) / kCell), 0, cols_ - 1); }
    int row(double y) const { return std::clamp(int((y - area_.top()) / kCell), 0, rows_ - 1); }

    QRectF area_;
    int cols_ = 1, rows_ = 1;
    std::vector<std::vector<int>> cells_;
    std::vector<QRectF> boxes_;
    std::vector<int64_t> owners_;
};

int64_t ownerOf(int32_t series, int32_t point) { return (int64_t(series) << 32) | uint32_t(point); }

QRectF centredBox(double x, double y, QSizeF size)
{
    return QRectF(x - size.width() / 2, y - size.height() / 2, size.width(), size.height());
}

// A point of the pie's top face in the unit circle's terms: (x, y) with y upwards.
QPointF unitOf(const PieGeometry& pie, QPointF p)
{
    return {(p.x() - pie.centre.x()) / pie.rx, (pie.centre.y() - p.y()) / pie.ry};
}

bool insideSlice(const PieGeometry& pie, const PieSlice& slice, const QRectF& box)
{
    for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const QPointF u = unitOf(pie, corner);
        if (std::hypot(u.x(), u.y()) > 0.97) return false;
        // Degrees clockwise from the slice's start, which must stay within its span.
        const double angle = std::atan2(u.y(), u.x()) * 180 / kPi;
        const double from = std::fmod(std::fmod(slice.startAngle - angle, 360.0) + 360.0, 360.0);
        if (from > -slice.spanAngle) return false;
    }
    return -slice.spanAngle < 180 || !box.contains(pie.centre);
}

// Whether a box keeps off a pie's body: its top face, its rim and the bottom face below.
bool clearOfPie(const PieGeometry& pie, const QRectF& box)
{
    for (double drop : {0.0, pie.rim}) {
        const QPointF a = unitOf(pie, box.topLeft() - QPointF(0, drop));
        const QPointF b = unitOf(pie, box.bottomRight() - QPointF(0, drop));
        const double nx = std::clamp(0.0, std::min(a.x(), b.x()), std::max(a.x(), b.x()));
        const double ny = std::clamp(0.0, std::min(a.y(), b.y()), std::max(a.y(), b.y()));
        if (std::hypot(nx, ny) <= 1.0) return false;
    }
    const QRectF band(pie.centre.x() - pie.rx, pie.centre.y(), 2 * pie.rx, pie.rim);
    return pie.rim <= 0 || !band.intersects(box);
}

struct Placer {
    const ChartControl& chart;
    ChartLayout& L;
    const ChartFonts& fonts;
    BoxGrid taken;    // axis texts, captions and the labels placed so far
    BoxGrid values;   // bars and point markers, each its value's
    QRectF room;      // where a label may stand
    QRectF shown;     // values outside it are hidden by an axis zoom: no label is wanted

    Placer(const ChartControl& c, ChartLayout& layout, const ChartFonts& f)
        : chart(c), L(layout), fonts(f), taken(layout.chartContent), values(layout.chartContent)
    {
        room = L.kind == ChartKind::Pie ? L.chartContent.adjusted(1, 1, -1, -1) : L.seriesArea().adjusted(1, 1, -1, -1);
        shown = L.kind == ChartKind::Pie ? L.chartContent : L.seriesArea().adjusted(-1, -1, 1, 1);
        for (const QRectF& r : axisTextBoxes(L, fonts)) taken.add(r);
        if (L.kind == ChartKind::Bar) fileBars();
        if (L.kind == ChartKind::Plot || L.kind == ChartKind::Area) filePoints();
    }

    void fileBars()
    {
        const ChartData& d = chart.data();
        for (int32_t s = 1; s <= d.seriesCount(); ++s)
            for (int32_t p = 1; p <= d.pointCount(s); ++p) {
                const QRectF r = L.barRect(chart, s, p);
                if (!r.isNull()) values.add(r.united(r.translated(L.barDepth)), ownerOf(s, p));
            }
    }

    std::optional<QPointF> pointOf(int32_t s, int32_t p) const
    {
        const ChartData& d = chart.data();
        if (s < 1 || s > d.seriesCount() || p < 1 || p > d.pointCount(s) || size_t(p) > L.xPositions.size())
            return std::nullopt;
        const double v = d.ys(s)[size_t(p - 1)];
        if (!std::isfinite(v)) return std::nullopt;
        return L.valuePoint(s, p, v);
    }

    void filePoints()
    {
        const ChartData& d = chart.data();
        for (int32_t s = 1; s <= d.seriesCount(); ++s)
            for (int32_t p = 1; p <= d.pointCount(s); ++p)
                if (const std::optional<QPointF> at = pointOf(s, p))
                    values.add(centredBox(at->x(), at->y(), QSizeF(2 * kMarkerReach, 2 * kMarkerReach)), ownerOf(s, p));
    }

    bool fits(const QRectF& footprint, int64_t own) const
    {
        return room.contains(footprint) && !taken.overlaps(footprint) && !values.overlaps(footprint, own);
    }

    // A label reads as its point's while it stays near the point's own share of the axis: centred,
    // it may reach halfway over each neighbour's share; drawn off-centre, not past its own.
    bool withinBand(const QRectF& box, double x, bool centred) const
    {
        const double reach = centred ? L.pointSpacing : L.pointSpacing / 2;
        return box.left() >= x - reach && box.right() <= x + reach;
    }

    // A box over (or under) its bar moved sideways into the plot, as long as it still stands
    // over the bar's middle.
    QRectF keptInside(QRectF box, double middle) const
    {
        if (box.width() > room.width()) return box;
        box.moveLeft(std::clamp(box.left(), room.left(), room.right() - box.width()));
        return box.left() <= middle && middle <= box.right() ? box : QRectF();
    }

    // The places a label taking `size` (shadow included) may take, best first; none when its
    // value is not on show.
    std::optional<std::vector<QRectF>> placesFor(const ChartLabel& label, QSizeF size) const
    {
        const double w = size.width(), h = size.height();
        const ChartData& d = chart.data();
        const int32_t s = label.series, p = label.point;
        std::vector<QRectF> places;
        if (L.kind == ChartKind::Bar) {
            const QRectF r = L.barRect(chart, s, p);
            if (r.isNull() || !shown.intersects(r)) return std::nullopt;
            const bool up = d.ys(s)[size_t(p - 1)] >= 0;
            // Over the top face of a 3-D bar, which shows on the side the depth runs to.
            const QRectF body = r.united(r.translated(L.barDepth));
            const double x = (up == (L.barDepth.y() <= 0)) ? r.center().x() + L.barDepth.x() / 2 : r.center().x();
            const double outside = up ? body.top() - kLabelGap - h / 2 : body.bottom() + kLabelGap + h / 2;
            const double inside = up ? r.top() + kLabelGap + h / 2 : r.bottom() - kLabelGap - h / 2;
            // Centred over the bar, else drawn to the side where the neighbour is lower.
            const double point = L.mapping.xPixel(L.xOf(p));
            for (const double shift : {0.0, (r.width() - w) / 2, (w - r.width()) / 2})
                if (const QRectF over = keptInside(centredBox(x + shift, outside, size), x);
                    !over.isNull() && withinBand(over, point, shift == 0))
                    places.push_back(over);
            const QRectF in = centredBox(r.center().x(), inside, size);
            if (r.contains(in)) places.push_back(in);
        } else if (L.kind == ChartKind::Pie) {
            for (const PieGeometry& pie : L.pies) {
                if (pie.point != p) continue;
                for (const PieSlice& slice : pie.slices) {
                    if (slice.series != s) continue;
                    const double a = slice.midAngle() * kPi / 180;
                    const QPointF dir(std::cos(a), -std::sin(a));
                    const QPointF in(pie.centre.x() + 0.62 * pie.rx * dir.x(), pie.centre.y() + 0.62 * pie.ry * dir.y());
                    const QRectF inner = centredBox(in.x(), in.y(), size);
                    if (insideSlice(pie, slice, inner)) places.push_back(inner);
                    // Beyond the rim (its lower edge on the front half), the box's near side facing the slice.
                    const double drop = dir.y() > 0 ? pie.rim : 0;
                    const QPointF rim(pie.centre.x() + pie.rx * dir.x(), pie.centre.y() + pie.ry * dir.y() + drop);
                    const QPointF centre = rim + dir * kLabelGap + QPointF(dir.x() * w / 2, dir.y() * h / 2);
                    const QRectF outer = centredBox(centre.x(), centre.y(), size);
                    bool clear = true;
                    for (const PieGeometry& other : L.pies) clear = clear && clearOfPie(other, outer);
                    if (clear) places.push_back(outer);
                    return places;
                }
            }
            return std::nullopt;
        } else if (const std::optional<QPointF> at = pointOf(s, p)) {
            if (!shown.contains(*at)) return std::nullopt;
            const double reach = kMarkerReach + kLabelGap + h / 2;
            const bool up = d.ys(s)[size_t(p - 1)] >= 0;
            for (const double side : {up ? -reach : reach, up ? reach : -reach})
                for (const double shift : {0.0, -w / 2 + 1, w / 2 - 1})
                    if (const QRectF box = centredBox(at->x() + shift, at->y() + side, size); withinBand(box, at->x(), shift == 0))
                        places.push_back(box);
        } else {
            return std::nullopt;
        }
        return places;
    }

    void place()
    {
        const std::vector<ChartLabel>& labels = chart.chartLabels();
        for (size_t i = 0; i < labels.size(); ++i) {
            const ChartLabel& label = labels[i];
            if (label.attachMethod != kAttachToDataPoint) continue;
            const double shadow = label.border == kBorderShadow ? kLabelShadow : 0;
            const QSizeF size = labelFootprint(label, fonts);
            const std::optional<std::vector<QRectF>> places = placesFor(label, size);
            if (!places) continue;
            ++L.labelsWanted;
            for (const QRectF& footprint : *places) {
                if (!fits(footprint, ownerOf(label.series, label.point))) continue;
                taken.add(footprint);
                L.valueLabels.push_back({i, footprint.adjusted(0, 0, -shadow, -shadow)});
                break;
            }
        }
    }
};
}  // namespace

void placeValueLabels(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts)
{
    L.valueLabels.clear();
    L.labelsWanted = 0;
    if (chart.chartLabels().empty()) return;
    Placer(chart, L, fonts).place();
}

std::vector<QRectF> axisTextBoxes(const ChartLayout& L, const ChartFonts& fonts)
{
    const MeasuredFont& f = fonts.tick;
    std::vector<QRectF> boxes;
    const QRectF front = L.plotArea;
    const double axisX = std::min(front.left(), front.left() + L.depth.x());
    for (const AxisLabel& t : L.yLabels) {
        const double w = f.width(t.text);
        boxes.emplace_back(axisX - kTickMark - kTickGap - w, L.mapping.yPixel(t.value) - f.height / 2, w, f.height);
    }
    const QRectF back = front.translated(L.depth);
    for (const AxisLabel& t : L.rightLabels)
        boxes.emplace_back(back.right() + kTickMark + kTickGap, L.rightMapping.yPixel(t.value) + L.depth.y() - f.height / 2,
                           f.width(t.text), f.height);
    const double top = std::max(front.bottom(), front.bottom() + L.depth.y()) + kTickMark + kTickGap;
    const MeasuredFont& xf = L.xLabelsSmall ? fonts.smallTick : fonts.tick;
    for (const AxisLabel& t : L.xLabels) {
        const double x = L.mapping.xPixel(t.value);
        const double w = std::max(xf.width(t.text), xf.width(t.second));
        if (L.xLabelsRotated) {
            const double reach = (w + 2) * std::sqrt(0.5) + xf.height;
            boxes.emplace_back(x - reach, top - xf.height, reach + xf.height, reach + xf.height);
        } else {
            boxes.emplace_back(x + t.shift - w / 2, top, w, t.second.isEmpty() ? xf.height : 2 * xf.height);
        }
    }
    for (const QRectF& r : {L.xTitle, L.yTitle})
        if (!r.isEmpty()) boxes.push_back(r);
    for (const PieGeometry& pie : L.pies)
        if (!pie.caption.isEmpty()) boxes.push_back(pie.captionBox);
    return boxes;
}

}  // namespace kg::control::layout
