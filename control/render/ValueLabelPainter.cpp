// Value labels as the layout placed them: a box with the label's text, border and background,
// standing against its own value, so no line is needed to join them; and the note that says how
// many values carry a label when not all could.
#include <QPainter>
#include <algorithm>

#include "control/render/Borders.h"
#include "control/render/Colors.h"
#include "control/render/PaintContext.h"

namespace kg::control {

namespace {
void paintBox(const PaintContext& ctx, const ChartLabel& label, const QRectF& box, double borderWidth)
{
    QPainter& p = ctx.painter;
    const QColor fill = toQColor(label.backgroundColor);
    if (label.border == kBorderShadow || label.border == kBorderPlain || label.border == kBorderNone) {
        if (label.border == kBorderShadow) p.fillRect(box.translated(kLabelShadow, kLabelShadow), QColor(0, 0, 0, 90));
        p.fillRect(box, fill);
        if (label.border != kBorderNone && borderWidth > 0) {
            QPen pen(Qt::black, borderWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2));
        }
    } else {
        paintBorder(p, box, Border{label.border, int(borderWidth)}, fill, fill);
    }
}
}  // namespace

void paintValueLabels(const PaintContext& ctx)
{
    const ChartLayout& L = ctx.layout;
    QPainter& p = ctx.painter;
    const MeasuredFont& f = ctx.fonts.label;
    // Labels keep their places however the view is scaled or moved; those out of view are not drawn.
    bool invertible = false;
    const QTransform back = L.view.inverted(&invertible);
    const QRectF inView = invertible ? back.mapRect(L.chartContent) : L.chartContent;
    for (const PlacedLabel& placed : L.valueLabels) {
        if (!placed.box.adjusted(-5, -5, 5, 5).intersects(inView)) continue;
        const ChartLabel& label = ctx.chart.chartLabels()[placed.label];
        if (placed.leaderFrom) {
            // From the value to the nearest point of the label's box.
            const QPointF from = *placed.leaderFrom;
            const QPointF to(std::clamp(from.x(), placed.box.left(), placed.box.right()),
                             std::clamp(from.y(), placed.box.top(), placed.box.bottom()));
            p.setPen(ctx.thinPen(QColor(0x50, 0x50, 0x50)));
            p.drawLine(from, to);
        }
        const double bw = labelBorderWidth(label);
        paintBox(ctx, label, placed.box, bw);
        p.setPen(Qt::black);
        drawTextAt(p, f, placed.box.left() + bw + kLabelPadX, placed.box.top() + bw + kLabelPadY,
                   displayText(label.text));
    }
}

void paintNote(const PaintContext& ctx)
{
    if (ctx.layout.note.isEmpty()) return;  // a zoomed picture keeps the room, and may have nothing to say
    ctx.painter.setPen(QColor(0x50, 0x50, 0x50));
    const MeasuredFont& f = ctx.fonts.tick;
    double top = ctx.layout.note.top();
    for (const QString& line : noteLines(ctx.layout, f)) {
        drawTextAt(ctx.painter, f, ctx.layout.note.left(), top, line);
        top += f.height;
    }
}

}  // namespace kg::control
