// The whole-file writer, synced or not: the file appears whole, as an ordinary file would, or not
// at all, and an older file stays as it was; only a regular file is replaced. The bounded reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <filesystem>
#include <set>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Environment.h"
#include "files/WholeFile.h"
#include "support/FileSizeLimit.h"

namespace kg::files {
namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A scratch folder holding the folder "taken", the FIFO "pipe" and the file "keep" ("old").
struct Scratch : QTemporaryDir {
    explicit Scratch(mode_t keepMode)
    {
        QDir(path()).mkdir("taken");
        ::mkfifo(at("pipe").c_str(), 0644);
        QFile keep(filePath("keep"));
        if (keep.open(QIODevice::WriteOnly)) keep.write("old");
        ::chmod(QFile::encodeName(keep.fileName()).constData(), keepMode);
    }
    // By bytes: QDir leaves out a name that is not UTF-8.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(at(""))) names.insert(e.path().filename().string());
        return names;
    }
    std::string at(const std::string& name) const { return QFile::encodeName(path()).toStdString() + "/" + name; }
};

const std::string kLongestName(NAME_MAX, 'n');

struct WriteCase {
    const char* name;
    std::string file;                           // inside the scratch folder
    mode_t keepMode;                            // of "keep"
    rlim_t sizeLimit;                           // 0: none; else as a full disk
    std::optional<WriteFailure::Step> failure;  // nothing: written
};

class WholeFileTest : public testing::TestWithParam<std::tuple<WriteCase, Sync>> {};

TEST_P(WholeFileTest, WritesTheWholeFileOrLeavesTheFolderAsItWas)
{
    const auto& [c, sync] = GetParam();
    Scratch dir(c.keepMode);
    const std::string path = dir.at(c.file);
    std::set<std::string> expected = dir.entries();
    if (!c.failure) expected.insert(c.file);
    std::optional<test::FileSizeLimit> limit;
    if (c.sizeLimit) limit.emplace(c.sizeLimit);
    const std::optional<WriteFailure> failed = writeWholeFile(path, QByteArray(1000, 'x'), sync);
    limit.reset();
    EXPECT_EQ(dir.entries(), expected) << "a file or a temporary one left behind";
    EXPECT_EQ(failed ? std::optional(failed->step) : std::nullopt, c.failure);
    EXPECT_EQ(bytesOf(dir.filePath("keep")), c.file == "keep" && !c.failure ? QByteArray(1000, 'x') : "old");
    EXPECT_TRUE(S_ISFIFO(modeOf(dir.at("pipe")))) << "the FIFO was replaced";
    // A new file is readable as the user's file mask allows (not owner-only like a temporary
    // file); a replaced file keeps the mode it had.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (!c.failure) EXPECT_EQ(modeOf(path) & 07777, c.file == "keep" ? c.keepMode : (0666 & ~mask));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeFileTest,
    testing::Combine(testing::Values(WriteCase{"newFile", "new", 0644, 0, std::nullopt},
                                     WriteCase{"replacedPrivateFile", "keep", 0600, 0, std::nullopt},
                                     WriteCase{"fullDisk", "keep", 0644, 48, WriteFailure::Write},
                                     WriteCase{"readOnlyFile", "keep", 0444, 0, WriteFailure::Refused},
                                     WriteCase{"folderInTheWay", "taken", 0644, 0, WriteFailure::Refused},
                                     WriteCase{"fifoInTheWay", "pipe", 0644, 0, WriteFailure::Refused},
                                     WriteCase{"missingFolder", "no/such/folder/new", 0644, 0, WriteFailure::Open},
                                     WriteCase{"nameNotUtf8", "caf\xE9.png", 0644, 0, std::nullopt},
                                     WriteCase{"longestName", kLongestName, 0644, 0, std::nullopt}),
                     testing::Values(Sync::ToDisk, Sync::None)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Sync::ToDisk ? "Synced" : "");
    });

// A write goes through a link to its file (also a chain of relative links); the links stay.
TEST(WholeFileLinkTest, WriteFollowsALink)
{
    for (const Sync sync : {Sync::ToDisk, Sync::None}) {
        Scratch dir(0644);
        ASSERT_TRUE(QFile::link("keep", dir.filePath("link")));
        ASSERT_TRUE(QFile::link("link", dir.filePath("link2")));
        ASSERT_FALSE(writeWholeFile(dir.at("link2"), "new", sync));
        EXPECT_TRUE(S_ISLNK(modeOf(dir.at("link"))) && S_ISLNK(modeOf(dir.at("link2"))));
        EXPECT_EQ(bytesOf(dir.filePath("keep")), "new");
    }
}

