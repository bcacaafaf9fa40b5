#include "files/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "core/Environment.h"
#include "files/FilePlace.h"

namespace kg::files {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

WriteFailure failure(WriteFailure::Step step, int error) { return {step, systemReason(error), error}; }
WriteFailure heldBack() { return WriteFailure{WriteFailure::Refused, QString::fromLatin1(kWritesHeld)}; }

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

long nameMax(const std::string& folder)
{
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? most : NAME_MAX;
}

// A hidden name beside `name` in `folder` that no other writer uses, within the folder's name
// limit: ".<name>.kg<pid>.<16 hex digits>", a long name cut, since the random part alone keeps it
// apart. The writer's process id in it lets a later process tell a file a killed writer left from
// one being written.
std::string temporaryName(std::string name, const std::string& folder)
{
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".kg%d.%016llx", int(::getpid()),
                  static_cast<unsigned long long>(QRandomGenerator::global()->generate64()));
    const size_t room = size_t(nameMax(folder)) - 1 - std::strlen(suffix);
    if (name.size() > room) name.resize(room);
    return "." + name + suffix;
}

// The writer's process id when `entry` is a name temporaryName gives, else 0.
pid_t writerOf(const char* entry)
{
    const size_t size = std::strlen(entry);
    if (entry[0] != '.' || size < 22 || entry[size - 17] != '.' ||
        std::strspn(entry + size - 16, "0123456789abcdef") != 16)
        return 0;
    const char* dot = static_cast<const char*>(::memrchr(entry, '.', size - 17));
    if (!dot || dot == entry || dot[1] != 'k' || dot[2] != 'g' || !std::isdigit(static_cast<unsigned char>(dot[3]))) return 0;
    char* end = nullptr;
    const long pid = std::strtol(dot + 3, &end, 10);
    return pid > 0 && pid <= INT_MAX && end == entry + size - 17 ? pid_t(pid) : 0;
}

