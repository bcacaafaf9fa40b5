#include "control/render/WorkbookMarks.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <xlsxwriter.h>

#include "control/render/SeriesMarks.h"

namespace kg::control {

namespace {
// Our textures and the format's nearest presets: thin lines of the same direction, a fine grid
// of dots, and for lines over dots the dashed lines of that direction, so that no two of the
// twelve textures come out alike.
constexpr std::pair<uint8_t, lxw_chart_pattern_type> kSheetPatterns[] = {
    {0, LXW_CHART_PATTERN_NONE},
    {kRisingLines, LXW_CHART_PATTERN_LIGHT_UPWARD_DIAGONAL},
    {kFallingLines, LXW_CHART_PATTERN_LIGHT_DOWNWARD_DIAGONAL},
    {kLevelLines, LXW_CHART_PATTERN_LIGHT_HORIZONTAL},
    {kUprightLines, LXW_CHART_PATTERN_LIGHT_VERTICAL},
    {kDotGrid, LXW_CHART_PATTERN_PERCENT_20},
    {kRisingLines | kFallingLines, LXW_CHART_PATTERN_OUTLINED_DIAMOND},
    {kLevelLines | kUprightLines, LXW_CHART_PATTERN_SMALL_GRID},
    {kRisingLines | kDotGrid, LXW_CHART_PATTERN_DASHED_UPWARD_DIAGONAL},
    {kFallingLines | kDotGrid, LXW_CHART_PATTERN_DASHED_DOWNWARD_DIAGONAL},
    {kLevelLines | kDotGrid, LXW_CHART_PATTERN_DASHED_HORIZONTAL},
    {kUprightLines | kDotGrid, LXW_CHART_PATTERN_DASHED_VERTICAL},
};

// The format has no downward triangle: the upward one stands in, and the series' dash still tells
// it from the fourth's. (Its dash-shaped markers read as squares in LibreOffice.)
constexpr std::pair<MarkerShape, lxw_chart_marker_type> kSheetMarkers[] = {
    {MarkerShape::Circle, LXW_CHART_MARKER_CIRCLE},
    {MarkerShape::Square, LXW_CHART_MARKER_SQUARE},
    {MarkerShape::Diamond, LXW_CHART_MARKER_DIAMOND},
    {MarkerShape::Triangle, LXW_CHART_MARKER_TRIANGLE},
    {MarkerShape::DownTriangle, LXW_CHART_MARKER_TRIANGLE},
    {MarkerShape::Plus, LXW_CHART_MARKER_PLUS},
    {MarkerShape::Cross, LXW_CHART_MARKER_X},
    {MarkerShape::Star, LXW_CHART_MARKER_STAR},
};

constexpr std::pair<Qt::PenStyle, lxw_chart_line_dash_type> kSheetDashes[] = {
    {Qt::SolidLine, LXW_CHART_LINE_DASH_SOLID},
    {Qt::DashLine, LXW_CHART_LINE_DASH_DASH},
    {Qt::DotLine, LXW_CHART_LINE_DASH_ROUND_DOT},
    {Qt::DashDotLine, LXW_CHART_LINE_DASH_DASH_DOT},
    {Qt::DashDotDotLine, LXW_CHART_LINE_DASH_LONG_DASH_DOT_DOT},
};

// The format's value for `ours`; the first row's (the plainest) for a mark the table lacks.
template <typename Key, typename Value, size_t N>
Value sheetValueOf(const std::pair<Key, Value> (&table)[N], Key ours)
{
    const auto row = std::find_if(std::begin(table), std::end(table), [&](const auto& r) { return r.first == ours; });
    return row == std::end(table) ? table[0].second : row->second;
}
}  // namespace

SheetMark sheetMarkOf(int32_t series)
{
    const SeriesMark mark = seriesMark(series);
    return {uint8_t(sheetValueOf(kSheetPatterns, mark.texture)), uint8_t(sheetValueOf(kSheetMarkers, mark.marker)),
            uint8_t(sheetValueOf(kSheetDashes, mark.dash))};
}

}  // namespace kg::control
