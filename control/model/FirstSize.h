#pragma once
// The chart window's first inner size in pixels, 6756 x 3732 twips at 15 twips a pixel: the size
// the control's view asks for, and the size a chart that no view has shown is printed at.

namespace kg::control {

constexpr int kFirstChartWidth = 450, kFirstChartHeight = 249;

}  // namespace kg::control
