#include "builders/GridSeriesBuilders.h"

#include <algorithm>

#include "builders/ChartFrame.h"
#include "builders/LateBoundGrid.h"
#include "core/Convert.h"
#include "core/Error.h"

namespace kg::builders {

namespace {

// Where a builder's points come from: the grid's column count less 2, or twelve months.
enum class Points { FromColumns, TwelveMonths };

int32_t lastPoint(LateBoundGrid& grid, Points points)
{
    return points == Points::FromColumns ? toLong(Variant(double(grid.cols()) - 2)) : 12;
}

// The grid's data rows, checked before any loop runs over them: a host's Rows and FixedRows are
// held to the chart's limits as its column count is, so a wild pair fails at once rather than
// after billions of cell reads.
int32_t dataRows(int32_t fixedRows, int32_t rows)
{
    if (fixedRows < 0)
        throw Error::subscript("the grid's FixedRows " + std::to_string(fixedRows) + " (a row number from 0)");
    const int64_t count = std::max<int64_t>(0, int64_t(rows) - fixedRows);
    if (count > control::ChartData::kMaxSeries)
        throw Error::outOfMemory("the grid's " + std::to_string(count) + " data rows (Rows " + std::to_string(rows) +
                                 ", FixedRows " + std::to_string(fixedRows) + "; the chart holds at most " +
                                 std::to_string(control::ChartData::kMaxSeries) + " series)");
    return int32_t(count);
}

// The series charted: lNumSeries, checked against the chart's range. Series beyond the grid's data
// rows stay empty, as the host asked; they cost no drawing (the painter and the export leave out
// what has nothing to show).
int32_t chartedSeries(int32_t numSeries)
{
    if (numSeries < 0 || numSeries > control::ChartData::kMaxSeries)
        throw Error::invalidCall("series count " + std::to_string(numSeries) + " (the chart holds 0 to " +
                                 std::to_string(control::ChartData::kMaxSeries) + " series)");
    return numSeries;
}

void drawGridSeries(BuildContext& context, const GridChart& request, Points points)
{
    LateBoundGrid grid(request.grid);
    context.hourglass(true);
    ChartWindowPort& window = context.window();
    const int32_t fixedRows = grid.FixedRows(), rows = grid.Rows();
    dataRows(fixedRows, rows);  // a wild pair fails here, before any loop
    const int32_t series = chartedSeries(request.numSeries);
    prepareChart(context, {request.header, "Month", request.yTitle, series, true},
                 [&] { return lastPoint(grid, points); });

    control::ChartControl& chart1 = window.Chart1();
    chart1.setSeriesLabels({});
    for (int32_t r = fixedRows; r < rows; ++r) chart1.addSeriesLabel(grid.textmatrix(r, 0));
    for (int32_t col = 1, last = lastPoint(grid, points); col <= last; ++col)
        chart1.addPointLabel(grid.textmatrix(0, col));
    annotateXByPointLabels(chart1);

    VariantArray& table = context.table();
    for (int32_t r = fixedRows; r < rows; ++r) {
        // Each row's values go to the series its caption names, however many caption rows there are.
        const int32_t series = r - fixedRows + 1;
        for (int32_t col = 1, last = lastPoint(grid, points); col <= last; ++col)
            table.at(series, col) = Variant(grid.textmatrix(r, col));
    }
    showChart(context, false);
}

}  // namespace

void DrawHourlyGraph(BuildContext& context, const GridChart& chart)
{
    drawGridSeries(context, chart, Points::FromColumns);
}

void DrawPropGraph(BuildContext& context, const GridChart& chart)
{
    drawGridSeries(context, chart, Points::TwelveMonths);
}

void DrawYearlyRpt(BuildContext& context, const GridChart& chart)
{
    drawGridSeries(context, chart, Points::TwelveMonths);
}

}  // namespace kg::builders
