#include "control/render/ChartWords.h"

#include "control/render/ChartKind.h"
#include "core/Error.h"

namespace kg::control {

QString countedText(size_t n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString hitText(const ChartControl& chart, const ChartHit& hit)
{
    return chartKindOf(chart.group1().chartType).valueName(chart, hit);
}

QString chartDescription(const ChartControl& chart, const ChartLayout& layout)
{
    if (const std::optional<DrawFailure>& failure = chart.failure())
        return QString::fromStdString(errorText(failure->number, failure->description));
    const ChartData& data = chart.data();
    size_t shown = 0, off = 0;
    for (int32_t s = 1; s <= data.seriesCount(); ++s) (data.isSeriesShown(s) ? shown : off) += 1;
    const ChartKind& kind = *layout.kind;
    QString text = QLatin1String(kind.name()) + kind.describe(chart, layout, shown);
    if (off > 0)
        text += QStringLiteral("; ") + countedText(off, kind.seriesNoun(false), kind.seriesNoun(true)) +
                QStringLiteral(" switched off");
    return text;
}

}  // namespace kg::control
