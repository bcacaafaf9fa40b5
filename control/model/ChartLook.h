#pragma once
// The look the chart object gives every chart: grey control with a raised border, wheat chart
// area with a shadow, a light plot area, titles in bold 10 point. One function, so the chart
// object, the benchmarks and the render tests draw the same face.
#include "control/model/ChartControl.h"

namespace kg::control {

// Title fonts, colours, borders and the plot area switch; texts, axes and data stay as they are.
void applyChartLook(ChartControl& chart);

}  // namespace kg::control
