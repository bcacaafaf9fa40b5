#pragma once
// What a screen reader hears of a chart view, through Qt's accessibility interfaces: the view is
// a chart named by its header, described by its type, counts and axes ("Bar chart, 6 series,
// 12 points; Y axis Quantity, 0 to 60; X axis Month"); its children are the keyboard's rows
// (ChartFocus: the series, or the pie) and theirs the values, named as the tips name them
// ("Alice Martin, Jan: 14"). Moving the keyboard highlight sends the Focus event of the value;
// switching a series off or on says so by name.
//
//   installChartAccessibility();                     // once, before the first view is asked
//   QAccessible::queryAccessibleInterface(view)->text(QAccessible::Description);
#include <QString>
#include <optional>

#include "control/view/ChartHitTest.h"

namespace kg::control {

class ChartView;

void installChartAccessibility();

// Sends the Focus event of the value `hit` of `view`, or of the view itself when there is none.
void announceFocus(ChartView& view, const std::optional<ChartHit>& hit);

// Tells the reader what a switch of a series did ("Alice Martin hidden"): the view's description
// leads with it (view.lastSwitch()) and its DescriptionChanged event goes out at once, which a
// reader speaks for the focused chart; where Qt has announcements (6.8 on), one is sent as well.
void announceSwitch(ChartView& view, const QString& text);

}  // namespace kg::control
