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
#include <grp.h>
#include <functional>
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

// --- links and owners, as root meets another user's files ---------------------------------------

// The user every test below plants files as: nobody.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

bool isRoot() { return ::geteuid() == 0; }

// A scratch folder holding "shared", a sticky folder anyone may write (as the temporary folder),
// owned by root, and "plain", an ordinary folder; the file "secret" ("old", root's) lies outside both.
struct SharedScratch : Scratch {
    SharedScratch() : Scratch(0600)
    {
        QDir(path()).mkdir("shared");
        QDir(path()).mkdir("plain");
        ::chmod(at("shared").c_str(), 01777);
        QFile secret(filePath("secret"));
        if (secret.open(QIODevice::WriteOnly)) secret.write("old");
    }
    // A symbolic link at `name` to `to`, owned by `owner`.
    void link(const std::string& to, const std::string& name, uid_t owner) const
    {
        ::symlink(to.c_str(), at(name).c_str());
        ::lchown(at(name).c_str(), owner, kOtherGroup);
    }
};

struct LinkCase {
    const char* name;
    std::function<void(const SharedScratch&)> plant;
    std::string written;  // the path written and read, in the scratch folder
    bool followed;        // the link is followed: "secret" gets the bytes
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class WholeFileSharedFolderTest : public testing::TestWithParam<LinkCase> {};

// A link is followed where protected_symlinks would follow it, whatever the system's switch says:
// in a sticky folder anyone may write, only the caller's links and the folder owner's. Root then
// neither replaces another file through it, nor makes one where it points, nor reads through it.
// Root only: the links are another user's (nobody's).
TEST_P(WholeFileSharedFolderTest, FollowsOnlyTheLinksTheKernelWouldFollow)
{
    if (!isRoot()) GTEST_SKIP() << "needs root to plant a link owned by another user (nobody)";
    const LinkCase& c = GetParam();
    SharedScratch dir;
    c.plant(dir);
    const std::optional<WriteFailure> failed = writeWholeFile(dir.at(c.written), "new", Sync::None);
    EXPECT_EQ(failed ? std::optional(failed->step) : std::nullopt,
              c.followed ? std::nullopt : std::optional(WriteFailure::Refused));
    // No folder made through the link either ("secret.d" would be beside "secret").
    makeFoldersFor(dir.at(c.written) + ".d/sub/file");
    EXPECT_FALSE(QFile::exists(dir.filePath("secret.d"))) << "a folder was made where the link points";
    EXPECT_EQ(bytesOf(dir.filePath("secret")), c.followed ? "new" : "old");
    EXPECT_FALSE(QFile::exists(dir.filePath("missing"))) << "a file was made where the link points";
    QByteArray read;
    const std::optional<ReadFailure> unread = readWholeFile(dir.at(c.written), 100, read);
    EXPECT_EQ(!unread, c.followed) << (unread ? unread->reason.toStdString() : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeFileSharedFolderTest,
    testing::Values(
        LinkCase{"othersLinkToRootsFile", [](const SharedScratch& d) { d.link(d.at("secret"), "shared/chart.png", kOtherUser); },
                 "shared/chart.png", false},
        LinkCase{"othersLinkToNothing", [](const SharedScratch& d) { d.link(d.at("missing"), "shared/chart.png", kOtherUser); },
                 "shared/chart.png", false},
        LinkCase{"othersLinkToAFolderOnTheWay",
                 [](const SharedScratch& d) { d.link(d.at(""), "shared/folder", kOtherUser); }, "shared/folder/secret", false},
        LinkCase{"othersLinkInAChain",
                 [](const SharedScratch& d) {
                     d.link(d.at("secret"), "shared/second", kOtherUser);
                     d.link("second", "shared/first", 0);
                 },
                 "shared/first", false},
        LinkCase{"ownLink", [](const SharedScratch& d) { d.link(d.at("secret"), "shared/chart.png", 0); }, "shared/chart.png",
                 true},
        LinkCase{"folderOwnersLink",
                 [](const SharedScratch& d) {
                     ::chown(d.at("shared").c_str(), kOtherUser, kOtherGroup);
                     d.link(d.at("secret"), "shared/chart.png", kOtherUser);
                 },
                 "shared/chart.png", true},
        LinkCase{"othersLinkInAnOrdinaryFolder",
                 [](const SharedScratch& d) { d.link(d.at("secret"), "plain/chart.png", kOtherUser); }, "plain/chart.png",
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

struct OwnerCase {
    const char* name;
    bool asOtherUser;   // the writer is nobody (a forked child), else root
    const char* file;   // in the scratch folder
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool hardLinked;    // the file has a second name, "secret", outside the folder written
    bool replaced;      // the name gets a new file; else the old file is written in place
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class WholeFileOwnerTest : public testing::TestWithParam<OwnerCase> {};

// A replaced file keeps its owner and group as well as its mode; a writer that cannot give a new
// file that owner writes the old one in place. In a shared folder a second name is replaced, not
// written through. Root only (a file of another user; the other writer is nobody in a child).
TEST_P(WholeFileOwnerTest, KeepsTheOwnerGroupAndModeOrWritesInPlace)
{
    if (!isRoot()) GTEST_SKIP() << "needs root to make another user's file and to write as nobody";
    const OwnerCase& c = GetParam();
    SharedScratch dir;
    ::chmod(dir.at("").c_str(), 0755);       // nobody may reach "plain"
    ::chmod(dir.at("plain").c_str(), 0777);  // and write into it
    const std::string path = dir.at(c.file);
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (c.hardLinked) {
        ::unlink(dir.at("secret").c_str());
        ASSERT_EQ(::link(path.c_str(), dir.at("secret").c_str()), 0);
    }
    struct stat before {};
    ::stat(path.c_str(), &before);
    if (c.asOtherUser) {
        const pid_t child = fork();
        if (child == 0) {
            const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
            _exit(dropped && !writeWholeFile(path, "new", Sync::None) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write as nobody failed";
    } else {
        ASSERT_FALSE(writeWholeFile(path, "new", Sync::None));
    }
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(bytesOf(QString::fromStdString(path)), "new");
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    if (c.hardLinked) EXPECT_EQ(bytesOf(dir.filePath("secret")), c.replaced ? "old" : "new");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeFileOwnerTest,
    testing::Values(OwnerCase{"usersFileByRoot", false, "plain/settings.ini", kOtherUser, kOtherGroup, 0600, false, true},
                    OwnerCase{"groupOfAnotherByRoot", false, "plain/settings.ini", 0, kOtherGroup, 0664, false, true},
                    OwnerCase{"rootsFileByItsGroup", true, "plain/settings.ini", 0, kOtherGroup, 0664, false, false},
                    OwnerCase{"hardLinkInAnOrdinaryFolder", false, "plain/settings.ini", 0, 0, 0644, true, false},
                    OwnerCase{"hardLinkInASharedFolder", false, "shared/settings.ini", 0, 0, 0644, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kg::files
