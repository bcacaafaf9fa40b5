#pragma once
// The prompts of a host that is not Qt's: real dialogs where someone sees the windows; where no one
// can (the component's own windows offscreen, a Qt host without widgets, or the host option
// "unattended"), nothing waits. Then a data choice is the host option "choice" or fails, a message
// box of a request fails the request with its text, and one shown by a window outside any call
// becomes a warning on stderr: an error may not cross Qt's event loop.
#include <memory>
#include <string>

#include "ui/Prompter.h"

namespace kg::capi {

// The host options "unattended" (a flag) and "choice" (0 to 6, -99, or "" for none). Error 5 for
// another choice.
void setUnattendedOption(bool unattended);
void setChoiceOption(const std::string& choice);

// While one lives on this thread, a request of the host's is running.
class CallScope {
public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

std::shared_ptr<ui::WindowPrompter> makeHostPrompter();

}  // namespace kg::capi
