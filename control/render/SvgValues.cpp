#include "control/render/SvgValues.h"

#include <cmath>

#include "control/render/ChartText.h"
#include "control/render/ChartWords.h"

namespace kg::control {

namespace {
constexpr double kPointReach = 6;  // around a point of a line, as far as the mouse finds it
// Beyond this many values no reader goes through them one by one; the description and the CSV
// export say them, and the file stays the picture's size.
constexpr int64_t kMostNamedValues = 20000;

QString number(double v) { return QString::number(v, 'f', 2); }

QString rectElement(const QRectF& r)
{
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\">")
        .arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()));
}

QString sliceElement(const PieGeometry& pie, const PieSlice& slice)
{
    QString d;
    for (const QPointF& p : pie.slicePath(slice).toFillPolygon())
        d += (d.isEmpty() ? QStringLiteral("M") : QStringLiteral(" L")) + number(p.x()) + QLatin1Char(' ') + number(p.y());
    return QStringLiteral("<path d=\"%1 Z\">").arg(d);
}

// The opening tag of the shape over the value (series, point), or empty when it is not on show.
QString shapeOf(const ChartControl& chart, const ChartLayout& L, int32_t series, int32_t point, double value)
{
    switch (L.kind) {
    case ChartKind::Bar: {
        const QRectF r = L.barRect(chart, series, point);
        return r.isNull() ? QString() : rectElement(r.united(r.translated(L.barDepth)));
    }
    case ChartKind::Pie:
        for (const PieGeometry& pie : L.pies)
            for (const PieSlice& s : pie.slices)
                if (pie.point == point && s.series == series) return sliceElement(pie, s);
        return {};
    default: {
        if (size_t(point) > L.xPositions.size()) return {};
        const QPointF at = L.valuePoint(series, point, value);
        return rectElement(QRectF(at.x() - kPointReach, at.y() - kPointReach, 2 * kPointReach, 2 * kPointReach));
    }
    }
}
}  // namespace

QString svgValueTitles(const ChartControl& chart, const ChartLayout& layout)
{
    if (chart.failure()) return {};
    const ChartData& data = chart.data();
    int64_t values = 0;
    for (int32_t s = 1; s <= data.seriesCount(); ++s) values += data.isSeriesShown(s) ? data.pointCount(s) : 0;
    if (values > kMostNamedValues) return {};
    const std::vector<QString> captions = legendTexts(chart, layout.kind);
    QString out = QStringLiteral("<g id=\"values\" fill=\"none\" stroke=\"none\" pointer-events=\"all\">\n");
    for (int32_t s = 1; s <= data.seriesCount(); ++s) {
        if (!data.isSeriesShown(s)) continue;
        QString shapes;
        const std::vector<double>& ys = data.ys(s);
        for (size_t i = 0; i < ys.size(); ++i) {
            if (!std::isfinite(ys[i])) continue;
            const int32_t p = int32_t(i + 1);
            const QString shape = shapeOf(chart, layout, s, p, ys[i]);
            if (shape.isEmpty()) continue;
            const QString name = hitText(chart, ChartHit{s, p, ys[i]}).simplified().toHtmlEscaped();
            shapes += shape + QStringLiteral("<title>") + name + QStringLiteral("</title></") +
                      shape.mid(1, shape.indexOf(QLatin1Char(' ')) - 1) + QStringLiteral(">\n");
        }
        if (shapes.isEmpty()) continue;
        const QString caption = size_t(s) <= captions.size() && !captions[size_t(s - 1)].isEmpty()
                                    ? captions[size_t(s - 1)]
                                    : QStringLiteral("Series %1").arg(s);
        out += QStringLiteral("<g><title>") + caption.simplified().toHtmlEscaped() + QStringLiteral("</title>\n") +
               shapes + QStringLiteral("</g>\n");
    }
    return out + QStringLiteral("</g>\n");
}

}  // namespace kg::control
