#pragma once
// Which Qt platform the component's own application object would use, and whether it can show
// anything there. Asked before the application object is made: Qt ends the process when its
// platform cannot start, so a missing or silent display must be found first.
#include <string>

namespace kg::capi {

struct PlatformChoice {
    std::string platform;  // the platform to start, e.g. "xcb" or "offscreen"; empty when none can
    std::string whyNot;    // when none can: why there is no display, for the error
};

// `requested` is the host option "platform", else $QT_QPA_PLATFORM ("a;b" tries a, then b);
// empty: the desktop's X or Wayland display from the environment.
PlatformChoice choosePlatform(const std::string& requested);

}  // namespace kg::capi
