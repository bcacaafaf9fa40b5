#pragma once
// Warnings for the person running the component (a user of the test stand or the tool), which the
// host's contract has no place for. They go to stderr unless a sink is installed in the environment
// in use (core/Environment.h).
#include <functional>
#include <string>

namespace kg {

using WarningSink = std::function<void(const std::string&)>;

void warn(const std::string& text);
// Installs a sink (empty: stderr) and returns the one it replaces.
WarningSink setWarningSink(WarningSink sink);

}  // namespace kg
