#pragma once
// SIGINT and SIGTERM end a run cleanly: a thread of its own waits for them (the process blocks
// them everywhere else), lets a write in progress finish (files::endGuard()), removes the folders
// the run asked for, and ends the process with 128 + the signal (130, 143). A file being written
// has no name until it is whole, so nothing else is left.
#include <string>

namespace kg::cli {

// Once, first thing in main(), before any other thread starts (threads inherit the blocked signals).
void handleEndSignals();

// `folder` is removed, with what it holds, when a signal ends the run.
void removeOnEnd(const std::string& folder);

// Removes the temporary folders named "<prefix><pid>-..." in `parent` whose process has ended and
// that belong to this user: what a run killed outright (SIGKILL) left behind.
void sweepStaleFolders(const std::string& parent, const std::string& prefix);

}  // namespace kg::cli
