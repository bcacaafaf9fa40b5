#include "teststand/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <cerrno>
#include <climits>
#include <ctime>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/Error.h"
#include "core/Quoted.h"
#include "files/FilePlace.h"
#include "files/WholeFile.h"
#include "teststand/RawIni.h"
#include "teststand/TestStand.h"

namespace kg::teststand {

namespace {

[[noreturn]] void fail(const std::string& description)
{
    throw Error::host(hosterr::Settings, description, "Settings");
}

// The file's bytes; none for a file that does not exist yet.
QByteArray readText(const std::string& path)
{
    QByteArray text;
    const auto failed = files::readWholeFile(path, kMostSettingsBytes, text);
    if (failed && failed->kind != files::ReadFailure::Missing)
        fail("The settings file \"" + path + "\" cannot be read: " + failed->reason.toStdString());
    return text;
}

// The lock beside the file, as QSettings takes it: QLockFile on "<name>.lock", the name cut so
// that it stays within the name limit (with room for what QLockFile adds while it takes over a
// stale lock). QLockFile takes a text, so a folder whose path is not UTF-8 is reached through a
// descriptor of it.
class Lock {
public:
    // The lock file's path, bytes as the file system names it.
    static std::string fileFor(const std::string& path)
    {
        const size_t slash = path.rfind('/') + 1;  // 0 without a folder
        return path.substr(0, slash) + path.substr(slash, NAME_MAX - 16) + ".lock";
    }

