// What a host hands over bounds what a request takes: a grid's Rows and FixedRows and its cell
// texts, a series count beyond the grid, and the job rows' cells and texts. Each case fails at
// once with the limit named, or charts, within seconds and a bounded memory.
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "core/RowSupport.h"
#include "support/RequestFixture.h"

namespace kg {
namespace {

// A host grid that answers whatever it is told to: any Rows and FixedRows, every cell a text of
// `cellBytes` bytes (the first one longer by `firstLonger`).
class WildGrid : public TableObject {
public:
    int32_t rows = 3, fixedRows = 1, cols = 14;
    size_t cellBytes = 1, firstLonger = 0;
    std::string objectName() const override { return "grid1"; }

    Variant invoke(DispId id, uint16_t, Args& args) override
    {
        if (id == 1) return rows;
        if (id == 2) return fixedRows;
        if (id == 3) return cols;
        const bool first = args[0].longValue() == fixedRows && args[1].longValue() == 1;
        return std::string(cellBytes + (first ? firstLonger : 0), '7');
    }

protected:
    const std::vector<MemberInfo>& members() const override
    {
        static const std::vector<MemberInfo> table = {{"Rows", 1}, {"FixedRows", 2}, {"cols", 3}, {"textmatrix", 4}};
        return table;
    }
};

class WildForm : public TableObject {
public:
    Ref<WildGrid> grid = makeRef<WildGrid>();
    std::string objectName() const override { return "form"; }
    Variant invoke(DispId, uint16_t, Args&) override { return Variant(Ref<Object>(grid)); }

protected:
    const std::vector<MemberInfo>& members() const override
    {
        static const std::vector<MemberInfo> table = {{"grid1", 1}};
        return table;
    }
};

struct Bounds : test::RequestFixture {
    Ref<WildForm> form = makeRef<WildForm>();
    WildGrid& grid = *form->grid;

    void useWildForm()
    {
        Args a{Variant(Ref<Object>(form))};
        graph->invoke(KG_DISPID_SOURCEFORM, kPropertyPut, a);
    }
    // Jobs from `select` (its columns as the job table's) in a database of the form's.
    void useJobs(const std::string& select)
    {
        const std::string path = dir.filePath("jobs.db").toStdString();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, ("CREATE VIEW jobs AS " + select).c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        standConfig.jobsDatabase = path;
        standChanged();
        setForm(R"({"dtpFromDate": "2026-01-01", "dtpToDate": "2026-12-31", "cboFields": {"1": ["a"]}})");
    }
};

// Six job rows numbered 1..6 whose status (f26) is `status`, every other field 0.
std::string sixJobs(const std::string& status)
{
    return "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 6) SELECT i AS id, "
           "'2026-01-15' AS job_date, " + status + " AS f26, 0 AS f44, 0 AS f45, 0 AS f46, 0 AS f52, 0 AS f59, 0 AS f64 FROM c";
}

// The peak resident set in MB; `reset` makes it the present one first.
long long peakMb(bool reset = false)
{
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) / 1024;
    return 0;
}

struct BoundCase : test::Named {
    std::function<void(Bounds&)> setUp;
    DispId id;
    int32_t series;
    int32_t error;      // 0: charted
    const char* says;   // in the error, or the series charted
    long long mb = 100;
};

constexpr DispId kHourly = KG_DISPID_GENERATECHART_HOURLYGRAPH1, kJobs = KG_DISPID_GENERATECHART_JOBSTATUSREPORT;
const int32_t kJobError = errc::HostBase + teststand::hosterr::JobData;

class BoundsTable : public Bounds, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundsTable, FailAtOnceNamingTheLimitOrChart)
{
    const BoundCase& c = GetParam();
    c.setUp(*this);
    const long long base = peakMb(true);
    const auto start = std::chrono::steady_clock::now();
    const int32_t number = request(c.id, c.id == kJobs ? Args{} : Args{Variant(c.series), Variant(10.0)});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(number, c.error) << lastError;
    if (number == 0) EXPECT_EQ(std::to_string(chart1().data().seriesCount()), c.says);
    else EXPECT_NE(lastError.find(c.says), std::string::npos) << lastError;
    EXPECT_LT(peakMb() - base, c.mb);
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, BoundsTable,
    ::testing::Values(
        BoundCase{"wildRowsAndFixedRows", [](Bounds& b) { b.grid.rows = INT32_MAX, b.grid.fixedRows = INT32_MIN, b.useWildForm(); },
                  kHourly, 2, errc::SubscriptOutOfRange, "FixedRows -2147483648"},
        BoundCase{"rowsBeyondTheChart", [](Bounds& b) { b.grid.rows = INT32_MAX, b.useWildForm(); }, kHourly, 2,
                  errc::OutOfMemory, "2147483646 data rows"},
        BoundCase{"cellLongerThanACell", [](Bounds& b) { b.grid.firstLonger = 4 << 20, b.useWildForm(); }, kHourly, 2,
                  errc::OutOfMemory, "a cell may hold at most 4194304"},
        BoundCase{"cellTextsPastTheBudget", [](Bounds& b) { b.grid.cellBytes = 4 << 20, b.grid.rows = 8, b.useWildForm(); },
                  kHourly, 7, errc::OutOfMemory, "pass 256 MB", 400},
        BoundCase{"seriesFarBeyondTheRows", [](Bounds& b) { b.useWildForm(); }, kHourly, 1 << 20, 0, "2"},
        BoundCase{"jobViewOfHugeCells", [](Bounds& b) { b.useJobs(sixJobs("hex(zeroblob(150000000))")); }, kJobs, 0,
                  kJobError, "longer than 1048576 bytes"},
        BoundCase{"jobCellJustTooLong", [](Bounds& b) { b.useJobs(sixJobs("printf('%.*c', 1048577, 'x')")); }, kJobs, 0,
                  kJobError, "field f26 of row 1 of the job query is longer than 1048576"},
        BoundCase{"jobTextsPastTheBudget",
                  [](Bounds& b) {
                      b.standConfig.jobQueryBudget.keptMegabytes = 1;
                      b.useJobs(sixJobs("printf('%.*c', 300000, char(64 + i))"));
                  },
                  kJobs, 0, kJobError, "more than 1 MB (at row 4)"}),
    test::RowName{});

}  // namespace
}  // namespace kg
