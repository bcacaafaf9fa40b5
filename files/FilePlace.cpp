/*
 * Resolves a path one component at a time, starting from the root or the current folder. Each
 * folder is held by an O_PATH descriptor, and the last name is kept relative to the final folder.
 * Symbolic links are read and expanded in place, counted against kMostLinks, and refused in a
 * sticky folder that anyone may write unless the link belongs to the follower or to the folder's
 * owner. A FilePlace keeps either the error code with its reason, or the open folder, the final
 * name and the path walked. otherNames finds the other hard links to a file in that folder, and
 * namesToLock turns them into one sorted list of paths.
 */
#include "files/FilePlace.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <utility>

namespace kg::files {

namespace {

std::deque<std::string> partsOf(const std::string& path)
{
    std::deque<std::string> parts;
    size_t from = 0;
    // The loop runs while from <= size, so the part after the last slash is taken too. Empty parts
    // and "." are dropped, and ".." is kept. For example, "a//./b/" gives a, b.
    while (from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        std::string part = path.substr(from, slash - from);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        from = slash + 1;
    }
    return parts;
}

// The rule of protected_symlinks: in a sticky folder anyone may write, only a link of the
// follower or of the folder's owner is followed.
bool mayFollow(const struct stat& folder, const struct stat& link)
{
    // Both the sticky bit and the others-write bit must be set for a folder to count as shared.
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Hands the descriptor to the caller; the destructor will then close nothing.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

FilePlace::FilePlace(const std::string& path) { error_ = follow(path); }

int FilePlace::follow(const std::string& path)
{
    if (path.empty()) return ENOENT;
    std::deque<std::string> parts = partsOf(path);
    // A name ending in a slash names a folder, never a file to write or read.
    if (parts.empty() || path.back() == '/' || (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0))
        parts.push_back(".");
    const bool fromRoot = path.front() == '/';
    Descriptor dir(::open(fromRoot ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return errno;
    std::string at = fromRoot ? "/" : "";
    int links = 0;
    while (!parts.empty()) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        struct stat st {};
        if (::fstatat(dir.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Only the last part may be missing, as the place of a file still to be made. A
            // missing folder earlier in the path returns its error.
            if (errno != ENOENT || !parts.empty()) return errno;
        } else if (S_ISLNK(st.st_mode)) {
            struct stat folder {};
            // Every link followed counts toward the limit, including links reached through another
            // link's target.
            if (++links > kMostLinks) return ELOOP;
            if (::fstat(dir.get(), &folder) != 0) return errno;
            if (!mayFollow(folder, st)) {
                refusal_ = QStringLiteral("it is a link of user %1 in the shared folder \"%2\" (sticky, anyone may "
                                          "write it), where only its owner's or the folder owner's links are followed")
                               .arg(st.st_uid)
                               .arg(QString::fromLocal8Bit(at.empty() ? std::string(".") : at.size() > 1 ? at.substr(0, at.size() - 1) : at));
                return EPERM;
            }
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(dir.get(), part.c_str(), target, sizeof target);
            if (n < 0) return errno;
            // readlinkat adds no terminating null, and a result that fills the buffer may be cut
            // short, so it is refused.
            if (n == 0 || size_t(n) >= sizeof target) return ENAMETOOLONG;
            const std::string to(target, size_t(n));
            std::deque<std::string> more = partsOf(to);
            if (more.empty() || to.back() == '/') more.push_back(".");
            // The target's parts are placed ahead of the parts still to walk. A relative target
            // therefore resolves from the folder that holds the link.
            parts.insert(parts.begin(), more.begin(), more.end());
            // An absolute target restarts the walk at the root and resets the path walked.
            if (to.front() == '/') {
                dir.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (dir.get() < 0) return errno;
                at = "/";
            }
            continue;
        }
        // At the last part, the held folder descriptor passes to folder_ and the final name is
        // recorded.
        if (parts.empty()) {
            folder_ = dir.release();
            name_ = part;
            path_ = at + part;
            return 0;
        }
        // O_DIRECTORY makes a non-folder in mid-path fail, and O_NOFOLLOW makes a link that
        // appeared since the fstatat fail rather than be followed.
        dir.reset(::openat(dir.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.get() < 0) return errno;
        at += part + "/";
    }
    return ENOENT;
}

FilePlace::~FilePlace()
{
    if (folder_ >= 0) ::close(folder_);
}

FilePlace::FilePlace(FilePlace&& other) noexcept
    : folder_(other.folder_), error_(other.error_), refusal_(std::move(other.refusal_)), name_(std::move(other.name_)),
      path_(std::move(other.path_))
{
    other.folder_ = -1;
}

std::string FilePlace::folderPath() const
{
    // For example, "/tmp/x" gives "/tmp", "/x" gives "/", and "x" gives ".".
    const size_t slash = path_.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path_.substr(0, slash);
}

bool FilePlace::sharedFolder() const
{
    struct stat st {};
    // This is the same shared-folder test that mayFollow applies.
    return ::fstat(folder_, &st) == 0 && (st.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

std::vector<std::string> FilePlace::otherNames(const struct stat& file) const
{
    std::vector<std::string> names;
    // A file with fewer than two links has no other names.
    if (file.st_nlink < 2) return names;
    // A fresh descriptor is opened for reading, because listing needs one that O_PATH does not
    // give. fdopendir takes it over, and closedir closes it.
    const int listed = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0) ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        struct stat st {};
        // Entries are first filtered by inode number, then confirmed by fstatat with both inode
        // and device.
        if (entry->d_ino != file.st_ino || name_ == entry->d_name) continue;
        if (::fstatat(folder_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == file.st_ino &&
            st.st_dev == file.st_dev)
            names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> namesToLock(const std::string& path)
{
    const FilePlace place(path);
    // When the path cannot be resolved, the path as given is the only name.
    if (!place.ok()) return {path};
    std::vector<std::string> names{place.path()};
    struct stat st {};
    if (::fstatat(place.folder(), place.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return names;
    // For example, the path "/tmp/a" with name "a" leaves the prefix "/tmp/".
    const std::string folder = place.path().substr(0, place.path().size() - place.name().size());
    for (const std::string& other : place.otherNames(st)) names.push_back(folder + other);
    std::sort(names.begin(), names.end());  // one order for every writer: none waits on another in a circle
    return names;
}

}  // namespace kg::files
