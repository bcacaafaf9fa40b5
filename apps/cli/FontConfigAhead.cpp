#include "apps/cli/FontConfigAhead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace kg::cli {

FontConfigAhead::FontConfigAhead()
{
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself when it needs it.
    }
}

void FontConfigAhead::wait()
{
    if (reader_.joinable()) reader_.join();
}

}  // namespace kg::cli
