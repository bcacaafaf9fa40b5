#pragma once
// Walking a command through every failure point of the host: first the command runs once with
// every operation the fault plan can name counted (a plan on a call that never comes), which gives
// each operation's number of calls; then each call of each operation fails in a run of its own, and
// what the failure left behind is checked.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/RequestFixture.h"
#include "teststand/HostTestSupport.h"
#include "teststand/FaultPlan.h"
#include "teststand/RawIni.h"
#include "teststand/SampleJobs.h"

namespace kg::test {

struct FailurePoint {
    std::string operation;
    int call;
    std::string name() const { return operation + " call " + std::to_string(call); }
    // The description the test stand gives the planned failure.
    std::string injectedText() const
    {
        return "Injected failure of " + operation + " (call " + std::to_string(call) + ")";
    }
};

// The calls `run` makes of every planned operation, counted by `faults`, after `prepare`; `run`
// must succeed.
inline std::vector<FailurePoint> countFailurePoints(teststand::FaultPlan& faults, const std::function<void()>& prepare,
                                                   const std::function<std::string()>& run)
{
    faults.clear();
    prepare();
    const std::vector<std::string> operations = teststand::FaultPlan::operations();
    for (const std::string& op : operations) faults.failOn(op, INT_MAX);
    const std::string problem = run();
    std::vector<FailurePoint> points;
    for (const std::string& op : operations)
        for (int n = 1, calls = faults.callsOf(op); n <= calls; ++n) points.push_back({op, n});
    faults.clear();
    EXPECT_EQ(problem, "") << "the command fails with no fault planned";
    return points;
}

// The settings file and the files beside it as a command found them. What a failed command may
// leave: the file exactly as it was, or a whole file that still holds every entry it held, and
// nothing beside it (no temporary or lock file).
struct SettingsSnapshot {
    QString file;
    QByteArray bytes = fileBytes(file.toStdString());
    QStringList folder = beside(file);

    static QStringList beside(const QString& file)
    {
        return QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Empty when the rule holds, else what is wrong.
    std::string damage() const
    {
        const QStringList now = beside(file);
        if (now != folder)
            return "the folder held " + folder.join(", ").toStdString() + " and now holds " + now.join(", ").toStdString();
        const QByteArray after = fileBytes(file.toStdString());
        if (after == bytes) return {};
        const auto was = teststand::rawini::entriesOf(bytes), is = teststand::rawini::entriesOf(after);
        for (auto it = was.constBegin(); it != was.constEnd(); ++it)
            if (!is.contains(it.key())) return "the settings file lost " + it.key().toStdString();
        if (!after.endsWith('\n')) return "the settings file is cut short";
        return {};
    }
};

// Runs `check` for each point and reports the problems it found together: a walk has hundreds of
// points and one fault usually breaks many of them the same way.
inline void walkPoints(const std::vector<FailurePoint>& points,
                       const std::function<void(const FailurePoint&, std::vector<std::string>& problems)>& check)
{
    std::vector<std::string> problems;
    for (const FailurePoint& p : points) {
        std::vector<std::string> found;
        check(p, found);
        for (const std::string& problem : found) problems.push_back(p.name() + ": " + problem);
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::printf("[   walk   ] %s: %zu failure points walked\n",
                ::testing::UnitTest::GetInstance()->current_test_info()->name(), points.size());
    std::string summary = std::to_string(problems.size()) + " problems in " + std::to_string(points.size()) + " failure points";
    for (size_t i = 0; i < problems.size() && i < 15; ++i) summary += "\n  " + problems[i];
    EXPECT_TRUE(problems.empty()) << summary;
}

// The host a walk runs on: a form with every grid, picker and list the requests read, a jobs
// database and a settings file holding a chart style.
struct WalkFixture : RequestFixture {
    Variant form_;
    QString settingsFile_;

    void SetUp() override
    {
        RequestFixture::SetUp();
        teststand::SampleJobsPlan jobs;
        jobs.count = 4;  // every job costs fifteen cell conversions, each a failure point
        jobs.firstDate = "2026-01-02";
        jobs.lastDate = "2026-01-30";
        standConfig.jobsDatabase = dir.filePath("jobs.db").toStdString();
        teststand::writeSampleJobs(standConfig.jobsDatabase, jobs);
        standChanged();
        for (const auto& [key, value] : {std::pair{"View3D", " 1"}, {"Rotation", " 20"}, {"Style", "Bar"}, {"LabelsOnDefault", "1"}})
            writeSetting(key, value);
        const std::string grid = gridJson(1, 2, 14);
        std::string captions;
        for (const std::string& c : teststand::jobStatusCaptions()) captions += (captions.empty() ? "\"" : ", \"") + c + "\"";
        form_ = Variant(teststand::loadFormJson(
            "{\"grid1\": " + grid + ", \"grid2\": " + grid + ", \"grid3\": " + grid +
                ", \"gridsettings1\": {\"fixedRows\": 1, \"cells\": ["
                "[\"Quote type\", \"Qty\", \"Value\", \"Avg Value\", \"% Jobs\", \"% Value\"],"
                "[\"Retail\", 12, 1200.0, 100.0, 40, 35.5], [\"Trade\", 3, 300.0, 100.0, 60, 64.5]]},"
                " \"dtpFromDate\": \"2026-01-01\", \"dtpToDate\": \"2026-01-31\", \"cboFields\": {\"1\": [" + captions + "]}}",
            "walk form", standConfig.faults));
        settingsFile_ = QString::fromStdString(standConfig.settingsFile);
    }
};

}  // namespace kg::test
