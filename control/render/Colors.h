#pragma once
// Colours of the chart: the model's Windows colour values as Qt colours, and the series palette.
#include <QColor>

#include "control/model/ChartControl.h"

namespace kg::control {

QColor toQColor(OleColor c);

// Colour of series (or pie slice) `index`, counted from 1; the palette repeats after its last entry.
QColor seriesColor(int index);
int seriesPaletteSize();

// A legend entry of a series switched off: its swatch's edge and its text.
inline QColor switchedOffGrey() { return QColor(0xA0, 0xA0, 0xA0); }

// The shade of `c` used for the faces of a 3-D body that turn away from the light.
QColor sideShade(const QColor& c);
QColor topShade(const QColor& c);

}  // namespace kg::control
