#include "control/view/ChartHitTest.h"

#include <QTransform>
#include <cmath>

#include "control/render/ChartKind.h"

namespace kg::control {

std::optional<ChartHit> hitTest(const ChartControl& chart, const ChartLayout& layout, QPointF pos)
{
    // QRectF::contains takes a position that is no number for inside.
    if (!std::isfinite(pos.x()) || !std::isfinite(pos.y()) || !layout.chartContent.contains(pos)) return std::nullopt;
    bool invertible = false;
    const QTransform back = layout.view.inverted(&invertible);
    if (!invertible) return std::nullopt;
    return layout.kind->hitAt(chart, layout, back.map(pos), pos);
}

}  // namespace kg::control
