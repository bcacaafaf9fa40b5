// Job data over a PostgreSQL server: a private server started once for this program (the test
// script installs it; without one every test here is skipped, saying why), jobs loaded into it,
// and the job data asked as the job status request asks it: the rows SQLite gives, conversions,
// budgets, one snapshot for a read in parts, and a clear failure for each way a server fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "core/Date.h"
#include "core/ValueConversion.h"
#include "teststand/JobServer.h"
#include "teststand/SampleData.h"
#include "teststand/SampleJobs.h"
#include "teststand/TestStand.h"
#include "teststand/HostTestSupport.h"

using namespace kg;
using namespace kg::teststand;

namespace {

const std::string kSource = KG_TEST_DATA "/../..";

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs a command through the shell; its exit status.
int run(const std::string& command) { return std::system(command.c_str()); }

// The private server: started by the script the README names, in a folder of its own under /tmp
// (its socket's path must stay short), stopped and removed at the end.
class PrivateServer : public testing::Environment {
public:
    void SetUp() override
    {
        char folder[] = "/tmp/kg-pg-XXXXXX";
        if (!mkdtemp(folder)) {
            skipped = "no temporary folder for the server";
            return;
        }
        folder_ = folder;
        const std::string log = folder_ + ".log";
        if (run("bash " + kSource + "/scripts/private-postgres.sh start " + folder_ + " jobs >" + log + " 2>&1") != 0) {
            QFile f(QString::fromStdString(log));
            skipped = "no PostgreSQL server could be started: " +
                      (f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toStdString() : std::string("?"));
            std::fprintf(stderr, "NOTE: the PostgreSQL tests are skipped: %s\n", skipped.c_str());
        }
        std::remove(log.c_str());
    }
    void TearDown() override
    {
        if (folder_.empty()) return;
        run("bash " + kSource + "/scripts/private-postgres.sh stop " + folder_ + " >/dev/null 2>&1");
        QDir(QString::fromStdString(folder_)).removeRecursively();
    }
    std::string uri(const std::string& database = "jobs") const { return "postgresql:///" + database + "?host=" + folder_; }
    const std::string& folder() const { return folder_; }
    std::string skipped;

private:
    std::string folder_;
};

PrivateServer* const server = static_cast<PrivateServer*>(testing::AddGlobalTestEnvironment(new PrivateServer));

// A connection of the test's own, for loading jobs and committing beside a read.
class Sql {
public:
    explicit Sql(const std::string& uri) : conn_(PQconnectdb(uri.c_str()))
    {
        EXPECT_EQ(PQstatus(conn_), CONNECTION_OK) << PQerrorMessage(conn_);
        PQclear(PQexec(conn_, "SET client_min_messages = warning"));
    }
    ~Sql() { PQfinish(conn_); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;
    // The first value of the last statement's first row ("" for none).
    std::string operator()(const std::string& sql)
    {
        PGresult* r = PQexec(conn_, sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(conn_);
        const std::string value = status == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return value;
    }

private:
    PGconn* conn_;
};

constexpr int32_t kJobDataError = errc::HostBase + hosterr::JobData;

Variant day(const char* iso) { return Variant::date(*parseIsoDate(iso)); }

class ServerJobs : public testing::Test {
protected:
    void SetUp() override
    {
        if (!server->skipped.empty()) GTEST_SKIP() << server->skipped;
        ASSERT_TRUE(dir_.isValid());
    }

    Variant jobData(const std::string& database, JobQueryBudget budget = {}, std::function<void()> snapshotTaken = {})
    {
        Config cfg;
        cfg.jobsDatabase = database;
        cfg.jobQueryBudget = budget;
        cfg.jobSnapshotTaken = std::move(snapshotTaken);
        return Variant(makeFactory(cfg)->create(host::HostClass::JobData));
    }

    static std::string query(const Variant& jobs)
    {
        Args args{int32_t{255}, ""};
        call(jobs, "GetJobQuery", args);
        return args[1].isString() ? args[1].str() : std::string();
    }

    // The rows between the dates by `sql` (else the job data's own query); count set.
    static Variant fetch(const Variant& jobs, const Variant& from, const Variant& to, int32_t& count,
                         const std::string& sql = {})
    {
        call(jobs, "SetFromDate", {from});
        call(jobs, "SetToDate", {to});
        Args args{sql.empty() ? Variant(query(jobs)) : Variant(sql), Variant(), int32_t{0}, "", int32_t{-1}};
        call(jobs, "FetchJobRows", args);
        count = args[4].type() == VarType::Long ? args[4].longValue() : -1;
        return args[1];
    }

    // Copies the jobs of an SQLite file into the server's database "jobs", as a user would.
    void copyToServer(const std::string& file)
    {
        ASSERT_EQ(run("bash " + kSource + "/scripts/jobs-to-server.sh " + file + " '" + server->uri() + "' >/dev/null"), 0);
    }

    // Every cell of the fields the job status chart reads, as text with its type.
    static std::vector<std::string> cells(const Variant& rows, int32_t count)
    {
        std::vector<std::string> out;
        if (count == 0) return out;
        for (int32_t r = 0; r < count; ++r)
            for (int32_t f : {26, 44, 45, 46, 52, 59, 64}) {
                const Variant& v = rows.array().at(f, r);
                out.push_back(std::string(typeName(v.type())) + ":" + (v.isNull() ? "" : toText(v)));
            }
        return out;
    }

    QTemporaryDir dir_{test::tempTemplate("pgjobs")};
};

// The names a jobs database is given: a server's is told from a file's, and no message shows a
// password (needs no server).
TEST(ServerJobNames, ServersAreToldFromFilesAndPasswordsLeftOut)
{
    const struct {
        const char* name;
        bool server;
        const char* shown;
    } names[] = {
        {"postgresql:///jobs?host=/tmp/x", true, "postgresql:///jobs?host=/tmp/x"},
        {"postgres://kg:s3cret@db.example:5433/jobs", true, "postgres://kg@db.example:5433/jobs"},
        {"postgresql://kg:s3cret@/jobs?host=/tmp/x&password=other&sslmode=disable", true,
         "postgresql://kg@/jobs?host=/tmp/x&sslmode=disable"},
        {"postgresql://h/jobs?password=other", true, "postgresql://h/jobs"},
        {"postgresql://k%40g@h/jobs", true, "postgresql://k%40g@h/jobs"},
        {"host=/tmp/x dbname=jobs password=s3cret user=kg", true, "host=/tmp/x dbname=jobs user=kg"},
        {"password = 'it\\'s s3cret' dbname=jobs", true, "dbname=jobs"},
        {"  dbname=jobs", true, "dbname=jobs"},
        {"/srv/jobs.db", false, nullptr},
        {"jobs.db", false, nullptr},
        {"./dbname=x.db", false, nullptr},
        {"postgresql.db", false, nullptr},
    };
    for (const auto& n : names) {
        EXPECT_EQ(namesJobServer(n.name), n.server) << n.name;
        if (n.shown) EXPECT_EQ(withoutPassword(n.name), n.shown) << n.name;
    }
    // A form file names a server as it is, not as a file beside the form.
    EXPECT_EQ(jobsDatabaseOf(loadFormJson(R"({"jobsDatabase": "postgresql:///jobs?host=/tmp/x"})", "/srv/f.json")),
              "postgresql:///jobs?host=/tmp/x");
    EXPECT_EQ(jobsDatabaseOf(loadFormJson(R"({"jobsDatabase": "dbname=jobs host=/tmp/x"})", "/srv/f.json")),
              "dbname=jobs host=/tmp/x");
}

// Rows from the server are the rows SQLite gives of the same jobs, cell for cell, in the same
// order, read at once or in parts; the count is the server's own count of the range.
TEST_F(ServerJobs, GiveTheRowsOfTheSqliteCopy)
{
    const std::string file = dir_.filePath("jobs.db").toStdString();
    SampleJobsPlan plan;
    plan.count = 30000;
    plan.bookedAheadDays = 20;  // stored out of date order
    std::printf("sample jobs seed %u\n", plan.seed);
    writeSampleJobs(file, plan);
    copyToServer(file);
    Sql sql(server->uri());
    const struct {
        const char *from, *to;
    } ranges[] = {{"2026-01-01", "2026-12-31"}, {"2026-03-05", "2026-03-05"}, {"2026-02-10", "2026-05-20"},
                  {"2026-06-01", "2026-01-01"}};
    for (const int readers : {1, 4}) {
        JobQueryBudget budget;
        budget.readers = readers;
        const Variant fromFile = jobData(file, budget), fromServer = jobData(server->uri(), budget);
        for (const auto& r : ranges) {
            int32_t fileCount = -1, serverCount = -1;
            const Variant a = fetch(fromFile, day(r.from), day(r.to), fileCount);
            const Variant b = fetch(fromServer, day(r.from), day(r.to), serverCount);
            EXPECT_EQ(std::to_string(serverCount), sql("SELECT count(*) FROM jobs WHERE job_date BETWEEN " +
                                                       quoted(r.from) + " AND " + quoted(r.to)))
                << r.from << " to " << r.to << ", " << readers << " readers";
            EXPECT_EQ(serverCount, fileCount);
            EXPECT_TRUE(cells(a, fileCount) == cells(b, serverCount)) << r.from << " to " << r.to << ", " << readers;
        }
    }
}

// Each of the server's types reads as SQLite gives the value stored in a column of that kind.
TEST_F(ServerJobs, CellsConvertAsSqliteGivesThem)
{
    const struct {
        const char* type;
        const char* literal;
        VarType kind;
        const char* text;
    } cases[] = {
        {"text", "'1'", VarType::String, "1"},
        {"text", "''", VarType::String, ""},
        {"varchar(20)", "'Confirmed'", VarType::String, "Confirmed"},
        {"text", "NULL", VarType::Null, ""},
        {"integer", "7", VarType::Long, "7"},
        {"smallint", "-3", VarType::Long, "-3"},
        {"bigint", "4294967296", VarType::Double, "4294967296"},
        {"double precision", "2.5", VarType::Double, "2.5"},
        {"double precision", "0.1", VarType::Double, "0.1"},
        {"real", "0.5", VarType::Double, "0.5"},
        {"numeric", "12", VarType::Long, "12"},
        {"numeric", "2.25", VarType::Double, "2.25"},
        {"boolean", "true", VarType::Long, "1"},
        {"boolean", "false", VarType::Long, "0"},
        {"date", "'2026-03-04'", VarType::String, "2026-03-04"},
        {"bytea", "'\\x4142'::bytea", VarType::String, "AB"},
    };
    Sql sql(server->uri());
    std::string columns, values;
    for (size_t i = 0; i < std::size(cases); ++i) {
        columns += ", c" + std::to_string(i) + " " + cases[i].type;
        values += std::string(", ") + cases[i].literal;
    }
    sql("DROP TABLE IF EXISTS typed; CREATE TABLE typed(id int, job_date date" + columns + ");"
        "INSERT INTO typed VALUES (1, '2026-01-01'" + values + ")");
    const Variant jobs = jobData(server->uri());
    for (size_t i = 0; i < std::size(cases); ++i) {
        int32_t count = 0;
        const Variant rows = fetch(jobs, day("2026-01-01"), day("2026-01-01"), count,
                                   "SELECT c" + std::to_string(i) + " AS f26 FROM typed WHERE job_date BETWEEN $1 AND $2");
        ASSERT_EQ(count, 1) << cases[i].type;
        const Variant& v = rows.array().at(26, 0);
        EXPECT_EQ(v.type(), cases[i].kind) << cases[i].type << " " << cases[i].literal;
        if (!v.isNull()) EXPECT_EQ(toText(v), cases[i].text) << cases[i].type << " " << cases[i].literal;
    }
}

// A commit while a read in parts goes on is seen by no part: the later parts read the snapshot
// the first took, however late they begin.
TEST_F(ServerJobs, ReadInPartsSeesOneSnapshot)
{
    Sql sql(server->uri());
    sql("DROP TABLE IF EXISTS jobs; CREATE TABLE jobs(id int PRIMARY KEY, job_date date, f26 text);"
        "INSERT INTO jobs SELECT i, date '2026-01-01' + (i % 300), 'before' FROM generate_series(1, 6000) i");
    JobQueryBudget budget;
    budget.readers = 4;
    int commits = 0;
    Sql writer(server->uri());
    const Variant jobs = jobData(server->uri(), budget, [&] {
        if (++commits == 1)
            writer("UPDATE jobs SET f26 = 'after'; INSERT INTO jobs SELECT i, date '2026-06-01' + (i % 200), 'new'"
               " FROM generate_series(6001, 7000) i; DELETE FROM jobs WHERE id % 10 = 0 AND id <= 6000");
    });
    int32_t count = 0;
    const Variant rows = fetch(jobs, day("2026-01-01"), day("2026-12-31"), count);
    ASSERT_EQ(commits, 1) << "the read was not in parts";
    ASSERT_EQ(count, 6000);
    std::set<std::string> seen;
    for (int32_t r = 0; r < count; ++r) seen.insert(rows.array().at(26, r).str());
    EXPECT_EQ(seen, std::set<std::string>{"before"});
    // And the next read sees the commit, in every part.
    const Variant again = fetch(jobs, day("2026-01-01"), day("2026-12-31"), count);
    EXPECT_EQ(count, 6000 - 600 + 1000);
}

// Each way the server can fail is the job data's error, saying which and naming the server, and
// no password ever shows; nothing is given back.
TEST_F(ServerJobs, FailuresSayWhichAndNameTheServer)
{
    Sql sql(server->uri());
    sql("DROP TABLE IF EXISTS jobs; CREATE TABLE jobs(id int PRIMARY KEY, job_date date, f26 text);"
        "INSERT INTO jobs SELECT i, date '2026-01-01' + (i % 30), 'x' FROM generate_series(1, 300) i;"
        "DROP ROLE IF EXISTS kg_reader; CREATE ROLE kg_reader LOGIN PASSWORD 'right-one';"
        "GRANT SELECT ON jobs TO kg_reader");
    // The role signs in with its password; everyone else as before.
    const std::string hba = server->folder() + "/data/pg_hba.conf";
    QByteArray rules = test::fileBytes(hba);
    if (!rules.startsWith("local all kg_reader"))
        test::writeBytes(hba, "local all kg_reader scram-sha-256\n" + rules);
    sql("SELECT pg_reload_conf()");
    const std::string at = "?host=" + server->folder(), secret = "s3cr3t-word";
    const std::string folder = server->folder();

    JobQueryBudget quick;
    quick.milliseconds = 300;
    const struct {
        std::string database;
        std::string sql;  // empty: the job data's own query
        JobQueryBudget budget;
        std::vector<std::string> saying;
    } cases[] = {
        {"postgresql://kg:" + secret + "@/jobs?host=" + folder + "/none", "", {}, {"cannot be reached", "server " + folder + "/none, port 5432, database jobs"}},
        {"postgresql:///nosuchdb" + at + "&password=" + secret, "", {}, {"database \"nosuchdb\" does not exist", "port 5432, database nosuchdb"}},
        {"postgresql://kg_reader:wrong-" + secret + "@/jobs" + at, "", {}, {"password authentication failed", "database jobs"}},
        {"host=" + folder + " dbname=jobs password=" + secret, "DELETE FROM jobs RETURNING f26", {}, {"cannot be queried", "read-only"}},
        // A connection string over lines is named on one.
        {"host=" + folder + "/none\ndbname=jobs\tpassword=" + secret, "", {}, {"\"host=" + folder + "/none dbname=jobs\" (server"}},
        {server->uri(), "SELEKT f26 FROM jobs", {}, {"cannot be queried", "syntax error"}},
        {server->uri(), "SET work_mem = '8MB'", {}, {"gives no rows"}},
        {server->uri(), "SELECT f26 FROM jobs; SELECT 1", {}, {"cannot be queried", "multiple commands"}},
        {server->uri(), "SELECT j.f26, pg_terminate_backend(pg_backend_pid()) FROM jobs j", {}, {"the server stopped in the middle of the read"}},
        {server->uri(), "SELECT j.f26 FROM jobs j, pg_sleep(5)", quick, {"ran out of its budget of 300 ms", "statement timeout"}},
        {server->uri(), "SELECT f26 FROM jobs WHERE job_date BETWEEN $1 AND $2 AND $3 = 'x'", {}, {"from and to dates only"}},
    };
    for (const auto& c : cases) {
        const Variant jobs = jobData(c.database, c.budget);
        call(jobs, "SetFromDate", {day("2026-01-01")});
        call(jobs, "SetToDate", {day("2026-12-31")});
        Args args{c.sql.empty() ? Variant(query(jobs)) : Variant(c.sql), Variant(), int32_t{0}, "", int32_t{-1}};
        const Error e = test::errorOf([&] { call(jobs, "FetchJobRows", args); });
        EXPECT_EQ(e.number(), kJobDataError) << e.description();
        std::string shown = withoutPassword(c.database);
        std::replace_if(shown.begin(), shown.end(), [](char ch) { return ch == '\n' || ch == '\t'; }, ' ');
        EXPECT_NE(e.description().find("The jobs database \"" + shown + "\" (server "), std::string::npos)
            << e.description();
        EXPECT_EQ(e.description().find('\n'), std::string::npos) << e.description();
        for (const std::string& s : c.saying) EXPECT_NE(e.description().find(s), std::string::npos) << s << " in " << e.description();
        EXPECT_EQ(e.description().find(secret), std::string::npos) << e.description();
        EXPECT_TRUE(args[1].isEmpty()) << c.database << " " << c.sql;
        EXPECT_EQ(args[4].longValue(), -1);
    }
    // The password from libpq's own place signs in.
    test::ScopedEnv password("PGPASSWORD", "right-one");
    int32_t count = 0;
    fetch(jobData("postgresql://kg_reader@/jobs" + at), day("2026-01-01"), day("2026-01-10"), count);
    EXPECT_EQ(count, 100);
}

// The budget's limits stop a read as its rows come, in one read or in parts, saying which.
TEST_F(ServerJobs, LimitsHoldWhileRowsStream)
{
    Sql sql(server->uri());
    sql("DROP TABLE IF EXISTS jobs; CREATE TABLE jobs(id int PRIMARY KEY, job_date date, f26 text, f44 text);"
        "INSERT INTO jobs SELECT i, date '2026-01-01' + (i * 31 / 40000), lpad(i::text, 100, '0'),"
        " CASE WHEN i = 27000 THEN repeat('n', 300) END FROM generate_series(0, 39999) i");
    const struct {
        JobQueryBudget budget;
        const char* saying;
    } limits[] = {
        {{5000000, 20000, 64, 1 << 20, 3, 1}, "come to more than 3 MB (at row "},
        {{5000000, 20000, 64, 200, 256, 1}, "field f44 of row 27001 of the job query is longer than 200 bytes"},
        {{5000000, 20000, 64, 200, 256, 4}, "field f44 of row 27001 of the job query is longer than 200 bytes"},
        {{25000, 20000, 64, 1 << 20, 256, 4}, "gives more than 25000 rows"},
    };
    for (const auto& l : limits) {
        const Variant jobs = jobData(server->uri(), l.budget);
        const Error e = test::errorOf([&] {
            int32_t count = 0;
            fetch(jobs, day("2026-01-01"), day("2026-01-31"), count);
        });
        EXPECT_EQ(e.number(), kJobDataError);
        EXPECT_NE(e.description().find(l.saying), std::string::npos) << e.description();
    }
}

// The README's way: the sample's jobs copied into the server chart as they do from the file,
// byte for byte.
TEST_F(ServerJobs, TheSampleChartsTheSameFromTheServer)
{
    const std::string folder = dir_.filePath("sample").toStdString();
    const SampleData sample = writeSampleData(folder);
    copyToServer(sample.database);
    // The tool is its own process: under the sanitizers its leaks are the tool tests' to find.
    const std::string tool = "ASAN_OPTIONS=detect_leaks=0 " KG_BUILD_DIR "/bin/karstgraph render " + sample.form +
                             " GenerateChart_JobStatusReport";
    ASSERT_EQ(run(tool + " -o " + folder + "/file.png"), 0);
    ASSERT_EQ(run(tool + " --jobs '" + server->uri() + "' -o " + folder + "/server.png"), 0);
    const QByteArray fromFile = test::fileBytes(folder + "/file.png");
    EXPECT_FALSE(fromFile.isEmpty());
    EXPECT_TRUE(fromFile == test::fileBytes(folder + "/server.png"));
}

}  // namespace
