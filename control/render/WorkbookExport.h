#pragma once
// The chart as a workbook (.xlsx) a spreadsheet opens: a sheet named after the chart with the header
// as its title, the values as numbers under the series names (columns) and point captions (rows),
// and a native chart of the same kind over those cells, in the series' colours; a second sheet,
// "About", tells where the chart came from and when the workbook was made. A series switched off
// keeps its column but stays out of the chart. Written by libxlsxwriter.
//
//   const QByteArray bytes = workbookBytes(chart, {"GenerateChart_HourlyGraph1", {}, {}, "$0.00"},
//                                          QDateTime::currentDateTime());
#include <QByteArray>
#include <QDateTime>
#include <cstdint>

#include "control/model/ChartControl.h"
#include "control/model/ChartOrigin.h"

namespace kg::control {

// What the format holds: a sheet's rows and columns, the series of one chart.
constexpr int64_t kMostSheetRows = 1048576;
constexpr int32_t kMostSheetColumns = 16384;
constexpr int32_t kMostSheetChartSeries = 255;
// Pies of small multiples: one chart object each, so their number is bounded too.
constexpr int32_t kMostSheetPies = 64;

// The rows above the values: the title, a gap, the series names.
constexpr int32_t kSheetRowsAboveValues = 3;

// The workbook's bytes. A table larger than the format holds, or more series or pies than its
// charts take, is Error 5 naming the limit; a failure of the library Error 75 with its reason.
QByteArray workbookBytes(const ChartControl& chart, const ChartOrigin& origin, const QDateTime& made);

// The sheet name the chart's header gives: the characters a sheet name may not hold left out,
// at most 31 characters, "Chart" when nothing is left (or the name is the other sheet's).
QString sheetNameFor(const QString& header);

}  // namespace kg::control
