#pragma once
// Which data point is under the mouse: the bar, marker or pie slice drawn at a position of the view
// (scale, move and zoom included; nothing outside the chart area), as the chart's kind finds it.
// Its tip is hitText (ChartWords.h).
//
//   ChartLayout layout = computeLayout(chart, widget.rect());
//   if (auto hit = hitTest(chart, layout, mousePos)) QToolTip::showText(..., hitText(chart, *hit));
#include <QPointF>
#include <QString>
#include <optional>

#include "control/model/ChartControl.h"
#include "control/render/ChartLayout.h"
#include "control/render/ChartWords.h"

namespace kg::control {

std::optional<ChartHit> hitTest(const ChartControl& chart, const ChartLayout& layout, QPointF pos);

}  // namespace kg::control
