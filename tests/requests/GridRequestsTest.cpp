// The nine grid requests end to end through the dispatch ids of _cTavixGraph.
#include "support/RequestFixture.h"

#include "core/Convert.h"

namespace kg {
namespace {

using Fixture = test::RequestFixture;

std::string formWithAllGrids(int fixedRows, int dataRows, int cols)
{
    const std::string g = test::gridJson(fixedRows, dataRows, cols);
    return "{\"grid1\": " + g + ", \"grid2\": " + g + ", \"grid3\": " + g + "}";
}

// The request's two arguments: the series count and the total for the header.
Args seriesAndTotal(int32_t series, Variant total = Variant(1.0)) { return {Variant(series), std::move(total)}; }

struct HeaderCase {
    const char* name;
    const char* request;  // GenerateChart_ and this
    Variant total;
    const char* header;
    int16_t chartKind;
    const char* yTitle;
};

class Headers : public Fixture, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(Headers, TotalIsWrittenByTheRequestsRule)
{
    const HeaderCase& c = GetParam();
    setForm(formWithAllGrids(1, 2, 14));
    const DispId id = findOperation(std::string("GenerateChart_") + c.request)->id;
    ASSERT_EQ(request(id, seriesAndTotal(2, c.total)), 0) << lastError;
    EXPECT_EQ(componentState().goChart->ChartHeader(), c.header);
    EXPECT_EQ(chart1().header().text, c.header);
    EXPECT_EQ(componentState().giChartKind, c.chartKind);
    EXPECT_EQ(chart1().chartArea().y.title, c.yTitle);
    EXPECT_EQ(chart1().chartArea().x.title, "Month");
    EXPECT_EQ(mousePointer(), kPointerDefault);
    EXPECT_TRUE(componentState().gfChart->isShown());
    EXPECT_FALSE(componentState().gfChart->isRedrawVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Headers,
    ::testing::Values(
        HeaderCase{"hourly1Negative", "HourlyGraph1", Variant(-3.5), "Qty of Bookings: Total = -3.5", 5, "Quantity"},
        HeaderCase{"hourly2Rounded", "HourlyGraph2", Variant(2.675), "Value of Bookings: Total = $2.68", 5, "Value"},
        HeaderCase{"hourly3Negative", "HourlyGraph3", Variant(-3.5), "Average Value of Bookings: Total = -$3.50", 5,
                   "Value"},
        HeaderCase{"prop1Decimal", "PropGraph1", Variant(1234.5), "New Bookings: Total =  1234.5", 4, "Quantity"},
        HeaderCase{"prop2Half", "PropGraph2", Variant(2.675), "Continuing Jobs: Total = 3", 4, "Value"},
        HeaderCase{"prop3Negative", "PropGraph3", Variant(-3.5), "Nett Jobs By Month: Total = -4", 4, "Value"},
        HeaderCase{"yearly1", "YearlyRpt1", Variant(int32_t(1234)), "Quantity of Bookings: Total =  1234", 3,
                   "Quantity"},
        HeaderCase{"yearly2", "YearlyRpt2", Variant(1234.5), "Total Value of Jobs: Total = $1234.50", 3, "Value"},
        HeaderCase{"yearly3", "YearlyRpt3", Variant(2.675), "Average Value of Jobs: Total = $2.68", 3, "Value"}),
    [](const auto& info) { return std::string(info.param.name); });

// Grid in, value table and labels out: each data row is a series named by its caption, the hourly
// points are the grid's columns but the first and last, the others twelve months; cells are
// stored as the grid's texts, series beyond the rows as 0.
struct GridCase {
    const char* name;
    DispId id;
    int fixedRows, dataRows, cols;
    int32_t series, points;
    std::vector<std::string> seriesLabels;
    int32_t s, p;  // a value looked at: 0 when the chart has no points
    double y;
    VarType stored;
};

class Grids : public Fixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(Grids, FillTheTableAndLabels)
{
    const GridCase& c = GetParam();
    setForm(formWithAllGrids(c.fixedRows, c.dataRows, c.cols));
    Args args = seriesAndTotal(c.series);
    ASSERT_EQ(request(c.id, args), 0) << lastError;
    const control::ChartControl& chart = chart1();
    EXPECT_EQ(chart.group1().seriesLabels, c.seriesLabels);
    EXPECT_EQ(componentState().goChart->NumPoints(), c.points);
    ASSERT_EQ(chart.group1().pointLabels.size(), size_t(c.points));
    if (c.points) EXPECT_EQ(chart.group1().pointLabels.front(), "C1");
    EXPECT_EQ(chart.chartArea().x.annotationMethod, 2);
    EXPECT_EQ(componentState().gvArray.upper(0), c.series);
    EXPECT_EQ(componentState().gvArray.upper(1), c.points);
    if (c.p) {
        EXPECT_EQ(chart.data().y(c.s, c.p), c.y);
        EXPECT_EQ(componentState().gvArray.at(c.s, c.p).type(), c.stored);
    }
    // The arguments are read, never written.
    EXPECT_EQ(args[0].longValue(), c.series);
    EXPECT_EQ(args[1].dbl(), 1.0);
}

const std::vector<std::string> kTwoRows{"Row 1", "Row 2"};

INSTANTIATE_TEST_SUITE_P(
    Table, Grids,
    ::testing::Values(
        GridCase{"hourlyPointsAreColumns", KG_DISPID_GENERATECHART_HOURLYGRAPH1, 1, 3, 14, 3, 12,
                 {"Row 1", "Row 2", "Row 3"}, 3, 12, 42, VarType::String},
        GridCase{"propTwelveMonthsOfSixteenColumns", KG_DISPID_GENERATECHART_PROPGRAPH1, 1, 2, 16, 2, 12, kTwoRows, 2,
                 12, 32, VarType::String},
        GridCase{"yearlyTwelveMonthsOfSixteenColumns", KG_DISPID_GENERATECHART_YEARLYRPT1, 1, 2, 16, 2, 12, kTwoRows,
                 2, 12, 32, VarType::String},
        GridCase{"captionsWithTheirValuesUnderTwoFixedRows", KG_DISPID_GENERATECHART_HOURLYGRAPH1, 2, 2, 14, 2, 12,
                 kTwoRows, 2, 1, 21, VarType::String},
        GridCase{"seriesBeyondTheRowsAreZero", KG_DISPID_GENERATECHART_YEARLYRPT2, 1, 1, 14, 3, 12, {"Row 1"}, 3, 4, 0,
                 VarType::Integer},
        GridCase{"twoColumnsNoPoints", KG_DISPID_GENERATECHART_HOURLYGRAPH1, 1, 2, 2, 2, 0, kTwoRows, 0, 0, 0,
                 VarType::Empty}),
    [](const auto& info) { return std::string(info.param.name); });

// How a request ends for its form and arguments: the error number, what its description must
// name (a failure always names something), the chart kind stored before it failed (-1: not checked), and whether the chart was
// loaded before the form was needed. The mouse pointer is back to default whatever happened.
struct OutcomeCase {
    const char* name;
    std::string form;  // empty: no source form set
    DispId id;
    Args args;
    int32_t error;
    const char* detail = "";
    int16_t kind = -1;
    bool loadedFirst = false;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class Outcomes : public Fixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, EndAsTheArgumentsAndFormDecide)
{
    const OutcomeCase& c = GetParam();
    if (!c.form.empty()) setForm(c.form);
    EXPECT_EQ(request(c.id, c.args), c.error) << lastError;
    if (c.error == 0) {
        EXPECT_EQ(lastError, "");
    } else {
        ASSERT_STRNE(c.detail, "") << "a failing row names what its description must say";
        EXPECT_NE(lastError.find(c.detail), std::string::npos) << lastError;
    }
    if (c.kind >= 0) {
        EXPECT_EQ(componentState().giChartKind, c.kind);
    }
    if (c.loadedFirst) {
        EXPECT_TRUE(componentState().goChart && componentState().gfChart);
    }
    EXPECT_EQ(mousePointer(), kPointerDefault);
}

const std::string kThreeRows = formWithAllGrids(1, 3, 14);

INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(
        // More rows than series: EdgeInputTest's hundredThousandRowsTwoSeries.
        // Bad totals fail after the chart kind is stored.
        OutcomeCase{"totalText", kThreeRows, KG_DISPID_GENERATECHART_HOURLYGRAPH1, seriesAndTotal(2, Variant("abc")),
                    errc::TypeMismatch, "\"abc\"", 5},
        OutcomeCase{"totalNull", kThreeRows, KG_DISPID_GENERATECHART_PROPGRAPH2, seriesAndTotal(2, Variant::null()),
                    errc::InvalidUseOfNull, "Null", 4},
        OutcomeCase{"noSourceForm", "", KG_DISPID_GENERATECHART_HOURLYGRAPH1, seriesAndTotal(2), errc::ObjectNotSet,
                    "grid1", -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fixture, NoDataShowsTheMessageAndChangesNothing)
{
    setForm("{\"grid1\": " + test::gridJson(1, 0, 14) + ", \"grid2\": " + test::gridJson(1, 2, 14) + "}");
    componentState().giChartKind = 4;
    EXPECT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, seriesAndTotal(2)), 0);  // caption rows only
    EXPECT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH2, seriesAndTotal(2, Variant())),
              0);  // Empty total with a full grid
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{"There is no data to work with",
                                                      "There is no data to work with"}));
    EXPECT_EQ(componentState().giChartKind, 4);
    EXPECT_EQ(mousePointer(), kPointerDefault);
    EXPECT_FALSE(componentState().gfChart->isShown());  // loaded by GraphInitialize, not shown
}

TEST_F(Fixture, TwoRequestsInARowReplaceEverything)
{
    setForm("{\"grid1\": " + test::gridJson(1, 3, 14) + ", \"grid2\": " + test::gridJson(1, 1, 14) + "}");
    ASSERT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, seriesAndTotal(3)), 0);
    const Ref<c2dChart> firstChart = componentState().goChart;
    const Ref<ChartWindowPort> window = componentState().gfChart;
    ASSERT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH2, seriesAndTotal(1, Variant(2.0))), 0);
    EXPECT_NE(componentState().goChart, firstChart);   // a fresh chart object
    EXPECT_EQ(componentState().gfChart, window);        // the same window
    EXPECT_EQ(chart1().group1().seriesLabels, std::vector<std::string>{"Row 1"});
    EXPECT_EQ(componentState().gvArray.upper(0), 1);
}

}  // namespace
}  // namespace kg
