// Job data over SQLite: the rows between two dates (both inclusive) as the table (field, row) of
// 65 fields, dates bound as parameters, and a database that cannot be used named in the error.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "core/ValueConversion.h"
#include "core/Date.h"
#include "core/Error.h"
#include "teststand/TestStand.h"
#include "HostTestSupport.h"

using namespace kg;
using namespace kg::teststand;

namespace {

void exec(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

const char* kSchema =
    "CREATE TABLE jobs(id INTEGER PRIMARY KEY, job_date TEXT NOT NULL, f26 TEXT, f44, f45, f46, f52, f59, f64);"
    "CREATE INDEX jobs_by_date ON jobs(job_date);";

// Jobs named by their status text; one on each edge of January 2026 and one outside on each side.
const char* kJobs =
    "INSERT INTO jobs(job_date, f26, f44, f45, f46, f52, f59, f64) VALUES"
    " ('2025-12-31', 'before', 1, NULL, NULL, NULL, NULL, NULL),"
    " ('2026-01-01', 'first', 1, 0, '1', NULL, 2.5, ''),"
    " ('2026-01-15', 'middle', NULL, NULL, NULL, NULL, NULL, NULL),"
    " ('2026-01-31', 'last', 0, 1, 1, 1, 1, 1),"
    " ('2026-02-01', 'after', NULL, NULL, NULL, NULL, NULL, NULL);";

constexpr int32_t kJobDataError = errc::HostBase + hosterr::JobData;

Variant day(const char* iso, double time = 0) { return Variant::date(*parseIsoDate(iso) + time); }

class JobData : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("jobs.db").toStdString();
        exec(path_, std::string(kSchema) + kJobs);
        useDatabase(path_);
    }
    void useDatabase(const std::string& path, JobQueryBudget budget = {})
    {
        Config cfg;
        cfg.jobsDatabase = path;
        cfg.jobQueryBudget = budget;
        jobs_ = Variant(makeFactory(cfg)->create(host::HostClass::JobData));
    }

    std::string query()
    {
        Args args{int32_t{255}, ""};
        call(jobs_, "GetJobQuery", args);
        EXPECT_EQ(args[1].type(), VarType::String);
        return args[1].isString() ? args[1].str() : std::string();
    }

    // Fetches with the dates given; returns the rows and sets count.
    Variant fetch(const Variant& from, const Variant& to, int32_t& count)
    {
        call(jobs_, "SetFromDate", {from});
        call(jobs_, "SetToDate", {to});
        Args args{query(), Variant(), int32_t{0}, "", int32_t{-1}};
        call(jobs_, "FetchJobRows", args);
        EXPECT_EQ(args[4].type(), VarType::Long);
        count = args[4].type() == VarType::Long ? args[4].longValue() : -1;
        return args[1];
    }

    // The error of a fetch between the dates, when given, with `sql` (else the component's query).
    Error fetchError(const char* from, const char* to, const char* sql = nullptr)
    {
        if (from) call(jobs_, "SetFromDate", {day(from)});
        if (to) call(jobs_, "SetToDate", {day(to)});
        Args args{sql ? Variant(sql) : Variant(query()), Variant(), int32_t{0}, "", int32_t{0}};
        return test::errorOf([&] { call(jobs_, "FetchJobRows", args); });
    }

    // The status texts (field 26) of the rows, in order.
    std::vector<std::string> statuses(const Variant& from, const Variant& to)
    {
        int32_t count = 0;
        const Variant rows = fetch(from, to, count);
        std::vector<std::string> out;
        if (count == 0) {
            EXPECT_TRUE(rows.isEmpty());
            return out;
        }
        EXPECT_TRUE(rows.isArray());
        if (!rows.isArray()) return out;
        EXPECT_EQ(rows.array().count(1), count);
        for (int32_t r = 0; r < count; ++r) out.push_back(toText(rows.array().at(26, r)));
        return out;
    }

    QTemporaryDir dir_{test::tempTemplate("jobs")};
    std::string path_;
    Variant jobs_;
};

