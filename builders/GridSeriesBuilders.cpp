#include "builders/GridSeriesBuilders.h"

#include "builders/ChartFrame.h"
#include "builders/LateBoundGrid.h"
#include "core/Error.h"
#include "core/ValueConversion.h"

namespace kg::builders {

namespace {

// Where a builder's points come from: the grid's column count less 2, or twelve months.
enum class Points { FromColumns, TwelveMonths };

int32_t lastPoint(LateBoundGrid& grid, Points points)
{
    return points == Points::FromColumns ? toLong(Variant(double(grid.cols()) - 2)) : 12;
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
    const int32_t series = chartedSeries(request.numSeries);
    prepareChart(context, {request.header, "Month", request.yTitle, series, true},
                 [&] { return lastPoint(grid, points); });

    control::ChartControl& chart1 = window.Chart1();
    chart1.setSeriesLabels({});
    // Each row loop reads the grid's rows as it starts, as the host expects to be asked.
    const LateBoundGrid::RowSpan labelled = grid.dataRows();
    for (int32_t r = labelled.first; r < labelled.end; ++r) chart1.addSeriesLabel(grid.textmatrix(r, 0));
    for (int32_t col = 1, last = lastPoint(grid, points); col <= last; ++col)
        chart1.addPointLabel(grid.textmatrix(0, col));
    annotateXByPointLabels(chart1);

    VariantArray& table = context.table();
    const LateBoundGrid::RowSpan stored = grid.dataRows();
    for (int32_t r = stored.first; r < stored.end; ++r) {
        // Each row's values go to the series its caption names, however many caption rows there are.
        const int32_t series = r - stored.first + 1;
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
