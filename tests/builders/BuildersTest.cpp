// The report builders through a build context of their own: a grid (or job rows) in; the value
// table as the builder stored it, the label lists, titles and switches out. Each chart is drawn
// over a previous one that left other labels, legend and Redraw state behind.
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "builders/BookingsBuilders.h"
#include "builders/GridSeriesBuilders.h"
#include "builders/JobStatusBuilder.h"
#include "core/Environment.h"
#include "core/RowSupport.h"
#include "core/ValueConversion.h"
#include "support/GridJson.h"
#include "teststand/TestStand.h"

namespace kg {
namespace {

using namespace builders;
using test::gridJson;

const char* const kSettingsGrid = R"({"cells": [["Quote Type", "Qty", "Value", "Avg", "%J", "%V"],
    ["Retail", 3, 300, 100, 40, 35.5], ["Trade", 0, 0, 0, 0, 0], ["Web", 7, 700, 100, 60, 64.5]]})";

// The build context a request would hand over, with the chart window in it. The table is kept as it
// stood when the builder handed the pointer back, before DrawChart turns empty cells into 0.
struct Builders : ::testing::Test, BuildContext, ChartWindowPort {
    QTemporaryDir dir;
    Ref<host::HostObjectFactory> stand =
        teststand::makeFactory({dir.filePath("settings.ini").toStdString(), "Tavix", "/opt/tavix"});
    Variant app{stand->create(host::HostClass::AppServices)}, settings{stand->create(host::HostClass::Settings)};
    ChartFlags flags;
    Ref<c2dChart> chartObject = makeRef<c2dChart>([this] { return app; }, [this] { return settings; }, flags);
    Ref<control::ChartControl> chart1 = makeRef<control::ChartControl>();
    VariantArray values, stored;
    Variant form;
    bool redraw = false, shown = false;
    std::string pointer;  // '+' for on, '-' for off, in call order

    ChartWindowPort& window() override { return *this; }
    c2dChart& chart() override { return *chartObject; }
    VariantArray& table() override { return values; }
    const Variant& sourceForm() override { return form; }
    void hourglass(bool on) override
    {
        pointer += on ? '+' : '-';
        if (!on) stored = values;
    }
    control::ChartControl& Chart1() override { return *chart1; }
    void setRedrawVisible(bool visible) override { redraw = visible; }
    bool isRedrawVisible() const override { return redraw; }
    void Show() override { shown = true; }
    bool isShown() const override { return shown; }

    void setForm(const std::string& grid, const std::string& more = "")
    {
        form = Variant(teststand::loadFormJson("{\"grid1\": " + grid + ", \"gridsettings1\": " + grid +
                                                   ", \"dtpFromDate\": \"2013-07-01\", \"dtpToDate\": \"2014-06-30\"" +
                                                   more + "}",
                                               "form"));
    }
    // A dual chart, then a single one: series labels "Value,Avg", three point labels, no legend.
    void drawPrevious(bool redrawLeft)
    {
        setForm(kSettingsGrid);
        DrawBookingsDualGraph(*this, "Old", 2, 3);
        DrawBookingsGraph(*this, "Old", "Old", 1);
        redraw = redrawLeft;
        shown = false;
        pointer.clear();
    }
    // "<last series>x<last point>:", then the cells of each series from point 0 ('text', a number,
    // Null, or - for Empty).
    std::string cells() const
    {
        std::string text = std::to_string(stored.upper(0)) + "x" + std::to_string(stored.upper(1)) + ":";
        for (int32_t s = 1; s <= stored.upper(0); ++s)
            for (int32_t p = 0; p <= stored.upper(1); ++p) {
                const Variant& v = stored.at(s, p);
                text += p ? " " : s > 1 ? " / " : " ";
                text += v.isEmpty() ? "-" : v.isNull() ? "Null" : v.isString() ? "'" + v.str() + "'" : toText(v);
            }
        return text;
    }
    // The series labels, then the number of point labels, the first and the last.
    std::string labels() const
    {
        const control::ChartGroup& g = chart1->group1();
        std::string text;
        for (size_t i = 0; i < g.seriesLabels.size(); ++i) text += (i ? "," : "") + g.seriesLabels[i];
        text += " | " + std::to_string(g.pointLabels.size());
        return g.pointLabels.empty() ? text : text + ": " + g.pointLabels.front() + ".." + g.pointLabels.back();
    }
    // Header, X and Y titles, then what is on (legend, Redraw item, window), then the pointer calls.
    std::string look() const
    {
        const control::ChartControl& c = *chart1;
        return c.header().text + " / " + c.chartArea().x.title + " / " + c.chartArea().y.title +
               (c.legend().isShown ? ", legend" : "") + (redraw ? ", redraw" : "") + (shown ? ", shown" : "") +
               ", pointer " + pointer;
    }
};

