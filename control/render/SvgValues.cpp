/*
 * Builds the SVG text that names each shown value for a reader. svgValueTitles counts the shown
 * values and gives up past a limit, then asks the chart kind for one opening tag per finite value,
 * closes it with a title naming the value, and groups each series' shapes under its caption.
 * svgRectTag and svgPathTag make the tags those kinds return.
 */
#include "control/render/SvgValues.h"

#include <cmath>

#include "control/render/ChartKind.h"
#include "control/render/ChartText.h"
#include "control/render/ChartWords.h"

namespace kg::control {

namespace {
// Beyond this many values no reader goes through them one by one; the description and the CSV
// export say them, and the file stays the picture's size.
constexpr int64_t kMostNamedValues = 20000;

// Fixed two decimals, so 3.14159 is written "3.14".
QString svgNumber(double v) { return QString::number(v, 'f', 2); }
}  // namespace

QString svgRectTag(const QRectF& r)
{
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\">")
        .arg(svgNumber(r.x()), svgNumber(r.y()), svgNumber(r.width()), svgNumber(r.height()));
}

QString svgPathTag(const QPolygonF& outline)
{
    QString d;
    // The first point moves and the rest draw lines: (0,0),(10,5) gives "M0.00 0.00 L10.00 5.00",
    // closed by " Z".
    for (const QPointF& p : outline)
        d += (d.isEmpty() ? QStringLiteral("M") : QStringLiteral(" L")) + svgNumber(p.x()) + QLatin1Char(' ') +
             svgNumber(p.y());
    return QStringLiteral("<path d=\"%1 Z\">").arg(d);
}

QString svgValueTitles(const ChartControl& chart, const ChartLayout& layout)
{
    if (chart.failure()) return {};
    const ChartData& data = chart.data();
    int64_t values = 0;
    // Counted first, so a chart past the limit builds no text at all.
    for (int32_t s = 1; s <= data.seriesCount(); ++s) values += data.isSeriesShown(s) ? data.pointCount(s) : 0;
    if (values > kMostNamedValues) return {};
    const std::vector<QString> captions = layout.kind->legendTexts(chart);
    QString out = QStringLiteral("<g id=\"values\" fill=\"none\" stroke=\"none\" pointer-events=\"all\">\n");
    for (int32_t s = 1; s <= data.seriesCount(); ++s) {
        if (!data.isSeriesShown(s)) continue;
        QString shapes;
        const std::vector<double>& ys = data.ys(s);
        for (size_t i = 0; i < ys.size(); ++i) {
            // The point number stays i + 1, so a skipped value does not shift the numbers of later
            // points.
            if (!std::isfinite(ys[i])) continue;
            const int32_t p = int32_t(i + 1);
            const QString shape = layout.kind->svgShape(chart, layout, s, p, ys[i]);
            if (shape.isEmpty()) continue;
            const QString name = hitText(chart, ChartHit{s, p, ys[i]}).simplified().toHtmlEscaped();
            // The closing tag's name is the opening tag's up to its first space: "<rect x=…"
            // closes with "</rect>".
            shapes += shape + QStringLiteral("<title>") + name + QStringLiteral("</title></") +
                      shape.mid(1, shape.indexOf(QLatin1Char(' ')) - 1) + QStringLiteral(">\n");
        }
        if (shapes.isEmpty()) continue;
        // The legend text of series s is at s - 1; a missing or empty one falls back to "Series
        // s".
        const QString caption = size_t(s) <= captions.size() && !captions[size_t(s - 1)].isEmpty()
                                    ? captions[size_t(s - 1)]
                                    : QStringLiteral("Series %1").arg(s);
        out += QStringLiteral("<g><title>") + caption.simplified().toHtmlEscaped() + QStringLiteral("</title>\n") +
               shapes + QStringLiteral("</g>\n");
    }
    return out + QStringLiteral("</g>\n");
}

}  // namespace kg::control