TEST_F(JobData, DateRangeHoldsTheJobsOfBothEnds)
{
    const struct {
        Variant from, to;
        std::vector<std::string> expected;
    } ranges[] = {
        {day("2026-01-01"), day("2026-01-31"), {"first", "middle", "last"}},
        {day("2026-01-31"), day("2026-01-01"), {}},
        {day("2026-01-31", 0.75), day("2026-01-31", 0.75), {"last"}},  // the time of day counts the whole day
        {Variant("2026-01-15"), Variant("2026-01-15"), {"middle"}},
        // Spliced into the query rather than bound, these texts would select every job.
        {Variant("9999-01-01' OR '1'='1"), day("2026-12-31"), {}},
        {day("2026-01-31"), Variant("2026-01-31'; DROP TABLE jobs; --"), {"last"}}};
    for (const auto& r : ranges)
        EXPECT_EQ(statuses(r.from, r.to), r.expected) << toText(r.from) << " to " << toText(r.to);
}

TEST_F(JobData, RowsHaveSixtyFiveFieldsEmptyWhereNoColumn)
{
    int32_t count = 0;
    const Variant rows = fetch(day("2026-01-01"), day("2026-01-01"), count);
    ASSERT_EQ(count, 1);
    ASSERT_TRUE(rows.isArray());
    const VariantArray& a = rows.array();
    EXPECT_EQ((std::array<int32_t, 4>{a.lower(0), a.upper(0), a.lower(1), a.upper(1)}),
              (std::array<int32_t, 4>{0, 64, 0, 0}));
    for (int32_t f : {0, 1, 2, 25, 27, 43, 47, 51, 53, 58, 60, 63})
        EXPECT_TRUE(a.at(f, 0).isEmpty()) << "field " << f;
    // (Whole numbers, fractions and Null by kind: ManyRowsReadBackAsStored.)
    EXPECT_EQ(a.at(26, 0).str(), "first");
    EXPECT_EQ(a.at(46, 0).str(), "1");  // a text of digits stays a text
    EXPECT_EQ(a.at(64, 0).str(), "");
}

// Every cell reads back as stored, whether one connection reads the range or several read its
// parts at once: columns of a few values many times over, of mixed kinds, and one with more distinct
// texts than a column keeps coded, which changes its layout part-way (in one part, or in joining).
TEST_F(JobData, ManyRowsReadBackAsStored)
{
    const std::string path = dir_.filePath("many.db").toStdString();
    constexpr int32_t kRows = 80000;
    exec(path, std::string(kSchema) + "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(kRows - 1) +
                   ") INSERT INTO jobs(id, job_date, f26, f44, f45) SELECT i, printf('2026-01-%02d', 1 + i * 31 / " +
                   std::to_string(kRows) + "),"
                   " CASE WHEN i % 8 = 0 THEN 'Confirmed' ELSE 'job ' || i END,"
                   " CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN 7 WHEN 2 THEN 4294967296 WHEN 3 THEN 2.5 ELSE 'x' END,"
                   " i % 2 FROM n;");
    // Field 44 of row i, by i % 5: its type and (but for Null) its text.
    const std::pair<VarType, const char*> f44[] = {
        {VarType::Null, ""}, {VarType::Long, "7"}, {VarType::Double, "4294967296"}, {VarType::Double, "2.5"}, {VarType::String, "x"}};
    for (const int32_t readers : {1, 2, 4}) {
        JobQueryBudget budget;
        budget.readers = readers;
        useDatabase(path, budget);
        int32_t count = 0;
        const Variant rows = fetch(day("2026-01-01"), day("2026-01-31"), count);
        ASSERT_EQ(count, kRows) << readers << " readers";
        const VariantArray& a = rows.array();
        for (int32_t i = 0; i < kRows; ++i) {
            ASSERT_EQ(a.at(26, i).str(), i % 8 == 0 ? "Confirmed" : "job " + std::to_string(i)) << "row " << i;
            ASSERT_EQ(a.at(44, i).type(), f44[i % 5].first) << "row " << i;
            if (i % 5) ASSERT_EQ(toText(a.at(44, i)), f44[i % 5].second) << "row " << i;
            ASSERT_EQ(a.at(45, i).longValue(), i % 2) << "row " << i;
        }
    }
}

