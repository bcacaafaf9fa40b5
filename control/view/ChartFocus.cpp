#include "control/view/ChartFocus.h"

#include <QPainter>
#include <Qt>
#include <algorithm>
#include <cmath>

namespace kg::control {

namespace {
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
    if (chart.failure()) return {};  // a failure is shown in place of the values
    return layout.kind->focusRows(chart, layout);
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
    return layout.kind->focusOutline(chart, layout, hit);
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