// Removes from `folder` the temporary files that killed writers left: the user's own, of a
// process no longer running, and whose lock (every writer holds one on its file) nobody holds,
// so a writer on another machine sharing the folder keeps its file. A folder is listed once an
// environment (core/Environment.h), so writing many files into a large folder does not list it
// each time.
void sweepDeadTemporaries(const FilePlace& place)
{
    if (!environment().sweptFolders.firstTime(place.folderPath(), 1024)) return;
    const int listed = ::openat(place.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0) ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t pid = writerOf(entry->d_name);
        if (pid == 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat named {}, held {};
        // Looked at before it is opened: a device is never opened, a file of several names kept.
        if (::fstatat(place.folder(), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_nlink != 1 || named.st_uid != ::geteuid())
            continue;
        const int fd = ::openat(place.folder(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        if (::fstat(fd, &held) == 0 && held.st_ino == named.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(place.folder(), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

QString notRegular(mode_t mode) { return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kindOf(mode))); }

}  // namespace

std::recursive_mutex& endGuard()
{
    // The process's: a signal ends the whole process, whatever scope its writers run in.
    static std::recursive_mutex guard;
    return guard;
}

namespace {

std::atomic<bool> g_writesHeld{false};

}  // namespace

const char* const kWritesHeld = "file writes are held back: the process is ending";

void holdWrites()
{
    // Set under the guard and looked at under it by every step that takes it: a write is either
    // whole before this returns or refused. The guard itself is given back, so no thread waits on
    // one that ended holding it.
    const std::lock_guard<std::recursive_mutex> hold(endGuard());
    g_writesHeld = true;
}

bool writesHeld() { return g_writesHeld; }

namespace {

// A file without a name in `folder`, when the file system makes one: a process that ends before
// it is complete leaves nothing. -1 where it cannot (then a named temporary file is used).
int unnamedFile(const std::string& folder)
{
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

int unnamedFileIn(const FilePlace& place)
{
    return ::openat(place.folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file `fd` the name of `place`, replacing what is there: linked under a fresh
// hidden name, then renamed, both under the end guard, so no signal that ends the process falls
// between them (a kill can: see sweepDeadTemporaries).
std::optional<WriteFailure> nameFile(int fd, const FilePlace& place)
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const int folder = place.folder();
    std::lock_guard<std::recursive_mutex> hold(endGuard());
    if (writesHeld()) return heldBack();
    // A new file is linked under its own name at once: nothing is left between two steps.
    if (::linkat(AT_FDCWD, self, folder, place.name().c_str(), AT_SYMLINK_FOLLOW) == 0) return std::nullopt;
    if (errno != EEXIST) return failure(WriteFailure::Rename, errno);
    std::string name;
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = temporaryName(place.name(), place.folderPath());
        if (::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno != EEXIST) return failure(WriteFailure::Rename, errno);
        name.clear();
    }
    if (name.empty()) return failure(WriteFailure::Rename, EEXIST);
    if (::renameat(folder, name.c_str(), folder, place.name().c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder, name.c_str(), 0);
        return failure(WriteFailure::Rename, error);
    }
    return std::nullopt;
}

// `size` bytes read from `fd` at 0 into `bytes`; false when fewer could be read.
bool readAt0(int fd, QByteArray& bytes, qint64 size)
{
    bytes.resize(qsizetype(size));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

bool writeAt0(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return ::ftruncate(fd, bytes.size()) == 0;
}

// A file of several names (hard links) is written in place, so that every name sees the change,
// as careful editors do: its old bytes are read and checked against its size first, the room for
// the new ones is taken before any byte changes (a full disk fails then, the file untouched), and
// the new bytes are read back. Any failure puts the old bytes back. The end guard is held
// throughout, so a stopped process does not leave it half written.
std::optional<WriteFailure> writeInPlace(const FilePlace& place, const QByteArray& bytes, Sync sync)
{
    const int fd = ::openat(place.folder(), place.name().c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return failure(WriteFailure::Open, errno);
    const auto fail = [&](WriteFailure::Step step, int error) {
        ::close(fd);
        return failure(step, error);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(WriteFailure::Open, errno);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return WriteFailure{WriteFailure::Refused, notRegular(st.st_mode)};
    }
    std::lock_guard<std::recursive_mutex> hold(endGuard());
    if (writesHeld()) {
        ::close(fd);
        return heldBack();
    }
    QByteArray old, back;
    if (!readAt0(fd, old, st.st_size)) return fail(WriteFailure::Open, errno ? errno : EIO);
    const off_t most = std::max<off_t>(st.st_size, off_t(bytes.size()));
    if (most > 0) {
        const int error = ::posix_fallocate(fd, 0, most);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return fail(WriteFailure::Write, error);
    }
    const bool written = writeAt0(fd, bytes) && (sync == Sync::None || ::fsync(fd) == 0) &&
                         readAt0(fd, back, bytes.size()) && back == bytes;
    if (written) {
        ::close(fd);
        return std::nullopt;
    }
    const int error = errno ? errno : EIO;
    writeAt0(fd, old);
    ::fsync(fd);
    return fail(WriteFailure::Write, error);
}

// Gives the new file `fd` the owner, group and mode of the file it replaces. False where the
// system does not let this process give them (a user replacing a file another user owns): the
// replacement would change who owns the file.
bool takeOver(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    // After the owner: a change of owner clears the set-user and set-group bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

WriteFailure placeRefused(const FilePlace& place)
{
    if (!place.refusal().isEmpty()) return WriteFailure{WriteFailure::Refused, place.refusal()};
    if (place.error() == ELOOP)
        return WriteFailure{WriteFailure::Refused,
                            QStringLiteral("it is a loop of links, or a chain of links too long to follow (%1)").arg(systemReason(ELOOP))};
    if (place.error() == ENOENT || place.error() == ENOTDIR) return failure(WriteFailure::Open, place.error());
    return WriteFailure{WriteFailure::Refused, systemReason(place.error())};
}

}  // namespace

std::optional<WriteFailure> writeWholeFile(const std::string& path, const QByteArray& bytes, Sync sync)
{
    // Checked at once too, so that nothing is made for a write that cannot end.
    if (writesHeld()) return heldBack();
    const FilePlace place(path);
    if (!place.ok()) return placeRefused(place);
    const int folder = place.folder();
    const char* const name = place.name().c_str();
    struct stat old {};
    const bool exists = ::fstatat(folder, name, &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return WriteFailure{WriteFailure::Refused, systemReason(errno)};
    if (exists && !S_ISREG(old.st_mode)) return WriteFailure{WriteFailure::Refused, notRegular(old.st_mode)};
    // Without a write bit even root leaves the file alone: its owner made it read-only.
    if (exists && (::faccessat(folder, name, W_OK, AT_EACCESS) != 0 || (old.st_mode & 0222) == 0))
        return WriteFailure{WriteFailure::Refused, QStringLiteral("it is read-only")};
    // In a shared folder a second name may be anyone's link to a file of root's: the name is
    // replaced there, never the file behind it.
    if (exists && old.st_nlink > 1 && !place.sharedFolder()) return writeInPlace(place, bytes, sync);

    sweepDeadTemporaries(place);
    int fd = unnamedFileIn(place);
    std::string from;  // the named temporary file, where the file system makes no unnamed one
    std::unique_lock<std::recursive_mutex> hold(endGuard(), std::defer_lock);
    if (fd < 0) {
        hold.lock();
        if (writesHeld()) return heldBack();
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            from = temporaryName(place.name(), place.folderPath());
            // Created as a new file would be (the user's file mask applies), never over another one.
            fd = ::openat(folder, from.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) return failure(WriteFailure::Open, errno);
    }
    ::flock(fd, LOCK_EX);  // held until the file is named or dropped: see sweepDeadTemporaries
    // The temporary file goes, whatever failed; errno is taken before anything can change it.
    const auto discard = [&](WriteFailure::Step step, int error) {
        if (!from.empty()) ::unlinkat(folder, from.c_str(), 0);
        return failure(step, error);
    };
    const auto closeAndDiscard = [&](WriteFailure::Step step, int error) {
        ::close(fd);
        return discard(step, error);
    };
    // A replaced file keeps its owner, group and mode; where this process cannot give the new file
    // its owner, the old file is written in place (outside a shared folder) or left alone.
    if (exists && !takeOver(fd, old)) {
        ::close(fd);
        if (!from.empty()) ::unlinkat(folder, from.c_str(), 0);
        if (hold.owns_lock()) hold.unlock();
        if (!place.sharedFolder()) return writeInPlace(place, bytes, sync);
        return WriteFailure{WriteFailure::Refused,
                            QStringLiteral("it belongs to user %1, group %2, whom a new file of this process cannot belong to")
                                .arg(old.st_uid)
                                .arg(old.st_gid)};
    }
    if (!writeAll(fd, bytes.constData(), size_t(bytes.size()))) return closeAndDiscard(WriteFailure::Write, errno);
    if (sync == Sync::ToDisk && ::fsync(fd) != 0) return closeAndDiscard(WriteFailure::Sync, errno);
    if (from.empty()) {
        const std::optional<WriteFailure> named = nameFile(fd, place);
        ::close(fd);
        return named;
    }
    if (::close(fd) != 0) return discard(WriteFailure::Write, errno);
    if (::renameat(folder, from.c_str(), folder, name) != 0) return discard(WriteFailure::Rename, errno);
    return std::nullopt;
}

int folderWriteError(const std::string& folder)
{
    int fd = unnamedFile(folder);
    std::string named;  // where the file system makes no file without a name
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        named = folder + "/" + temporaryName("probe", folder);
        fd = ::open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) return errno;
    static const char probe[4096] = {};
    const bool written = writeAll(fd, probe, sizeof probe);
    const int error = written ? 0 : errno;
    ::close(fd);
    if (!named.empty()) ::unlink(named.c_str());
    return error;
}

namespace {

FileStamp stampFrom(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

}  // namespace

bool FileStamp::operator==(const FileStamp& o) const
{
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

std::optional<FileStamp> stampOf(const std::string& path)
{
    const FilePlace place(path);
    struct stat st {};
    if (!place.ok() || ::fstatat(place.folder(), place.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampFrom(st);
}

namespace {

// The regular file `path` leads to, opened for reading: its descriptor, or why not.
int openToRead(const std::string& path, std::optional<ReadFailure>& failed)
{
    const FilePlace place(path);
    if (!place.ok()) {
        if (!place.refusal().isEmpty()) failed = ReadFailure{ReadFailure::System, place.refusal()};
        else if (place.error() == ENOENT || place.error() == ENOTDIR)
            failed = ReadFailure{ReadFailure::Missing, QStringLiteral("it does not exist")};
        else failed = ReadFailure{ReadFailure::System, systemReason(place.error())};
        return -1;
    }
    struct stat st {};
    // Looked at before it is opened: opening a device may already do something.
    if (::fstatat(place.folder(), place.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) failed = ReadFailure{ReadFailure::Missing, QStringLiteral("it does not exist")};
        else failed = ReadFailure{ReadFailure::System, systemReason(error)};
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        failed = ReadFailure{ReadFailure::NotRegular, notRegular(st.st_mode)};
        return -1;
    }
    // Non-blocking, so a FIFO put in its place since cannot hold the open.
    const int fd = ::openat(place.folder(), place.name().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        failed = ReadFailure{ReadFailure::System, systemReason(errno)};
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failed = ReadFailure{ReadFailure::NotRegular, notRegular(st.st_mode)};
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<ReadFailure> readFileStart(const std::string& path, qint64 count, QByteArray& bytes)
{
    bytes.clear();
    std::optional<ReadFailure> failed;
    const int fd = openToRead(path, failed);
    if (fd < 0) return failed;
    bytes.resize(qsizetype(count));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = ReadFailure{ReadFailure::System, systemReason(errno)};
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    bytes.resize(failed ? 0 : got);
    return failed;
}

std::optional<ReadFailure> readWholeFile(const std::string& path, qint64 limit, QByteArray& bytes,
                                         std::optional<FileStamp>* stamp)
{
    bytes.clear();
    if (stamp) stamp->reset();
    std::optional<ReadFailure> failed;
    const int fd = openToRead(path, failed);
    if (fd < 0) return failed;
    struct stat st {};
    const auto fail = [&](ReadFailure failure) {
        ::close(fd);
        bytes.clear();
        if (stamp) stamp->reset();
        return failure;
    };
    if (::fstat(fd, &st) != 0) return fail({ReadFailure::System, systemReason(errno)});
    if (stamp) *stamp = stampFrom(st);
    const auto tooLarge = [&] {
        return fail({ReadFailure::TooLarge, QStringLiteral("it is larger than the limit of %1 bytes").arg(limit)});
    };
    if (st.st_size > limit) return tooLarge();
    // One byte more than the limit is asked for, so a file that grew since is seen to be too large.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > limit) return tooLarge();
            bytes.resize(std::min<qint64>(limit + 1, bytes.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail({ReadFailure::System, systemReason(errno)});
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    if (got > limit) return tooLarge();
    bytes.resize(got);
    return std::nullopt;
}

std::optional<WriteFailure> appendToFile(const std::string& path, const QByteArray& bytes)
{
    if (writesHeld()) return heldBack();
    const FilePlace place(path);
    if (!place.ok()) return placeRefused(place);
    // Non-blocking, so a FIFO in its place cannot hold the open until a reader comes.
    const int fd = ::openat(place.folder(), place.name().c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A FIFO nobody reads refuses a non-blocking open with ENXIO: it is no file to append to.
        struct stat st {};
        if (::fstatat(place.folder(), place.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
            return WriteFailure{WriteFailure::Refused, notRegular(st.st_mode)};
        return failure(WriteFailure::Open, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t mode = st.st_mode;
        ::close(fd);
        return WriteFailure{WriteFailure::Refused, notRegular(mode)};
    }
    const bool written = writeAll(fd, bytes.constData(), size_t(bytes.size()));
    const int error = errno;
    ::close(fd);
    if (!written) return failure(WriteFailure::Write, error);
    return std::nullopt;
}

std::optional<QString> makeFoldersFor(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return std::nullopt;
    // Nothing is made for a write that will be refused.
    if (writesHeld()) return QString::fromLatin1(kWritesHeld);
    // Each missing folder from the top, reached as the writer reaches its file: a link another
    // user left in a shared folder does not lead a folder somewhere of that user's choosing.
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty() && !fs::is_directory(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const FilePlace place(it->string());
        if (!place.ok()) return place.refusal().isEmpty() ? systemReason(place.error()) : place.refusal();
        if (::mkdirat(place.folder(), place.name().c_str(), 0777) != 0 && errno != EEXIST) return systemReason(errno);
    }
    return std::nullopt;
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace kg::files
