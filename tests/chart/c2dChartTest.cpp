// The chart object against the control state it must leave: Initialize, InitChart, DrawChart and
// the single-series pie path, including the order-sensitive cases.
#include "chart/c2dChart.h"
#include "core/Environment.h"
#include "render/RenderSamples.h"
#include "support/FakeHost.h"

namespace kg {
namespace {

using control::samples::expectError;

struct ChartFixture : ::testing::Test {
    ScopedEnvironment env;  // warnings heard by the test, the neutral regional format
    Ref<test::FakeAppServices> services = makeRef<test::FakeAppServices>();
    Ref<test::FakeSettings> settings = makeRef<test::FakeSettings>();
    Ref<control::ChartControl> control = makeRef<control::ChartControl>();
    ChartFlags flags;
    Ref<c2dChart> chart = makeChart();

    Ref<c2dChart> makeChart()
    {
        return makeRef<c2dChart>([this] { return Variant(services); }, [this] { return Variant(settings); }, flags);
    }
    void initialize(int32_t series, int32_t points)
    {
        chart->Initialize(control.get(), "Header", "Footer", "X", "Y");
        chart->setNumSeries(series);
        chart->setXMinData(1);
        chart->setXMaxData(points);
        chart->InitChart();
    }
    static VariantArray table(int32_t series, int32_t points)
    {
        VariantArray a;
        a.redim(series, points);
        return a;
    }
};

// InitChart needs the control that Initialize gives.
TEST_F(ChartFixture, InitializeSetsTheTexts)
{
    expectError([&] { chart->InitChart(); }, errc::ObjectNotSet, "");
    chart->setChartType(5);
    chart->Initialize(control.get(), "H", "F", "XT", "YT");
    EXPECT_EQ(chart->ChartType(), 2);
    EXPECT_EQ(control->header().text, "H");
    EXPECT_EQ(control->footer().text, "F");
    EXPECT_EQ(control->chartArea().x.title, "XT");
    EXPECT_EQ(control->chartArea().y.title, "YT");
    EXPECT_EQ(control->chartArea().y.presentationCode, 2);  // the Y title turned up
    EXPECT_EQ(services->calls, std::vector<std::string>{"GetAppFolder"});  // the host's one call
}

struct StoredStyle {
    const char* name;
    std::map<std::string, std::string> stored;
    bool view3D;
    int32_t rotation, elevation, depth;
    int16_t chartType = 2;
    bool pointLabels = false;
    const char* warned = nullptr;  // the key whose stored value is out of range, said on stderr
    bool labelsBefore = true;      // to see whether LabelsOnDefault changes them
    bool patterns = false;         // the control's, which is on before each case
};

// Too large for the whole-number width: a warning, the key's default, and the chart still draws.
TEST_F(ChartFixture, InitChartAppliesTheStoredStyle)
{
    const StoredStyle cases[] = {
        {"nothingStored", {}, true, 10, 10, 10},
        {"view3DOff", {{"View3D", "0"}, {"Rotation", "30"}}, false, 0, 0, 0},
        // Only 1 is the 3-D view: 2 is the style dialog's grey box, -1 a host's True. (Caught
        // mutation: any View3D but 0 taken for the 3-D view.)
        {"view3DTwo", {{"View3D", "2"}, {"Rotation", "30"}}, false, 0, 0, 0},
        {"view3DMinusOne", {{"View3D", "-1"}, {"Rotation", "30"}}, false, 0, 0, 0},
        {"halvesToEven", {{"Rotation", "12.5"}, {"Elevation", "13.5"}, {"Depth", "-2.5"}}, true, 12, 14, -2},
        {"stylePie", {{"Style", "Pie"}}, true, 10, 10, 10, 3},
        {"styleOtherCaseIgnored", {{"Style", "pie"}}, true, 10, 10, 10},
        {"labelsOn", {{"LabelsOnDefault", "1"}}, true, 10, 10, 10, 2, true, nullptr, false},
        {"rotationTooLarge", {{"Rotation", "9E+99"}}, true, 10, 10, 10, 2, false, "Rotation"},
        {"view3DTooLarge", {{"View3D", "40000"}}, true, 10, 10, 10, 2, false, "View3D"},  // 16 bits wide
        {"patternsOn", {{"Patterns", "1"}}, true, 10, 10, 10, 2, false, nullptr, true, true},
        {"patternsOtherTextIsOff", {{"Patterns", " 1"}}, true, 10, 10, 10, 2, false, nullptr, true, false},
    };
    for (const StoredStyle& c : cases) {
        SCOPED_TRACE(c.name);
        settings->values.clear();
        services->events.clear();
        for (const auto& [k, v] : c.stored) settings->values["2dCharts\\" + k] = v;
        chart->setPointLabels(c.labelsBefore);
        control->setPatterns(true);
        std::vector<std::string> warnings;
        setWarningSink([&](const std::string& w) { warnings.push_back(w); });
        initialize(2, 12);
        EXPECT_EQ(chart->View3D(), c.view3D);
        EXPECT_EQ(chart->Rotation(), c.rotation);
        EXPECT_EQ(chart->Elevation(), c.elevation);
        EXPECT_EQ(chart->Depth(), c.depth);
        EXPECT_EQ(chart->ChartType(), c.chartType);
        EXPECT_EQ(chart->PointLabels(), c.pointLabels);
        EXPECT_EQ(control->group1().patterns, c.patterns);
        // The host's event log hears only window events.
        EXPECT_TRUE(services->events.empty()) << services->events.front();
        if (!c.warned) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warned), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.stored.at(c.warned)), std::string::npos) << warnings[0];
    }
}

