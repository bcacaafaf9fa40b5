#pragma once
// One settings file in IniFormat's layout (teststand/RawIni.h), keys as paths "Owner/Section/Key":
// [Owner] in the file, the key written "Section\Key".
//
// The file is read and written here rather than through a QSettings object: QSettings keeps every
// file in a process-wide cache, and after a failed sync it keeps the unwritten values there, read
// back as if stored and written by the next sync of any QSettings on that file. So every read
// looks at the file (parsed again once it has changed: SettingsCache), and every write is one
// locked, atomic replacement of the file, as QSettings makes it (QLockFile beside the file the
// links lead to, then files/WholeFile.h synced to disk and renamed), with
// every byte checked as written: a write that fails raises an error and leaves the previous file
// exactly as it was. A write changes only the lines of its keys (teststand/RawIni.h), and a write
// that changes no value does not touch the file. The path is bytes, as the file system names it.
#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/WholeFile.h"
#include "teststand/RawIni.h"

namespace kg::teststand {

// A settings file is read only up to this size: a larger one (or a device, FIFO or folder in its
// place) is an error, not a wait without end.
constexpr qint64 kMostSettingsBytes = 4 << 20;

// The entries of a settings file as it was last read, and what told that state of the file apart:
// shared by the objects of a configuration (StandMemory), so that a request reading many keys
// parses the file once, and again only once it has changed.
struct SettingsCache {
    std::mutex mutex;
    std::string path;
    std::optional<files::FileStamp> stamp;
    rawini::Entries entries;
    uint64_t parses = 0;  // how many times a file was parsed into it
};

class SettingsFile {
public:
    explicit SettingsFile(std::string path, std::shared_ptr<SettingsCache> cache = std::make_shared<SettingsCache>());

    const std::string& path() const { return path_; }

    // The text stored under `key`, or nothing; Error when the file exists but cannot be read.
    std::optional<std::string> read(const std::string& key) const;
    // Stores all the entries in one write; Error naming the file when it cannot be written.
    void write(const std::vector<std::pair<std::string, std::string>>& entries) const;

private:
    QString lockProblem(int lockError) const;
    bool storedAlready(const std::vector<std::pair<QString, QString>>& texts) const;

    std::string path_;
    std::shared_ptr<SettingsCache> cache_;
};

// Joins the parts of a key path; Error 5 naming `what` when a part is empty or holds a / or \,
// which would make it a path of its own.
std::string settingsKey(std::initializer_list<std::pair<const char*, std::string>> parts, const std::string& what);

}  // namespace kg::teststand