// The first write into a folder sweeps the hidden files killed writers left there (a long name cut
// as the writer cut it), and keeps a running writer's, a locked one, a user's file and a look-alike.
TEST(WholeFileSweepTest, RemovesOnlyWhatADeadWriterLeft)
{
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    for (const std::string& target : {std::string("keep"), kLongestName}) {
        Scratch dir(0644);
        const auto temporary = [&](const std::string& of, const std::string& suffix) {
            const std::string name = "." + of.substr(0, NAME_MAX - 1 - suffix.size()) + suffix;
            QFile(dir.filePath(QFile::decodeName(name.c_str()))).open(QIODevice::WriteOnly);
            return name;
        };
        const std::string deadOne = ".kg" + std::to_string(dead) + ".00000000000000a";
        const std::string swept = temporary(target, deadOne + "a"), other = temporary("other", deadOne + "b"),
                          locked = temporary(target, deadOne + "c"), notOurs = temporary(target, deadOne + "D"),
                          running = temporary(target, ".kg" + std::to_string(getpid()) + ".00000000000000ae");
        const std::string linked = temporary(target, deadOne + "e");  // a user's file by another name
        ASSERT_EQ(::link(dir.at(linked).c_str(), dir.at("mine").c_str()), 0);
        const int lock = ::open(dir.at(locked).c_str(), O_RDONLY);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        std::set<std::string> expected = dir.entries();
        expected.erase(swept), expected.erase(other);
        expected.insert(target);
        ASSERT_FALSE(writeWholeFile(dir.at(target), "new", Sync::None));
        EXPECT_EQ(dir.entries(), expected) << target.size();
        ::close(lock);
    }
}

// A folder is listed once an environment: what a dead writer leaves after the first write there
// stays until a fresh environment (the next process, a test's own scope) writes into the folder.
TEST(WholeFileSweepTest, ListsAFolderOnceAnEnvironment)
{
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    ScopedEnvironment first;
    Scratch dir(0644);
    ASSERT_FALSE(writeWholeFile(dir.at("keep"), "1", Sync::None));
    const std::string left = ".keep.kg" + std::to_string(dead) + ".00000000000000aa";
    QFile(QString::fromStdString(dir.at(left))).open(QIODevice::WriteOnly);
    ASSERT_FALSE(writeWholeFile(dir.at("keep"), "2", Sync::None));
    EXPECT_EQ(dir.entries().count(left), 1u) << "the folder was listed again";
    {
        ScopedEnvironment fresh;
        ASSERT_FALSE(writeWholeFile(dir.at("keep"), "3", Sync::None));
        EXPECT_EQ(dir.entries().count(left), 0u) << "a fresh environment remembered the folder";
    }
}

struct ReadCase {
    const char* name;
    const char* file;
    qint64 limit;
    std::optional<ReadFailure::Kind> failure;
};

class WholeFileReadTest : public testing::TestWithParam<ReadCase> {};

// Nothing but a regular file within the limit is read; a FIFO is refused at once, not waited on.
TEST_P(WholeFileReadTest, ReadsARegularFileWithinTheLimit)
{
    const ReadCase& c = GetParam();
    Scratch dir(0644);
    QByteArray bytes("stale");
    const std::optional<ReadFailure> failed = readWholeFile(dir.at(c.file), c.limit, bytes);
    EXPECT_EQ(failed ? std::optional(failed->kind) : std::nullopt, c.failure);
    EXPECT_EQ(bytes, c.failure ? QByteArray() : QByteArray("old"));
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeFileReadTest,
                         testing::Values(ReadCase{"file", "keep", 3, std::nullopt},
                                         ReadCase{"overTheLimit", "keep", 2, ReadFailure::TooLarge},
                                         ReadCase{"fifo", "pipe", 100, ReadFailure::NotRegular},
                                         ReadCase{"missing", "none", 100, ReadFailure::Missing},
                                         ReadCase{"missingFolder", "keep/none", 100, ReadFailure::Missing}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kg::files
