/*
 * Paints a chart control in a fixed order: the control's border and face, the header and footer,
 * the note, the legend, the chart area's border, and last the plot and value labels. The plot and
 * labels are clipped to the chart area's content and drawn under the layout's view transform. The
 * overload given only a target measures fonts and computes the layout itself; the other takes both
 * from the caller. A PaintContext carries the painter, chart, layout, fonts and a line scale to
 * the painting steps, and a failed chart is painted as its failure instead.
 */
#include "control/render/ChartPainter.h"

#include <QPainter>
#include <cmath>

#include "control/render/Borders.h"
#include "control/render/ChartKind.h"
#include "control/render/ChartLayout.h"
#include "control/render/ChartText.h"
#include "control/render/Colors.h"
#include "control/render/PaintContext.h"

namespace kg::control {

QPen PaintContext::thinPen(const QColor& color, double width) const
{
    // A cosmetic pen's width is in device pixels, so the line scale is multiplied in to make thin
    // lines grow with the painter's scaling.
    QPen pen(color, width * lineScale);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawTextAt(QPainter& p, const MeasuredFont& f, double x, double top, const QString& text)
{
    if (text.isEmpty()) return;
    p.setFont(f.font);
    // `top` is the text's top edge; the baseline lies one ascent below it.
    p.drawText(QPointF(x, top + f.ascent), text);
}

void drawTextCentred(QPainter& p, const MeasuredFont& f, const QRectF& box, const QString& text)
{
    if (text.isEmpty()) return;
    // Too long for its box, a caption keeps its beginning, where its subject is named, and shows
    // that it goes on.
    const QString shown = f.width(text) > box.width() + 0.5 ? f.metrics.elidedText(text, Qt::ElideRight, box.width())
                                                            : text;
    // Centred on the width of the shown (possibly elided) text, not the original.
    drawTextAt(p, f, box.center().x() - f.width(shown) / 2, box.center().y() - f.height / 2, shown);
}

namespace {
double lineScaleOf(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    // The square root of the determinant's magnitude is the mean scale: a painter scaled 3.125 on
    // both axes gives a determinant of about 9.77 and a scale of 3.125.
    const double s = std::sqrt(std::fabs(t.determinant()));
    return std::isfinite(s) && s > 0 ? s : 1.0;
}

void paintTitles(const PaintContext& ctx)
{
    QPainter& p = ctx.painter;
    p.setPen(Qt::black);
    if (!ctx.layout.header.isEmpty())
        drawTextCentred(p, ctx.fonts.header, ctx.layout.header, displayText(ctx.chart.header().text));
    if (!ctx.layout.footer.isEmpty())
        drawTextCentred(p, ctx.fonts.footer, ctx.layout.footer, displayText(ctx.chart.footer().text));
}
}  // namespace

void paintChart(const ChartControl& chart, QPainter& painter, const QRectF& target)
{
    const ChartFonts fonts(chart);
    paintChart(chart, painter, computeLayout(chart, target, fonts), fonts);
}

void paintChart(const ChartControl& chart, QPainter& painter, const ChartLayout& layout, const ChartFonts& fonts)
{
    // A target under one pixel in either direction paints nothing.
    if (layout.bounds.width() < 1 || layout.bounds.height() < 1) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (chart.failure()) {
        paintFailure(chart, painter, layout.bounds, fonts);
        painter.restore();
        return;
    }
    PaintContext ctx{painter, chart, layout, fonts, lineScaleOf(painter)};

    const QColor face = toQColor(chart.backgroundColor());
    painter.setClipRect(layout.bounds, Qt::IntersectClip);
    paintBorder(painter, layout.bounds, chart.border(), face, face);
    paintTitles(ctx);
    paintNote(ctx);
    paintLegend(ctx);

    const QColor areaColor = toQColor(chart.chartArea().backgroundColor);
    paintBorder(painter, layout.chartArea, chart.chartArea().border, areaColor, areaColor);

    // A second save keeps the clip and view transform to the plot and labels, so the titles, note
    // and legend above stay unscaled.
    painter.save();
    painter.setClipRect(layout.chartContent, Qt::IntersectClip);
    painter.setTransform(layout.view, true);
    layout.kind->paintPlot(ctx);
    paintValueLabels(ctx);
    painter.restore();
    painter.restore();
}

}  // namespace kg::control
