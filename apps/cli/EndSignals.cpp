#include "apps/cli/EndSignals.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "files/WholeFile.h"

namespace kg::cli {

namespace {

std::mutex foldersGuard;
std::vector<std::string>& folders()
{
    static std::vector<std::string> list;
    return list;
}

sigset_t endSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void handleEndSignals()
{
    const sigset_t set = endSignals();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    std::thread([set] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) {
        }
        // Held to the end: no write starts or stops half way once the process is ending.
        files::endGuard().lock();
        {
            std::lock_guard<std::mutex> hold(foldersGuard);
            std::error_code ec;
            for (const std::string& folder : folders()) std::filesystem::remove_all(folder, ec);
        }
        std::_Exit(128 + signal);
    }).detach();
}

void removeOnEnd(const std::string& folder)
{
    std::lock_guard<std::mutex> hold(foldersGuard);
    folders().push_back(folder);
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
