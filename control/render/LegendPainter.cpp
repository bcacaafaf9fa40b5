// The legend: a framed box of swatches (as the chart's kind draws them) and texts beside the chart area.
#include <QPainter>

#include "control/render/ChartKind.h"
#include "control/render/Colors.h"
#include "control/render/PaintContext.h"

namespace kg::control {

void paintLegend(const PaintContext& ctx)
{
    const ChartLayout& L = ctx.layout;
    if (L.legend.isEmpty()) return;
    QPainter& p = ctx.painter;
    p.fillRect(L.legend.translated(2, 2), QColor(0, 0, 0, 70));
    p.fillRect(L.legend, toQColor(ctx.chart.chartArea().backgroundColor));
    p.setPen(ctx.thinPen(QColor(0x40, 0x40, 0x40)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(L.legend);
    p.setFont(ctx.fonts.legend.font);
    const QColor off = switchedOffGrey();
    for (const LegendItem& item : L.legendItems) {
        // A series switched off keeps its entry, greyed, so that it can be switched on again.
        const bool shown = item.series < 1 || ctx.chart.data().isSeriesShown(item.series);
        if (item.series > 0) L.kind->paintSwatch(ctx, item, shown);
        p.setPen(shown ? QColor(Qt::black) : off);
        if (!item.text.isEmpty()) p.drawText(item.textOrigin, item.text);
    }
}

}  // namespace kg::control
