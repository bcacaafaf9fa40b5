/*
 * Behaviour shared by the charts drawn against axes. Layout goes to placeAxesAndPlot with the
 * subclass's seriesAreBodies flag, and painting draws the axes first, then the subclass's series
 * on top. Focus rows and the text description are built from the chart data and the finished
 * layout.
 */
#include "control/render/CartesianKind.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "control/render/LayoutParts.h"
#include "control/render/PaintContext.h"

namespace kg::control {

void CartesianKind::placePlot(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts,
                              const ChartLayout* whole) const
{
    layout::placeAxesAndPlot(chart, L, fonts, whole, seriesAreBodies());
}

void CartesianKind::paintPlot(const PaintContext& ctx) const
{
    paintAxes(ctx);
    // A scaled or moved view shows part of the ranges: what lies beyond them stays off the axes.
    QPainter& painter = ctx.painter;
    painter.save();
    // The clip is set only for a scaled or moved view; save and restore keep it from reaching
    // anything painted later.
    if (!ctx.chart.view().isIdentity()) painter.setClipRect(ctx.layout.seriesArea(), Qt::IntersectClip);
    paintSeries(ctx);
    painter.restore();
}

std::vector<FocusRow> CartesianKind::focusRows(const ChartControl& chart, const ChartLayout& L) const
{
    std::vector<FocusRow> rows;
    const ChartData& data = chart.data();
    for (int32_t s = 1; s <= data.seriesCount(); ++s) {
        FocusRow row{s, 0, labelOrNumbered(chart.group1().seriesLabels, s, "Series"), {}, {}};
        const std::vector<double>& ys = data.ys(s);
        // Values past the layout's X positions and non-finite values are skipped, and a series
        // left with none gets no row, so row series numbers can have gaps.
        const size_t n = std::min(ys.size(), L.xPositions.size());
        for (size_t i = 0; i < n; ++i)
            if (std::isfinite(ys[i])) row.values.push_back(ChartHit{s, int32_t(i + 1), ys[i]});
        if (!row.values.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

QRectF CartesianKind::labelArea(const ChartLayout& L) const { return L.seriesArea(); }

QString CartesianKind::describe(const ChartControl& chart, const ChartLayout& L, size_t shownSeries) const
{
    QString text = QStringLiteral(", ") + countedText(shownSeries, "series", "series") + QStringLiteral(", ") +
                   countedText(L.xPositions.size(), "point", "points");
    const QString y = displayText(chart.chartArea().y.title).simplified();
    const QString x = displayText(chart.chartArea().x.title).simplified();
    // Each end of the range is formatted with the scale's step.
    text += QStringLiteral("; Y axis ") + (y.isEmpty() ? QString() : y + QStringLiteral(", ")) +
            tickText(L.yScale.min, L.yScale.step) + QStringLiteral(" to ") + tickText(L.yScale.max, L.yScale.step);
    if (L.rightAxis) {
        // Named by the captions of the series read against it.
        const std::vector<std::string>& labels = chart.group1().seriesLabels;
        QStringList named;
        // Bounded by both the series count and the caption list; series read against the right
        // axis with no caption are left out, and with none named only the range follows.
        for (int32_t s = 1; s <= chart.data().seriesCount() && size_t(s) <= labels.size(); ++s)
            if (chart.group1().axisOf(s) == ValueAxis::Right && !labels[size_t(s - 1)].empty())
                named << displayText(labels[size_t(s - 1)]).simplified();
        const QString second = named.join(QStringLiteral(", "));
        text += QStringLiteral("; right axis ") + (second.isEmpty() ? QString() : second + QStringLiteral(", ")) +
                tickText(L.rightScale.min, L.rightScale.step) + QStringLiteral(" to ") +
                tickText(L.rightScale.max, L.rightScale.step);
    }
    // The X axis is named by its title alone, with no range.
    if (!x.isEmpty()) text += QStringLiteral("; X axis ") + x;
    return text;
}

}  // namespace kg::control
