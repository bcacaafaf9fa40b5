// Value labels placed where they can only be read as their own value's, at the places the chart's
// kind offers (against the end of a bar, beside a point, in or beyond a slice). A place is taken
// only inside the plot and clear of every other bar, point and slice, of the axis texts and of the
// labels already placed; a label with no such place is left out and counted, so that the chart can
// say how many values carry a label.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "control/render/ChartKind.h"
#include "control/render/LayoutParts.h"

namespace kg::control::layout {

namespace {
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

struct Placer {
    const ChartControl& chart;
    ChartLayout& L;
    const ChartFonts& fonts;
    BoxGrid taken;    // axis texts, captions and the labels placed so far
    BoxGrid values;   // the values' own shapes (bars, points), each its value's
    QRectF room;      // where a label may stand
    QRectF shown;     // values outside it are hidden by an axis zoom: no label is wanted

    Placer(const ChartControl& c, ChartLayout& layout, const ChartFonts& f)
        : chart(c), L(layout), fonts(f), taken(layout.chartContent), values(layout.chartContent)
    {
        const QRectF area = L.kind->labelArea(L);
        room = area.adjusted(1, 1, -1, -1);
        shown = area.adjusted(-1, -1, 1, 1);
        for (const QRectF& r : axisTextBoxes(L, fonts)) taken.add(r);
        for (const ChartKind::ValueBox& v : L.kind->valueBoxes(chart, L)) values.add(v.box, ownerOf(v.series, v.point));
    }

    bool fits(const QRectF& footprint, int64_t own) const
    {
        return room.contains(footprint) && !taken.overlaps(footprint) && !values.overlaps(footprint, own);
    }

    void place()
    {
        const std::vector<ChartLabel>& labels = chart.chartLabels();
        for (size_t i = 0; i < labels.size(); ++i) {
            const ChartLabel& label = labels[i];
            if (label.attachMethod != kAttachToDataPoint) continue;
            const double shadow = label.border == kBorderShadow ? kLabelShadow : 0;
            const QSizeF size = labelFootprint(label, fonts);
            const std::optional<std::vector<ChartKind::LabelPlace>> places =
                L.kind->labelPlaces(chart, L, label.series, label.point, size, room, shown);
            if (!places) continue;
            ++L.labelsWanted;
            const int64_t own = ownerOf(label.series, label.point);
            bool placed = false;
            for (const ChartKind::LabelPlace& place : *places) {
                if (!fits(place.box, own)) continue;
                taken.add(place.box);
                L.valueLabels.push_back({i, place.box.adjusted(0, 0, -shadow, -shadow), place.leaderFrom});
                placed = true;
                break;
            }
            // Whether a larger value range would have given it a place: one free but for the edge.
            if (!placed && !L.labelsWantRoom)
                for (const ChartKind::LabelPlace& place : *places)
                    if (!room.contains(place.box) && !taken.overlaps(place.box) && !values.overlaps(place.box, own)) {
                        L.labelsWantRoom = true;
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
    L.labelsWantRoom = false;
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
