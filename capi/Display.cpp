/*
 * Picks the Qt platform plugin to start and checks that its display answers before any application
 * object exists. choosePlatform takes its candidates from the requested list or from the
 * environment and reads the installed plugin keys once. It then runs each candidate through
 * whyNotUsable in order and returns the first that passes; if none passes, it returns every reason
 * joined by "; ". The display probes open a socket, try to connect and close it at once, so
 * nothing stays open.
 */
#include "capi/Display.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSet>
#include <QStringList>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kg::capi {

namespace {

std::string env(const char* name)
{
    // An unset variable and an empty one both come back as "".
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The platform names Qt's installed platform plugins answer to, read from their metadata
// without loading them.
QSet<QString> installedPlatforms()
{
    QStringList dirs{QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms"};
    if (const QString p = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !p.isEmpty()) dirs << p;
    // QT_PLUGIN_PATH is colon-separated; "/platforms" is added to each entry, while
    // QT_QPA_PLATFORM_PLUGIN_PATH is used as it stands.
    for (const QString& p : qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts))
        dirs << p + "/platforms";
    QSet<QString> keys;
    for (const QString& dir : dirs)
        for (const QString& file : QDir(dir).entryList(QDir::Files)) {
            // Files that are not plugins give empty metadata and add no keys.
            const QJsonObject meta = QPluginLoader(dir + "/" + file).metaData().value("MetaData").toObject();
            // Keys are lowercased so that a candidate name matches in any case.
            for (const auto& key : meta.value("Keys").toArray()) keys.insert(key.toString().toLower());
        }
    return keys;
}

bool connectUnix(const std::string& path, bool abstract)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // An abstract socket's name starts with a NUL byte in sun_path; the zeroed addr supplies it,
    // and the name is copied after it.
    const size_t offset = abstract ? 1 : 0;
    // A name that cannot fit with its terminator or leading NUL fails without trying to connect.
    if (path.size() + offset >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The length counts only the name's bytes, because for an abstract socket any trailing NULs
    // would become part of the name.
    const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
    close(fd);
    return ok;
}

// A remote display (ssh forwarding and the like) gets a second to answer.
bool connectTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The hints leave the family open, so IPv4 and IPv6 addresses are both tried.
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t len = sizeof err;
            ok = poll(&p, 1, 1000) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return ok;
}

// Whether the X server that DISPLAY names ([host]:number[.screen]) accepts a connection.
bool xDisplayAnswers(const std::string& display)
{
    // The last colon splits the string: "localhost:10.0" gives host "localhost", display 10 (atoi
    // stops at the '.'), and TCP port 6010.
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = display.substr(0, colon);
    const int number = std::atoi(display.c_str() + colon + 1);
    if (!host.empty() && host[0] == '/') return connectUnix(host, false);  // a socket path of its own
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        // ":0" tries the abstract socket "/tmp/.X11-unix/X0" first, then the file of that path.
        return connectUnix(path, true) || connectUnix(path, false);
    }
    return connectTcp(host, 6000 + number);
}

bool waylandAnswers(const std::string& name)
{
    // A name starting with '/' is a socket path; any other name is looked up in XDG_RUNTIME_DIR,
    // and fails when that variable is unset.
    if (!name.empty() && name[0] == '/') return connectUnix(name, false);
    const std::string runtime = env("XDG_RUNTIME_DIR");
    return !runtime.empty() && connectUnix(runtime + "/" + name, false);
}

// Empty when `platform` can start; else why not.
std::string whyNotUsable(const std::string& platform, const QSet<QString>& installed)
{
    // Without a colon, find gives npos and the whole string is the name.
    const std::string name = platform.substr(0, platform.find(':'));  // "xcb:option=..." names xcb
    if (!installed.contains(QString::fromStdString(name).toLower())) {
        QStringList names = installed.values();
        names.sort();
        return "Qt has no platform \"" + name + "\" installed (it has " + names.join(", ").toStdString() + ")";
    }
    if (name == "xcb") {
        const std::string display = env("DISPLAY");
        if (display.empty()) return "DISPLAY names no X display";
        if (!xDisplayAnswers(display)) return "the X display \"" + display + "\" (DISPLAY) does not answer";
    } else if (name.rfind("wayland", 0) == 0) {
        const std::string display = env("WAYLAND_DISPLAY").empty() ? "wayland-0" : env("WAYLAND_DISPLAY");
        // With WAYLAND_SOCKET set, no probe is made and the platform is taken as usable.
        if (env("WAYLAND_SOCKET").empty() && !waylandAnswers(display))
            return "the Wayland display \"" + display + "\" (WAYLAND_DISPLAY) does not answer";
    }
    return {};
}

}  // namespace

PlatformChoice choosePlatform(const std::string& requested)
{
    std::vector<std::string> candidates;
    if (!requested.empty()) {
        // Empty pieces are skipped: "xcb;;offscreen;" gives xcb, then offscreen, and the loop ends
        // once start passes the end.
        for (size_t start = 0; start <= requested.size();) {
            const size_t end = std::min(requested.find(';', start), requested.size());
            if (end > start) candidates.push_back(requested.substr(start, end - start));
            start = end + 1;
        }
    } else {
        // When both variables are set, Wayland is tried before X.
        if (!env("WAYLAND_DISPLAY").empty()) candidates.push_back("wayland");
        if (!env("DISPLAY").empty()) candidates.push_back("xcb");
        if (candidates.empty())
            return {{},
                    "neither DISPLAY nor WAYLAND_DISPLAY names a display, and no platform was asked for "
                    "(QT_QPA_PLATFORM=offscreen or the host option \"platform\" draws charts without a screen)"};
    }
    const QSet<QString> installed = installedPlatforms();
    std::string why;
    for (const std::string& candidate : candidates) {
        const std::string reason = whyNotUsable(candidate, installed);
        if (reason.empty()) return {candidate, {}};
        why += (why.empty() ? "" : "; ") + reason;
    }
    // No candidate could start: the platform is empty and the reasons are given in the order
    // tried.
    return {{}, why};
}

}  // namespace kg::capi
