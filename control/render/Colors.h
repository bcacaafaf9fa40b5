#pragma once
// Colours of the chart: the model's Windows colour values as Qt colours, and the series palette.
#include <QColor>

#include "control/model/ChartControl.h"

namespace kg::control {

QColor toQColor(OleColor c);

// Colour of series (or pie slice) `index`, counted from 1; the palette repeats after its last entry.
// Every drawing and export asks this one table.
QColor seriesColor(int index);
int seriesPaletteSize();

// A legend entry of a series switched off: its swatch's edge and its text.
inline QColor switchedOffGrey() { return QColor(0xA0, 0xA0, 0xA0); }

// The shade of `c` used for the faces of a 3-D body that turn away from the light.
QColor sideShade(const QColor& c);
QColor topShade(const QColor& c);

// How far apart two colours stand in lightness, as the contrast ratio readers' guidelines use
// (1 for the same lightness, 21 for black on white).
double contrastRatio(const QColor& a, const QColor& b);
// The least contrast a mark the reader must see keeps against what it is drawn on.
constexpr double kLeastMarkContrast = 3.0;
// `c`, darkened just as far as it takes to keep kLeastMarkContrast against `background`.
QColor standingOut(const QColor& c, const QColor& background);

// What the series are drawn on: the darker of the plot area (where it is painted) and the chart
// area, so that one edge colour stands out on both.
QColor markBackground(const ChartControl& chart);
// A series' line and marker edge colour, and the outline of its bars, areas and slices (a deeper
// shade, so that neighbours of one colour stay apart).
QColor seriesLine(const ChartControl& chart, int series);
QColor seriesOutline(const ChartControl& chart, int series);

}  // namespace kg::control
