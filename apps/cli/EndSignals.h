#pragma once
// SIGINT and SIGTERM end a run cleanly: a thread of its own waits for them (the process blocks
// them everywhere else), lets a write of the component in progress finish (KGHoldFileWrites),
// removes the folders the run asked for, and ends the process with 128 + the signal (130, 143).
// A file being written has no name until it is whole, so nothing else is left.
#include <mutex>
#include <string>
#include <vector>

namespace kg::cli {

class EndSignals {
public:
    // Once, first thing in main(), before any other thread starts (threads inherit the blocked
    // signals). Lives until the process ends: the waiting thread refers to it.
    EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // `folder` is removed, with what it holds, when a signal ends the run. Called with guard() held.
    void removeOnEnd(const std::string& folder);
    // Held across a folder's making and its noting with removeOnEnd: no signal ends the run between.
    std::mutex& guard() { return guard_; }

private:
    [[noreturn]] void end(int signal);

    std::mutex guard_;
    std::vector<std::string> folders_;
};

// Removes the temporary folders named "<prefix><pid>-..." in `parent` whose process has ended and
// that belong to this user: what a run killed outright (SIGKILL) left behind.
void sweepStaleFolders(const std::string& parent, const std::string& prefix);

}  // namespace kg::cli