// ---- the grid series builders: rows are series, value columns points ------------------------

struct GridRow : test::Named {
    void (*draw)(BuildContext&, const GridChart&);
    std::string grid;
    int32_t numSeries;
    const char* labels;
    const char* table;  // or the error, raised once the labels are set
};

class GridSeries : public Builders, public ::testing::WithParamInterface<GridRow> {};

TEST_P(GridSeries, RowsBecomeSeriesAndColumnsPoints)
{
    const GridRow& row = GetParam();
    drawPrevious(true);
    setForm(row.grid);
    const test::Raised raised =
        test::raisedBy([&] { row.draw(*this, {call(form, "grid1"), "Header", "Value", row.numSeries}); });
    EXPECT_EQ(raised.number ? "Error " + std::to_string(raised.number) : cells(), row.table) << raised.description;
    EXPECT_EQ(labels(), row.labels);
    if (!raised.number)
        EXPECT_EQ(look(), std::string("Header / Month / Value") + (row.numSeries > 1 ? ", legend" : "") +
                              ", shown, pointer +-");
}

const char* const kTwelve = "1x12: - '11' '12' '13' '14' '15' '16' '17' '18' '19' '20' '21' '22'";
INSTANTIATE_TEST_SUITE_P(
    Builders, GridSeries,
    ::testing::Values(
        GridRow{"hourlyPointsAreColumnsLessTwo", DrawHourlyGraph, gridJson(1, 1, 14), 1, "Row 1 | 12: C1..C12", kTwelve},
        GridRow{"hourlyTwoColumnsHaveNoPoint", DrawHourlyGraph, gridJson(1, 1, 2), 1, "Row 1 | 0", "1x0: -"},
        GridRow{"propTwelveMonthsOfAWiderGrid", DrawPropGraph, gridJson(1, 1, 16), 1, "Row 1 | 12: C1..C12", kTwelve},
        GridRow{"captionRowsKeepCaptionsWithValues", DrawHourlyGraph, gridJson(3, 2, 5), 2, "Row 1,Row 2 | 3: C1..C3",
                "2x3: - '11' '12' '13' / - '21' '22' '23'"},
        GridRow{"extraSeriesStayEmpty", DrawHourlyGraph, gridJson(1, 1, 4), 3, "Row 1 | 2: C1..C2",
                "3x2: - '11' '12' / - - - / - - -"},
        GridRow{"cellsStoredAsTheirText", DrawHourlyGraph, R"({"cells": [["", "a", "b", "c", "T"], ["A", "", " 7", 1.5, 9]]})",
                1, "A | 3: a..c", "1x3: - '' ' 7' '1.5'"},
        GridRow{"fewerSeriesThanRowsFailsAfterTheLabels", DrawHourlyGraph, gridJson(1, 3, 4), 2,
                "Row 1,Row 2,Row 3 | 2: C1..C2", "Error 9"},
        GridRow{"propAsksForTwelveColumns", DrawPropGraph, gridJson(1, 1, 5), 1, "Row 1 | 4: C1..C4", "Error 9"}),
    test::RowName{});

