/*
 * Builds the help file's path from the application folder the caller passes.
 */
#include "host/HelpFile.h"

namespace kg::host {

// The folder is joined as given, so a trailing "/" stays.
std::string helpFilePath(const std::string& appFolder) { return appFolder + "/Help/chartctl.hlp"; }

}  // namespace kg::host
