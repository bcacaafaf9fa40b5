// The tool as a user meets it: runs killed at any moment (KILL, TERM, INT) leave nothing but the
// user's files, the gallery's own folder goes with a signal or at the next run, a second identical
// run leaves the settings file untouched, and inputs far beyond the data end at once or chart.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>

namespace {

const char* const kForm = R"({"grid1": {"fixedRows": 1, "cells": [["", "Jan", "Feb", "Mar", "Total"],
    ["A", 1, 2, 3, 6], ["B", 4, 5, 6, 15]]}, "dtpFromDate": "2026-01-01", "dtpToDate": "2026-12-31"})";

struct Ending : ::testing::Test {
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }

    void SetUp() override
    {
        QDir(dir.path()).mkpath("tmp");
        QDir(dir.path()).mkpath("run");
        QFile::setPermissions(at("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile form(at("form.json")), early(at("early.json"));
        ASSERT_TRUE(form.open(QIODevice::WriteOnly) && form.write(kForm) > 0);
        ASSERT_TRUE(early.open(QIODevice::WriteOnly) && early.write(QByteArray(kForm).replace("2026-01-01", "0001-01-01")) > 0);
    }
    // The tool started in the test's folder, its temporary folder inside it.
    void start(QProcess& p, const QStringList& arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", at("tmp"));
        env.insert("XDG_RUNTIME_DIR", at("run"));
        env.insert("XDG_CONFIG_HOME", at("config"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(KG_BUILD_DIR) + "/bin/karstgraph", arguments);
    }
    // Runs it to the end: its exit status (128 + the signal that ended it).
    int run(const QStringList& arguments, int killAfterMs = -1, int signal = SIGKILL)
    {
        QProcess p;
        start(p, arguments);
        if (killAfterMs >= 0 && !p.waitForFinished(killAfterMs)) ::kill(pid_t(p.processId()), signal);
        p.waitForFinished(60000);
        err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128 + signal;
    }
    // The names in the folder, sorted, but for the ones every run has.
    std::string entries(const QString& folder = {}) const
    {
        QStringList names = QDir(at(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll("early.json"), names.removeAll("form.json"), names.removeAll("run"), names.removeAll("tmp");
        return names.join(' ').toStdString();
    }
    QString err;
};

TEST_F(Ending, KilledRunsLeaveOnlyTheUsersFiles)
{
    const QStringList render = {"render", "form.json", "GenerateChart_HourlyGraph1", "--settings", "s.ini", "-o", "out.png"};
    ASSERT_EQ(run(render), 0) << err.toStdString();
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(run(render), 0);
    const int whole = int(clock.elapsed());
    const int endings[] = {SIGKILL, SIGTERM, SIGINT};
    for (int i = 0; i < 30; ++i) {
        QFile::remove(at("s.ini"));  // so that each run writes it
        const int signal = endings[i % 3];
        const int status = run(render, QRandomGenerator::global()->bounded(whole + 1), signal);
        EXPECT_TRUE(status == 0 || status == 128 + signal) << status << " after " << signal << ": " << err.toStdString();
        // A KILL may leave the lock; the next run that reaches the file takes it over.
        const std::string left = entries();
        EXPECT_TRUE(left == "" || left == "out.png" || left == "out.png s.ini" || left == "out.png s.ini s.ini.lock" ||
                    left == "out.png s.ini.lock")
            << left;
    }
    ASSERT_EQ(run(render), 0);
    EXPECT_EQ(entries(), "out.png s.ini");
    EXPECT_EQ(entries("tmp"), "");
    // The gallery's own folder: gone with TERM; left by KILL, then swept by the next run.
    EXPECT_EQ(run({"gallery", "g"}, 300, SIGTERM), 143);
    EXPECT_EQ(entries("tmp"), "");
    EXPECT_EQ(run({"gallery", "g"}, 300, SIGKILL), 128 + SIGKILL);
    EXPECT_EQ(entries("tmp").rfind("karstgraph-gallery-", 0), 0u);
    EXPECT_EQ(run({"gallery", "g"}, 300, SIGINT), 130);
    EXPECT_EQ(entries("tmp"), "");
}

TEST_F(Ending, ASecondIdenticalRunLeavesTheSettingsUntouched)
{
    const QStringList render = {"render", "form.json", "GenerateChart_HourlyGraph1", "--settings", "s.ini", "-o", "out.png"};
    ASSERT_EQ(run(render), 0) << err.toStdString();
    QFile settings(at("s.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray bytes = settings.readAll();
    const QDateTime time = QFileInfo(settings).lastModified();
    ASSERT_EQ(run(render), 0);
    settings.seek(0);
    EXPECT_EQ(settings.readAll(), bytes);
    EXPECT_EQ(QFileInfo(at("s.ini")).lastModified(), time);
}

struct UsageCase {
    const char* name;
    QStringList arguments;  // after the request
    int status;
    const char* says;  // on standard error
};

class Usage : public Ending, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, EndsAtOnceOrCharts)
{
    QFile::link("loop.svg", at("loop.svg"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(QStringList{"render", GetParam().arguments[0], "GenerateChart_HourlyGraph1"} + GetParam().arguments.mid(1)),
              GetParam().status) << err.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(err.contains(GetParam().says)) << err.toStdString();
    EXPECT_TRUE(QFileInfo(at("loop.svg")).isSymLink());
    EXPECT_LT(QFileInfo(at("out.svg")).size(), 1 << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Ending, Usage,
    ::testing::Values(UsageCase{"seriesFarBeyondTheGrid", {"form.json", "--series", "1048576", "-o", "out.svg"}, 0, ""},
                      UsageCase{"linkLoopAsOutput", {"form.json", "-o", "loop.svg"}, 1, "a loop of links"},
                      UsageCase{"dateBeforeTheFirst", {"early.json", "-o", "out.svg"}, 2, "is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
