#include "control/view/LegendHit.h"

#include <cmath>

namespace kg::control {

std::optional<int32_t> legendSeriesAt(const ChartLayout& layout, QPointF pos)
{
    if (!layout.legend.contains(pos)) return std::nullopt;
    const LegendItem* best = nullptr;
    for (const LegendItem& item : layout.legendItems) {
        // A row reaches a little above and below its swatch, never into the next row.
        const double half = item.swatch.height() / 2 + 3;
        if (std::abs(pos.y() - item.swatch.center().y()) > half || pos.x() < item.swatch.left()) continue;
        // Of the columns left of the click, the nearest one.
        if (!best || item.swatch.left() > best->swatch.left()) best = &item;
    }
    if (!best || best->series < 1) return std::nullopt;
    return best->series;
}

}  // namespace kg::control
