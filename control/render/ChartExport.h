#pragma once
// The control's current picture as an image or a file, for the rest of the program (the render
// command, the window's copies). The file format follows the extension: .png, .svg or .pdf, .csv
// for the charted values, or .xlsx for a workbook with the values and a chart of them.
//
//   kg::control::exportChart(chart, "/tmp/sales.svg", QSize(800, 600));
#include <QImage>
#include <QSize>
#include <string>

#include "control/model/ChartControl.h"
#include "control/model/ChartOrigin.h"

namespace kg::control {

// Largest picture side accepted, in pixels.
constexpr int kMostExportSide = 16384;

// Largest scale: device pixels per picture pixel.
constexpr int kMostExportScale = 4;

// The chart painted on an RGB image of `size`, in `scale` times the pixels each way with the same
// layout (for high-density screens and print-quality pictures). Error 5 for a size outside 1 to
// kMostExportSide pixels, scale included, or a scale outside 1 to kMostExportScale.
QImage renderImage(const ChartControl& chart, QSize size, int scale = 1);

// Whether `path` ends in an extension exportChart writes (.png, .svg, .pdf, .csv or .xlsx, in any case).
bool isExportFormat(const std::string& path);

// Writes the chart at `size` (pixels at 96 dpi; a PDF page of that size) to `path`; a PNG in
// `scale` times the pixels, SVG and PDF being sharp at any scale. The file
// appears whole or not at all: it is written beside the target and renamed. An unknown
// extension is Error 5; a file that cannot be written is Error 75; both name the file.
// `phaseDone`, when given, is told "paint", "encode" and "write" as each ends (for timing).
// `origin`, asked only for a workbook, tells its About sheet where the chart came from.
void exportChart(const ChartControl& chart, const std::string& path, QSize size, int scale = 1,
                 void (*phaseDone)(const char* phase) = nullptr, ChartOrigin (*origin)() = nullptr);

}  // namespace kg::control
