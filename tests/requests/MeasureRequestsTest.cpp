// The three measure-choice requests through their dispatch ids, every choice, on a settings grid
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

// What each choice draws: the request's header and Y title, and the measure columns as series
// (the builder tests own the labels, the legend and the cells as stored).
struct ChoiceCase {
    std::string name;
    DispId request;
    int16_t choice;
    const char* header;
    const char* yTitle;
    std::vector<std::vector<double>> series;  // per series, per point
};

using MeasureFixture = test::RequestFixture;

class Choices : public test::RequestFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choices, DrawTheChosenMeasure)
{
    const ChoiceCase& c = GetParam();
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

std::vector<ChoiceCase> choiceCases()
{
    // Blank and Null cells read 0; "20.5" and "7" are texts read as numbers.
    const std::vector<double> columns[] = {
        {}, {12, 0, 0}, {1200.5, 800, 0}, {100.04, 0, 50}, {40, 25, 7}, {35.5, 20.5, 44}};
    struct Row {
        const char* yTitle;
        int c1, c2;
        const char* quoteType;
        const char* category;
    };
    const Row rows[] = {
        {"Quantity", 1, 0, "Quote Type by Quantity", "Category by Quantity"},
        {"$Value", 2, 0, "Quote Type by $Value", "Category by $Value"},
        {"Average $Value", 3, 0, "Quote Type by Average Value", "Category by Average Value"},
        {"% Jobs", 4, 0, "Quote Type by Percent of Jobs", "Category by Percent of Jobs"},
        {"% by $Value", 5, 0, "Quote Type by Percent of $Value", "Category by Percent of $Value"},
        {"", 2, 3, "Quote Type by $Value and Average $Value", "Category by $Value and Average $Value"},
        {"", 4, 5, "Quote Type by %Jobs and % $Value", "Category by %Jobs and % $Value"},
    };
    std::vector<ChoiceCase> cases;
    const std::pair<DispId, const char*> requests[] = {{KG_DISPID_GENERATECHART_BOOKINGSREPORT, "bookings"},
                                                       {KG_DISPID_GENERATECHART_SALESDECLARATION, "sales"},
                                                       {KG_DISPID_GENERATECHART_SERVCATSUMM, "servCat"}};
    for (const auto& [id, name] : requests)
        for (int16_t choice = 0; choice < 7; ++choice) {
            const Row& r = rows[choice];
            ChoiceCase c{std::string(name) + "Choice" + std::to_string(choice), id, choice,
                         id == KG_DISPID_GENERATECHART_BOOKINGSREPORT ? r.quoteType : r.category, r.yTitle, {}};
            c.series.push_back(columns[r.c1]);
            if (r.c2) c.series.push_back(columns[r.c2]);
            cases.push_back(c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, Choices, ::testing::ValuesIn(choiceCases()),
                         [](const auto& info) { return info.param.name; });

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
