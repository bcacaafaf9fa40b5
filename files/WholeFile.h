#pragma once
// Reading and writing a file whole: a write appears whole or not at all, a read is bounded.
//
// Paths are bytes, as the file system names them (std::string, not QString): a name that is not
// UTF-8 reaches the file system as given. QFile::encodeName gives them for a text.
#include <QByteArray>
#include <cerrno>
#include <QString>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <ctime>

namespace kg::files {

// Whether the write waits for the disk to confirm the data before the file replaces the old one.
enum class Sync {
    // fsync before the rename: for the settings and the registration file, which a power cut must
    // not take away.
    ToDisk,
    // No fsync: for exports. That wait took about 7 ms, as long as painting and encoding a report
    // chart together, and a chart file can always be made again.
    None,
};

// The step that failed; `reason` is the system's text for it, or says why the target was refused.
struct WriteFailure {
    enum Step { Open, Write, Sync, Rename, Refused } step;
    QString reason;
    int error = 0;  // the system's error number, when the system failed the step
    bool diskFull() const { return error == ENOSPC || error == EDQUOT; }
};

// Writes `bytes` to a temporary file beside `path`, every byte checked, and renames it over `path`
// when complete, so a failure leaves no partial file and an older file stays as it was (with its
// permissions; a new file gets those an ordinary new file would). Nothing when it worked.
// The temporary file has no name until it is complete (O_TMPFILE, then linked and renamed under
// endGuard()), so a process killed while writing leaves nothing behind. Where the file system
// makes no unnamed file, or a kill falls between the link and the rename, the hidden file left
// names its process, and the next process to write into that folder removes it.
// The path is followed as files/FilePlace.h says: a link is written through (its file gets the
// bytes and the link stays), except a link of another user in a sticky folder anyone may write,
// which is Refused; a loop of links, or a chain longer than the system follows, is Refused and left
// as it is. A replaced file keeps its owner and group as well as its mode; where this process
// cannot give a new file that owner, the file is written in place, or Refused in a shared sticky
// folder. A file of several names (hard links) is written in place after its old bytes are kept,
// so every name sees the change (see writeInPlace), except in a shared sticky folder, where the
// name is replaced and the file behind it left alone. Only a regular file is replaced: a folder,
// device, FIFO or socket, or a file nobody may write, is Refused untouched. A full disk fails at
// Write with the system's reason.
std::optional<WriteFailure> writeWholeFile(const std::string& path, const QByteArray& bytes, Sync sync);

// Held across the steps that a process must not end between (a name given before its rename, a
// file written in place, a lock file taken and given back): a handler that ends the process on a
// signal takes it first, so it ends between writes, never inside one.
std::recursive_mutex& endGuard();

// For a process about to end: waits until a write in progress is whole, then refuses every later
// write for good (writeWholeFile fails as Refused with kWritesHeld). Every step taken under
// endGuard() looks at writesHeld() under it, so none starts once this has returned. Any thread,
// any number of times.
void holdWrites();
bool writesHeld();
extern const char* const kWritesHeld;

// Why nothing can be written in `folder` now: a small file is written there without a name and
// dropped; the system's error number (ENOSPC on a full disk), or 0 when it could be written.
int folderWriteError(const std::string& folder);

struct ReadFailure {
    enum Kind { Missing, NotRegular, TooLarge, System } kind;
    QString reason;
};

// What tells one state of a file from another: a file replaced, or written in place, has another.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
// The stamp of the regular file `path` leads to; nothing when there is none.
std::optional<FileStamp> stampOf(const std::string& path);

// Reads the whole file at `path` into `bytes` when it is a regular file (through links, followed as
// files/FilePlace.h says) of at most `limit` bytes. A device, FIFO, socket or folder is refused without reading from it, so nothing
// blocks or runs on without end.
// `stamp`, when given, gets the stamp of the file read.
std::optional<ReadFailure> readWholeFile(const std::string& path, qint64 limit, QByteArray& bytes,
                                         std::optional<FileStamp>* stamp = nullptr);

// The first `count` bytes of the regular file `path` (fewer when it is shorter), read as
// readWholeFile reads.
std::optional<ReadFailure> readFileStart(const std::string& path, qint64 count, QByteArray& bytes);

// Appends `bytes` to the regular file `path` (made when missing), the path followed as
// files/FilePlace.h says; a FIFO, device, socket or folder is Refused without waiting on it.
std::optional<WriteFailure> appendToFile(const std::string& path, const QByteArray& bytes);

// Makes the folders leading to `path` that are missing; the system's reason when it cannot, or
// kWritesHeld once the writes are held.
std::optional<QString> makeFoldersFor(const std::string& path);

// Whether `path` is a regular file, through links.
bool isRegularFile(const std::string& path);

}  // namespace kg::files
