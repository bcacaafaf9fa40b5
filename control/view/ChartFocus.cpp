#include "control/view/ChartFocus.h"

#include <QPainter>
#include <Qt>
#include <algorithm>
#include <cmath>

#include "control/render/ChartText.h"

namespace kg::control {

namespace {
constexpr double kMarkGap = 3;      // between a bar and its mark
constexpr double kMarkRadius = 7;   // of the ring around a marker

QString seriesName(const ChartControl& chart, int32_t series)
{
    return labelOrNumbered(chart.group1().seriesLabels, series, "Series");
}

// Where `hit` sits in `rows`, as (row, column).
std::optional<std::pair<size_t, size_t>> find(const std::vector<FocusRow>& rows, const ChartHit& hit)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].values.size(); ++c)
            if (rows[r].values[c].series == hit.series && rows[r].values[c].point == hit.point) return std::pair{r, c};
    return std::nullopt;
}

size_t wrap(size_t at, int by, size_t count) { return size_t((int64_t(at) + by + int64_t(count)) % int64_t(count)); }

// The pie above (below, when `down`) pie `r` in its column of the grid, round to the column's
// other end; `r` itself when the column holds no other.
size_t pieAbove(const std::vector<FocusRow>& rows, size_t r, bool down)
{
    const QPointF here = rows[r].centre;
    std::optional<size_t> next, roundTo;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == r || std::fabs(rows[i].centre.x() - here.x()) > 0.5) continue;
        const double ahead = down ? rows[i].centre.y() - here.y() : here.y() - rows[i].centre.y();
        const auto distance = [&](size_t k) { return std::fabs(rows[k].centre.y() - here.y()); };
        if (ahead > 0.5 && (!next || ahead < distance(*next))) next = i;
        if (ahead < -0.5 && (!roundTo || -ahead > distance(*roundTo))) roundTo = i;
    }
    return next ? *next : roundTo ? *roundTo : r;
}
}  // namespace

std::vector<FocusRow> focusRows(const ChartControl& chart, const ChartLayout& layout)
{
    std::vector<FocusRow> rows;
    if (chart.failure()) return rows;  // a failure is shown in place of the values
    const ChartData& data = chart.data();
    if (layout.kind == ChartKind::Pie) {
        // A single pie is named as its tips name it: by the first series label when the point
        // labels name the slices; small multiples by their captions.
        const ChartGroup& g = chart.group1();
        const size_t count = size_t(std::max(0, data.seriesCount()));
        const bool byPointLabels = std::min(g.pointLabels.size(), count) > std::min(g.seriesLabels.size(), count);
        for (const PieGeometry& pie : layout.pies) {
            FocusRow row{0, pie.point, pie.caption, {}, pie.centre};
            if (layout.pies.size() == 1)
                row.name = byPointLabels && !g.seriesLabels.empty() ? displayText(g.seriesLabels[0]) : QString();
            if (row.name.isEmpty())
                row.name = layout.pies.size() == 1 ? QStringLiteral("Pie") : QStringLiteral("Point %1").arg(pie.point);
            for (const PieSlice& s : pie.slices) row.values.push_back(ChartHit{s.series, pie.point, s.value});
            if (!row.values.empty()) rows.push_back(std::move(row));
        }
        return rows;
    }
    for (int32_t s = 1; s <= data.seriesCount(); ++s) {
        FocusRow row{s, 0, seriesName(chart, s), {}, {}};
        const std::vector<double>& ys = data.ys(s);
        const size_t n = std::min(ys.size(), layout.xPositions.size());
        for (size_t i = 0; i < n; ++i)
            if (std::isfinite(ys[i])) row.values.push_back(ChartHit{s, int32_t(i + 1), ys[i]});
        if (!row.values.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<ChartHit> stepFrom(const std::vector<FocusRow>& rows, const std::optional<ChartHit>& from, int key)
{
    const bool known = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
                       key == Qt::Key_Home || key == Qt::Key_End;
    if (!known || rows.empty()) return std::nullopt;
    const auto at = from ? find(rows, *from) : std::nullopt;
    if (!at) return key == Qt::Key_End ? rows.front().values.back() : rows.front().values.front();
    const auto [r, c] = *at;
    const std::vector<ChartHit>& row = rows[r].values;
    const bool pies = rows[r].point != 0;
    switch (key) {
    case Qt::Key_Left:
        // Past a pie's first or last slice, on to the neighbouring pie in reading order.
        if (pies && c == 0) return rows[wrap(r, -1, rows.size())].values.back();
        return row[wrap(c, -1, row.size())];
    case Qt::Key_Right:
        if (pies && c + 1 == row.size()) return rows[wrap(r, 1, rows.size())].values.front();
        return row[wrap(c, 1, row.size())];
    case Qt::Key_Home: return row.front();
    case Qt::Key_End: return row.back();
    default: break;
    }
    // Another row: the same point of another series, or the same slice of another pie.
    const std::vector<ChartHit>& next =
        rows[pies ? pieAbove(rows, r, key == Qt::Key_Down) : wrap(r, key == Qt::Key_Up ? -1 : 1, rows.size())].values;
    const ChartHit& was = row[c];
    for (const ChartHit& h : next)
        if (rows[r].point == 0 ? h.point == was.point : h.series == was.series) return h;
    return next[std::min(c, next.size() - 1)];
}

QPainterPath focusOutline(const ChartControl& chart, const ChartLayout& layout, const ChartHit& hit)
{
    QPainterPath path;
    switch (layout.kind) {
    case ChartKind::Pie: {
        for (const PieGeometry& pie : layout.pies) {
            if (pie.point != hit.point) continue;
            for (const PieSlice& s : pie.slices)
                if (s.series == hit.series) path.addPath(pie.slicePath(s));
        }
        break;
    }
    case ChartKind::Bar: {
        const QRectF r = layout.barRect(chart, hit.series, hit.point);
        if (r.isNull()) return path;
        path.addRect(r.united(r.translated(layout.barDepth)).adjusted(-kMarkGap, -kMarkGap, kMarkGap, kMarkGap));
        break;
    }
    default: {
        const std::vector<double>& ys = chart.data().ys(hit.series);
        if (hit.point < 1 || size_t(hit.point) > std::min(ys.size(), layout.xPositions.size())) return path;
        const double y = ys[size_t(hit.point - 1)];
        if (!std::isfinite(y)) return path;
        // The ring keeps its size at any zoom: it is drawn around the point's place on screen.
        QPainterPath ring;
        const QPointF at = layout.valuePoint(hit.series, hit.point, y);
        ring.addEllipse(layout.view.map(at), kMarkRadius, kMarkRadius);
        return ring;
    }
    }
    return layout.view.map(path);
}

void paintFocusMark(QPainter& painter, const ChartLayout& layout, const QPainterPath& outline)
{
    if (outline.isEmpty()) return;
    painter.save();
    painter.setClipRect(layout.chartContent);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline);
    painter.setPen(QPen(QColor(0x10, 0x10, 0x10), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline);
    painter.restore();
}

bool ChartFocus::step(int key, const ChartLayout& layout)
{
    const std::optional<ChartHit> next = stepFrom(focusRows(chart_, layout), current(layout), key);
    if (!next) return false;
    at_ = next;
    return true;
}

std::optional<ChartHit> ChartFocus::current(const ChartLayout& layout) const
{
    if (!at_) return std::nullopt;
    const std::vector<FocusRow> rows = focusRows(chart_, layout);
    const auto at = find(rows, *at_);
    if (!at) return std::nullopt;
    return rows[at->first].values[at->second];  // with the value as it is now
}

}  // namespace kg::control