// Where a later part of the range passes a limit, the message names the row one read names.
TEST_F(JobData, PartsStopWhereOneReadStops)
{
    const std::string path = dir_.filePath("limits.db").toStdString();
    // 40 000 jobs over January, each status text its own (and 100 bytes), one note too long.
    exec(path, std::string(kSchema) +
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999)"
                   " INSERT INTO jobs(id, job_date, f26, f44) SELECT i, printf('2026-01-%02d', 1 + i * 31 / 40000),"
                   " printf('%0100d', i), CASE WHEN i = 27000 THEN printf('%0300d', i) END FROM n;");
    // Each part keeps less than 3 MB, all of them more.
    const struct {
        JobQueryBudget budget;
        const char* naming;
    } limits[] = {{{5000000, 20000, 64, 1 << 20, 3}, "MB (at row 27592)"},
                  {{5000000, 20000, 64, 200, 256}, "field f44 of row 27001 "},
                  {{39999, 20000, 64, 1 << 20, 256}, "more than 39999 rows"}};
    for (const auto& limit : limits) {
        std::string oneRead;
        for (const int32_t readers : {1, 2, 3}) {
            JobQueryBudget budget = limit.budget;
            budget.readers = readers;
            useDatabase(path, budget);
            const std::string message = fetchError("2026-01-01", "2026-01-31").description();
            EXPECT_NE(message.find(limit.naming), std::string::npos) << message << " (" << readers << " readers)";
            if (readers == 1) oneRead = message;
            EXPECT_EQ(message, oneRead) << readers << " readers";
        }
    }
}

// A query that writes, a fetch before the dates, another query option and a date of another kind
// are refused; the jobs stay.
TEST_F(JobData, CallsThatDoNotFitAreRefused)
{
    const Error noDates = fetchError(nullptr, nullptr);
    EXPECT_EQ(noDates.number(), kJobDataError);
    EXPECT_NE(noDates.description().find("SetFromDate"), std::string::npos) << noDates.description();
    EXPECT_EQ(fetchError("2025-01-01", "2027-01-01", "DELETE FROM jobs").number(), kJobDataError);
    EXPECT_EQ(statuses(day("2025-01-01"), day("2027-01-01")).size(), 5u);
    EXPECT_EQ(test::errorOf([&] { call(jobs_, "GetJobQuery", {1, ""}); }).number(), errc::InvalidProcedureCall);
    for (const Variant& v : {Variant::null(), Variant(), test::anArray()})
        EXPECT_EQ(test::errorOf([&] { call(jobs_, "SetFromDate", {v}); }).number(), errc::TypeMismatch);
}

TEST_F(JobData, UnusableDatabaseFailsTheFetchNamingTheFile)
{
    const std::string other = dir_.filePath("other.db").toStdString();
    exec(other, "CREATE TABLE other(x);");
    const struct {
        std::string path;
        int32_t number;
        std::string naming;  // what the error names; the path when empty
    } databases[] = {{dir_.filePath("none.db").toStdString(), errc::FileNotFound, ""},
                     {other, kJobDataError, ""},  // no jobs table: SQLite's failures all take this road
                     {"", kJobDataError, "No jobs database"}};
    for (const auto& d : databases) {
        useDatabase(d.path);  // creating the object does not touch the file
        const Error e = fetchError("2026-01-01", "2026-01-31");
        EXPECT_EQ(e.number(), d.number) << d.path;
        EXPECT_NE(e.description().find(d.naming.empty() ? d.path : d.naming), std::string::npos) << e.description();
    }
}

// A crafted database must not hold the tool for ever, nor fill the temporary folder with its sort.
TEST_F(JobData, QueryBudgetRunsOutNamingWhatRanOut)
{
    const struct {
        const char* jobs;  // the body of the view "jobs"
        JobQueryBudget budget;
        const char* naming;
    } views[] = {{"SELECT n AS id, '2026-01-05' AS job_date, 'Confirmed' AS f26 FROM r", {5000000, 20000, 16},
                  "budget of 16 MB of working memory"},
                 {"SELECT n AS id, '2026-01-05' AS job_date FROM r WHERE n < 0", {5000000, 300, 16}, "budget of 300 ms"},
                 {"SELECT n AS id, '2026-01-05' AS job_date FROM r LIMIT 4", {3, 20000, 16}, "more than 3 rows"},
                 // Two bytes a cell of a flag, and its one text once.
                 {"SELECT n AS id, '2026-01-05' AS job_date, '0' AS f44 FROM r LIMIT 600000", {5000000, 20000, 64, 1 << 20, 1},
                  "more than 1 MB (at row 524288)"}};
    for (const auto& v : views) {
        const std::string path = dir_.filePath(QString("crafted%1.db").arg(&v - views)).toStdString();
        exec(path, std::string("CREATE VIEW jobs AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ") +
                       v.jobs + ";");
        useDatabase(path, v.budget);
        const Error e = fetchError("2026-01-01", "2026-01-31");
        EXPECT_EQ(e.number(), kJobDataError);
        EXPECT_NE(e.description().find(v.naming), std::string::npos) << e.description();
        EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
    }
}