// A grid that logs what is read of it, in order: each member by name, a run of cells as its count,
// and "Initialize" where the chart was initialised in between.
class ReadLog : public TableObject {
public:
    ReadLog(int32_t dataRows, int32_t cols, std::function<bool()> initialised)
        : rows_(dataRows + 1), cols_(cols), initialised_(std::move(initialised))
    {
    }
    Variant invoke(DispId id, uint16_t, Args&) override
    {
        if (!seenInitialised_ && initialised_()) note("Initialize"), seenInitialised_ = true;
        if (id == 4) return ++cells_, Variant("7");
        note(id == 1 ? "Rows" : id == 2 ? "FixedRows" : "cols");
        return id == 1 ? rows_ : id == 2 ? 1 : cols_;
    }
    std::string objectName() const override { return "grid1"; }
    std::string log()
    {
        note("");
        return log_;
    }

private:
    void note(const std::string& what)
    {
        if (cells_) log_ += (log_.empty() ? "" : " ") + std::to_string(cells_) + " cells", cells_ = 0;
        if (!what.empty()) log_ += (log_.empty() ? "" : " ") + what;
    }
    const std::vector<MemberInfo>& members() const override
    {
        static const std::vector<MemberInfo> m{{"Rows", 1}, {"FixedRows", 2}, {"cols", 3}, {"textmatrix", 4}};
        return m;
    }
    int32_t rows_, cols_;
    std::function<bool()> initialised_;
    bool seenInitialised_ = false;
    int cells_ = 0;
    std::string log_;
};

struct ReadRow : test::Named {
    void (*draw)(BuildContext&, const GridChart&);
    int32_t dataRows, cols;
    const char* reads;
};

class GridReads : public Builders, public ::testing::WithParamInterface<ReadRow> {};

