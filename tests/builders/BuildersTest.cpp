// The report builders through a build context of their own: a grid (or job rows) in, the value
// table as the builder stored it, the chart's counts, titles and label lists out. Each chart is
// drawn over a previous one that left other labels, legend and Redraw state behind.
#include <QTemporaryDir>
#include <map>

#include "builders/BookingsBuilders.h"
#include "builders/GridSeriesBuilders.h"
#include "builders/JobStatusBuilder.h"
#include "core/Convert.h"
#include "core/RowSupport.h"
#include "teststand/TestStand.h"

namespace kg {
namespace {

using namespace builders;

// The window, chart, table and form a request would hand over; the table is kept as it stood when
// the builder handed the pointer back, before DrawChart turns empty cells into 0.
class FakeBuild : public BuildContext {
public:
    struct Window : ChartWindowPort {
        Ref<control::ChartControl> chart = makeRef<control::ChartControl>();
        bool redraw = false, shown = false;
        control::ChartControl& Chart1() override { return *chart; }
        void setRedrawVisible(bool visible) override { redraw = visible; }
        bool isRedrawVisible() const override { return redraw; }
        void Show() override { shown = true; }
        bool isShown() const override { return shown; }
    } frame;
    Ref<c2dChart> model;
    VariantArray values, stored;
    Variant form;
    std::string pointer;  // '+' for on, '-' for off, in call order

    ChartWindowPort& window() override { return frame; }
    c2dChart& chart() override { return *model; }
    VariantArray& table() override { return values; }
    const Variant& sourceForm() override { return form; }
    void hourglass(bool on) override
    {
        pointer += on ? '+' : '-';
        if (!on) stored = values;
    }
    control::ChartControl& c() { return *frame.chart; }
};

using Labels = std::vector<std::string>;

// A cell as the table holds it: 'text' for a string, the number, Empty or Null.
std::string shown(const Variant& v)
{
    if (v.isEmpty() || v.isNull()) return v.isNull() ? "Null" : "-";
    return v.isString() ? "'" + v.str() + "'" : toText(v);
}

// Captions "", C1, C2...; `fixedRows` - 1 rows of "sub"; then "Row k" with the values k*10 + column.
std::string gridJson(int fixedRows, int dataRows, int cols)
{
    std::string s = "{\"fixedRows\": " + std::to_string(fixedRows) + ", \"cells\": [";
    for (int r = 0; r < fixedRows + dataRows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int k = r - fixedRows + 1;
            s += c == 0 ? (r ? "], [" : "[") : ", ";
            s += r < fixedRows ? "\"" + (c == 0 ? "" : r ? "sub" : "C" + std::to_string(c)) + "\""
                 : c == 0      ? "\"Row " + std::to_string(k) + "\""
                               : std::to_string(k * 10 + c);
        }
    return s + "]]}";
}

const char* const kSettingsGrid = R"({"fixedRows": 1, "cells": [["Quote Type", "Qty", "Value", "Avg", "%J", "%V"],
    ["Retail", 3, 300, 100, 40, 35.5], ["Trade", 0, 0, 0, 0, 0], ["Web", 7, 700, 100, 60, 64.5]]})";

struct Builders : ::testing::Test {
    QTemporaryDir dir;
    Ref<host::HostObjectFactory> stand = teststand::makeFactory(
        {dir.filePath("settings.ini").toStdString(), "Tavix", "/opt/tavix"});
    Variant app{stand->create(host::HostClass::AppServices)}, settings{stand->create(host::HostClass::Settings)};
    FakeBuild build;

    void SetUp() override { build.model = makeRef<c2dChart>([this] { return app; }, [this] { return settings; }); }
    void setForm(const std::string& grid, const std::string& more = "")
    {
        build.form = Variant(teststand::loadFormJson(
            "{\"grid1\": " + grid + ", \"gridsettings1\": " + grid +
                ", \"dtpFromDate\": \"2013-07-01\", \"dtpToDate\": \"2014-06-30\"" + more + "}",
            "form"));
    }
    // The labels, legend and Redraw item a bookings chart (dual, then single) or a grid chart leaves.
    void drawPrevious(bool bookings)
    {
        setForm(bookings ? kSettingsGrid : gridJson(1, 3, 14));
        if (bookings) {
            DrawBookingsDualGraph(build, "Old", 2, 3);
            DrawBookingsGraph(build, "Old", "Old", 1);
        } else {
            DrawPropGraph(build, {call(build.form, "grid1"), "Old", "Old", 3});
        }
        build.pointer.clear();
    }
    std::vector<std::string> stored(int32_t series, int32_t from, int32_t to)
    {
        std::vector<std::string> cells;
        for (int32_t p = from; p <= to; ++p) cells.push_back(shown(build.stored.at(series, p)));
        return cells;
    }
};

