// The kind of chart a chart type code is drawn as: chosen once, kept by the layout that every
// painter, hit test and reader takes it from.
#include <gtest/gtest.h>

#include "control/render/ChartKind.h"
#include "control/render/ChartLayout.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

// The codes the chart object sets, and codes it never sets: those are drawn as bars.
TEST(ChartKindTest, ChosenFromTheChartTypeCode)
{
    struct {
        const char* name;
        int16_t code;
        const ChartKind& kind;
        const char* said;
    } const cases[] = {
        {"plot", kPlot, plotKind(), "Line chart"},   {"bar", kBar, barKind(), "Bar chart"},
        {"pie", kPie, pieKind(), "Pie chart"},       {"area", kArea, areaKind(), "Area chart"},
        {"noneYet", 0, barKind(), "Bar chart"},      {"betweenPieAndArea", 4, barKind(), "Bar chart"},
        {"pastArea", 6, barKind(), "Bar chart"},     {"negative", -1, barKind(), "Bar chart"},
    };
    for (const auto& row : cases) {
        ChartControl c;
        samples::fillTable(c, 2, 3, row.code);
        const ChartLayout L = computeLayout(c, QRectF(0, 0, 400, 300));
        EXPECT_EQ(&chartKindOf(row.code), &row.kind) << row.name;
        EXPECT_EQ(L.kind, &row.kind) << row.name;
        EXPECT_STREQ(L.kind->name(), row.said) << row.name;
    }
}

}  // namespace
}  // namespace kg::control
