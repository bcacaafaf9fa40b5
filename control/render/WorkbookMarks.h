#pragma once
// A series' colour-free mark (SeriesMarks.h) in a spreadsheet chart's terms: the nearest of the
// format's preset patterns to its texture, and the nearest marker and dash. The workbook export
// gives them to the native chart when the chart is drawn with patterns.
#include <cstdint>

namespace kg::control {

struct SheetMark {
    uint8_t pattern = 0;  // lxw_chart_pattern_type; 0 (none): a plain fill
    uint8_t marker = 0;   // lxw_chart_marker_type
    uint8_t dash = 0;     // lxw_chart_line_dash_type
};

// The mark of series (or slice) `series`, counted from 1, as seriesMark() gives it.
SheetMark sheetMarkOf(int32_t series);

}  // namespace kg::control