// ---- the grid series builders: rows are series, value columns points ------------------------

struct GridRow : test::Named {
    void (*draw)(BuildContext&, const GridChart&);
    std::string grid;
    int32_t numSeries;
    int32_t points;  // NumPoints, and the table's last point
    Labels seriesLabels, pointLabels;  // point labels: the first and the last
    std::vector<std::pair<int32_t, std::string>> probes;  // series, then its cells from point 1
    int32_t error = 0;
};

class GridSeries : public Builders, public ::testing::WithParamInterface<GridRow> {};

TEST_P(GridSeries, RowsBecomeSeriesAndColumnsPoints)
{
    const GridRow& row = GetParam();
    drawPrevious(true);
    setForm(row.grid);
    const test::Raised raised =
        test::raisedBy([&] { row.draw(build, {call(build.form, "grid1"), "Header", "Value", row.numSeries}); });
    ASSERT_EQ(raised.number, row.error) << raised.description;
    EXPECT_EQ(build.c().group1.seriesLabels, row.seriesLabels);
    if (row.error) return;
    const Labels& points = build.c().group1.pointLabels;
    EXPECT_EQ(points.size(), size_t(row.points));
    if (!points.empty()) EXPECT_EQ((Labels{points.front(), points.back()}), row.pointLabels);
    EXPECT_EQ(build.stored.upper(0), row.numSeries);
    EXPECT_EQ(build.stored.upper(1), row.points);
    for (const auto& [series, cells] : row.probes) {
        std::string got;
        for (const std::string& cell : stored(series, 0, row.points)) got += (got.empty() ? "" : " ") + cell;
        EXPECT_EQ(got, cells) << "series " << series;
    }
    EXPECT_EQ(build.c().header.text, "Header");
    EXPECT_EQ(build.c().chartArea.x.title, "Month");
    EXPECT_EQ(build.c().chartArea.y.title, "Value");
    EXPECT_EQ(build.c().legend.isShown, row.numSeries > 1);
    EXPECT_FALSE(build.frame.redraw);
    EXPECT_TRUE(build.frame.shown);
    EXPECT_EQ(build.pointer, "+-");
}

const std::string k14 = gridJson(1, 2, 14);
INSTANTIATE_TEST_SUITE_P(
    Builders, GridSeries,
    ::testing::Values(
        GridRow{"hourlyPointsAreColumnsLessTwo", DrawHourlyGraph, k14, 2, 12, {"Row 1", "Row 2"}, {"C1", "C12"},
                {{2, "- '21' '22' '23' '24' '25' '26' '27' '28' '29' '30' '31' '32'"}, {0, "- - - - - - - - - - - - -"}}},
        GridRow{"hourlyTwoColumnsHaveNoPoint", DrawHourlyGraph, gridJson(1, 1, 2), 1, 0, {"Row 1"}, {}, {{1, "-"}}},
        GridRow{"propTwelveMonthsOfAWiderGrid", DrawPropGraph, gridJson(1, 2, 16), 2, 12, {"Row 1", "Row 2"},
                {"C1", "C12"}, {{1, "- '11' '12' '13' '14' '15' '16' '17' '18' '19' '20' '21' '22'"}}},
        GridRow{"yearlyTwelveMonthsOfAWiderGrid", DrawYearlyRpt, gridJson(1, 2, 16), 2, 12, {"Row 1", "Row 2"},
                {"C1", "C12"}, {{2, "- '21' '22' '23' '24' '25' '26' '27' '28' '29' '30' '31' '32'"}}},
        GridRow{"captionRowsKeepCaptionsWithValues", DrawHourlyGraph, gridJson(3, 2, 5), 2, 3, {"Row 1", "Row 2"},
                {"C1", "C3"}, {{1, "- '11' '12' '13'"}, {2, "- '21' '22' '23'"}}},
        GridRow{"extraSeriesStayEmpty", DrawHourlyGraph, gridJson(1, 1, 4), 3, 2, {"Row 1"}, {"C1", "C2"},
                {{1, "- '11' '12'"}, {3, "- - -"}}},
        GridRow{"cellsStoredAsTheirText", DrawHourlyGraph,
                R"({"cells": [["", "a", "b", "c", "T"], ["A", "", " 7", 1.5, 9]]})", 1, 3, {"A"}, {"a", "c"},
                {{1, "- '' ' 7' '1.5'"}}},
        GridRow{"fewerSeriesThanRowsFailsAfterTheLabels", DrawHourlyGraph, gridJson(1, 3, 4), 2, 2,
                {"Row 1", "Row 2", "Row 3"}, {}, {}, errc::SubscriptOutOfRange},
        GridRow{"propAsksForTwelveColumns", DrawPropGraph, gridJson(1, 1, 5), 1, 12, {"Row 1"}, {}, {},
                errc::SubscriptOutOfRange}),
    test::RowName{});

