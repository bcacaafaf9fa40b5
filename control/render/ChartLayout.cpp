#include "control/render/ChartLayout.h"

#include <QPaintDevice>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "control/render/Borders.h"
#include "control/render/ChartKind.h"
#include "control/render/ChartText.h"
#include "control/render/LayoutParts.h"

namespace kg::control {

namespace {
constexpr double kMargin = 6;     // inside the control's border
constexpr double kTitleGap = 4;   // below the header, above the footer
constexpr double kFarAway = 1e5;  // pixel coordinates are kept this close to the plot

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

QString ordinal(int32_t n)
{
    const int32_t last = n % 10, lastTwo = n % 100;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}
}  // namespace

namespace layout {

LabelRoom valueLabelRoom(const ChartControl& chart, const ChartFonts& fonts)
{
    LabelRoom room;
    for (const ChartLabel& l : chart.chartLabels()) {
        if (l.attachMethod != kAttachToDataPoint) continue;
        room.any = true;
        room.height = std::max(room.height, labelFootprint(l, fonts).height());
    }
    // A label stands right against its value: beyond a 3-D top face or a point marker.
    if (room.any) room.above = room.below = room.height + 2 * kLabelGap + 4;
    return room;
}

}  // namespace layout

double labelBorderWidth(const ChartLabel& label)
{
    return std::clamp(double(label.borderWidth), 0.0, kMostLabelBorderWidth);
}

QSizeF labelFootprint(const ChartLabel& label, const ChartFonts& fonts)
{
    const double frame = 2 * labelBorderWidth(label), shadow = label.border == kBorderShadow ? kLabelShadow : 0;
    return {fonts.label.width(displayText(label.text)) + 2 * kLabelPadX + frame + shadow,
            fonts.label.height + 2 * kLabelPadY + frame + shadow};
}

double ValueMapping::xPixel(double x) const
{
    const double span = xMax - xMin;
    const double px = span != 0 ? plot.left() + (x - xMin) / span * plot.width() : plot.center().x();
    return std::clamp(finiteOr(px, plot.left()), plot.left() - kFarAway, plot.right() + kFarAway);
}

double ValueMapping::yPixel(double y) const
{
    // In halves, which give the same quotient and stay finite for an axis across the whole double range.
    const double span = yMax / 2 - yMin / 2;
    const double py = span != 0 ? plot.bottom() - (y / 2 - yMin / 2) / span * plot.height() : plot.center().y();
    return std::clamp(finiteOr(py, plot.bottom()), plot.top() - kFarAway, plot.bottom() + kFarAway);
}

QPointF ValueMapping::toValue(QPointF pixel) const
{
    const double x = plot.width() > 0 ? xMin + (pixel.x() - plot.left()) / plot.width() * (xMax - xMin) : xMin;
    const double up = plot.height() > 0 ? (plot.bottom() - pixel.y()) / plot.height() : 0;
    // An axis across the whole double range is walked in two halves, each finite.
    const double y = std::isfinite(yMax - yMin) ? yMin + up * (yMax - yMin)
                                                : yMin + up * (yMax / 2 - yMin / 2) + up * (yMax / 2 - yMin / 2);
    return {x, y};
}

QPointF ChartLayout::toScreen(double x, double y) const { return view.map(mapping.toPixel(x, y)); }

bool ChartLayout::toValue(QPointF screen, QPointF& value) const
{
    bool invertible = false;
    const QTransform back = view.inverted(&invertible);
    if (!invertible) return false;
    value = mapping.toValue(back.map(screen));
    return true;
}

double ChartLayout::xOf(int32_t point) const
{
    if (point >= 1 && size_t(point) <= xPositions.size()) return xPositions[size_t(point - 1)];
    return point;
}

ChartLayout::BarFaces ChartLayout::barFaces(const QRectF& r) const
{
    const QPointF d = barDepth;
    return {d.y() <= 0 ? QPolygonF({r.topLeft(), r.topLeft() + d, r.topRight() + d, r.topRight()})
                       : QPolygonF({r.bottomLeft(), r.bottomLeft() + d, r.bottomRight() + d, r.bottomRight()}),
            d.x() >= 0 ? QPolygonF({r.topRight(), r.topRight() + d, r.bottomRight() + d, r.bottomRight()})
                       : QPolygonF({r.topLeft(), r.topLeft() + d, r.bottomLeft() + d, r.bottomLeft()})};
}

QRectF ChartLayout::barRect(const ChartControl& chart, int32_t series, int32_t point) const
{
    const ChartData& d = chart.data();
    if (series < 1 || series > d.seriesCount() || point < 1 || point > d.pointCount(series)) return {};
    const double value = d.ys(series)[size_t(point - 1)];
    if (!std::isfinite(value)) return {};
    const ValueMapping& m = mappingOf(series);
    const double base = std::clamp(0.0, m.yMin, m.yMax);
    const double left = m.xPixel(xOf(point)) - clusterWidth / 2 + (series - 1) * barWidth;
    const double y0 = m.yPixel(base), y1 = m.yPixel(value);
    return QRectF(QPointF(left, std::min(y0, y1)), QPointF(left + barWidth, std::max(y0, y1))).translated(barShift);
}

QPointF ChartLayout::seriesShift(int32_t series) const
{
    const auto at = std::find(depthOrder.begin(), depthOrder.end(), series);
    if (at == depthOrder.end()) return {};
    // The last in the order stands at the front plane.
    return slot * double(depthOrder.end() - at - 1);
}

bool hasRightAxis(const ChartControl& chart)
{
    if (!chartKindOf(chart.group1().chartType).hasAxes()) return false;
    for (int32_t s = 1; s <= chart.data().seriesCount(); ++s)
        if (chart.group1().axisOf(s) == ValueAxis::Right && chart.data().isSeriesShown(s)) return true;
    return false;
}

int32_t pieCount(const ChartControl& chart)
{
    // Several series of several points, as the general drawing path leaves them: every series
    // with the same point count and named by the series labels. The single-series pie names its
    // slices by the point labels and may leave older point counts behind.
    const ChartData& d = chart.data();
    const int32_t series = d.seriesCount();
    if (series < 2 || d.pointCount(1) < 2) return 1;
    for (int32_t s = 2; s <= series; ++s)
        if (d.pointCount(s) != d.pointCount(1)) return 1;
    if (slicesByPointLabels(chart)) return 1;
    return d.pointCount(1);
}

bool slicesByPointLabels(const ChartControl& chart)
{
    const ChartGroup& g = chart.group1();
    const size_t count = size_t(std::max(0, chart.data().seriesCount()));
    return std::min(g.pointLabels.size(), count) > std::min(g.seriesLabels.size(), count);
}

QTransform viewTransform(const ViewState& view, const QRectF& r)
{
    QTransform t;
    if (view.isIdentity()) return t;
    const double scale = std::isfinite(view.scale) ? std::clamp(view.scale, 0.02, 50.0) : 1.0;
    const double dx = std::isfinite(view.offsetX) ? std::clamp(view.offsetX, -10.0, 10.0) : 0.0;
    const double dy = std::isfinite(view.offsetY) ? std::clamp(view.offsetY, -10.0, 10.0) : 0.0;
    const QPointF c = r.center();
    t.translate(c.x() + dx * r.width(), c.y() + dy * r.height());
    t.scale(scale, scale);
    t.translate(-c.x(), -c.y());
    return t;
}

ChartLayout computeLayout(const ChartControl& chart, const QRectF& target, QPaintDevice* device)
{
    (void)device;  // fonts are sized in pixels, so their measures do not depend on the device
    return computeLayout(chart, target, ChartFonts(chart));
}

namespace {
// `noteWidth`: the width of the note to make room for, 0 for none.
ChartLayout layoutWithin(const ChartControl& chart, const QRectF& target, const ChartFonts& fonts, double noteWidth,
                         const ViewState& view, const ChartLayout* whole, Medium medium)
{
    ChartLayout L;
    L.kind = &chartKindOf(chart.group1().chartType);
    L.medium = medium;
    L.bounds = target.normalized();
    if (L.bounds.width() < 1 || L.bounds.height() < 1) return L;

    const double controlInset = std::min(borderInset(chart.border()), std::min(L.bounds.width(), L.bounds.height()) / 2);
    QRectF inner = L.bounds.adjusted(controlInset, controlInset, -controlInset, -controlInset)
                       .adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (!chart.header().text.empty()) {
        L.header = QRectF(inner.left(), inner.top(), inner.width(), fonts.header.height);
        inner.setTop(L.header.bottom() + kTitleGap);
    }
    if (!chart.footer().text.empty()) {
        L.footer = QRectF(inner.left(), inner.bottom() - fonts.footer.height, inner.width(), fonts.footer.height);
        inner.setBottom(L.footer.top() - kTitleGap);
    }
    const auto takeNoteLine = [&] {
        // Under the chart area, where it names no value and covers none; on two lines where one
        // is too short for it.
        const double height = fonts.tick.height * (noteWidth > inner.width() ? 2 : 1);
        L.note = QRectF(inner.left(), inner.bottom() - height, inner.width(), height);
        inner.setBottom(L.note.top() - kTitleGap);
    };
    bool noteBeside = noteWidth > 0;
    if (noteBeside) {
        // A note longer than the room beside the legend takes a line of its own under both.
        ChartLayout probe;
        probe.kind = L.kind;
        QRectF beside = inner;
        layout::placeLegend(chart, probe, fonts, beside);
        if (noteWidth > beside.width()) {
            takeNoteLine();
            noteBeside = false;
        }
    }
    layout::placeLegend(chart, L, fonts, inner);
    if (noteBeside) takeNoteLine();
    if (inner.width() < 1 || inner.height() < 1) inner = QRectF(inner.topLeft(), QSizeF(1, 1));
    L.chartArea = inner;
    const double areaInset = std::min(borderInset(chart.chartArea().border), std::min(inner.width(), inner.height()) / 2);
    L.chartContent = inner.adjusted(areaInset, areaInset, -areaInset, -areaInset);
    L.view = viewTransform(view, L.chartContent);
    const ChartLayout framed = L;
    L.kind->placePlot(chart, L, fonts, whole);
    layout::placeValueLabels(chart, L, fonts);
    // The value scale reaches beyond the values for labels only when labels are then placed there
    // that were left out without it: labels never cost the chart its scale for nothing.
    if (L.labelsWantRoom && L.kind->hasAxes() && !whole) {
        ChartLayout roomy = framed;
        roomy.scaleRoomForLabels = true;
        roomy.kind->placePlot(chart, roomy, fonts, whole);
        layout::placeValueLabels(chart, roomy, fonts);
        if (roomy.valueLabels.size() > L.valueLabels.size()) return roomy;
    }
    return L;
}

// The room a layout's note takes: none when it has nothing to say or the chart would be too
// small to show beside it.
double noteWidthOf(const ChartLayout& L, const ChartFonts& fonts)
{
    const QString text = chartNoteText(L);
    if (text.isEmpty() || !(L.chartArea.height() > 4 * fonts.tick.height)) return 0;
    return std::max(1.0, fonts.tick.width(text));
}

// Whether the layout's note has the room it needs: none when it says nothing.
bool noteFits(const ChartLayout& L, const ChartFonts& fonts)
{
    const QString text = chartNoteText(L);
    if (text.isEmpty()) return true;
    const double lines = std::round(L.note.height() / fonts.tick.height);
    return !L.note.isEmpty() && fonts.tick.width(text) <= L.note.width() * lines + 0.5;
}

// Lays out with room for a note `width` wide, or as wide as the noted layout's own note when that
// says more (it may count differently).
ChartLayout withNote(const ChartControl& chart, const QRectF& target, const ChartFonts& fonts, double& width,
                     const ViewState& view, const ChartLayout* whole, Medium medium)
{
    ChartLayout L = layoutWithin(chart, target, fonts, width, view, whole, medium);
    if (noteFits(L, fonts)) return L;
    width = std::max(width, fonts.tick.width(chartNoteText(L)));
    return layoutWithin(chart, target, fonts, width, view, whole, medium);
}
}  // namespace

ChartLayout computeLayout(const ChartControl& chart, const QRectF& target, const ChartFonts& fonts, Medium medium)
{
    // The note is decided on the unmoved picture, so that scaling or moving never shifts the chart,
    // unless the moved picture has more to say (categories a zoom leaves unnamed): both are then
    // laid out with room for that.
    ChartLayout L = layoutWithin(chart, target, fonts, 0, ViewState{}, nullptr, medium);
    double note = noteWidthOf(L, fonts);
    if (note > 0) L = withNote(chart, target, fonts, note, ViewState{}, nullptr, medium);
    if (chart.view().isIdentity()) return L;
    ChartLayout moved = layoutWithin(chart, target, fonts, note, chart.view(), &L, medium);
    if (noteFits(moved, fonts)) return moved;
    const double said = noteWidthOf(moved, fonts);
    if (said <= 0) return moved;  // too small a chart to say it
    note = std::max(note, said);
    L = withNote(chart, target, fonts, note, ViewState{}, nullptr, medium);
    return withNote(chart, target, fonts, note, chart.view(), &L, medium);
}

QStringList noteLines(const ChartLayout& layout, const MeasuredFont& font)
{
    // Wrapped at blanks, as many lines as the note's box holds; the last cut with a mark when the
    // text goes on.
    const int most = std::max(1, int(std::lround(layout.note.height() / font.height)));
    const double width = layout.note.width();
    QStringList lines;
    QString line;
    const QStringList words = chartNoteText(layout).split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString longer = line.isEmpty() ? words[i] : line + QLatin1Char(' ') + words[i];
        if (line.isEmpty() || font.width(longer) <= width + 0.5 || lines.size() + 1 == most) {
            line = longer;
            continue;
        }
        lines << line;
        line = words[i];
    }
    if (!line.isEmpty()) lines << line;
    if (!lines.isEmpty() && font.width(lines.back()) > width + 0.5)
        lines.back() = font.metrics.elidedText(lines.back(), Qt::ElideRight, width);
    return lines;
}

QString chartNoteText(const ChartLayout& layout)
{
    QStringList says;
    if (layout.xLabelsEvery > 1)
        says << QStringLiteral("Every %1 category named").arg(ordinal(layout.xLabelsEvery));
    if (layout.valueLabels.size() < size_t(layout.labelsWanted))
        says << QStringLiteral("Labels on %1 of %2 values").arg(layout.valueLabels.size()).arg(layout.labelsWanted);
    if (says.isEmpty()) return {};
    // A window can be enlarged; a page or a file was laid out for its size already.
    return says.join(QStringLiteral("; ")) +
           (layout.medium == Medium::Screen ? QStringLiteral(": enlarge the window or View Data") : QString());
}

}  // namespace kg::control
