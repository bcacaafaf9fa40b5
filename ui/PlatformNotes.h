#pragma once
// Notes of Qt's platform layer that tell the user of a chart nothing: the offscreen plugin's "This
// plugin does not support propagateSizeHints()", "... raise()" for every window it shows, and
// QStandardPaths' "XDG_RUNTIME_DIR not set" on a machine without a login session. The filter drops
// those and passes every other message on to the handler it replaced, unchanged. Installed where
// the application object is ours (the tool, the application object made for a host without Qt),
// never in a Qt host's own, whose messages are its business; before the application object is made.
namespace kg::ui {

void quietPlatformChatter();

}  // namespace kg::ui
