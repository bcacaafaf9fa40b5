#include "apps/cli/QuietPlatform.h"

#include "ui/PlatformNotes.h"

namespace kg::cli {

// The component's own filter, which the application object it makes for a host uses too.
void quietPlatformChatter() { ui::quietPlatformChatter(); }

}  // namespace kg::cli
