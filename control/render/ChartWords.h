#pragma once
// What the chart says in words, wherever it is read: a value named as the tips name it ("Series 2,
// Mar: 12.5") and the whole chart described as a screen reader hears it ("Bar chart, 2 series,
// 12 points; Y axis Quantity, 0 to 60; X axis Month"). The view's tips and accessibility and the
// SVG export's titles all say the same.
#include <QString>

#include "control/model/ChartControl.h"
#include "control/render/ChartLayout.h"

namespace kg::control {

struct ChartHit {
    int32_t series = 0;  // from 1
    int32_t point = 0;   // from 1 (1 for a pie slice)
    double value = 0;
};

// "<series label>, <point label>:" and the value's number text in the user's decimal sign. A
// missing series label is written "Series <n>", a missing point label "Point <n>". A pie's slices
// are named as the legend names them and, when the slices are named by the point labels, the first
// series label before it ("Bookings, Mar: 4"; "Mar: 4" without one).
QString hitText(const ChartControl& chart, const ChartHit& hit);

// A series (or pie slice) as its legend entry names it; "Series <n>" where the entry has no text.
QString seriesName(const ChartControl& chart, const ChartLayout& layout, int32_t series);

// "<n> <one>" or "<n> <many>": "1 slice", "3 series".
QString countedText(size_t n, const char* one, const char* many);

// "Bar chart, 2 series, 12 points; Y axis Quantity, 0 to 60; X axis Month", then the series switched
// off by name ("; 1 series switched off: Alice Martin"); a failed chart's error.
QString chartDescription(const ChartControl& chart, const ChartLayout& layout);

}  // namespace kg::control