// ---- the data choice charts: data rows are points, measure columns series -------------------

struct BookingsRow : test::Named {
    std::string grid;
    int32_t measure1, measure2;  // measure2 0: the single-measure chart with `yTitle`
    const char* yTitle;
    Labels pointLabels, seriesLabels;
    std::vector<std::string> series1, series2;  // points 1 to the last
};

class Bookings : public Builders, public ::testing::WithParamInterface<BookingsRow> {};

TEST_P(Bookings, MeasureColumnsBecomeSeriesOverTheDataRows)
{
    const BookingsRow& row = GetParam();
    drawPrevious(false);
    setForm(row.grid);
    if (row.measure2)
        DrawBookingsDualGraph(build, "Header", row.measure1, row.measure2);
    else
        DrawBookingsGraph(build, "Header", row.yTitle, row.measure1);
    const int32_t points = int32_t(row.pointLabels.size()), series = row.measure2 ? 2 : 1;
    EXPECT_EQ(build.c().group1.pointLabels, row.pointLabels);
    EXPECT_EQ(build.c().group1.seriesLabels, row.seriesLabels);
    EXPECT_EQ(build.stored.upper(0), series);
    EXPECT_EQ(build.stored.upper(1), points);
    EXPECT_EQ(stored(1, 1, points), row.series1);
    if (row.measure2) EXPECT_EQ(stored(2, 1, points), row.series2);
    EXPECT_EQ(stored(0, 0, points), std::vector<std::string>(size_t(points + 1), "-"));
    EXPECT_EQ(build.c().header.text, "Header");
    EXPECT_EQ(build.c().chartArea.x.title, "01/07/2013 - 30/06/2014");
    EXPECT_EQ(build.c().chartArea.y.title, row.measure2 ? "" : row.yTitle);
    EXPECT_EQ(build.c().legend.isShown, series == 2);
    EXPECT_TRUE(build.frame.redraw);
    EXPECT_EQ(build.pointer, "+-");
}

const Labels kRowCaptions{"Retail", "Trade", "Web"}, kPrevious{"Row 1", "Row 2", "Row 3"};
INSTANTIATE_TEST_SUITE_P(
    Builders, Bookings,
    ::testing::Values(
        BookingsRow{"firstMeasureKeepsTheLegendTexts", kSettingsGrid, 1, 0, "Quantity", kRowCaptions, kPrevious,
                    {"3", "0", "7"}, {}},
        BookingsRow{"lastMeasure", kSettingsGrid, 5, 0, "% by $Value", kRowCaptions, kPrevious, {"35.5", "0", "64.5"}, {}},
        BookingsRow{"dualNamedByColumnCaptions", kSettingsGrid, 2, 3, "", kRowCaptions, {"Value", "Avg"},
                    {"300", "0", "700"}, {"100", "0", "100"}},
        BookingsRow{"dualInEitherOrder", kSettingsGrid, 5, 4, "", kRowCaptions, {"%V", "%J"}, {"35.5", "0", "64.5"},
                    {"40", "0", "60"}},
        BookingsRow{"captionRowsAreNoPoints", R"({"fixedRows": 2, "cells": [["QT", "Qty"], ["sub", 9], ["A", 1], ["B", 2]]})",
                    1, 0, "Quantity", {"A", "B"}, kPrevious, {"1", "2"}, {}},
        BookingsRow{"valuesAsTheGridGivesThem", R"({"cells": [["QT", "Qty"], ["A", null], ["B", "12"], ["C", ""]]})", 1,
                    0, "Quantity", {"A", "B", "C"}, kPrevious, {"Null", "'12'", "''"}, {}}),
    test::RowName{});

// ---- the job status chart: thirteen categories counted over the job rows ----------------------

// A job: its status (field 26), other fields by number, and how many such jobs.
struct Job {
    Variant status;
    std::map<int32_t, Variant> fields;
    int times = 1;
};

