#pragma once
// The settings the chart object makes on the control, as value classes: read one, change a
// member, set it back. Titles and their fonts, borders, the axes, the 3-D view, the plot and chart
// areas, and the legend.
#include <cstdint>
#include <string>

#include "control/model/ChartCodes.h"
#include "control/model/OleColor.h"
#include "control/model/ValueEquality.h"

namespace kg::control {

struct Border {
    int style = 0;  // a BorderStyleCode
    int width = 0;
};
KG_VALUE_EQUALITY(Border, v.style, v.width)

struct Font {
    double size = 10;  // points
    bool bold = false;
};
KG_VALUE_EQUALITY(Font, v.size, v.bold)

struct Title {
    std::string text;
    Font font;
};
KG_VALUE_EQUALITY(Title, v.text, v.font)

struct Axis {
    std::string title;
    int presentationCode = 1;  // an AxisPresentation
    int annotationMethod = 0;  // an AnnotationMethod
    // Axis zoom: when set, the axis runs from min to max instead of its automatic range.
    bool hasFixedRange = false;
    double min = 0, max = 0;
};
KG_VALUE_EQUALITY(Axis, v.title, v.presentationCode, v.annotationMethod, v.hasFixedRange, v.min, v.max)

struct View3D {
    int32_t rotation = 0;
    int32_t elevation = 0;
    int32_t depth = 0;
    bool isFlat() const { return depth == 0 || (rotation == 0 && elevation == 0); }
};
KG_VALUE_EQUALITY(View3D, v.rotation, v.elevation, v.depth)

struct PlotArea {
    OleColor backgroundColor = 0xFFFFFF;
    bool isShown = false;  // the plot area switch: paint its own background
};
KG_VALUE_EQUALITY(PlotArea, v.backgroundColor, v.isShown)

struct ChartArea {
    OleColor backgroundColor = 0xFFFFFF;
    Border border;
    PlotArea plotArea;
    Axis x, y;
    View3D view3D;
};
KG_VALUE_EQUALITY(ChartArea, v.backgroundColor, v.border, v.plotArea, v.x, v.y, v.view3D)

// The legend; the gaps are pixels at 96 dpi.
struct Legend {
    bool isShown = false;
    int placement = kLegendEast;  // a LegendPlacement
    int gapToPlot = 10;     // between the legend and the plot
    int gapBetween = 10;    // between entries
};
KG_VALUE_EQUALITY(Legend, v.isShown, v.placement, v.gapToPlot, v.gapBetween)

}  // namespace kg::control
