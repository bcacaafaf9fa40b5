// What a host hands over bounds what a request takes: a grid's Rows and FixedRows and its cell
// texts, the job rows' cells and texts. Each case fails at once, naming the limit, or charts: it
// reads a few cells and builds nothing the limit keeps out.
#include <sqlite3.h>

#include <functional>

#include "core/RowSupport.h"
#include "support/RequestFixture.h"

namespace kg {
namespace {

// A form whose grid1 is itself, answering any Rows and FixedRows; each cell a text of `cellBytes`
// (the first data cell `firstLonger` more).
struct WildGrid : TableObject {
    int32_t rows = 3, fixedRows = 1;
    size_t cellBytes = 1, firstLonger = 0;
    int cellsRead = 0;
    std::string objectName() const override { return "grid1"; }
    Variant invoke(DispId id, uint16_t, Args& a) override
    {
        if (id < 5) return id == 1 ? Variant(Ref<Object>(this)) : Variant(id == 2 ? rows : id == 3 ? fixedRows : 14);
        // Failing at once is reading no more cells than a chart of a few rows has.
        if (++cellsRead > kMostCells) throw Error::invalidCall("read more than " + std::to_string(kMostCells) + " cells");
        return std::string(cellBytes + (a[0].longValue() == fixedRows && a[1].longValue() == 1 ? firstLonger : 0), '7');
    }
    static constexpr int kMostCells = 200;
    const std::vector<MemberInfo>& members() const override
    {
        static const std::vector<MemberInfo> t = {{"grid1", 1}, {"Rows", 2}, {"FixedRows", 3}, {"cols", 4}, {"textmatrix", 5}};
        return t;
    }
};

struct BoundCase : test::Named {
    std::function<void(WildGrid&, teststand::Config&)> grid;
    const char* jobs;   // the status column of six jobs; null: the grid is charted
    int32_t series, error;
    const char* says;   // in the error; or, charted, the series count
};

class Bounds : public test::RequestFixture, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(Bounds, FailAtOnceNamingTheLimitOrChart)
{
    const BoundCase& c = GetParam();
    auto grid = makeRef<WildGrid>();
    c.grid(*grid, standConfig);
    Args form{Variant(Ref<Object>(grid))}, args{Variant(c.series), Variant(10.0)};
    if (c.jobs) {
        standConfig.jobsDatabase = dir.filePath("jobs.db").toStdString();
        sqlite3* db = nullptr;
        sqlite3_open(standConfig.jobsDatabase.c_str(), &db);
        sqlite3_exec(db, (std::string("CREATE VIEW jobs AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                          "WHERE i < 6) SELECT i AS id, '2026-01-15' AS job_date, ") + c.jobs + " AS f26 FROM c").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        standChanged();
        setForm(R"({"dtpFromDate": "2026-01-01", "dtpToDate": "2026-12-31", "cboFields": {"1": ["a"]}})");
        args = {};
    } else {
        graph->invoke(KG_DISPID_SOURCEFORM, kPropertyPut, form);
    }
    const int32_t number =
        request(c.jobs ? KG_DISPID_GENERATECHART_JOBSTATUSREPORT : KG_DISPID_GENERATECHART_HOURLYGRAPH1, args);
    EXPECT_EQ(number, c.error) << lastError;
    EXPECT_NE((number ? lastError : std::to_string(chart1().data().seriesCount())).find(c.says), std::string::npos) << lastError;
}

const int32_t kJobError = errc::HostBase + teststand::hosterr::JobData;
void asIs(WildGrid&, teststand::Config&) {}

INSTANTIATE_TEST_SUITE_P(
    Reliability, Bounds,
    ::testing::Values(
        BoundCase{"wildRowsAndFixedRows", [](WildGrid& g, auto&) { g.rows = INT32_MAX, g.fixedRows = INT32_MIN; }, nullptr,
                  2, errc::SubscriptOutOfRange, "FixedRows -2147483648"},
        // (Caught mutation: a FixedRows of -1 taken, its row read as a heading.)
        BoundCase{"fixedRowsMinusOne", [](WildGrid& g, auto&) { g.fixedRows = -1; }, nullptr, 2,
                  errc::SubscriptOutOfRange, "FixedRows -1"},
        BoundCase{"rowsBeyondTheChart", [](WildGrid& g, auto&) { g.rows = INT32_MAX; }, nullptr, 2, errc::OutOfMemory,
                  "2147483646 data rows"},
        BoundCase{"cellLongerThanACell", [](WildGrid& g, auto&) { g.firstLonger = 4 << 20; }, nullptr, 2,
                  errc::OutOfMemory, "a cell may hold at most 4194304"},
        BoundCase{"cellTextsPastTheBudget", [](WildGrid& g, auto&) { g.cellBytes = 4 << 20, g.rows = 8; }, nullptr, 7,
                  errc::OutOfMemory, "pass 256 MB"},
        // SQLite itself refuses to make the value (it would take it seconds and 300 MB).
        BoundCase{"jobViewOfHugeCells", asIs, "hex(zeroblob(150000000))", 0, kJobError,
                  "a value of row 1 of the job query is longer than 1048576 bytes"},
        BoundCase{"jobCellJustTooLong", asIs, "printf('%.*c', 1048577, 'x')", 0, kJobError, "f26 of row 1 of the job query"},
        BoundCase{"jobTextsPastTheBudget", [](auto&, teststand::Config& c) { c.jobQueryBudget.keptMegabytes = 1; },
                  "printf('%.*c', 300000, char(64 + i))", 0, kJobError, "more than 1 MB (at row 4)"}),
    test::RowName{});

}  // namespace
}  // namespace kg
