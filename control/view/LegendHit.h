#pragma once
// Which legend entry a click lands on: the series it names, so that the view can switch that
// series off and on. The legend is not scaled or moved with the chart, so positions are the view's.
#include <QPointF>
#include <optional>

#include "control/render/ChartLayout.h"

namespace kg::control {

// The series (or pie slice) of the entry whose row holds `pos`, from its swatch to the end of its
// column; none for the entry that only says more entries exist.
std::optional<int32_t> legendSeriesAt(const ChartLayout& layout, QPointF pos);

}  // namespace kg::control
