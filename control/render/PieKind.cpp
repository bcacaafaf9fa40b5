// Pie charts: one slice per series, in one pie or, for several series of several points, one pie
// per point; in 3-D a tilted disc with a rim.
#include <algorithm>
#include <cmath>
#include <utility>

#include "control/render/ChartDataTable.h"
#include "control/render/ChartKind.h"
#include "control/render/LayoutParts.h"
#include "control/render/PaintContext.h"
#include "control/render/SvgValues.h"

namespace kg::control {

namespace {
constexpr double kLeader = 10;  // between a slice's rim and a label that stands off it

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

// The slice under `p`: on the top face, or on the rim that the 3-D look shows below it.
std::optional<ChartHit> hitOnePie(const PieGeometry& pie, QPointF p)
{
    if (pie.slices.empty() || !(pie.rx > 0) || !(pie.ry > 0)) return std::nullopt;
    const double u = (p.x() - pie.centre.x()) / pie.rx;
    const double w = (pie.centre.y() - p.y()) / pie.ry;
    double angle = 0;
    if (u * u + w * w <= 1) {
        angle = std::atan2(w, u) * 180 / kPi;
    } else {
        if (pie.rim <= 0 || std::fabs(u) > 1) return std::nullopt;
        const double down = std::sqrt(1 - u * u);
        const double edge = pie.centre.y() + pie.ry * down;
        if (p.y() < edge || p.y() > edge + pie.rim) return std::nullopt;
        angle = std::atan2(-down, u) * 180 / kPi;
    }
    for (const PieSlice& s : pie.slices) {
        // Slices run clockwise from their start: how far clockwise the angle lies from it.
        double along = std::fmod(s.startAngle - angle, 360.0);
        if (along < 0) along += 360;
        if (along <= -s.spanAngle) return ChartHit{s.series, pie.point, s.value};
    }
    return std::nullopt;
}

// The slice drawn for the value (series, point), with its pie; none when no pie shows it.
std::optional<std::pair<const PieGeometry*, const PieSlice*>> sliceOf(const ChartLayout& L, int32_t series,
                                                                      int32_t point)
{
    for (const PieGeometry& pie : L.pies)
        if (pie.point == point)
            for (const PieSlice& s : pie.slices)
                if (s.series == series) return std::make_pair(&pie, &s);
    return std::nullopt;
}

// Where the slice of a zero value (series, point) would begin, between its neighbours' slices;
// none for another value, or a pie with no slices to stand between.
std::optional<double> zeroAngle(const ChartControl& chart, const ChartLayout& L, int32_t series, int32_t point)
{
    const ChartData& d = chart.data();
    if (series < 1 || series > d.seriesCount() || point < 1 || point > d.pointCount(series)) return std::nullopt;
    if (d.ys(series)[size_t(point - 1)] != 0) return std::nullopt;
    for (const PieGeometry& pie : L.pies) {
        if (pie.point != point || pie.slices.empty()) continue;
        for (const PieSlice& s : pie.slices)
            if (s.series > series) return s.startAngle;
        return pie.slices.back().startAngle + pie.slices.back().spanAngle;
    }
    return std::nullopt;
}

class PieKind final : public ChartKind {
public:
    void placePlot(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts,
                   const ChartLayout* whole) const override
    {
        (void)whole;  // a pie has no ranges for a view to narrow
        layout::placePie(chart, L, fonts);
    }
    bool hasAxes() const override { return false; }

    void paintPlot(const PaintContext& ctx) const override { paintPie(ctx); }

    std::optional<ChartHit> hitAt(const ChartControl& chart, const ChartLayout& L, QPointF p,
                                  QPointF screen) const override
    {
        (void)chart;
        (void)screen;
        for (const PieGeometry& pie : L.pies)
            if (auto hit = hitOnePie(pie, p)) return hit;
        return std::nullopt;
    }

    // A pie's slices a row. A single pie is named as its tips name it: by the first series label
    // when the point labels name the slices; small multiples by their captions.
    std::vector<FocusRow> focusRows(const ChartControl& chart, const ChartLayout& L) const override
    {
        std::vector<FocusRow> rows;
        const ChartGroup& g = chart.group1();
        const bool byPointLabels = slicesByPointLabels(chart);
        for (const PieGeometry& pie : L.pies) {
            FocusRow row{0, pie.point, pie.caption, {}, pie.centre};
            if (L.pies.size() == 1)
                row.name = byPointLabels && !g.seriesLabels.empty() ? displayText(g.seriesLabels[0]) : QString();
            if (row.name.isEmpty())
                row.name = L.pies.size() == 1 ? QStringLiteral("Pie") : QStringLiteral("Point %1").arg(pie.point);
            for (const PieSlice& s : pie.slices) row.values.push_back(ChartHit{s.series, pie.point, s.value});
            if (!row.values.empty()) rows.push_back(std::move(row));
        }
        return rows;
    }

