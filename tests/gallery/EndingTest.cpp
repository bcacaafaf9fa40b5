// The tool as a user meets it: runs killed at any moment (KILL, TERM, INT) leave nothing but the
// user's files, the gallery's folder goes with a signal or at the next run, an identical run leaves
// the settings untouched and takes over a stale lock; links, early dates and a full disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSysInfo>
#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kForm = R"({"grid1": {"fixedRows": 1, "cells": [["", "Jan", "Feb", "Mar", "Total"],
    ["A", 1, 2, 3, 6], ["B", 4, 5, 6, 15]]}, "dtpFromDate": "2026-01-01", "dtpToDate": "2026-12-31"})";
const QStringList kRender = {"render", "form.json", "GenerateChart_HourlyGraph1", "--settings", "s.ini", "-o", "out.png"};

struct Ending : ::testing::Test {
    QTemporaryDir dir;
    QString err;

    void SetUp() override { QDir(dir.path()).mkpath("tmp"), put("form.json", kForm); }
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    // Runs the tool in the test's folder, its temporary folder inside it, and ends it with `signal`
    // after `afterMs` if it still runs (once `ready` says so of its process id, when given, however
    // slow the machine): its exit status, 128 + the signal when one ended it. A `wrapper` is a
    // command the tool's path and arguments are given to.
    int run(const QStringList& arguments, int afterMs = -1, int signal = SIGKILL, std::function<bool(qint64)> ready = {},
            const QStringList& wrapper = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", dir.filePath("tmp"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));  // runs without --settings keep off the user's
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        const QString tool = QStringLiteral(KG_BUILD_DIR) + "/bin/karstgraph";
        if (wrapper.isEmpty()) p.start(tool, arguments);
        else p.start(wrapper.front(), wrapper.mid(1) + QStringList{tool} + arguments);
        QElapsedTimer waited;
        waited.start();
        while (ready && !ready(p.processId()) && waited.elapsed() < 60000 && !p.waitForFinished(5)) {
        }
        if (afterMs >= 0 && !p.waitForFinished(afterMs)) ::kill(pid_t(p.processId()), signal);
        p.waitForFinished(60000);
        err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128 + signal;
    }
    // The names in `folder`, sorted, without those every run has; Qt's runtime and the settings
    // folder aside, and the temporary files a killed writer left when `temporaries` is false.
    std::string left(const QString& folder = {}, bool temporaries = true) const
    {
        QStringList names = QDir(dir.filePath(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const char* name : {"form.json", "tmp", "config", "runtime-root"}) names.removeAll(name);
        if (!temporaries) names.removeIf([](const QString& name) { return kTemporary.match(name).hasMatch(); });
        return names.join(' ').toStdString();
    }
    QStringList temporaries() const { return QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(kTemporary); }
    static inline const QRegularExpression kTemporary{R"(^\.(out\.png|s\.ini)\.kg\d+\.[0-9a-f]{16}$)"};
};

// The moments of the kills are drawn from a seed, printed with any failure; KG_TEST_SEED replays it.
TEST_F(Ending, KilledRunsLeaveOnlyTheUsersFiles)
{
    const quint32 seed = qEnvironmentVariableIsSet("KG_TEST_SEED") ? quint32(qgetenv("KG_TEST_SEED").toULong())
                                                                   : QRandomGenerator::system()->generate();
    SCOPED_TRACE("the kills' moments come from KG_TEST_SEED=" + std::to_string(seed));
    QRandomGenerator moments(seed);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(run(kRender), 0) << err.toStdString();
    const int whole = int(clock.elapsed());
    for (int i = 0; i < 30; ++i) {
        QFile::remove(dir.filePath("s.ini"));  // so that each run writes it
        const int signal = std::vector<int>{SIGKILL, SIGTERM, SIGINT}[i % 3];
        const QStringList before = temporaries();
        const int status = run(kRender, int(moments.bounded(whole + 1)), signal);
        EXPECT_TRUE(status == 0 || status == 128 + signal) << status << " for " << signal << ": " << err.toStdString();
        // A KILL may leave the lock, or a file being written where the file system makes none
        // without a name; the next run that reaches the file takes the one over, sweeps the other.
        EXPECT_TRUE(QString("|out.png|out.png s.ini|out.png s.ini.lock|out.png s.ini s.ini.lock|").contains("|" + QString::fromStdString(left({}, false)) + "|")) << left();
        if (signal != SIGKILL)
            for (const QString& name : temporaries()) EXPECT_TRUE(before.contains(name)) << name.toStdString() << " left by " << signal;
    }
    ASSERT_EQ(run(kRender), 0);
    EXPECT_EQ(left(), "out.png s.ini");
    EXPECT_EQ(left("tmp"), "");
    // An identical run leaves the settings untouched (any write gives the file a new time), and
    // takes over a lock that a process left as it ended.
    const QDateTime written = QFileInfo(dir.filePath("s.ini")).lastModified();
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    put("s.ini.lock", QByteArray::number(ended) + "\nkarstgraph\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // What a killed writer left goes with the next run's first write into its folder; a running
    // writer's stays.
    const QString dead = ".out.png.kg" + QString::number(ended) + ".00000000000000ab", running = ".out.png.kg" + QString::number(getpid()) + ".00000000000000ab";
    put(dead, "half"), put(running, "half");
    ASSERT_EQ(run(kRender), 0);
    EXPECT_EQ(QFileInfo(dir.filePath("s.ini")).lastModified(), written);
    EXPECT_EQ(temporaries(), QStringList{running});
    QFile::remove(dir.filePath(running));
    EXPECT_EQ(left(), "out.png s.ini");
    // The gallery's own folder: left by KILL, then swept by the next run, which INT ends (TERM is
    // waited for by the same thread, and the render runs above take both).
    const auto folderMade = [this](qint64 pid) { return !QDir(dir.filePath("tmp")).entryList({"karstgraph-gallery-" + QString::number(pid) + "-*"}, QDir::Dirs).isEmpty(); };
    EXPECT_EQ(run({"gallery", "g"}, 0, SIGKILL, folderMade), 128 + SIGKILL);
    EXPECT_EQ(left("tmp").rfind("karstgraph-gallery-", 0), 0u);
    EXPECT_EQ(run({"gallery", "g"}, 0, SIGINT, folderMade), 130);
    EXPECT_EQ(left("tmp"), "");
}

// A link loop is refused as it stands, a settings file of two names is written so that both see
// the change, a date before the first ends the run at once, and a full disk is said to be one.
TEST_F(Ending, LinksEarlyDatesAndAFullDisk)
{
    QFile::link("loop.svg", dir.filePath("loop.svg"));
    EXPECT_EQ(run({"render", "form.json", "GenerateChart_HourlyGraph1", "-o", "loop.svg"}), 1);
    EXPECT_TRUE(err.contains("a loop of links") && QFileInfo(dir.filePath("loop.svg")).isSymLink()) << err.toStdString();
    put("host.ini", "[Host]\n");
    QFile host(dir.filePath("host.ini"));
    ASSERT_EQ(::link(QFile::encodeName(host.fileName()), QFile::encodeName(dir.filePath("s.ini"))), 0);
    EXPECT_EQ(run(kRender), 0) << err.toStdString();
    EXPECT_TRUE(host.open(QIODevice::ReadOnly) && host.readAll().contains("[FormState]"));
    put("early.json", QByteArray(kForm).replace("2026-01", "0001-01"));
    EXPECT_EQ(run({"render", "early.json", "GenerateChart_HourlyGraph1", "-o", "out.svg"}), 2);
    EXPECT_TRUE(err.contains("is out of range")) << err.toStdString();
    // Settings on a full disk: a small memory file system, mounted by the test where it may (as
    // root), else by the tool's run in a user namespace of its own; where neither can be, the test
    // says that this row was not run.
    QDir(dir.path()).mkpath("full");
    const QStringList onFullDisk = {"render", "form.json", "GenerateChart_HourlyGraph1", "--settings", "full/s.ini", "-o", "out.svg"};
    const QByteArray full = QFile::encodeName(dir.filePath("full"));
    int status = -1;
    if (::mount("tmpfs", full.constData(), "tmpfs", 0, "size=64k") == 0) {
        QFile fill(dir.filePath("full/fill"));  // written as far as it goes
        EXPECT_TRUE(fill.open(QIODevice::WriteOnly) && fill.write(QByteArray(64 << 10, 'x')) > 0);
        fill.close();
        status = run(onFullDisk);
        ::umount2(full.constData(), MNT_DETACH);
    } else if (QProcess::execute("unshare", {"--user", "--map-root-user", "--mount", "true"}) == 0) {
        status = run(onFullDisk, -1, SIGKILL, {},
                     {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                      "mount -t tmpfs -o size=64k tmpfs full && { head -c 65536 /dev/zero >full/fill 2>/dev/null; exec \"$0\" \"$@\"; }"});
    } else {
        GTEST_SKIP() << "the full disk is not checked: this user may not mount a small file system here";
    }
    EXPECT_EQ(status, 1) << err.toStdString();
    EXPECT_TRUE(err.contains("the disk is full")) << err.toStdString();
}

}  // namespace
