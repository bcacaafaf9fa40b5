// A lock left by a process that ended while it held it is taken over and removed, even by a write
// that changes nothing; a settings write on a full disk says the disk is full.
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

TEST(SettingsLock, LeftByAnEndedProcessIsTakenOverAndRemoved)
{
    QTemporaryDir dir;
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    // As QLockFile writes it: the process id, the program and the host.
    for (const auto& [name, text] : {std::pair("s.ini", QByteArray("[Tavix]\n2dCharts\\Style=Bar\n")),
                                     {"s.ini.lock", QByteArray::number(ended) + "\nkarstgraph\n" + QSysInfo::machineHostName().toUtf8() + "\n"}}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) > 0);
    }
    SettingsFile(dir.filePath("s.ini").toStdString()).write({{"Tavix/2dCharts/Style", "Bar"}});
    EXPECT_FALSE(QFile::exists(dir.filePath("s.ini.lock")));
}

TEST(SettingsLock, OnAFullDiskSaysTheDiskIsFull)
{
    QTemporaryDir dir;
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system";
    QFile fill(dir.filePath("fill"));  // written as far as it goes
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
    fill.write(QByteArray(64 << 10, 'x'));
    fill.close();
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