TEST_F(ChartFixture, InitChartReadsInOrderWithAFreshOwnerEachTime)
{
    initialize(1, 3);
    EXPECT_EQ(settings->reads, (std::vector<std::string>{"View3D", "Rotation", "Elevation", "Depth", "Style",
                                                         "LabelsOnDefault", "Patterns"}));
    EXPECT_EQ(std::count(services->calls.begin(), services->calls.end(), "GetSettingsOwner"), 7);

    settings->reads.clear();
    settings->values["2dCharts\\View3D"] = "0";
    initialize(1, 3);
    EXPECT_EQ(settings->reads, (std::vector<std::string>{"View3D", "Style", "LabelsOnDefault", "Patterns"}));
}

TEST_F(ChartFixture, InitChartDerivesThePointCount)
{
    initialize(3, 12);
    EXPECT_EQ(chart->NumPoints(), 12);
    EXPECT_EQ(control->data().seriesCount(), 3);
    EXPECT_EQ(control->data().pointCount(3), 12);

    chart->setXMinData(5);
    chart->setXMaxData(2);  // a negative count is stored and passed on
    chart->InitChart();
    EXPECT_EQ(chart->NumPoints(), -2);
    EXPECT_EQ(control->data().pointCount(1), 0);

    chart->setXMinData(INT32_MIN);
    chart->setXMaxData(INT32_MAX);
    EXPECT_THROW(chart->InitChart(), Error);
}

TEST_F(ChartFixture, DrawChartWritesZeroIntoEmptyCellsAndKeepsTexts)
{
    initialize(2, 3);
    VariantArray t = table(2, 3);
    t.at(1, 1) = Variant("7");
    t.at(1, 2) = Variant(12.5);
    t.at(1, 3) = Variant::null();
    t.at(2, 1) = Variant("");
    t.at(2, 2) = Variant(int16_t(-3));
    chart->setPointLabels(true);
    chart->DrawChart(t);
    const control::ChartData& d = control->data();
    const double values[] = {7, 12.5, 0, 0, -3, 0};  // series by series
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(d.y(i / 3 + 1, i % 3 + 1), values[i]) << i;
    EXPECT_EQ(t.at(1, 1).type(), VarType::String);  // a text keeps its text
    for (auto [s, p] : {std::pair{1, 3}, {2, 1}, {2, 3}}) {
        EXPECT_EQ(t.at(s, p).type(), VarType::Integer) << s << "," << p;
        EXPECT_EQ(t.at(s, p).integer(), 0);
    }
    EXPECT_EQ(d.x(1, 3), 3);
    EXPECT_FALSE(d.isBatched());
    // A label a value, series by series, named after its number text and tied to its point.
    const char* const texts[] = {" 7", " 12.5", " 0", " 0", "-3", " 0"};
    ASSERT_EQ(control->chartLabels().size(), 6u);
    for (int32_t i = 0; i < 6; ++i) {
        const control::ChartLabel& l = control->chartLabels()[size_t(i)];
        EXPECT_EQ(l.text, texts[i]);
        EXPECT_EQ(l.attachMethod, 2);  // to its data point: else it is not drawn
        EXPECT_EQ(std::pair(l.series, l.point), std::pair(i / 3 + 1, i % 3 + 1));
    }

    chart->setPointLabels(false);
    chart->DrawChart(t);  // a second draw sees the zeros and draws the same chart, now without labels
    EXPECT_EQ(d.y(2, 3), 0);
    EXPECT_TRUE(control->chartLabels().empty());
}

