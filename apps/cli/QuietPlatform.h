#pragma once
// The offscreen platform plugin warns "This plugin does not support propagateSizeHints()", "...
// raise()" and the like for every window a headless run shows: facts of the plugin, not of the
// run. This filter drops those and passes every other message on to Qt's handler unchanged.
// Install before the application object is made.
namespace kg::cli {

void quietPlatformChatter();

}  // namespace kg::cli