    QPainterPath focusOutline(const ChartControl& chart, const ChartLayout& L, const ChartHit& hit) const override
    {
        (void)chart;
        QPainterPath path;
        if (const auto found = sliceOf(L, hit.series, hit.point)) path = found->first->slicePath(*found->second);
        return L.view.map(path);
    }

    // A pie tilts: its elevation turns, its rotation shows nothing.
    bool turnsIn3D() const override { return true; }
    bool followsRotation() const override { return false; }

    QRectF labelArea(const ChartLayout& L) const override { return L.chartContent; }

    std::vector<ValueBox> valueBoxes(const ChartControl& chart, const ChartLayout& L) const override
    {
        (void)chart;
        (void)L;
        return {};  // a label's places keep off the slices themselves
    }

    // Inside the slice; else just beyond its rim (its lower edge on the front half), the box's
    // near side facing the slice; else a little further out with a short leader, at the slice's
    // middle or towards either of its ends.
    std::optional<std::vector<LabelPlace>> labelPlaces(const ChartControl& chart, const ChartLayout& L, int32_t s,
                                                       int32_t p, QSizeF size, const QRectF& room,
                                                       const QRectF& shown) const override
    {
        (void)room;
        (void)shown;
        const double w = size.width(), h = size.height();
        std::vector<LabelPlace> places;
        const auto direction = [](double degrees) {
            const double a = degrees * kPi / 180;
            return QPointF(std::cos(a), -std::sin(a));
        };
        // `aside`: instead, that far sideways of the rim (left where negative), at its height.
        const auto beyond = [&](const PieGeometry& pie, double degrees, double gap,
                                double aside = 0) -> std::optional<LabelPlace> {
            const QPointF d = direction(degrees);
            const double drop = d.y() > 0 ? pie.rim : 0;
            const QPointF rim(pie.centre.x() + pie.rx * d.x(), pie.centre.y() + pie.ry * d.y() + drop);
            // Sideways the box hangs from the rim's height towards the pie's middle.
            const QPointF centre = aside != 0 ? rim + QPointF(aside < 0 ? aside - w / 2 : aside + w / 2,
                                                              d.y() < 0 ? h / 2 : -h / 2)
                                             : rim + d * gap + QPointF(d.x() * w / 2, d.y() * h / 2);
            const QRectF outer = layout::centredBox(centre.x(), centre.y(), size);
            for (const PieGeometry& other : L.pies)
                if (other.topFace().adjusted(0, 0, 0, other.rim).intersects(outer) && !clearOfPie(other, outer))
                    return std::nullopt;
            return LabelPlace{outer, gap > kLabelGap ? std::optional<QPointF>(rim) : std::nullopt};
        };
        // Off the top or bottom of the pie, where the rim leaves no room beyond it: sideways, at
        // the rim's height, the leader a little longer; near the top or bottom on either side, the
        // nearer first.
        const auto addSideways = [&](const PieGeometry& pie, double degrees) {
            const double dx = direction(degrees).x();
            for (double aside = kLeader; aside <= pie.rx; aside += h)
                for (const double sign : {dx < 0 ? -1.0 : 1.0, dx < 0 ? 1.0 : -1.0})
                    if (sign * dx >= 0 || std::fabs(dx) < 0.5)
                        if (const auto place = beyond(pie, degrees, kLeader, sign * aside)) places.push_back(*place);
        };
        const auto found = sliceOf(L, s, p);
        if (!found) {
            // A zero has no slice: its label stands off the rim where its slice would begin.
            const std::optional<double> at = zeroAngle(chart, L, s, p);
            if (!at) return std::nullopt;
            for (const PieGeometry& pie : L.pies)
                if (pie.point == p)
                    for (const double turn : {0.0, 8.0, -8.0, 16.0, -16.0, 24.0, -24.0})
                        if (const auto place = beyond(pie, *at + turn, kLeader)) {
                            // The leader points at the boundary whichever way the label turned.
                            const QPointF d = direction(*at);
                            places.push_back({place->box, QPointF(pie.centre.x() + pie.rx * d.x(),
                                                                  pie.centre.y() + pie.ry * d.y() +
                                                                      (d.y() > 0 ? pie.rim : 0))});
                        }
            for (const PieGeometry& pie : L.pies)
                if (pie.point == p) addSideways(pie, *at);
            return places;
        }
        const PieGeometry& pie = *found->first;
        const PieSlice& slice = *found->second;
        const QPointF dir = direction(slice.midAngle());
        const QPointF in(pie.centre.x() + 0.62 * pie.rx * dir.x(), pie.centre.y() + 0.62 * pie.ry * dir.y());
        const QRectF inner = layout::centredBox(in.x(), in.y(), size);
        if (insideSlice(pie, slice, inner)) places.push_back({inner, {}});
        if (const auto place = beyond(pie, slice.midAngle(), kLabelGap)) places.push_back(*place);
        // Along the slice's own stretch of rim, never past its ends.
        for (const double share : {0.0, 0.25, -0.25, 0.4, -0.4})
            if (const auto place = beyond(pie, slice.midAngle() + share * slice.spanAngle, kLeader))
                places.push_back(*place);
        addSideways(pie, slice.midAngle());
        return places;
    }

