#pragma once
// The keyboard's way through a drawn chart, for readers without a mouse: the values it can reach,
// in rows, and the mark that shows the one reached. The rows are a series' points along the X axis
// (bar, plot and area charts; a series switched off in the legend has none) or a pie's slices.
//
//   Left / Right   the previous / next value of the row, round from the last to the first
//   Up / Down      the row before / after, at the same point (or slice) where it has one
//   Home / End     the first / last value of the row
//
//   ChartFocus focus(chart);
//   focus.step(Qt::Key_Right, layout);           // the first value, then the next
//   hitText(chart, *focus.current(layout));      // "Alice Martin, Jan: 14", as the mouse tip
#include <QPainterPath>
#include <QString>
#include <optional>
#include <vector>

#include "control/render/ChartKind.h"
#include "control/view/ChartHitTest.h"

class QPainter;

namespace kg::control {

// The rows of reachable values (FocusRow, ChartKind.h), as the chart's kind orders them.
std::vector<FocusRow> focusRows(const ChartControl& chart, const ChartLayout& layout);

// Where a navigation key leads from `from` (nothing yet: the first value; End the last); no value
// for other keys or a chart without values.
std::optional<ChartHit> stepFrom(const std::vector<FocusRow>& rows, const std::optional<ChartHit>& from, int key);

// The outline the mark follows around a value, in view coordinates; empty where none is drawn.
QPainterPath focusOutline(const ChartControl& chart, const ChartLayout& layout, const ChartHit& hit);
// The mark itself: a dark line on a white one, seen on every series colour; inside the chart area.
void paintFocusMark(QPainter& painter, const ChartLayout& layout, const QPainterPath& outline);

// The highlighted value of one view, kept as (series, point) so that it survives a new layout;
// it is gone once the chart no longer shows that value.
class ChartFocus {
public:
    explicit ChartFocus(const ChartControl& chart) : chart_(chart) {}

    // True when `key` is a navigation key and the highlight moved to a value.
    bool step(int key, const ChartLayout& layout);
    void clear() { at_.reset(); }
    bool isSet() const { return at_.has_value(); }
    std::optional<ChartHit> current(const ChartLayout& layout) const;

private:
    const ChartControl& chart_;
    std::optional<ChartHit> at_;
};

}  // namespace kg::control
