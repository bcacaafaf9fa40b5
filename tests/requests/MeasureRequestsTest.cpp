// The three measure-choice requests through their dispatch ids, on a settings grid
// with numbers, a blank cell, a Null cell and a text cell.
#include "support/RequestFixture.h"

namespace kg {
namespace {

const char* kSettingsGrid =
    "{\"gridsettings1\": {\"fixedRows\": 1, \"cells\": ["
    "[\"Quote Type\", \"Qty\", \"Value\", \"Avg Value\", \"Pct Jobs\", \"Pct Value\"],"
    "[\"Retail\", 12, 1200.5, 100.04, 40, 35.5],"
    "[\"Corporate\", \"\", 800, null, 25, \"20.5\"],"
    "[\"Online\", null, \"\", 50, \"7\", 44]]},"
    " \"dtpFromDate\": \"2013-07-01\", \"dtpToDate\": \"2014-06-30\"}";

using MeasureFixture = test::RequestFixture;

// What a choice draws: the request's header and Y title, and the measure columns as series (the
// builder tests own the labels, the legend and the cells as stored). A few rows of the measures'
// table: each request, a single and a dual measure, and every kind of cell.
TEST_F(MeasureFixture, ChoicesDrawTheChosenMeasure)
{
    using Series = std::vector<std::vector<double>>;  // per series, per point
    const struct {
        DispId request;
        int16_t choice;
        const char* header;
        const char* yTitle;
        Series series;
    } rows[] = {
        {KG_DISPID_GENERATECHART_BOOKINGSREPORT, 0, "Quote Type by Quantity", "Quantity", {{12, 0, 0}}},
        {KG_DISPID_GENERATECHART_SALESDECLARATION, 2, "Category by Average Value", "Average $Value", {{100.04, 0, 50}}},
        {KG_DISPID_GENERATECHART_SERVCATSUMM, 4, "Category by Percent of $Value", "% by $Value", {{35.5, 20.5, 44}}},
        {KG_DISPID_GENERATECHART_BOOKINGSREPORT, 5, "Quote Type by $Value and Average $Value", "",
         {{1200.5, 800, 0}, {100.04, 0, 50}}},
        // Blank and Null cells read 0; "20.5" and "7" are texts read as numbers.
        {KG_DISPID_GENERATECHART_SERVCATSUMM, 6, "Category by %Jobs and % $Value", "", {{40, 25, 7}, {35.5, 20.5, 44}}},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.header);
        setForm(kSettingsGrid);
        prompts.choices.push_back(c.choice);
        ASSERT_EQ(request(c.request), 0) << lastError;
        control::ChartControl& chart = chart1();
        EXPECT_EQ(chart.header().text, c.header);
        EXPECT_EQ(chart.chartArea().y.title, c.yTitle);
        EXPECT_EQ(componentState().giChartKind, c.request == KG_DISPID_GENERATECHART_BOOKINGSREPORT ? 1 : 2);
        ASSERT_EQ(chart.data().seriesCount(), int32_t(c.series.size()));
        for (size_t s = 0; s < c.series.size(); ++s)
            for (size_t p = 0; p < 3; ++p)
                EXPECT_EQ(chart.data().y(int32_t(s + 1), int32_t(p + 1)), c.series[s][p]) << s + 1 << ", " << p + 1;
    }
}

TEST_F(MeasureFixture, CancelledChoiceDrawsNothingButKeepsTheCode)
{
    setForm(kSettingsGrid);
    componentState().giChartKind = 5;
    prompts.choices.push_back(kChoiceCancelled);
    ASSERT_EQ(request(KG_DISPID_GENERATECHART_SALESDECLARATION), 0) << lastError;
    EXPECT_EQ(componentState().giChartKind, 2);
    EXPECT_FALSE(componentState().gfChart->isShown());
    EXPECT_EQ(mousePointer(), kPointerDefault);
    EXPECT_EQ(prompts.dialogsShown, std::vector<std::string>{"frmChoose2"});
}

TEST_F(MeasureFixture, GridWithoutDataRowsShowsTheMessageBeforeAnyDialog)
{
    setForm("{\"gridsettings1\": {\"fixedRows\": 1, \"cells\": [[\"Quote Type\", \"Qty\", \"Value\", \"Avg\", \"P1\", "
            "\"P2\"]]}}");
    componentState().giChartKind = 4;
    ASSERT_EQ(request(KG_DISPID_GENERATECHART_BOOKINGSREPORT), 0) << lastError;
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"There is no data to work with"});
    EXPECT_TRUE(prompts.dialogsShown.empty());
    EXPECT_EQ(componentState().giChartKind, 4);
}

}  // namespace
}  // namespace kg
