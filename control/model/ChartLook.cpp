/*
 * Applies the fixed appearance through the control's setters. Titles keep their texts but take a
 * bold 10-point font, and the control, chart area and plot area get set colours and borders.
 */
#include "control/model/ChartLook.h"

namespace kg::control {

namespace {
// Windows colour values.
constexpr OleColor kControlBackground = 12763842;   // grey 194,194,194
constexpr OleColor kChartAreaBackground = 11788021; // wheat 245,222,179
constexpr OleColor kPlotAreaBackground = 13495295;  // 255,235,205
constexpr Font kTitleFont{10, true};

Title withFont(Title title)
{
    title.font = kTitleFont;
    return title;
}
}  // namespace

void applyChartLook(ChartControl& c)
{
    c.setHeader(withFont(c.header()));
    c.setFooter(withFont(c.footer()));
    c.setBackgroundColor(kControlBackground);
    c.setBorder({kBorderBevelOut, 7});
    c.setChartAreaBackground(kChartAreaBackground);
    c.setPlotArea({kPlotAreaBackground, true});
    c.setChartAreaBorder({kBorderShadow, 2});
}

}  // namespace kg::control
