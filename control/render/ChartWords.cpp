/*
 * Puts the chart into words. seriesName takes a series' text from its kind's legend texts. hitText
 * names a value through the kind of group 1's chart type. chartDescription gives a failed chart's
 * error text alone; otherwise it counts the shown series, names the hidden ones through
 * seriesName, and joins the kind's name, its description and that list.
 */
#include "control/render/ChartWords.h"

#include <QStringList>

#include "control/render/ChartKind.h"
#include "core/Error.h"

namespace kg::control {

QString countedText(size_t n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString seriesName(const ChartControl& chart, const ChartLayout& layout, int32_t series)
{
    const std::vector<QString> legend = layout.kind->legendTexts(chart);
    // Simplified texts collapse blanks, so an entry of blanks only falls back to "Series n", as
    // does a series outside 1 to the legend's size.
    const QString name = series >= 1 && size_t(series) <= legend.size() ? legend[size_t(series) - 1].simplified() : QString();
    return name.isEmpty() ? QStringLiteral("Series %1").arg(series) : name;
}

QString hitText(const ChartControl& chart, const ChartHit& hit)
{
    // The kind comes from group 1's chart type, not from a layout, so no layout is needed here.
    return chartKindOf(chart.group1().chartType).valueName(chart, hit);
}

QString chartDescription(const ChartControl& chart, const ChartLayout& layout)
{
    if (const std::optional<DrawFailure>& failure = chart.failure())
        return QString::fromStdString(errorText(failure->number, failure->description));
    const ChartData& data = chart.data();
    const ChartKind& kind = *layout.kind;
    size_t shown = 0;
    QStringList off;  // named, so that the reader knows which to bring back
    for (int32_t s = 1; s <= data.seriesCount(); ++s) {
        if (data.isSeriesShown(s))
            ++shown;
        else
            off << seriesName(chart, layout, s);
    }
    QString text = QLatin1String(kind.name()) + kind.describe(chart, layout, shown);
    if (!off.isEmpty())
        text += QStringLiteral("; ") + countedText(size_t(off.size()), kind.seriesNoun(false), kind.seriesNoun(true)) +
                QStringLiteral(" switched off: ") + off.join(QStringLiteral(", "));
    return text;
}

}  // namespace kg::control