    // A lock file left empty is one a process was killed while making: QLockFile names its owner
    // in the same breath it makes the file, so one still empty after two seconds has none, and
    // QLockFile itself would wait half a minute to call it stale.
    static void dropAbandoned(const std::string& path)
    {
        struct stat st {};
        const std::string lock = fileFor(path);
        if (::stat(lock.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && ::time(nullptr) - st.st_mtime >= 2)
            ::unlink(lock.c_str());
    }

    explicit Lock(const std::string& path)
    {
        const size_t slash = path.rfind('/') + 1;  // 0 without a folder
        const std::string folder = path.substr(0, slash), name = path.substr(slash, NAME_MAX - 16) + ".lock";
        QString at = QFile::decodeName(QByteArray::fromStdString(folder));
        if (QFile::encodeName(at).toStdString() != folder) {
            folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            at = QStringLiteral("/proc/self/fd/%1/").arg(folder_);
        }
        lock_.emplace(at + QFile::decodeName(QByteArray::fromStdString(name)));
    }
    ~Lock()
    {
        lock_.reset();
        if (folder_ >= 0) ::close(folder_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    QLockFile* operator->() { return &*lock_; }

private:
    int folder_ = -1;
    std::optional<QLockFile> lock_;
};

QString diskFull(const QString& reason) { return QStringLiteral("the disk is full (%1)").arg(reason); }

}  // namespace

// Why the lock could not be taken, as the folder shows it: QLockFile tells a held lock and a
// refused folder apart, but not a full disk from other failures.
QString SettingsFile::lockProblem(int lockError) const
{
    if (lockError == QLockFile::LockFailedError) return QStringLiteral("another program holds its lock");
    const size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    if (::access(folder.c_str(), W_OK) != 0) return QStringLiteral("its folder is not writable");
    const int error = files::folderWriteError(folder);
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (error == ENOSPC || error == EDQUOT) return diskFull(reason);
    return QStringLiteral("its lock file cannot be made") + (error ? ": " + reason : QString());
}

SettingsFile::SettingsFile(std::string path, std::shared_ptr<SettingsCache> cache)
    : path_(std::move(path)), cache_(std::move(cache))
{
}

std::optional<std::string> SettingsFile::read(const std::string& key) const
{
    // A request asks for many keys: the file is parsed again only once it has changed.
    SettingsCache& cache = *cache_;
    const std::lock_guard<std::mutex> hold(cache.mutex);
    const std::optional<files::FileStamp> now = files::stampOf(path_);
    if (cache.path != path_ || !now || !cache.stamp || *now != *cache.stamp) {
        QByteArray text;
        std::optional<files::FileStamp> stamp;
        const auto failed = files::readWholeFile(path_, kMostSettingsBytes, text, &stamp);
        if (failed && failed->kind != files::ReadFailure::Missing)
            fail("The settings file \"" + path_ + "\" cannot be read: " + failed->reason.toStdString());
        cache.entries = rawini::entriesOf(text);
        cache.path = path_;
        cache.stamp = stamp;
        ++cache.parses;
    }
    auto it = cache.entries.constFind(rawini::fromUtf8Text(key));
    if (it == cache.entries.constEnd()) return std::nullopt;
    return it.value().toStdString();
}

// Whether the file holds every text of `texts` already: asked of the entries last parsed while the
// file is as it was then, else of the file.
bool SettingsFile::storedAlready(const std::vector<std::pair<QString, QString>>& texts) const
{
    {
        SettingsCache& cache = *cache_;
        const std::lock_guard<std::mutex> hold(cache.mutex);
        const std::optional<files::FileStamp> now = files::stampOf(path_);
        if (cache.path == path_ && now && cache.stamp && *now == *cache.stamp) {
            for (const auto& [key, text] : texts) {
                const auto it = cache.entries.constFind(key);
                if (it == cache.entries.constEnd() || *it != text) return false;
            }
            return true;
        }
    }
    const QByteArray before = readText(path_);
    return rawini::withEntries(before, texts) == before;
}

void SettingsFile::write(const std::vector<std::pair<std::string, std::string>>& entries) const
{
    std::string names;
    std::vector<std::pair<QString, QString>> texts;
    for (const auto& [key, value] : entries) {
        names += (names.empty() ? "" : ", ") + key;
        texts.emplace_back(rawini::fromUtf8Text(key), rawini::fromUtf8Text(value));
    }
    auto cannotWrite = [&](const QString& why) {
        fail("The settings file \"" + path_ + "\" cannot be written (" + names + "): " + why.toStdString());
    };
    // The locks go beside the file the bytes go to (and each other name of it), as a QSettings
    // writing that file takes its lock: a link's own name would lock nobody else out.
    const std::vector<std::string> lockPaths = files::namesToLock(path_);
    // A write that changes nothing leaves the file alone, so it can stay read-only and keep its time.
    if (storedAlready(texts)) {
        // A lock left by a process that ended while it held it is taken over and given back,
        // which removes it, so it does not outlive the next run that reaches the file.
        for (const std::string& at : lockPaths) {
            if (::access(Lock::fileFor(at).c_str(), F_OK) != 0) continue;
            std::lock_guard<std::recursive_mutex> hold(files::endGuard());
            if (files::writesHeld()) return;
            Lock::dropAbandoned(at);
            Lock stale(at);
            if (stale->tryLock(0)) stale->unlock();
        }
        return;
    }

    if (files::writesHeld()) cannotWrite(QString::fromLatin1(files::kWritesHeld));
    if (const auto why = files::makeFoldersFor(path_)) cannotWrite(QStringLiteral("its folder cannot be made: ") + *why);
    // From taking the lock to giving it back, a signal waits: a lock left behind would hold up the
    // next write until it is found stale.
    std::lock_guard<std::recursive_mutex> hold(files::endGuard());
    if (files::writesHeld()) cannotWrite(QString::fromLatin1(files::kWritesHeld));
    std::vector<std::unique_ptr<Lock>> locks;
    for (const std::string& at : lockPaths) {
        Lock::dropAbandoned(at);
        Lock& lock = *locks.emplace_back(std::make_unique<Lock>(at));
        if (!lock->tryLock(5000)) {
            Lock::dropAbandoned(at);  // made empty by a process killed while we waited
            if (!lock->tryLock(0)) cannotWrite(lockProblem(lock->error()));
        }
    }

    // Read under the lock, so a write of another program in between is kept. A file that cannot
    // be read is not written: the write would drop what it holds.
    const QByteArray before = readText(path_);
    const QByteArray after = rawini::withEntries(before, texts);
    if (after == before) return;
    if (const auto failed = files::writeWholeFile(path_, after, files::Sync::ToDisk))
        cannotWrite(failed->diskFull() ? diskFull(failed->reason)
                    : failed->step == files::WriteFailure::Write
                        ? QStringLiteral("not all of it could be written: ") + failed->reason
                        : failed->reason);
}

std::string settingsKey(std::initializer_list<std::pair<const char*, std::string>> parts, const std::string& what)
{
    std::string key;
    for (const auto& [name, text] : parts) {
        if (text.empty() || text.find_first_of("/\\") != std::string::npos)
            throw Error::invalidCall(what + ": the " + name + " " + kg::quoted(text) +
                                     " must be a non-empty name without / or \\");
        if (!key.empty()) key += '/';
        key += text;
    }
    return key;
}

}  // namespace kg::teststand
