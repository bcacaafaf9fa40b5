// The job status request through its dispatch id, over generated job databases.
#include <sqlite3.h>

#include <QFile>

#include "support/RequestFixture.h"

namespace kg {
namespace {

// One row of the jobs table. The trailing flag columns default to "0", so a case lists only the
// columns it sets.
struct Job {
    const char* date;
    const char* status;  // f26; nullptr for NULL
    const char* f44 = "0";
    const char* f45 = "0";
    const char* f46 = "0";
    const char* f52 = "0";
    const char* f59 = "0";
    const char* f64 = "0";
};

struct JobStatusFixture : test::RequestFixture {
    std::string database;

    // Builds a fresh SQLite file, removing any earlier one so rows never pile up across calls. It
    // then stores the file's path in standConfig and only after that calls standChanged.
    void makeDatabase(const std::vector<Job>& jobs)
    {
        database = dir.filePath("jobs.db").toStdString();
        QFile::remove(QString::fromStdString(database));
        sqlite3* db = nullptr;
        // An ASSERT here returns only from makeDatabase, not from the calling test.
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        // The test's own values hold no quotes: plain SQL literals are enough.
        std::string sql = "CREATE TABLE jobs(id INTEGER PRIMARY KEY, job_date TEXT NOT NULL, f26 TEXT, f44, f45, f46,"
                          " f52, f59, f64); CREATE INDEX jobs_by_date ON jobs(job_date);";
        for (const Job& j : jobs) {
            sql += "INSERT INTO jobs(job_date, f26, f44, f45, f46, f52, f59, f64) VALUES (";
            const char* values[] = {j.date, j.status, j.f44, j.f45, j.f46, j.f52, j.f59, j.f64};
            // Each of the eight values becomes a quoted literal or NULL, with commas between and
            // ");" after the last. For example {"2026-02-06", nullptr} gives ('2026-02-06', NULL,
            // '0', '0', '0', '0', '0', '0');.
            for (size_t i = 0; i < 8; ++i)
                sql += (values[i] ? "'" + std::string(values[i]) + "'" : std::string("NULL")) + (i < 7 ? ", " : ");");
        }
        // One exec runs the whole script: the table, the index and every insert.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        standConfig.jobsDatabase = database;
        standChanged();
    }

    // Builds a cboFields list of the given count, named "Cat 1", "Cat 2" and so on. For example, 2
    // gives ["Cat 1", "Cat 2"].
    void setJobForm(const char* from, const char* to, int captions)
    {
        std::string list;
        for (int i = 0; i < captions; ++i) list += (i ? ", \"Cat " : "\"Cat ") + std::to_string(i + 1) + "\"";
        setForm(std::string("{\"dtpFromDate\": \"") + from + "\", \"dtpToDate\": \"" + to +
                "\", \"cboFields\": {\"1\": [" + list + "]}}");
    }
    // Reads series 1 at a point counted from 1.
    double count(int point) { return chart1().data().y(1, point); }
};

TEST_F(JobStatusFixture, CountsEveryCategoryOnItsOwn)
{
    makeDatabase({
        {"2026-02-01", "Confirmed", "1"},                      // points 5 and 6
        {"2026-02-02", "confirmed"},                           // no status point
        {"2026-02-03", "Unconfirmed", "0", "1", "1", "0", "1", ""},  // 1, 9, 8, 11 (empty f64 reads 0)
        {"2026-02-04", "Imported", "abc", "0", "1", "1", "0", "1"},  // 13, 10, 7, 12; "abc" reads 0
        {"2026-02-05", "Cancelled", " 1", "0", "0", "0", "0", "1x"}, // 3, 6 (" 1"), 7 ("1x" reads 1)
        {"2026-02-06", nullptr},                               // Null status: nothing
        {"2026-03-01", "Postponed"},                           // outside the range
    });
    setJobForm("2026-02-01", "2026-02-28", 13);
    // Set beforehand so the check at the end shows the request leaves it as it was.
    componentState().giChartKind = 2;
    ASSERT_EQ(request(KG_DISPID_GENERATECHART_JOBSTATUSREPORT), 0) << lastError;
    // Index 0 is unused, so expected[p] lines up with point p. For example, point 7 is 2, from the
    // Imported and Cancelled rows.
    const double expected[14] = {0, 1, 0, 1, 0, 1, 2, 2, 1, 1, 1, 1, 1, 1};
    for (int p = 1; p <= 13; ++p) EXPECT_EQ(count(p), expected[p]) << "point " << p;
    EXPECT_EQ(componentState().giChartKind, 2);  // untouched
    EXPECT_EQ(mousePointer(), kPointerDefault);
    // The ISO dates of the form come back day first in the axis title.
    EXPECT_EQ(chart1().chartArea().x.title, "01/02/2026 - 28/02/2026");
    EXPECT_EQ(chart1().chartArea().x.annotationMethod, 2);
    // Hits are whole numbers; categories without hits were empty and are 0 now.
    EXPECT_EQ(componentState().gvArray.at(1, 6).type(), VarType::Integer);
    EXPECT_EQ(componentState().gvArray.at(1, 2).type(), VarType::Integer);
}

TEST_F(JobStatusFixture, ReversedDatesAskTheHostNothing)
{
    standConfig.jobsDatabase = dir.filePath("does-not-exist.db").toStdString();
    standChanged();
    // From is a day after To, so the request must stop at its date check.
    setJobForm("2026-05-06", "2026-05-05", 13);
    EXPECT_EQ(request(KG_DISPID_GENERATECHART_JOBSTATUSREPORT),
              0) << lastError;  // a query would have failed on the missing file
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"The FromDate must be less than or equal to the ToDate"});
    EXPECT_EQ(mousePointer(), kPointerDefault);
}

TEST_F(JobStatusFixture, NoJobsShowsTheMessageAndNoWindow)
{
    // The one job lies before the June range, so nothing matches.
    makeDatabase({{"2026-01-01", "Confirmed"}});
    setJobForm("2026-06-01", "2026-06-30", 13);
    EXPECT_EQ(request(KG_DISPID_GENERATECHART_JOBSTATUSREPORT), 0) << lastError;
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"No jobs were found in that date range"});
    EXPECT_FALSE(componentState().gfChart->isShown());
    EXPECT_EQ(mousePointer(), kPointerDefault);
}

// A day's range at each end of the date type holds the day's one job.
TEST_F(JobStatusFixture, JobsOnTheFirstAndLastDayOfTheDateTypeCount)
{
    makeDatabase({{"0100-01-01", "Confirmed"}, {"9999-12-31", "Confirmed"}});
    for (const char* day : {"0100-01-01", "9999-12-31"}) {
        // Even with only two captions, the Confirmed job is still expected at point 5.
        setJobForm(day, day, 2);
        ASSERT_EQ(request(KG_DISPID_GENERATECHART_JOBSTATUSREPORT), 0) << lastError;
        ASSERT_TRUE(prompts.messages.empty()) << prompts.messages.front();
        EXPECT_EQ(count(5), 1) << day;
    }
    // Only the last pass's title remains to check here.
    EXPECT_EQ(chart1().chartArea().x.title, "31/12/9999 - 31/12/9999");
}

}  // namespace
}  // namespace kg