    const char* name() const override { return "Pie chart"; }
    SheetChartType sheetChartType() const override { return SheetChartType::Pies; }

    QString describe(const ChartControl& chart, const ChartLayout& L, size_t shownSeries) const override
    {
        (void)chart;
        if (L.pies.size() == 1) return QStringLiteral(", ") + countedText(L.pies.front().slices.size(), "slice", "slices");
        return QStringLiteral(", ") + countedText(L.pies.size(), "pie", "pies") + QStringLiteral(" of ") +
               countedText(shownSeries, "series", "series");
    }

    const char* seriesNoun(bool many) const override { return many ? "slices" : "slice"; }

    // A single pie's slices are named as the legend names them and, when the point labels name
    // them, after the first series label.
    QString valueName(const ChartControl& chart, const ChartHit& hit) const override
    {
        if (pieCount(chart) != 1) return ChartKind::valueName(chart, hit);
        const ChartGroup& g = chart.group1();
        const bool byPointLabels = slicesByPointLabels(chart);
        const QString slice =
            isolatedIfTurning(labelOrNumbered(byPointLabels ? g.pointLabels : g.seriesLabels, hit.series, "Point"));
        const QString series = byPointLabels ? labelAt(g.seriesLabels, 1) : QString();
        return (series.isEmpty() ? slice : isolatedIfTurning(series) + QStringLiteral(", ") + slice) + QStringLiteral(": ") +
               valueForPeople(hit.value);
    }

    // One pie's slices are captioned from whichever of the series and point label lists covers
    // more of them (the series labels when equal); the slices of small multiples are the series.
    std::vector<QString> legendTexts(const ChartControl& chart) const override
    {
        if (pieCount(chart) != 1 || !slicesByPointLabels(chart)) return ChartKind::legendTexts(chart);
        return textsFor(chart.group1().pointLabels, chart.data().seriesCount());
    }

    QString svgShape(const ChartControl& chart, const ChartLayout& L, int32_t series, int32_t point,
                     double value) const override
    {
        (void)chart;
        (void)value;
        const auto found = sliceOf(L, series, point);
        return found ? svgPathTag(found->first->slicePath(*found->second).toFillPolygon()) : QString();
    }

    // One point of each series a pie, however many points older charts left on the series.
    int32_t chartedPoints(const ChartControl& chart) const override
    {
        return chart.data().seriesCount() > 0 ? pieCount(chart) : 0;
    }

    // One pie of slices: the slices are the rows, the one column is the series they make up.
    std::vector<QString> dataColumns(const ChartControl& chart, int32_t columns,
                                     const std::vector<QString>& legend) const override
    {
        if (columns != 1) return ChartKind::dataColumns(chart, columns, legend);
        const ChartGroup& g = chart.group1();
        const QString series = g.seriesLabels.size() == 1 ? labelAt(g.seriesLabels, 1) : QString();
        return {series.isEmpty() || series == legend.front() ? QStringLiteral("Value")
                                                             : spreadsheetText(series, "Series", 1)};
    }
};
}  // namespace

const ChartKind& pieKind()
{
    static const PieKind kind;
    return kind;
}

}  // namespace kg::control
