// A settings write on a full disk says so, and a lock left by a process that ended while it held
// the lock is taken over and leaves nothing behind, whether the write changes the file or not.
#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Error.h"
#include "teststand/SettingsFile.h"

namespace kg::teststand {
namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

class StaleLock : public ::testing::TestWithParam<const char*> {};

TEST_P(StaleLock, IsTakenOverAndRemoved)
{
    QTemporaryDir dir;
    put(dir.filePath("s.ini"), "[Tavix]\n2dCharts\\Style=Bar\n");
    // As QLockFile writes it: the process id, the program and the host.
    put(dir.filePath("s.ini.lock"),
        QByteArray::number(endedProcess()) + "\nkarstgraph\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    SettingsFile(dir.filePath("s.ini").toStdString()).write({{"Tavix/2dCharts/Style", GetParam()}});
    EXPECT_FALSE(QFile::exists(dir.filePath("s.ini.lock")));
    EXPECT_EQ(SettingsFile(dir.filePath("s.ini").toStdString()).read("Tavix/2dCharts/Style"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Settings, StaleLock, ::testing::Values("Bar", "Pie"));

TEST(SettingsFullDisk, SaysTheDiskIsFull)
{
    QTemporaryDir dir;
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system";
    put(dir.filePath("fill"), QByteArray(64 << 10, 'x'));
    try {
        SettingsFile(dir.filePath("s.ini").toStdString()).write({{"Tavix/2dCharts/Style", "Pie"}});
        ADD_FAILURE() << "written to a full disk";
    } catch (const Error& e) {
        EXPECT_NE(e.description().find("the disk is full"), std::string::npos) << e.description();
    }
    ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
}

}  // namespace
}  // namespace kg::teststand
