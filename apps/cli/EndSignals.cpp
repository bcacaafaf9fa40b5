#include "apps/cli/EndSignals.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "karstgraph/karstgraph.h"

namespace kg::cli {

namespace {

sigset_t endSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

EndSignals::EndSignals()
{
    const sigset_t set = endSignals();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    std::thread([this, set] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) {
        }
        end(signal);
    }).detach();
}

void EndSignals::end(int signal)
{
    // Held to the end: no folder is made unnoted, and no write of the component starts or stops
    // half way, once the process is ending.
    guard_.lock();
    KGHoldFileWrites();
    std::error_code ec;
    for (const std::string& folder : folders_) std::filesystem::remove_all(folder, ec);
    std::_Exit(128 + signal);
}

void EndSignals::removeOnEnd(const std::string& folder)
{
    // The caller holds guard() already when it made the folder; the list is only read under it.
    folders_.push_back(folder);
}

void sweepStaleFolders(const std::string& parent, const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), last; !ec && it != last; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        struct stat st {};
        if (pid <= 0 || *end != '-' || ::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to ask)
        std::error_code removed;
        fs::remove_all(entry.path(), removed);
    }
}

}  // namespace kg::cli