// The host's job data: the query text and the rows as (field, row).
class FakeJobs : public TableObject {
public:
    std::vector<Job> jobs;
    Variant invoke(DispId id, uint16_t, Args& args) override
    {
        if (id == 1) {
            args.at(1) = "jobs";
            return {};
        }
        int32_t count = 0;
        for (const Job& j : jobs) count += j.times;
        if (count) args.at(1) = Variant(VariantArray(0, 64, 0, count - 1));
        int32_t r = 0;
        for (const Job& j : jobs)
            for (int n = 0; n < j.times; ++n, ++r) {
                args.at(1).array().at(26, r) = j.status;
                for (const auto& [field, value] : j.fields) args.at(1).array().at(field, r) = value;
            }
        args.at(4) = count;
        return {};
    }
    std::string objectName() const override { return "goJobData"; }

protected:
    const std::vector<MemberInfo>& members() const override
    {
        static const std::vector<MemberInfo> m{{"GetJobQuery", 1}, {"FetchJobRows", 2}};
        return m;
    }
};

struct JobRow : test::Named {
    std::vector<Job> jobs;
    int entries;         // in the field list
    const char* counts;  // the stored table, points 1 to the last ("-": never hit)
};

class JobStatus : public Builders, public ::testing::WithParamInterface<JobRow> {};

TEST_P(JobStatus, CountsEachCategoryOnItsOwn)
{
    const JobRow& row = GetParam();
    drawPrevious(true);
    std::string list;
    for (int i = 1; i <= row.entries; ++i) list += (i > 1 ? ", \"Cat " : "\"Cat ") + std::to_string(i) + "\"";
    setForm(kSettingsGrid, ", \"cboFields\": {\"1\": [" + list + "]}");
    build.frame.shown = false;
    auto jobs = makeRef<FakeJobs>();
    jobs->jobs = row.jobs;
    const bool drawn = DrawJobStatus(build, Variant(jobs), app);

    EXPECT_EQ(drawn, !row.jobs.empty());
    EXPECT_EQ(build.frame.shown, drawn);
    std::string counts;
    for (const std::string& cell : stored(1, 1, build.stored.upper(1))) counts += (counts.empty() ? "" : " ") + cell;
    EXPECT_EQ(counts, row.counts);
    ASSERT_EQ(build.c().group1.pointLabels.size(), size_t(row.entries));
    EXPECT_EQ(build.c().group1.pointLabels.back(), "Cat " + std::to_string(row.entries));
    EXPECT_EQ(build.c().header.text, "Tavix Job Status Chart");
    EXPECT_EQ(build.c().chartArea.x.title, "01/07/2013 - 30/06/2014");
    EXPECT_EQ(build.c().chartArea.y.title, "Quantity");
    EXPECT_FALSE(build.c().legend.isShown);
    EXPECT_EQ(build.frame.redraw, !drawn) << "hidden when drawn, else as the previous chart left it";
    EXPECT_EQ(build.pointer, "-");
}

const Variant one(1), zero(0);
INSTANTIATE_TEST_SUITE_P(
    Builders, JobStatus,
    ::testing::Values(
        JobRow{"statusTexts", {{"Unconfirmed"}, {"Unscheduled", {}, 2}, {"Cancelled", {}, 3}, {"Postponed", {}, 4},
                               {"Confirmed", {}, 5}, {"Imported", {}, 6}}, 13, "1 2 3 4 5 - - - - - - - 6"},
        // counts that tell any two categories apart
        JobRow{"fieldFlags", {{"x", {{44, one}}}, {"x", {{64, one}}, 2}, {"x", {{59, one}}, 3}, {"x", {{45, one}}, 4},
                              {"x", {{52, one}}, 5}, {"x", {{46, one}, {64, zero}}, 6}, {"x", {{46, one}, {64, one}}, 7}},
               13, "- - - - - 1 9 3 4 5 6 7 -"},
        JobRow{"textsAndLeadingNumbers", {{"confirmed", {{44, " 1"}}}, {"Confirmed ", {{64, "1x"}}},
                                          {"x", {{44, "abc"}, {46, "1"}, {64, ""}}}, {"Confirmed", {{44, "1"}, {59, 1.0}}}},
               13, "- - - - 1 2 1 1 - - 1 - -"},
        JobRow{"moreEntriesThanCategories", {{"Imported"}}, 15, "- - - - - - - - - - - - 1 - -"},
        JobRow{"fewerEntriesStillThirteenPoints", {{"Imported"}}, 5, "- - - - - - - - - - - - 1"},
        JobRow{"noJobsDrawsNothing", {}, 13, "- - - - - - - - - - - - -"}),
    test::RowName{});

}  // namespace
}  // namespace kg
