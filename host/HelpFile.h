#pragma once
// Where the chart control's help file lies: in the Help folder of the application folder that the
// host's GetAppFolder names. The folder is used as the host gives it, no separator added or
// removed ("/opt/tavix" and "/opt/tavix/" give different, equally usable paths).
#include <string>

namespace kg::host {

inline std::string helpFilePath(const std::string& appFolder) { return appFolder + "/Help/chartctl.hlp"; }

}  // namespace kg::host
