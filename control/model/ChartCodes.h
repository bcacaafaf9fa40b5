#pragma once
// The codes the chart object sets on the control as numbers: chart types, border styles, axis
// title presentation and annotation, how a chart label is attached and where the legend stands.
// The control stores the numbers as given; these name the ones it draws.
#include <cstdint>

namespace kg::control {

// Chart type codes of chart group 1.
enum ChartType : int16_t {
    kPlot = 1,  // lines through the points
    kBar = 2,   // bars, side by side per point
    kPie = 3,   // one slice per series
    kArea = 5,  // lines with the area below filled
};

// Border style codes of the control, the chart area and the value labels.
enum BorderStyleCode : int {
    kBorderNone = 0,
    kBorderPlain = 1,
    kBorderEtchedIn = 2,
    kBorderEtchedOut = 3,
    kBorderShadow = 4,    // the chart area's and the value labels'
    kBorderBevelIn = 5,
    kBorderBevelOut = 6,  // the control's
};

// How an axis title is presented.
enum AxisPresentation : int {
    kTitleHorizontal = 1,
    kTitleRotatedUp = 2,  // turned to read upwards
};
// What annotates an axis; any code other than kAnnotatePointLabels gives numbers (point numbers on X).
enum AnnotationMethod : int {
    kAnnotateValues = 0,
    kAnnotatePointLabels = 2,  // the point labels of chart group 1
};

// How a chart label is attached; labels attached otherwise are not drawn.
enum AttachMethod : int {
    kAttachNone = 0,
    kAttachToDataPoint = 2,  // by series and point index
};

// Where the legend is placed.
enum LegendPlacement : int {
    kLegendEast = 17,  // to the right of the plot, centred
};

}  // namespace kg::control
