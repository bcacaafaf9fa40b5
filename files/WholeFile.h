#pragma once
// Reading and writing a file whole: a write appears whole or not at all, a read is bounded.
//
// Paths are bytes, as the file system names them (std::string, not QString): a name that is not
// UTF-8 reaches the file system as given. QFile::encodeName gives them for a text.
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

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
};

// Writes `bytes` to a temporary file beside `path`, every byte checked, and renames it over `path`
// when complete, so a failure leaves no partial file and an older file stays as it was (with its
// permissions; a new file gets those an ordinary new file would). Nothing when it worked.
// A link is written through: its file gets the bytes and the link stays. Only a regular file is
// replaced: a folder, device, FIFO or socket, or a file nobody may write, is Refused untouched.
std::optional<WriteFailure> writeWholeFile(const std::string& path, const QByteArray& bytes, Sync sync);

struct ReadFailure {
    enum Kind { Missing, NotRegular, TooLarge, System } kind;
    QString reason;
};

// Reads the whole file at `path` into `bytes` when it is a regular file (through links) of at most
// `limit` bytes. A device, FIFO, socket or folder is refused without reading from it, so nothing
// blocks or runs on without end.
std::optional<ReadFailure> readWholeFile(const std::string& path, qint64 limit, QByteArray& bytes);

// Makes the folders leading to `path` that are missing; the system's reason when it cannot.
std::optional<QString> makeFoldersFor(const std::string& path);

// Whether `path` is a regular file, through links.
bool isRegularFile(const std::string& path);

}  // namespace kg::files
