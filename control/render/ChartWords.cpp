#include "control/render/ChartWords.h"

#include <QStringList>
#include <algorithm>

#include "control/render/ChartText.h"
#include "control/render/NiceScale.h"
#include "core/Error.h"

namespace kg::control {

namespace {

const char* kindName(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Plot: return "Line chart";
    case ChartKind::Area: return "Area chart";
    case ChartKind::Pie: return "Pie chart";
    default: return "Bar chart";
    }
}

QString counted(size_t n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

QString hitText(const ChartControl& chart, const ChartHit& hit)
{
    const QString value = valueForPeople(hit.value, true);
    const ChartGroup& g = chart.group1();
    if (chartKindOf(g.chartType) == ChartKind::Pie && pieCount(chart) == 1) {
        // Named as the legend names the slice: from whichever label list covers more slices.
        const size_t count = size_t(std::max(0, chart.data().seriesCount()));
        const bool byPointLabels = std::min(g.pointLabels.size(), count) > std::min(g.seriesLabels.size(), count);
        const QString slice = labelOrNumbered(byPointLabels ? g.pointLabels : g.seriesLabels, hit.series, "Point");
        const QString series = byPointLabels ? labelAt(g.seriesLabels, 1) : QString();
        return (series.isEmpty() ? slice : series + QStringLiteral(", ") + slice) + QStringLiteral(": ") + value;
    }
    const QString series = labelOrNumbered(g.seriesLabels, hit.series, "Series");
    const QString point = labelOrNumbered(g.pointLabels, hit.point, "Point");
    return series + QStringLiteral(", ") + point + QStringLiteral(": ") + value;
}


QString chartDescription(const ChartControl& chart, const ChartLayout& layout)
{
    if (const std::optional<DrawFailure>& failure = chart.failure())
        return QString::fromStdString(errorText(failure->number, failure->description));
    const ChartData& data = chart.data();
    size_t shown = 0, off = 0;
    for (int32_t s = 1; s <= data.seriesCount(); ++s) (data.isSeriesShown(s) ? shown : off) += 1;
    QString text = QLatin1String(kindName(layout.kind));
    if (layout.kind == ChartKind::Pie && layout.pies.size() == 1) {
        text += QStringLiteral(", ") + counted(layout.pies.front().slices.size(), "slice", "slices");
    } else if (layout.kind == ChartKind::Pie) {
        text += QStringLiteral(", ") + counted(layout.pies.size(), "pie", "pies") + QStringLiteral(" of ") +
                counted(shown, "series", "series");
    } else {
        text += QStringLiteral(", ") + counted(shown, "series", "series") + QStringLiteral(", ") +
                counted(layout.xPositions.size(), "point", "points");
        const QString y = displayText(chart.chartArea().y.title).simplified();
        const QString x = displayText(chart.chartArea().x.title).simplified();
        text += QStringLiteral("; Y axis ") + (y.isEmpty() ? QString() : y + QStringLiteral(", ")) +
                tickText(layout.yScale.min, layout.yScale.step) + QStringLiteral(" to ") +
                tickText(layout.yScale.max, layout.yScale.step);
        if (layout.rightAxis) {
            // Named by the captions of the series read against it.
            const std::vector<std::string>& labels = chart.group1().seriesLabels;
            QStringList named;
            for (int32_t s = 1; s <= chart.data().seriesCount() && size_t(s) <= labels.size(); ++s)
                if (chart.group1().axisOf(s) == ValueAxis::Right && !labels[size_t(s - 1)].empty())
                    named << displayText(labels[size_t(s - 1)]).simplified();
            const QString second = named.join(QStringLiteral(", "));
            text += QStringLiteral("; right axis ") + (second.isEmpty() ? QString() : second + QStringLiteral(", ")) +
                    tickText(layout.rightScale.min, layout.rightScale.step) + QStringLiteral(" to ") +
                    tickText(layout.rightScale.max, layout.rightScale.step);
        }
        if (!x.isEmpty()) text += QStringLiteral("; X axis ") + x;
    }
    if (off > 0) {
        const bool pie = layout.kind == ChartKind::Pie;
        text += QStringLiteral("; ") + counted(off, pie ? "slice" : "series", pie ? "slices" : "series") +
                QStringLiteral(" switched off");
    }
    return text;
}

}  // namespace kg::control
