#include "builders/BookingsBuilders.h"

#include <algorithm>
#include <cmath>

#include "builders/ChartFrame.h"
#include "builders/LateBoundGrid.h"
#include "core/FormatPattern.h"
#include "core/ValueConversion.h"

namespace kg::builders {

namespace {

// One point per data row of the settings grid.
std::function<int32_t()> dataRowsOf(LateBoundGrid& grid)
{
    return [&grid] { return grid.dataRowCount(); };
}

// The host's settings grid, named in the messages of its limits.
LateBoundGrid settingsGrid(const Variant& sourceForm) { return LateBoundGrid(call(sourceForm, "gridsettings1"), "gridsettings1"); }

// Two measures of another unit share one scale unless it would flatten one of them: the larger of
// their largest values over five times the smaller.
bool measuresNeedTwoScales(const control::ChartData& data)
{
    auto largest = [&](int32_t series) {
        double most = 0;
        for (double v : data.ys(series))
            if (std::isfinite(v)) most = std::max(most, std::fabs(v));
        return most;
    };
    if (data.seriesCount() != 2) return false;
    const double a = largest(1), b = largest(2);
    return a > 0 && b > 0 && std::max(a, b) / std::min(a, b) > 5;
}

// Whether a UTF-8 text holds a right-to-left mark or letter (Hebrew, Arabic and their marks).
bool writesRightToLeft(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        if (code == 0x200F || code == 0x061C || (code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFEFC))
            return true;
        i += length;
    }
    return false;
}

// A date written with right-to-left marks (as Arabic formats write them) stands in an isolate of
// its own, so that the range still reads from its first day for every reader.
std::string isolated(const std::string& date)
{
    return writesRightToLeft(date) ? "\u2068" + date + "\u2069" : date;
}

}  // namespace

std::string dateRange(const Variant& sourceForm)
{
    return isolated(formatPattern(datePickerValue(sourceForm, "dtpFromDate"), "DD/MM/YYYY")) + " - " +
           isolated(formatPattern(datePickerValue(sourceForm, "dtpToDate"), "DD/MM/YYYY"));
}

void DrawBookingsGraph(BuildContext& context, const std::string& header, const std::string& yTitle,
                       int32_t measureColumn)
{
    context.hourglass(true);
    LateBoundGrid grid = settingsGrid(context.sourceForm());
    const std::string xTitle = dateRange(context.sourceForm());
    ChartWindowPort& window = context.window();
    prepareChart(context, {header, xTitle, yTitle, 1, false}, dataRowsOf(grid));

    control::ChartControl& chart1 = window.Chart1();
    const LateBoundGrid::RowSpan labelled = grid.dataRows();
    for (int32_t r = labelled.first; r < labelled.end; ++r)
        chart1.addPointLabel(toText(grid.GetValueFromCell(r, 0)));
    annotateXByPointLabels(chart1);
    VariantArray& table = context.table();
    const LateBoundGrid::RowSpan stored = grid.dataRows();
    for (int32_t r = stored.first; r < stored.end; ++r)
        table.at(1, r - grid.FixedRows() + 1) = grid.GetValueFromCell(r, measureColumn);
    showChart(context, true);
}

void DrawBookingsDualGraph(BuildContext& context, const std::string& header, int32_t measureColumn1,
                           int32_t measureColumn2)
{
    context.hourglass(true);
    LateBoundGrid grid = settingsGrid(context.sourceForm());
    const std::string xTitle = dateRange(context.sourceForm());
    ChartWindowPort& window = context.window();
    prepareChart(context, {header, xTitle, "", 2, true}, dataRowsOf(grid));

    control::ChartControl& chart1 = window.Chart1();
    chart1.setSeriesLabels({});
    chart1.addSeriesLabel(toText(grid.GetValueFromCell(0, measureColumn1)));
    chart1.addSeriesLabel(toText(grid.GetValueFromCell(0, measureColumn2)));
    const LateBoundGrid::RowSpan labelled = grid.dataRows();
    for (int32_t r = labelled.first; r < labelled.end; ++r)
        chart1.addPointLabel(toText(grid.GetValueFromCell(r, 0)));
    annotateXByPointLabels(chart1);
    VariantArray& table = context.table();
    const LateBoundGrid::RowSpan stored = grid.dataRows();
    for (int32_t r = stored.first; r < stored.end; ++r) {
        table.at(1, r - grid.FixedRows() + 1) = grid.GetValueFromCell(r, measureColumn1);
        table.at(2, r - grid.FixedRows() + 1) = grid.GetValueFromCell(r, measureColumn2);
    }
    showChart(context, true);
    // The second measure is read against an axis of its own; the values decide whether it needs one.
    if (measuresNeedTwoScales(chart1.data())) chart1.setSeriesAxes({control::ValueAxis::Left, control::ValueAxis::Right});
}

}  // namespace kg::builders
