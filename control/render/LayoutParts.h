#pragma once
// The parts of computeLayout, one file each: the legend, the pie, the axes and plot of the
// other chart types, the value labels. Shared by those files and the chart kinds that call them.
#include <QRectF>

#include "control/render/ChartLayout.h"
#include "control/render/ChartText.h"

namespace kg::control::layout {

constexpr double kContentPad = 10;  // inside the chart area
constexpr double kTickMark = 4;     // length of an axis tick
constexpr double kTickGap = 3;      // between a tick mark and its text

// Room that the value labels need around the data points.
struct LabelRoom {
    double above = 0, below = 0;  // pixels needed beyond the highest and lowest data value
    double height = 0;
    bool any = false;
};
LabelRoom valueLabelRoom(const ChartControl& chart, const ChartFonts& fonts);

// A box of `size` centred on (x, y).
inline QRectF centredBox(double x, double y, QSizeF size)
{
    return QRectF(x - size.width() / 2, y - size.height() / 2, size.width(), size.height());
}

// A label reads as its point's while it stays near the point's own share of the axis: centred,
// it may reach halfway over each neighbour's share; drawn off-centre, not past its own.
inline bool withinBand(const ChartLayout& L, const QRectF& box, double x, bool centred)
{
    const double reach = centred ? L.pointSpacing : L.pointSpacing / 2;
    return box.left() >= x - reach && box.right() <= x + reach;
}

// Places the legend at the east side of `inner` and takes its room (and the gap) from it.
void placeLegend(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts, QRectF& inner);
void placePie(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts);
// `whole`, for a scaled or moved view: the layout of the unmoved picture, whose value ranges the
// view narrows.
// `seriesBodies`: in 3-D every series is a body at a depth of its own (plot and area charts).
void placeAxesAndPlot(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts, const ChartLayout* whole,
                      bool seriesBodies);
void placeValueLabels(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts);
// Where the axes' texts (and pie captions) stand, so that value labels keep off them.
std::vector<QRectF> axisTextBoxes(const ChartLayout& L, const ChartFonts& fonts);

}  // namespace kg::control::layout
