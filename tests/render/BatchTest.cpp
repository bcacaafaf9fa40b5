// The data batch switch holds the views' repaints: one announcement when it is switched off; a
// setting given the value it holds announces nothing.
#include <gtest/gtest.h>

#include <functional>

#include "render/RenderSamples.h"

namespace kg::control {
namespace {

TEST(BatchRepaintTest, ListenerHearsOnceAfterTheBatch)
{
    struct {
        const char* name;
        std::function<void(ChartControl&)> change;
        int afterBatch;  // none while batched
    } const cases[] = {
        {"nothingChanged", [](ChartControl&) {}, 0},
        {"oneValue", [](ChartControl& c) { c.data().setY(1, 1, 5); }, 1},
        {"labels", [](ChartControl& c) { samples::addValueLabel(c, 1, 1, " 1"); }, 1},
        {"settings", [](ChartControl& c) { c.setLegend({true, 17, 10, 10}); }, 1},
        {"valuesHeld",
         [](ChartControl& c) {
             c.setChartType(kBar);
             c.setView(c.view());
         },
         0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl chart;
        samples::fillTable(chart, 2, 3, kBar);
        int calls = 0;
        chart.setChangeListener([&calls] { ++calls; });
        chart.data().setBatched(true);
        row.change(chart);
        EXPECT_EQ(calls, 0);
        chart.data().setBatched(false);
        EXPECT_EQ(calls, row.afterBatch);
    }
}

// Every write counts as touching the chart; only a new value is news for the views.
TEST(ChangeListenerTest, SettersTellTheViewsOfNewValuesOnly)
{
    ChartControl chart;
    int calls = 0;
    chart.setChangeListener([&calls] { ++calls; });
    const uint64_t before = chart.revision();
    chart.setLegend(chart.legend());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(chart.revision(), before + 1);
    chart.setLegend({true, 17, 10, 10});
    EXPECT_EQ(calls, 1);
    chart.setShownSize(800, 600);  // the view's size is no change of the chart
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chart.revision(), before + 2);
}

}  // namespace
}  // namespace kg::control
