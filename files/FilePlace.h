#pragma once
// Where a path leads, found as the kernel would follow it, but with each step taken by the kernel
// without following a link (O_NOFOLLOW): the folder that holds the file, opened, and the file's
// name in it. A link met on the way is followed only where protected_symlinks would follow it, and
// that rule holds even where the system's switch is off: a link in a sticky folder anyone may
// write (the temporary folder) is followed only when it belongs to this process's user or to the
// folder's owner, so nobody can point a root's write or read at a file of their choosing.
// Everything later is done relative to the opened folder, so no link put in place meanwhile is
// followed.
#include <QString>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kg::files {

class FilePlace {
public:
    // Links followed up to this many, as the system does; more (or a loop) is ELOOP.
    static constexpr int kMostLinks = 40;

    // `path` followed; see ok().
    explicit FilePlace(const std::string& path);
    ~FilePlace();
    FilePlace(FilePlace&& other) noexcept;
    FilePlace(const FilePlace&) = delete;
    FilePlace& operator=(const FilePlace&) = delete;
    FilePlace& operator=(FilePlace&&) = delete;

    // Whether the folder was reached; else error() holds the system's error number (ENOENT for a
    // missing folder, ELOOP for a loop) or refusal() says why a link was not followed.
    bool ok() const { return folder_ >= 0; }
    int error() const { return error_; }
    const QString& refusal() const { return refusal_; }

    // An O_PATH descriptor of the folder, and the file's name there (never a link: a link at the
    // end was followed). The name may be missing from the folder.
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }
    // The path the links lead to, the folder's path as they spell it followed by the name: where a
    // lock file beside the file belongs.
    const std::string& path() const { return path_; }
    std::string folderPath() const;

    // Whether the folder is sticky and anyone may write it (the temporary folder, say).
    bool sharedFolder() const;
    // The other names of the file `st` describes in the same folder, sorted, when it has several.
    std::vector<std::string> otherNames(const struct stat& st) const;

private:
    // Walks `path`; 0 when the folder was reached, else the error.
    int follow(const std::string& path);

    int folder_ = -1;
    int error_ = 0;
    QString refusal_;
    std::string name_, path_;
};

// Where the locks of a writer of `path` go, as QSettings takes one beside the name it writes: the
// file the links lead to and (for a file of several names) its other names in that folder, sorted,
// so that a writer of any name waits for a writer of any other, and all take them in one order.
// `path` itself when it leads nowhere.
std::vector<std::string> namesToLock(const std::string& path);

}  // namespace kg::files