// The view state belongs to the control: a redraw (value labels, the style dialog's) keeps the
// scale, move and zoomed axes; Initialize, which every request starts with, drops them. The angles
// are read back from the control, where the mouse turns them.
TEST_F(ChartFixture, RedrawKeepsTheViewInitializeDropsIt)
{
    initialize(2, 3);
    VariantArray t = table(2, 3);
    control::Axis x = control->chartArea().x;
    x.hasFixedRange = true;
    x.max = 2.5;
    control->setXAxis(x);
    control->setView({2, 0.1, -0.1});
    control->setView3D({15, 20, 10});
    EXPECT_EQ(chart->Rotation(), 15);
    chart->setPointLabels(true);
    chart->setElevation(30);
    chart->setChartType(control::kPlot);
    chart->DrawChart(t);
    EXPECT_EQ(control->view().scale, 2);
    EXPECT_TRUE(control->chartArea().x.hasFixedRange);
    chart->Initialize(control.get(), "H", "F", "XT", "YT");
    EXPECT_TRUE(control->view().isIdentity());
    EXPECT_FALSE(control->chartArea().x.hasFixedRange);
}

TEST_F(ChartFixture, XAxisLabelsNumberThePoints)
{
    initialize(1, 3);
    control->setPointLabels({"Jan", "Feb", "Mar"});
    control->setSeriesLabels({"kept"});
    VariantArray t = table(1, 3);
    chart->setXAxisLabels(true);
    chart->DrawChart(t);
    EXPECT_EQ(control->group1().pointLabels, (std::vector<std::string>{" 1", " 2", " 3"}));
    EXPECT_EQ(control->group1().seriesLabels, std::vector<std::string>{"kept"});

    chart->setXAxisLabels(false);
    control->setPointLabels({"Jan"});
    chart->DrawChart(t);
    EXPECT_EQ(control->group1().pointLabels, std::vector<std::string>{"Jan"});
}

TEST_F(ChartFixture, EveryChartObjectSharesTheFlagsItWasGiven)
{
    const Ref<c2dChart> next = makeChart();
    next->setView3D(true);
    next->setShowLegend(true);
    EXPECT_TRUE(chart->View3D() && chart->ShowLegend());
}

TEST_F(ChartFixture, LegendFollowsTheSeriesCountAndType)
{
    chart->setShowLegend(true);
    initialize(1, 2);
    VariantArray t = table(1, 2);
    chart->DrawChart(t);  // one bar series: no legend, and the switch stays off
    EXPECT_FALSE(control->legend().isShown);
    EXPECT_FALSE(chart->ShowLegend());

    chart->setChartType(control::kPie);
    chart->DrawChart(t);
    EXPECT_TRUE(control->legend().isShown);
    EXPECT_TRUE(chart->ShowLegend());

    initialize(2, 0);  // two series with a pie type take the general path, even without points
    chart->setChartType(control::kPie);
    chart->setPointLabels(true);
    VariantArray t2 = table(2, 0);
    chart->DrawChart(t2);
    EXPECT_TRUE(control->legend().isShown);
    EXPECT_EQ(control->data().seriesCount(), 2);
    chart->setShowLegend(false);
    chart->DrawChart(t2);
    EXPECT_FALSE(control->legend().isShown);
}

TEST_F(ChartFixture, PieMakesEveryPointASlice)
{
    initialize(1, 4);
    chart->setChartType(control::kPie);
    chart->setPointLabels(true);
    VariantArray t = table(1, 4);
    t.at(1, 1) = Variant(3.0);
    t.at(1, 2) = Variant("");           // blank counts as 0
    t.at(1, 3) = Variant::null();       // as does Null
    t.at(1, 4) = Variant("5");
    chart->DrawChart(t);
    const control::ChartData& d = control->data();
    ASSERT_EQ(d.seriesCount(), 4);
    const double slices[] = {3, 0, 0, 5};
    for (int32_t s = 1; s <= 4; ++s) EXPECT_EQ(d.y(s, 1), slices[s - 1]) << s;
    EXPECT_EQ(control->group1().chartType, control::kPie);
    ASSERT_EQ(control->chartLabels().size(), 4u);
    EXPECT_EQ(std::pair(control->chartLabels()[3].series, control->chartLabels()[3].point), std::pair(4, 1));
    EXPECT_EQ(control->chartLabels()[3].text, " 5");
    // The pie path leaves the table as it found it.
    EXPECT_TRUE(t.at(1, 2).isString());
    EXPECT_TRUE(t.at(1, 3).isNull());
}

TEST_F(ChartFixture, PieRefusesTextThatIsNoNumber)
{
    initialize(1, 2);
    chart->setChartType(control::kPie);
    VariantArray t = table(1, 2);
    t.at(1, 1) = Variant("abc");
    expectError([&] { chart->DrawChart(t); }, errc::TypeMismatch, "abc");
    EXPECT_TRUE(control->data().isBatched());  // drawing stopped where it failed
}

TEST_F(ChartFixture, ATableTooSmallStopsWithSubscriptError)
{
    initialize(2, 3);
    VariantArray t = table(1, 3);
    expectError([&] { chart->DrawChart(t); }, errc::SubscriptOutOfRange, "");
}

}  // namespace
}  // namespace kg
