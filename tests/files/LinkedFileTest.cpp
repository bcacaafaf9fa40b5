// Links the writer does not replace and files of several names it writes in place; a disk that is
// really full (a small memory file system, where the test may mount one).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/WholeFile.h"

namespace kg::files {
namespace {

struct LinkCase {
    const char* name;
    std::function<void(const std::string& folder)> make;  // makes "out" (and what it needs)
    const char* reason;  // in the refusal; null: written
    const char* alsoReads;  // another name that must read the new bytes; null: none
};

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, LoopsAreRefusedAsTheyStandAndEveryNameSeesAWrite)
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    GetParam().make(folder);
    struct stat before {};
    ::lstat((folder + "/out").c_str(), &before);
    const auto failed = writeWholeFile(folder + "/out", "new", Sync::ToDisk);
    struct stat after {};
    ::lstat((folder + "/out").c_str(), &after);
    if (GetParam().reason) {
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->step, WriteFailure::Refused);
        EXPECT_TRUE(failed->reason.contains(GetParam().reason)) << failed->reason.toStdString();
        EXPECT_TRUE(S_ISLNK(after.st_mode) && after.st_ino == before.st_ino) << "the link was replaced";
        return;
    }
    ASSERT_FALSE(failed) << failed->reason.toStdString();
    QFile other(QString::fromStdString(folder + "/" + GetParam().alsoReads));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "new");
    EXPECT_EQ(after.st_ino, before.st_ino);
}

void put(const std::string& path, const char* text)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) >= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Links,
    ::testing::Values(
        LinkCase{"selfLoop", [](const std::string& f) { ::symlink("out", (f + "/out").c_str()); }, "loop of links"},
        LinkCase{"twoLinkLoop",
                 [](const std::string& f) {
                     ::symlink("b", (f + "/out").c_str());
                     ::symlink("out", (f + "/b").c_str());
                 },
                 "loop of links"},
        LinkCase{"chainTooDeep",
                 [](const std::string& f) {
                     put(f + "/l50", "old");
                     for (int i = 49; i >= 0; --i)
                         ::symlink(("l" + std::to_string(i + 1)).c_str(), (f + "/" + (i ? "l" + std::to_string(i) : "out")).c_str());
                 },
                 "too long"},
        LinkCase{"hardLinkedInPlace",
                 [](const std::string& f) {
                     put(f + "/other", "old bytes, longer than the new");
                     ::link((f + "/other").c_str(), (f + "/out").c_str());
                 },
                 nullptr, "other"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write to a full disk fails saying so and keeps the file; where no file system can be mounted
// (not root, a container without the right), there is nothing to fill.
TEST(FullDisk, IsReportedAsAFullDiskForEveryKindOfWrite)
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small file system";
    put(folder + "/keep", "old");
    ::link((folder + "/keep").c_str(), (folder + "/linked").c_str());
    put(folder + "/fill", std::string(64 << 10, 'x').c_str());
    for (const char* name : {"keep", "new", "linked"}) {
        const auto failed = writeWholeFile(folder + "/" + name, QByteArray(16 << 10, 'n'), Sync::ToDisk);
        EXPECT_TRUE(failed && failed->diskFull()) << name << ": " << (failed ? failed->reason.toStdString() : "written");
    }
    EXPECT_EQ(folderWriteError(folder), ENOSPC);
    QFile keep(QString::fromStdString(folder + "/keep"));
    EXPECT_TRUE(keep.open(QIODevice::ReadOnly) && keep.readAll() == "old");
    ::umount2(folder.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace kg::files
