#pragma once
// Chart group 1 beside its data: its chart type, its point and series label lists, and the value
// axis each series is read against.
#include <cstdint>
#include <string>
#include <vector>

#include "control/model/ChartCodes.h"

namespace kg::control {

// The value axis a series is read against. A chart of one measure reads every series against
// the left; only a second measure of another unit names the right, so that bars of equal height
// always mean equal quantities unless an axis of their own says otherwise.
enum class ValueAxis : int8_t { Left, Right };

struct ChartGroup {
    int16_t chartType = kBar;
    std::vector<std::string> pointLabels;   // labels of the X points, in order
    std::vector<std::string> seriesLabels;  // legend texts, in order
    std::vector<ValueAxis> seriesAxes;      // by series from 1; a series not listed: the left
    // Every series carries a texture, or a marker and dash, besides its colour, so that the chart
    // reads without telling colours apart.
    bool patterns = false;
    ValueAxis axisOf(int32_t series) const
    {
        return series >= 1 && size_t(series) <= seriesAxes.size() ? seriesAxes[size_t(series - 1)] : ValueAxis::Left;
    }
};

}  // namespace kg::control
