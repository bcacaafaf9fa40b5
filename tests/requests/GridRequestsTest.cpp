// The nine grid requests end to end through the dispatch ids of _cTavixGraph.
#include "support/RequestFixture.h"

#include "core/ValueConversion.h"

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
    int32_t points;  // of a grid of 16 columns: the row's builder decides
};

class Headers : public Fixture, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(Headers, TotalIsWrittenByTheRequestsRule)
{
    const HeaderCase& c = GetParam();
    setForm(formWithAllGrids(1, 2, 16));
    const DispId id = findOperation(std::string("GenerateChart_") + c.request)->id;
    Args args = seriesAndTotal(2, c.total);
    ASSERT_EQ(request(id, args), 0) << lastError;
    EXPECT_EQ(componentState().goChart->NumPoints(), c.points);
    EXPECT_EQ(args[0].longValue(), 2) << "the arguments are read, never written";
    EXPECT_EQ(args[1].type(), c.total.type());
    EXPECT_EQ(toDouble(args[1]), toDouble(c.total));
    EXPECT_EQ(chart1().header().text, c.header);
    EXPECT_EQ(componentState().giChartKind, c.chartKind);
    EXPECT_EQ(chart1().chartArea().y.title, c.yTitle);
    EXPECT_EQ(mousePointer(), kPointerDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Headers,
    ::testing::Values(
        HeaderCase{"hourly1Negative", "HourlyGraph1", Variant(-3.5), "Qty of Bookings: Total = -3.5", 5, "Quantity", 14},
        HeaderCase{"hourly2Rounded", "HourlyGraph2", Variant(2.675), "Value of Bookings: Total = $2.68", 5, "Value", 14},
        HeaderCase{"hourly3Negative", "HourlyGraph3", Variant(-3.5), "Average Value of Bookings: Total = -$3.50", 5,
                   "Value", 14},
        HeaderCase{"prop2Half", "PropGraph2", Variant(2.675), "Continuing Jobs: Total = 3", 4, "Value", 12},
        HeaderCase{"prop3Negative", "PropGraph3", Variant(-3.5), "Nett Jobs By Month: Total = -4", 4, "Value", 12},
        HeaderCase{"yearly1", "YearlyRpt1", Variant(int32_t(1234)), "Quantity of Bookings: Total =  1234", 3,
                   "Quantity", 12}),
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