// Rows and FixedRows are read afresh as each row loop starts (FixedRows first), once the chart is
// initialised; the hourly chart reads its column count for the point labels and again for each row.
TEST_P(GridReads, RowsReadAsEachRowLoopStarts)
{
    const ReadRow& row = GetParam();
    drawPrevious(false);
    auto grid = makeRef<ReadLog>(row.dataRows, row.cols, [this] { return chartObject->ChartHeader() == "Header"; });
    row.draw(*this, {Variant(Ref<Object>(grid)), "Header", "Value", row.dataRows});
    EXPECT_EQ(grid->log(), row.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, GridReads,
    ::testing::Values(
        ReadRow{"hourly", DrawHourlyGraph, 2, 4,
                "Initialize cols FixedRows Rows 2 cells cols 2 cells FixedRows Rows cols 2 cells cols 2 cells"},
        ReadRow{"prop", DrawPropGraph, 1, 14, "Initialize FixedRows Rows 13 cells FixedRows Rows 12 cells"},
        ReadRow{"yearly", DrawYearlyRpt, 2, 13, "Initialize FixedRows Rows 14 cells FixedRows Rows 24 cells"}),
    test::RowName{});

// ---- the data choice charts: data rows are points, measure columns series -------------------

struct BookingsRow : test::Named {
    std::string grid;
    int32_t measure1, measure2;  // measure2 0: the single-measure chart with `yTitle`
    const char* yTitle;
    const char* labels;  // the single-measure chart leaves the series labels as they were
    const char* table;
    bool secondOnRight = false;  // a second measure far from the first in size gets its own axis
};

class Bookings : public Builders, public ::testing::WithParamInterface<BookingsRow> {};

TEST_P(Bookings, MeasureColumnsBecomeSeriesOverTheDataRows)
{
    const BookingsRow& row = GetParam();
    drawPrevious(false);
    setForm(row.grid);
    if (row.measure2)
        DrawBookingsDualGraph(*this, "Header", row.measure1, row.measure2);
    else
        DrawBookingsGraph(*this, "Header", row.yTitle, row.measure1);
    EXPECT_EQ(cells(), row.table);
    EXPECT_EQ(labels(), row.labels);
    using control::ValueAxis;
    const std::vector<ValueAxis> axes = row.secondOnRight ? std::vector<ValueAxis>{ValueAxis::Left, ValueAxis::Right}
                                                          : std::vector<ValueAxis>{};
    EXPECT_EQ(chart1->group1().seriesAxes, axes);
    EXPECT_EQ(look(), std::string("Header / 01/07/2013 - 30/06/2014 / ") + (row.measure2 ? ", legend" : row.yTitle) +
                          ", redraw, shown, pointer +-");
}

INSTANTIATE_TEST_SUITE_P(
    Builders, Bookings,
    ::testing::Values(
        BookingsRow{"lastMeasure", kSettingsGrid, 5, 0, "%", "Value,Avg | 3: Retail..Web", "1x3: - 35.5 0 64.5"},
        BookingsRow{"dualNamedByColumnCaptions", kSettingsGrid, 4, 5, "", "%J,%V | 3: Retail..Web",
                    "2x3: - 40 0 60 / - 35.5 0 64.5"},
        BookingsRow{"dualSevenTimesApart", kSettingsGrid, 2, 3, "", "Value,Avg | 3: Retail..Web",
                    "2x3: - 300 0 700 / - 100 0 100", true},
        BookingsRow{"captionRowsAreNoPoints", R"({"fixedRows": 2, "cells": [["QT", "Qty"], ["sub", 9], ["A", 1], ["B", 2]]})",
                    1, 0, "Qty", "Value,Avg | 2: A..B", "1x2: - 1 2"},
        BookingsRow{"valuesAsTheGridGivesThem", R"({"cells": [["QT", "Qty"], ["A", null], ["B", "12"], ["C", ""]]})", 1,
                    0, "Qty", "Value,Avg | 3: A..C", "1x3: - Null '12' ''"}),
    test::RowName{});

// A source form that is its own gridsettings1 and date pickers, answering any Rows and FixedRows;
// each cell a text of `cellBytes` (the first measure cell `firstLonger` more).
struct WildSettings : TableObject {
    int32_t rows = 4, fixedRows = 1;
    size_t cellBytes = 1, firstLonger = 0;
    int cellsRead = 0;
    std::string objectName() const override { return "form"; }
    Variant invoke(DispId id, uint16_t, Args& a) override
    {
        enum { kSelf = 1, kRows, kFixedRows, kValue, kCell };
        if (id == kSelf) return Variant(Ref<Object>(this));
        if (id == kRows || id == kFixedRows) return id == kRows ? rows : fixedRows;
        if (id == kValue) return Variant::date(41456);
        // Failing at once is reading no more cells than a chart of a few rows has.
        if (++cellsRead > kMostCells) throw Error::invalidCall("read more than " + std::to_string(kMostCells) + " cells");
        return std::string(cellBytes + (a[0].longValue() == fixedRows && a[1].longValue() == 1 ? firstLonger : 0), '7');
    }
    static constexpr int kMostCells = 200;
    const std::vector<MemberInfo>& members() const override
    {
        static const std::vector<MemberInfo> m{{"gridsettings1", 1}, {"dtpFromDate", 1}, {"dtpToDate", 1}, {"Rows", 2},
                                               {"FixedRows", 3},     {"Value", 4},       {"GetValueFromCell", 5}};
        return m;
    }
};

struct SettingsBound : test::Named {
    void (*wild)(WildSettings&);
    bool dual;
    int32_t error;     // 0: charted
    const char* says;  // in the error
};

class SettingsBounds : public Builders, public ::testing::WithParamInterface<SettingsBound> {};

// gridsettings1 is held to the grids' limits: a wild grid fails at once, naming itself and the limit.
TEST_P(SettingsBounds, WildSettingsGridFailsAtOnceNamingTheLimit)
{
    const SettingsBound& row = GetParam();
    auto grid = makeRef<WildSettings>();
    row.wild(*grid);
    form = Variant(Ref<Object>(grid));
    const test::Raised raised = test::raisedBy([&] {
        if (row.dual)
            DrawBookingsDualGraph(*this, "Header", 1, 2);
        else
            DrawBookingsGraph(*this, "Header", "Qty", 1);
    });
    EXPECT_EQ(raised.number, row.error) << raised.description;
    EXPECT_NE(raised.description.find(row.says), std::string::npos) << raised.description;
}

INSTANTIATE_TEST_SUITE_P(
    Builders, SettingsBounds,
    ::testing::Values(
        SettingsBound{"wildRowsAndFixedRows", [](WildSettings& g) { g.rows = INT32_MAX, g.fixedRows = INT32_MIN; }, false,
                      errc::SubscriptOutOfRange, "gridsettings1's FixedRows -2147483648"},
        SettingsBound{"rowsBeyondTheChart", [](WildSettings& g) { g.rows = INT32_MAX; }, true, errc::OutOfMemory,
                      "gridsettings1's 2147483646 data rows"},
        SettingsBound{"cellLongerThanACell", [](WildSettings& g) { g.firstLonger = 4 << 20; }, false, errc::OutOfMemory,
                      "gridsettings1's cell (1, 1) holds 4194305 bytes"},
        SettingsBound{"cellTextsPastTheBudget", [](WildSettings& g) { g.cellBytes = 4 << 20, g.rows = 30; }, true,
                      errc::OutOfMemory, "gridsettings1's cell texts pass 256 MB"},
        SettingsBound{"withinTheLimitsCharted", [](WildSettings&) {}, true, 0, ""}),
    test::RowName{});

// A date format with right-to-left marks (ar_EG writes "d\u200F/M\u200F/yyyy") keeps the range's
// first day first: each date stands in an isolate of its own.
TEST_F(Builders, RightToLeftDatesStandInIsolates)
{
    ScopedEnvironment env;
    setRegionalFormat({".", ",", "\u200F/"});
    setForm(kSettingsGrid);
    DrawBookingsGraph(*this, "H", "Y", 1);
    EXPECT_EQ(chart1->chartArea().x.title,
              "\u2068" "01\u200F/07\u200F/2013\u2069 - \u2068" "30\u200F/06\u200F/2014\u2069");
}

// ---- the job status chart: thirteen categories counted over the job rows ----------------------

// A job: its status (field 26), other fields by number, and how many such jobs.
struct Job {
    Variant status;
    std::map<int32_t, Variant> fields;
    int times = 1;
};

// The host's job data: a query text, then the rows as (field, row) and their count.
class FakeJobs : public TableObject {
public:
    explicit FakeJobs(const std::vector<Job>& jobs)
    {
        for (const Job& j : jobs) count += j.times;
        if (count) rows = Variant(VariantArray(0, 64, 0, count - 1));
        int32_t r = 0;
        for (const Job& j : jobs)
            for (int n = 0; n < j.times; ++n, ++r) {
                rows.array().at(26, r) = j.status;
                for (const auto& [field, value] : j.fields) rows.array().at(field, r) = value;
            }
    }
    Variant invoke(DispId id, uint16_t, Args& args) override
    {
        args.at(1) = id == 1 ? Variant("jobs") : rows;
        if (id == 2) args.at(4) = count;
        return {};
    }
    std::string objectName() const override { return "goJobData"; }
    const std::vector<MemberInfo>& members() const override
    {
        static const std::vector<MemberInfo> m{{"GetJobQuery", 1}, {"FetchJobRows", 2}};
        return m;
    }
    Variant rows;
    int32_t count = 0;
};

struct JobRow : test::Named {
    std::vector<Job> jobs;
    int entries;  // in the field list
    const char* table;
};

class JobStatus : public Builders, public ::testing::WithParamInterface<JobRow> {};

TEST_P(JobStatus, CountsEachCategoryOnItsOwn)
{
    const JobRow& row = GetParam();
    drawPrevious(true);
    std::string list;
    for (int i = 1; i <= row.entries; ++i) list += (i > 1 ? ", \"Cat " : "\"Cat ") + std::to_string(i) + "\"";
    setForm(kSettingsGrid, ", \"cboFields\": {\"1\": [" + list + "]}");
    const bool drawn = DrawJobStatus(*this, Variant(makeRef<FakeJobs>(row.jobs)), app);
    EXPECT_EQ(drawn, !row.jobs.empty());
    EXPECT_EQ(cells(), row.table);
    const std::string n = std::to_string(row.entries);
    EXPECT_EQ(labels(), "Value,Avg | " + n + ": Cat 1..Cat " + n);
    // Without jobs the window is not shown, and its Redraw item stays as the previous chart left it.
    EXPECT_EQ(look(), std::string("Tavix Job Status Chart / 01/07/2013 - 30/06/2014 / Quantity") +
                          (drawn ? ", shown" : ", redraw") + ", pointer -");
}

const Variant one(1), zero(0);
INSTANTIATE_TEST_SUITE_P(
    Builders, JobStatus,
    ::testing::Values(
        JobRow{"statusTexts", {{"Unconfirmed"}, {"Unscheduled", {}, 2}, {"Cancelled", {}, 3}, {"Postponed", {}, 4},
                               {"Confirmed", {}, 5}, {"Imported", {}, 6}}, 13, "1x13: - 1 2 3 4 5 - - - - - - - 6"},
        // counts that tell any two categories apart
        JobRow{"fieldFlags", {{"x", {{44, one}}}, {"x", {{64, one}}, 2}, {"x", {{59, one}}, 3}, {"x", {{45, one}}, 4},
                              {"x", {{52, one}}, 5}, {"x", {{46, one}, {64, zero}}, 6}, {"x", {{46, one}, {64, one}}, 7}},
               13, "1x13: - - - - - - 1 9 3 4 5 6 7 -"},
        JobRow{"textsAndLeadingNumbers", {{"confirmed", {{44, " 1"}}}, {"Confirmed ", {{64, "1x"}}},
                                          {"x", {{44, "abc"}, {46, "1"}, {64, ""}}}, {"Confirmed", {{44, "1"}, {59, 1.0}}}},
               13, "1x13: - - - - - 1 2 1 1 - - 1 - -"},
        JobRow{"moreEntriesThanCategories", {{"Imported"}}, 15, "1x15: - - - - - - - - - - - - - 1 - -"},
        JobRow{"fewerEntriesStillThirteenPoints", {{"Imported"}}, 5, "1x13: - - - - - - - - - - - - - 1"},
        JobRow{"noJobsDrawsNothing", {}, 13, "1x13: - - - - - - - - - - - - - -"}),
    test::RowName{});

// A host that counts more rows than its table holds, or hands over a table of fewer fields, gets a
// subscript error, never a read beyond the table.
TEST_F(Builders, JobRowsBeyondTheTableAreRefused)
{
    setForm(kSettingsGrid, ", \"cboFields\": {\"1\": [\"Cat 1\"]}");
    for (const auto& [fields, count] : {std::pair{64, 3}, std::pair{30, 2}}) {
        const auto jobs = makeRef<FakeJobs>(std::vector<Job>{{"Confirmed", {}, 2}});
        jobs->rows = Variant(VariantArray(0, fields, 0, 1));
        jobs->count = count;
        int32_t number = 0;
        try {
            DrawJobStatus(*this, Variant(jobs), app);
        } catch (const Error& e) {
            number = e.number();
        }
        EXPECT_EQ(number, errc::SubscriptOutOfRange) << fields << " fields, " << count << " rows";
    }
}

}  // namespace
}  // namespace kg
