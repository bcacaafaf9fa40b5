#pragma once
// What every part of the painter works with: the painter, the model, its layout and its fonts.
#include <QPainter>
#include <optional>
#include <vector>

#include "control/model/ChartControl.h"
#include "control/render/ChartLayout.h"
#include "control/render/ChartText.h"

namespace kg::control {

struct PaintContext {
    QPainter& painter;
    const ChartControl& chart;
    const ChartLayout& layout;
    const ChartFonts& fonts;
    // Device pixels per logical pixel at the start of the paint (a printer page is painted at
    // the chart's logical size and scaled): thin lines are cosmetic, so they need this to keep
    // their width on every device while staying on the fast path.
    double lineScale = 1;

    QPen thinPen(const QColor& color, double width = 1) const;
};

// Plot area walls, grid lines, axes and their texts (bar, plot and area charts).
void paintAxes(const PaintContext& ctx);
void paintBars(const PaintContext& ctx);
void paintLines(const PaintContext& ctx, bool filled);
// A legend swatch of a plot's series: a stretch of its line with its marker, as the plot draws them.
void paintLineSwatch(const PaintContext& ctx, const QRectF& box, int32_t series, bool shown);
void paintPie(const PaintContext& ctx);
void paintValueLabels(const PaintContext& ctx);
// Below the chart area: how many values carry a label, when not all could.
void paintNote(const PaintContext& ctx);
void paintLegend(const PaintContext& ctx);
// In place of the chart: the failure of the request that meant to draw it.
void paintFailure(const ChartControl& chart, QPainter& p, const QRectF& bounds, const ChartFonts& fonts);


// Text drawn with its left end at `x` and its box's top at `top` (one text item per call, so a
// vector output keeps each text whole).
void drawTextAt(QPainter& p, const MeasuredFont& f, double x, double top, const QString& text);
// Centred in `box`; cut to its width with a mark where longer.
void drawTextCentred(QPainter& p, const MeasuredFont& f, const QRectF& box, const QString& text);

}  // namespace kg::control
