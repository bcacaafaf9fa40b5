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

#include "core/Environment.h"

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

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

long nameMax(const std::string& folder)
{
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? most : NAME_MAX;
}

// A hidden name beside the target that no other writer uses, within the folder's name limit:
// ".<name>.kg<pid>.<16 hex digits>", a long name cut, since the random part alone keeps it apart.
// The writer's process id in it lets a later process tell a file a killed writer left from one
// being written.
std::string temporaryName(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = target.substr(folder.size());
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".kg%d.%016llx", int(::getpid()),
                  static_cast<unsigned long long>(QRandomGenerator::global()->generate64()));
    const size_t room = size_t(nameMax(folder.empty() ? "." : folder)) - 1 - std::strlen(suffix);
    if (name.size() > room) name.resize(room);
    return folder + "." + name + suffix;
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
void sweepDeadTemporaries(const std::string& folder)
{
    if (!environment().sweptFolders.firstTime(folder, 1024)) return;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t pid = writerOf(entry->d_name);
        if (pid == 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat named {}, held {};
        // Looked at before it is opened: a device is never opened, a file of several names kept.
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_nlink != 1 || named.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        if (::fstat(fd, &held) == 0 && held.st_ino == named.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

// The file a link leads to, followed as far as it goes (not resolved to a canonical path, so a
// link to a file not there yet still names it); none for a loop or a chain longer than the
// system follows, which is refused rather than replaced.
std::optional<std::string> linkedFile(std::string path)
{
    for (int depth = 0; depth <= 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || size_t(n) >= sizeof target) return path;
        const std::string to(target, size_t(n));
        path = to.front() == '/' ? to : folderOf(path) + "/" + to;
    }
    return std::nullopt;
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

// Gives the unnamed file `fd` the name `to`, replacing what is there: linked under a fresh hidden
// name, then renamed, both under the end guard, so no signal that ends the process falls between
// them (a kill can: see sweepDeadTemporaries).
std::optional<WriteFailure> nameFile(int fd, const std::string& to)
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    std::lock_guard<std::recursive_mutex> hold(endGuard());
    if (writesHeld()) return heldBack();
    // A new file is linked under its own name at once: nothing is left between two steps.
    if (::linkat(AT_FDCWD, self, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return std::nullopt;
    if (errno != EEXIST) return failure(WriteFailure::Rename, errno);
    std::string name;
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = temporaryName(to);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno != EEXIST) return failure(WriteFailure::Rename, errno);
        name.clear();
    }
    if (name.empty()) return failure(WriteFailure::Rename, EEXIST);
    if (std::rename(name.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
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
std::optional<WriteFailure> writeInPlace(const std::string& to, const QByteArray& bytes, Sync sync)
{
    const int fd = ::open(to.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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

}  // namespace

std::optional<WriteFailure> writeWholeFile(const std::string& path, const QByteArray& bytes, Sync sync)
{
    // Checked at once too, so that nothing is made for a write that cannot end.
    if (writesHeld()) return heldBack();
    const std::optional<std::string> linked = linkedFile(path);
    if (!linked)
        return WriteFailure{WriteFailure::Refused,
                            QStringLiteral("it is a loop of links, or a chain of links too long to follow (%1)").arg(systemReason(ELOOP))};
    const std::string& to = *linked;
    struct stat old {};
    const bool exists = ::stat(to.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return WriteFailure{WriteFailure::Refused, systemReason(errno)};
    if (exists && !S_ISREG(old.st_mode)) return WriteFailure{WriteFailure::Refused, notRegular(old.st_mode)};
    // Without a write bit even root leaves the file alone: its owner made it read-only.
    if (exists && (::access(to.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0))
        return WriteFailure{WriteFailure::Refused, QStringLiteral("it is read-only")};
    if (exists && old.st_nlink > 1) return writeInPlace(to, bytes, sync);

    const std::string folder = folderOf(to);
    sweepDeadTemporaries(folder);
    int fd = unnamedFile(folder);
    std::string from;  // the named temporary file, where the file system makes no unnamed one
    std::unique_lock<std::recursive_mutex> hold(endGuard(), std::defer_lock);
    if (fd < 0) {
        hold.lock();
        if (writesHeld()) return heldBack();
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            from = temporaryName(to);
            // Created as a new file would be (the user's file mask applies), never over another one.
            fd = ::open(from.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) return failure(WriteFailure::Open, errno);
    }
    ::flock(fd, LOCK_EX);  // held until the file is named or dropped: see sweepDeadTemporaries
    if (exists) ::fchmod(fd, old.st_mode & 07777);  // keeps its mode
    // The temporary file goes, whatever failed; errno is taken before anything can change it.
    const auto discard = [&](WriteFailure::Step step, int error) {
        if (!from.empty()) ::unlink(from.c_str());
        return failure(step, error);
    };
    const auto closeAndDiscard = [&](WriteFailure::Step step, int error) {
        ::close(fd);
        return discard(step, error);
    };
    if (!writeAll(fd, bytes.constData(), size_t(bytes.size()))) return closeAndDiscard(WriteFailure::Write, errno);
    if (sync == Sync::ToDisk && ::fsync(fd) != 0) return closeAndDiscard(WriteFailure::Sync, errno);
    if (from.empty()) {
        const std::optional<WriteFailure> named = nameFile(fd, to);
        ::close(fd);
        return named;
    }
    if (::close(fd) != 0) return discard(WriteFailure::Write, errno);
    if (std::rename(from.c_str(), to.c_str()) != 0) return discard(WriteFailure::Rename, errno);
    return std::nullopt;
}

int folderWriteError(const std::string& folder)
{
    int fd = unnamedFile(folder);
    std::string named;  // where the file system makes no file without a name
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        named = temporaryName(folder + "/probe");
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

std::optional<ReadFailure> readWholeFile(const std::string& path, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    struct stat st {};
    // Looked at before it is opened: opening a device may already do something.
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return ReadFailure{ReadFailure::Missing, QStringLiteral("it does not exist")};
        return ReadFailure{ReadFailure::System, systemReason(error)};
    }
    if (!S_ISREG(st.st_mode)) return ReadFailure{ReadFailure::NotRegular, notRegular(st.st_mode)};
    // Non-blocking, so a FIFO put in its place since cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ReadFailure{ReadFailure::System, systemReason(errno)};
    const auto fail = [&](ReadFailure failure) {
        ::close(fd);
        bytes.clear();
        return failure;
    };
    if (::fstat(fd, &st) != 0) return fail({ReadFailure::System, systemReason(errno)});
    if (!S_ISREG(st.st_mode)) return fail({ReadFailure::NotRegular, notRegular(st.st_mode)});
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

std::optional<QString> makeFoldersFor(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return std::nullopt;
    // Nothing is made for a write that will be refused.
    if (writesHeld()) return QString::fromLatin1(kWritesHeld);
    fs::create_directories(folder, ec);
    if (ec) return QString::fromLocal8Bit(ec.message().c_str());
    return std::nullopt;
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace kg::files