// A database in WAL mode is read as it stands: no -wal or -shm file is made beside it, so a
// read-only folder (for a user other than root) reads it too.
TEST_F(JobData, WalDatabaseIsReadWithoutFilesBesideIt)
{
    QTemporaryDir walDir(test::tempTemplate("jobs-wal"));
    const std::string path = walDir.filePath("wal.db").toStdString();
    exec(path, std::string("PRAGMA journal_mode=WAL;") + kSchema + kJobs);
    QFile::setPermissions(walDir.path(), QFile::ReadOwner | QFile::ExeOwner);
    useDatabase(path);
    EXPECT_EQ(statuses(day("2026-01-01"), day("2026-01-31")), (std::vector<std::string>{"first", "middle", "last"}));
    jobs_ = Variant();  // closes the database
    EXPECT_EQ(QDir(walDir.path()).entryList(QDir::Files), QStringList{"wal.db"});
    QFile::setPermissions(walDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A connection the test writes through while the job data reads, kept open as a host's would be.
class Writer {
public:
    explicit Writer(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~Writer() { sqlite3_close(db_); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    void run(const std::string& sql)
    {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
    }

private:
    sqlite3* db_ = nullptr;
};

// Many rows in January, enough to split and move the pages the first read saw.
std::string manyJobs(int from, int count, const char* status)
{
    std::string sql = "BEGIN;";
    for (int i = from; i < from + count; ++i)
        sql += "INSERT INTO jobs(job_date, f26) VALUES ('2026-01-" + std::string(i % 28 < 9 ? "0" : "") +
               std::to_string(i % 28 + 1) + "', '" + status + std::string(200, 'x') + "');";
    return sql + "COMMIT;";
}

// A database in WAL mode that a host writes and checkpoints between two reads of one job data
// object (its connection kept), and while its connection is open, is read as it stands each time:
// never a page of one state mixed with another's, never the older jobs once newer are committed.
TEST_F(JobData, LiveWalDatabaseIsReadAsItStandsAcrossCheckpoints)
{
    QTemporaryDir walDir(test::tempTemplate("jobs-live"));
    const std::string path = walDir.filePath("wal.db").toStdString();
    exec(path, std::string("PRAGMA journal_mode=WAL;") + kSchema + kJobs);
    useDatabase(path);
    const auto count = [&] {
        int32_t n = -1;
        fetch(day("2026-01-01"), day("2026-01-31"), n);
        return n;
    };
    ASSERT_EQ(count(), 3);
    Writer host(path);
    const struct {
        const char* name;
        std::string sql;
        int32_t jobs;
    } steps[] = {
        {"committedAndCheckpointed", manyJobs(0, 2000, "new") + "PRAGMA wal_checkpoint(TRUNCATE);", 2003},
        {"committedInTheLog", manyJobs(2000, 500, "later"), 2503},
        {"deletedAndCheckpointed", "DELETE FROM jobs WHERE f26 LIKE 'new%'; PRAGMA wal_checkpoint(TRUNCATE);", 503},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        host.run(step.sql);
        EXPECT_EQ(count(), step.jobs);
    }
}

// A writer killed in the middle of a transaction leaves a hot journal; a reader that may not roll
// it back says what it is and what to do, not that the database is read-only.
TEST_F(JobData, HotJournalIsNamedAsAnInterruptedWrite)
{
    const pid_t writer = fork();
    if (writer == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        // A small cache spills the transaction's pages into the file; it ends before its COMMIT.
        std::string sql = "PRAGMA cache_size=1;" + manyJobs(0, 3000, "half");
        sql.resize(sql.size() - std::strlen("COMMIT;"));
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path_ + "-journal"))) << "no hot journal was left";
    useDatabase(path_);
    const Error e = fetchError("2026-01-01", "2026-01-31");
    EXPECT_EQ(e.number(), kJobDataError);
    EXPECT_NE(e.description().find("an interrupted write that must be rolled back by a program allowed to write it"),
              std::string::npos)
        << e.description();
}

}  // namespace
