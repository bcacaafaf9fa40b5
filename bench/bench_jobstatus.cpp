// The job status request over 10^5, 10^6 and 10^7 jobs in range, on a table without an index and
// with one on the job date (as a host's real table has), its rows in date order or in booking
// order: the whole request headless (time, and the process's peak memory while it runs), the
// host's query alone, and one paint. Each size also checks the chart's counts against the same
// counts taken in SQL. jobstatus_process.py times whole `karstgraph render` processes over the
// same databases.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <fstream>
#include <map>
#include <sqlite3.h>

#include "control/render/ChartExport.h"
#include "core/Error.h"
#include "requests/Services.h"
#include "requests/cTavixGraph.h"
#include "requests/ComponentState.h"
#include "teststand/SampleJobs.h"
#include "teststand/TestStand.h"

namespace {

using namespace kg;

std::string folder()
{
    const std::string f = QDir::tempPath().toStdString() + "/kg-bench-jobs";
    QDir().mkpath(QString::fromStdString(f));
    return f;
}

// One SQL value of the database; -1 when it cannot be read.
int64_t sqlNumber(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    int64_t n = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
}

// `count` jobs over 2026, all in the range the form asks for, with the sample's index on the job
// date or, unless `indexed`, without it; stored in date order or, when `booked`, as a host keeps
// them: in booking order, each up to a quarter ahead. Written once and kept.
std::string database(int64_t count, bool indexed, bool booked)
{
    const std::string path = folder() + (booked ? "/booked-jobs-" : "/jobs-") + std::to_string(count) +
                             (indexed ? "" : "-unindexed") + ".db";
    if (sqlNumber(path, "SELECT count(*) FROM jobs") != count) {
        teststand::SampleJobsPlan plan;
        plan.count = count;
        plan.bookedAheadDays = booked ? 90 : 0;
        teststand::writeSampleJobs(path, plan);
        sqlite3* db = nullptr;
        if (!indexed && sqlite3_open(path.c_str(), &db) == SQLITE_OK)
            sqlite3_exec(db, "DROP INDEX jobs_by_date; VACUUM;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    return path;
}

// The thirteen counts of the chart, taken in SQL: numbers as the host's texts read ("" and NULL as 0).
std::vector<int64_t> sqlCounts(const std::string& path)
{
    const char* n = "coalesce(CAST(%s AS REAL), 0)";
    auto num = [&](const char* f) {
        char buf[64];
        std::snprintf(buf, sizeof buf, n, f);
        return std::string(buf);
    };
    const std::vector<std::string> tests = {
        "f26 = 'Unconfirmed'", "f26 = 'Unscheduled'", "f26 = 'Cancelled'", "f26 = 'Postponed'",
        "f26 = 'Confirmed'",   num("f44") + " = 1",   num("f64") + " = 1", num("f59") + " = 1",
        num("f45") + " = 1",   num("f52") + " = 1",   num("f64") + " = 0 AND " + num("f46") + " = 1",
        num("f64") + " = 1 AND " + num("f46") + " = 1", "f26 = 'Imported'"};
    std::vector<int64_t> out;
    for (const std::string& t : tests) out.push_back(sqlNumber(path, "SELECT count(*) FROM jobs WHERE " + t));
    return out;
}

Ref<Object> form(const std::string& from, const std::string& to)
{
    std::string list;
    for (const std::string& c : teststand::jobStatusCaptions()) list += (list.empty() ? "\"" : ", \"") + c + "\"";
    return teststand::loadFormJson("{\"dtpFromDate\": \"" + from + "\", \"dtpToDate\": \"" + to +
                                       "\", \"cboFields\": {\"1\": [" + list + "]}}",
                                   "bench form");
}

void useDatabase(const std::string& path)
{
    teststand::Config cfg;
    cfg.jobsDatabase = path;
    cfg.settingsFile = folder() + "/settings.ini";
    cfg.appFolder = folder();
    services().hostObjects = teststand::makeFactory(cfg);
}

void runRequest(const Ref<Object>& sourceForm)
{
    auto graph = makeRef<cTavixGraph>();
    graph->SourceForm(Variant(sourceForm));
    Args none;
    graph->invoke(KG_DISPID_GENERATECHART_JOBSTATUSREPORT, kMethod, none);
}

// The process's peak resident memory is counted again from now (Linux: clear_refs 5).
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_JobStatusRequest(benchmark::State& state)
{
    const std::string path = database(state.range(0), state.range(1) != 0, state.range(2) != 0);
    useDatabase(path);
    const Ref<Object> sourceForm = form("2026-01-01", "2026-12-31");
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        try {
            runRequest(sourceForm);
        } catch (const Error& e) {
            state.SkipWithError(("the request failed: " + e.description()).c_str());
            return;
        }
        peak = std::max(peak, peakMegabytes());
    }
    state.counters["peak_MB"] = peak;
    state.counters["jobs"] = double(state.range(0));
    const std::vector<int64_t> expected = sqlCounts(path);
    for (size_t k = 0; k < expected.size(); ++k) {
        const Variant& cell = componentState().gvArray.at(1, int32_t(k + 1));
        const int64_t counted = cell.isEmpty() ? 0 : int64_t(cell.type() == VarType::Integer ? cell.integer()
                                                             : cell.type() == VarType::Long  ? cell.longValue()
                                                                                             : cell.dbl());
        if (counted != expected[k]) {
            state.SkipWithError(("point " + std::to_string(k + 1) + " counts " + std::to_string(counted) +
                                 ", SQL counts " + std::to_string(expected[k]))
                                    .c_str());
            return;
        }
    }
}
// Jobs, 1 with the date index, 1 in booking order. Without the index ten million jobs are not
// tried: their sort needs more than the working memory budget, and the request says so.
void jobTables(benchmark::internal::Benchmark* b)
{
    for (int64_t jobs : {100000, 1000000, 10000000})
        for (int64_t indexed : {0, 1})
            for (int64_t booked : {0, 1})
                if (indexed || jobs < 10000000) b->Args({jobs, indexed, booked});
}
BENCHMARK(BM_JobStatusRequest)->Apply(jobTables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JobQueryOnly(benchmark::State& state)
{
    useDatabase(database(state.range(0), state.range(1) != 0, state.range(2) != 0));
    Variant jobs(services().hostObjects->create(host::HostClass::JobData));
    int32_t rows = 0;
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        Args from{Variant::date(46023)}, to{Variant::date(46387)};  // 2026-01-01, 2026-12-31
        call(jobs, "SetFromDate", from);
        call(jobs, "SetToDate", to);
        Args q{Variant(int32_t(255)), std::string()};
        call(jobs, "GetJobQuery", q);
        Args fetch{q[1], Variant(), Variant(int32_t(0)), std::string(), Variant(int32_t(0))};
        try {
            call(jobs, "FetchJobRows", fetch);
        } catch (const Error& e) {
            state.SkipWithError(("the fetch failed: " + e.description()).c_str());
            return;
        }
        rows = fetch[4].longValue();
        peak = std::max(peak, peakMegabytes());
    }
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_JobQueryOnly)->ArgsProduct({{100000, 1000000}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JobStatusPaint(benchmark::State& state)
{
    useDatabase(database(100000, true, true));
    runRequest(form("2026-03-01", "2026-05-12"));
    for (auto _ : state) {
        QImage image = control::renderImage(componentState().gfChart->Chart1(), QSize(800, 600));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_JobStatusPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
